#include "ui/win_layout.h"

#include <cstring>

namespace {

constexpr uint32_t kBlockHelpTopic = 3007;
constexpr uint32_t kBlockHelpText = 3000;
constexpr uint32_t kBlockImageSet = 3001;
constexpr uint32_t kBlockBackground = 3006;

struct Kind {
    uint32_t bit;
    size_t recordSize;
    uint32_t trailingBlock;
};
constexpr Kind kKinds[] = {
    {0x1, 82, 3002}, {0x2, 77, 3003}, {0x4, 63, 0},  {0x8, 145, 3008},  {0x10, 53, 0},
    {0x20, 69, 0},   {0x40, 69, 0},   {0x80, 79, 0}, {0x100, 97, 3009}, {0x200, 85, 0},
};

const Kind* findKind(uint32_t bit) {
    for (const Kind& k : kKinds)
        if (k.bit == bit) return &k;
    return nullptr;
}

uint16_t getU16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}
uint32_t getU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void putU16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void putU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

class Reader {
  public:
    Reader(const uint8_t* d, size_t n) : data_(d), size_(n) {}
    bool bytes(const uint8_t*& out, size_t n) {
        if (n > size_ - pos_) return false;
        out = data_ + pos_;
        pos_ += n;
        return true;
    }
    bool u32(uint32_t& v) {
        const uint8_t* p;
        if (!bytes(p, 4)) return false;
        v = getU32(p);
        return true;
    }
    // A block: u32 code (not checked), u32 length, length bytes; absent when the length is 0.
    bool block(std::optional<std::string>& text) {
        uint32_t code, length;
        const uint8_t* p;
        if (!u32(code) || !u32(length) || !bytes(p, length)) return false;
        text.reset();
        if (length)
            text = std::string(reinterpret_cast<const char*>(p),
                               strnlen(reinterpret_cast<const char*>(p), length));
        return true;
    }
    size_t pos() const { return pos_; }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

class Writer {
  public:
    std::vector<uint8_t> out;
    void u32(uint32_t v) {
        uint8_t b[4];
        putU32(b, v);
        out.insert(out.end(), b, b + 4);
    }
    void block(uint32_t code, const std::optional<std::string>& text) {
        u32(code);
        if (!text) {
            u32(0);
            return;
        }
        u32(uint32_t(text->size() + 1));
        out.insert(out.end(), text->begin(), text->end());
        out.push_back(0);
    }
};

} // namespace

size_t controlRecordSize(uint32_t typeBit) {
    const Kind* k = findKind(typeBit);
    return k ? k->recordSize : 0;
}

uint32_t trailingBlockCode(uint32_t typeBit) {
    const Kind* k = findKind(typeBit);
    return k ? k->trailingBlock : 0;
}

ControlRecord decodeControlRecord(const uint8_t* b) {
    ControlRecord r;
    r.id = getU16(b + 0);
    r.typeBit = getU16(b + 2);
    r.layer = int8_t(b[4]);
    r.group = getU16(b + 5);
    r.x = int16_t(getU16(b + 7));
    r.y = int16_t(getU16(b + 9));
    r.width = int16_t(getU16(b + 11));
    r.height = int16_t(getU16(b + 13));
    r.byte15 = b[15];
    r.hJustify = b[16];
    r.vJustify = b[17];
    r.tint = getU16(b + 18);
    r.byte20 = b[20];
    r.pressSound = b[21];
    r.releaseSound = b[22];
    r.enterSound = b[23];
    r.leaveSound = b[24];
    std::memcpy(r.bytes25, b + 25, 6);
    r.options = getU32(b + 31);
    r.font = b[35];
    r.style = b[36];
    return r;
}

void encodeControlRecord(const ControlRecord& r, uint8_t* b) {
    putU16(b + 0, r.id);
    putU16(b + 2, r.typeBit);
    b[4] = uint8_t(r.layer);
    putU16(b + 5, r.group);
    putU16(b + 7, uint16_t(r.x));
    putU16(b + 9, uint16_t(r.y));
    putU16(b + 11, uint16_t(r.width));
    putU16(b + 13, uint16_t(r.height));
    b[15] = r.byte15;
    b[16] = r.hJustify;
    b[17] = r.vJustify;
    putU16(b + 18, r.tint);
    b[20] = r.byte20;
    b[21] = r.pressSound;
    b[22] = r.releaseSound;
    b[23] = r.enterSound;
    b[24] = r.leaveSound;
    std::memcpy(b + 25, r.bytes25, 6);
    putU32(b + 31, r.options);
    b[35] = r.font;
    b[36] = r.style;
    // 37..52: the pointer slots, left as they are (0 in every layout the kit writes).
}

