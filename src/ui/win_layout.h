// The .win layout format: read into plain records (bounds-checked, never trusting a length) and
// written back byte for byte by the data kit.
#pragma once
#include "ui/control.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

constexpr uint32_t kWinStartMarker = 2000;
constexpr uint32_t kWinControlsMarker = 2001;
constexpr uint32_t kWinEntryEndMarker = 2003;
constexpr uint32_t kWinEndMarker = 2004;
constexpr uint32_t kWinEntryMarker = 2002; // any value but 2004 opens an entry; the kit writes this
constexpr size_t kWinHeaderSize = 65;
constexpr size_t kCommonRecordSize = 53;

struct WinHeader {
    uint8_t flagByte = 0;
    int32_t x = 0, y = 0, w = 0, h = 0;
    int32_t x2 = 0, y2 = 0, w2 = 0, h2 = 0; // ignored: set from the rectangle
    int32_t frameX = 0, frameY = 0, frameW = 0, frameH = 0;
    int32_t movable = 0;
    int32_t helpLineControlId = 0;
    uint32_t nameSlot = 0; // ignored
    uint32_t headerWord = 0;
};

struct WinControlEntry {
    uint32_t marker = kWinEntryMarker;
    uint32_t typeBit = 0;
    std::optional<std::string> helpTopic;    // block 3007
    std::optional<std::string> helpText;     // block 3000
    std::optional<std::string> imageSetName; // block 3001
    std::vector<uint8_t> record;             // the kind's fixed record, common part first
    ControlRecord common;                    // its first 53 bytes, decoded (no pointers)
    // The text block that follows the fixed record for buttons (3002), texts (3003), list boxes
    // (3008) and check boxes (3009).
    std::optional<std::string> trailingText;
};

struct WinLayout {
    uint32_t startMarker = kWinStartMarker;
    WinHeader header;
    std::optional<std::string> imageSetName; // block 3006
    std::vector<WinControlEntry> controls;
};

// The fixed record size of a kind, 0 when the type bit is not one of the ten.
size_t controlRecordSize(uint32_t typeBit);
// The code of the text block a kind reads after its record, 0 for none.
uint32_t trailingBlockCode(uint32_t typeBit);

ControlRecord decodeControlRecord(const uint8_t* bytes);
void encodeControlRecord(const ControlRecord& rec, uint8_t* out);

// False with a readable reason when the bytes are not a layout this program can load.
bool parseWinLayout(const uint8_t* data, size_t size, WinLayout& out, std::string& error);
std::vector<uint8_t> writeWinLayout(const WinLayout& layout);
