// Ten numbered stream slots: plain file reads and writes, whole files in memory, and named
// in-memory files that are written once and read back by name without touching the disk.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum StreamMode : uint32_t {
    kStreamFileWrite = 0,    // written straight to the file
    kStreamFileRead = 1,     // read straight from the file
    kStreamMemoryWrite = 2,  // named in-memory file, writing; kept after close
    kStreamMemoryRead = 3,   // named in-memory file, read back from its start
    kStreamWriteAtClose = 4, // buffered in memory, the file written whole at close
    kStreamWholeFile = 5,    // the whole file read into memory at open
};

constexpr int kStreamSlots = 10;
// Whole-file reads refuse larger files, so a stray name cannot exhaust memory.
constexpr uint64_t kMaxWholeFileBytes = uint64_t(256) << 20;

struct StreamSlot {
    uint32_t open = 0;
    uint32_t inUse = 0;
    int32_t fileHandle = -1;
    uint32_t mode = 0;
    int32_t capacity = 0;
    int32_t length = 0;
    int32_t position = 0;
    std::vector<uint8_t> buffer; // `capacity` bytes
    std::string name;
};

extern StreamSlot g_streamSlots[kStreamSlots];

namespace Stream {
// The slot number, or -1. A file that cannot be opened, a named in-memory file that does not
// exist and a full table stop the program (modes 1 and 5 only when fatalIfMissing is set).
int open(const char* name, uint32_t mode, int32_t initialSize = 0, bool fatalIfMissing = false);
// Modes 2 and 4: the new length; mode 0: the bytes written (-1 on error); modes 1, 3, 5: the mode.
int32_t write(int slot, const void* src, int32_t n);
// Modes 2 and 4: room for n bytes at the write position, which the caller fills (a record written
// field by field without a call each); null for other modes or when the stream cannot grow.
uint8_t* writeSpan(int slot, int32_t n);
// Bytes read, at most n.
int32_t read(int slot, void* dst, int32_t n);
void close(int slot);
// Closes the slot and drops what it holds (a named in-memory file included).
void discard(int slot);
int32_t length(int slot);
// The slot keeps ownership of the buffer. Always 1.
int buffer(int slot, const uint8_t** out, int32_t* outLength);
} // namespace Stream

void closeStreamsOfFile(const char* name);
void initStreamTable();
// Closes and frees every slot; a write-at-close file still open was never finished and is
// dropped rather than written over the one on disk. Also puts the table back to its first-use
// state for tests.
void shutdownStreamTable();