bool parseWinLayout(const uint8_t* data, size_t size, WinLayout& out, std::string& error) {
    out = WinLayout{};
    Reader r(data, size);
    auto fail = [&](const char* what) {
        error = std::string(what) + " at byte " + std::to_string(r.pos());
        return false;
    };
    const uint8_t* h;
    if (!r.u32(out.startMarker)) return fail("missing layout marker");
    if (!r.bytes(h, kWinHeaderSize)) return fail("short window header");
    WinHeader& w = out.header;
    w.flagByte = h[0];
    int32_t* words[] = {&w.x,  &w.y,      &w.w,      &w.h,      &w.x2,     &w.y2,      &w.w2,
                        &w.h2, &w.frameX, &w.frameY, &w.frameW, &w.frameH, &w.movable, &w.helpLineControlId};
    for (size_t i = 0; i < std::size(words); ++i)
        *words[i] = int32_t(getU32(h + 1 + 4 * i));
    w.nameSlot = getU32(h + 57);
    w.headerWord = getU32(h + 61);
    if (!r.block(out.imageSetName)) return fail("background block does not fit");
    uint32_t marker;
    if (!r.u32(marker)) return fail("missing controls marker");
    for (;;) {
        if (!r.u32(marker)) return fail("missing end marker");
        if (marker == kWinEndMarker) break;
        WinControlEntry e;
        e.marker = marker;
        if (!r.u32(e.typeBit)) return fail("short control entry");
        size_t recordSize = controlRecordSize(e.typeBit);
        if (!recordSize) return fail(("unknown control type " + std::to_string(e.typeBit)).c_str());
        if (!r.block(e.helpTopic) || !r.block(e.helpText) || !r.block(e.imageSetName))
            return fail("control text block does not fit");
        const uint8_t* rec;
        if (!r.bytes(rec, recordSize)) return fail("short control record");
        e.record.assign(rec, rec + recordSize);
        e.common = decodeControlRecord(rec);
        if (trailingBlockCode(e.typeBit) && !r.block(e.trailingText))
            return fail("control text block does not fit");
        if (!r.u32(marker)) return fail("missing control end marker");
        out.controls.push_back(std::move(e));
    }
    return true;
}

std::vector<uint8_t> writeWinLayout(const WinLayout& layout) {
    Writer wr;
    wr.u32(layout.startMarker);
    const WinHeader& w = layout.header;
    uint8_t h[kWinHeaderSize];
    h[0] = w.flagByte;
    const int32_t words[] = {w.x,  w.y,      w.w,      w.h,      w.x2,     w.y2,      w.w2,
                             w.h2, w.frameX, w.frameY, w.frameW, w.frameH, w.movable, w.helpLineControlId};
    for (size_t i = 0; i < std::size(words); ++i)
        putU32(h + 1 + 4 * i, uint32_t(words[i]));
    putU32(h + 57, w.nameSlot);
    putU32(h + 61, w.headerWord);
    wr.out.insert(wr.out.end(), h, h + kWinHeaderSize);
    wr.block(kBlockBackground, layout.imageSetName);
    wr.u32(kWinControlsMarker);
    for (const WinControlEntry& e : layout.controls) {
        wr.u32(e.marker);
        wr.u32(e.typeBit);
        wr.block(kBlockHelpTopic, e.helpTopic);
        wr.block(kBlockHelpText, e.helpText);
        wr.block(kBlockImageSet, e.imageSetName);
        std::vector<uint8_t> rec = e.record;
        rec.resize(controlRecordSize(e.typeBit));
        if (rec.size() >= kCommonRecordSize) encodeControlRecord(e.common, rec.data());
        wr.out.insert(wr.out.end(), rec.begin(), rec.end());
        if (uint32_t code = trailingBlockCode(e.typeBit)) wr.block(code, e.trailingText);
        wr.u32(kWinEntryEndMarker);
    }
    wr.u32(kWinEndMarker);
    return wr.out;
}
