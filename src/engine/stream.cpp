/*
 * Serves files and named in-memory files through one fixed table of numbered slots. Opening claims
 * a slot and records its mode, and that mode then decides whether reads and writes go to a file
 * handle or to the slot's buffer. Closing frees the slot, except for in-memory files, which stay
 * in the table under their name so that a later open can find them. The table is set up by the
 * first open, and shutting it down drops whatever is left.
 */
#include "engine/stream.h"

#include "engine/fatal.h"
#include "engine/log.h"
#include "platform/files.h"

#include <algorithm>
#include <cstring>

StreamSlot g_streamSlots[kStreamSlots];

namespace {
bool g_streamTableReady = false;

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// The lengths are compared first, which keeps a[i] in range for the loop; only A-Z is folded.
bool sameName(const std::string& a, const char* b) {
    size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

void ensureTable() {
    if (!g_streamTableReady) initStreamTable();
}

// Null for a number out of range or a free slot. A closed in-memory file is still in use and is
// returned, so callers that move data must check open themselves.
StreamSlot* slotAt(int slot) {
    if (slot < 0 || slot >= kStreamSlots) return nullptr;
    StreamSlot& s = g_streamSlots[slot];
    return s.inUse ? &s : nullptr;
}

void freeSlot(StreamSlot& s) {
    s = StreamSlot{};
}

// The slot is given back before the fatal stop, so nothing half-open survives it.
int failOpen(StreamSlot& s, bool fatal) {
    // The name is taken out first because freeing the slot wipes it and the fatal stop still needs
    // it.
    std::string name = std::move(s.name);
    freeSlot(s);
    if (fatal) fatalFileError(name.c_str());
    return -1;
}

bool growFor(StreamSlot& s, int32_t n) {
    // Summed in 64 bits so that a length near INT32_MAX cannot wrap; past that limit the growth is
    // refused and nothing changes.
    int64_t need = int64_t(s.length) + n;
    if (need > INT32_MAX) return false;
    int64_t cap = s.capacity;
    while (need > cap) {
        // Grows by 30 percent but at least 100000 bytes: an empty buffer goes to 100000, one of
        // 1000000 to 1300000. This keeps many small writes from resizing each time.
        int64_t step = std::max<int64_t>(100000, int64_t(double(cap) * 0.3));
        cap = std::min<int64_t>(cap + step, INT32_MAX);
    }
    if (cap != s.capacity) {
        s.buffer.resize(size_t(cap));
        s.capacity = int32_t(cap);
    }
    return true;
}

void closeOpen(StreamSlot& s) {
    switch (s.mode) {
    case kStreamFileWrite:
    case kStreamFileRead:
        if (s.fileHandle >= 0) plat::closeFile(s.fileHandle);
        freeSlot(s);
        return;
    case kStreamMemoryWrite:
        // The storage stays: a file written again (a save over the last one) needs it again.
        if (s.length < s.capacity) {
            s.buffer.resize(size_t(s.length));
            s.capacity = s.length;
        }
        break;
    case kStreamMemoryRead:
        break;
    case kStreamWriteAtClose: {
        std::string name = s.name;
        // Name, data and length are moved to locals and the slot is freed before writing, so a
        // fatal stop finds the slot already empty. The length is passed separately because the
        // buffer is usually larger than what was written.
        std::vector<uint8_t> data = std::move(s.buffer);
        int32_t len = s.length;
        freeSlot(s);
        // Written through a temporary name: a failed write never loses the file already there.
        std::string why;
        if (!plat::writeFileAtomic(name, data.data(), size_t(len), &why)) {
            logMessage(why);
            fatalFileError(name.c_str());
        }
        return;
    }
    case kStreamWholeFile:
        freeSlot(s);
        return;
    }
    // Only in-memory files get here: the slot stays in use with its name, bytes and length.
    s.open = 0;
}
} // namespace

void initStreamTable() {
    for (StreamSlot& s : g_streamSlots)
        freeSlot(s);
    g_streamTableReady = true;
}

void shutdownStreamTable() {
    if (!g_streamTableReady) return;
    for (StreamSlot& s : g_streamSlots) {
        // Only the handle is closed; closeOpen would write an unfinished write-at-close file to
        // disk.
        if (s.inUse && s.open && s.fileHandle >= 0) plat::closeFile(s.fileHandle);
        freeSlot(s);
    }
    g_streamTableReady = false;
}

int Stream::open(const char* name, uint32_t mode, int32_t initialSize, bool fatalIfMissing) {
    ensureTable();
    if (!name || mode > kStreamWholeFile) return -1;
    int found = -1;
    std::vector<uint8_t> storage;
    // Only in-memory files are looked up by name. Reading one rewinds the slot it already has;
    // writing one takes over its slot and storage.
    if (mode == kStreamMemoryWrite || mode == kStreamMemoryRead) {
        for (int i = 0; i < kStreamSlots; ++i) {
            StreamSlot& s = g_streamSlots[i];
            if (s.inUse && (s.mode == kStreamMemoryWrite || s.mode == kStreamMemoryRead) &&
                sameName(s.name, name)) {
                found = i;
                break;
            }
        }
        if (found >= 0 && mode == kStreamMemoryRead) {
            StreamSlot& s = g_streamSlots[found];
            s.open = 1;
            s.position = 0;
            return found;
        }
        if (found >= 0) {
            // The storage is moved out before the slot is cleared, or it would be lost with the
            // old contents.
            storage = std::move(g_streamSlots[found].buffer);
            freeSlot(g_streamSlots[found]);
        }
    }
    // No such in-memory file exists, which is fatal here whatever fatalIfMissing says.
    if (mode == kStreamMemoryRead) {
        fatalFileError(name);
        return -1;
    }
    if (found < 0) {
        for (int i = 0; i < kStreamSlots && found < 0; ++i)
            if (!g_streamSlots[i].inUse) found = i;
    }
    if (found < 0) {
        // Every slot is taken: opening fails the way this mode's open failure does.
        if (mode != kStreamFileRead && mode != kStreamWholeFile)
            fatalFileError(name);
        else if (fatalIfMissing)
            fatalFileError(name);
        return -1;
    }

    StreamSlot& s = g_streamSlots[found];
    s.open = 1;
    s.inUse = 1;
    s.mode = mode;
    s.name = name;
    switch (mode) {
    case kStreamFileRead: {
        s.fileHandle = plat::openFileForReading(name);
        if (s.fileHandle < 0) return failOpen(s, fatalIfMissing);
        break;
    }
    case kStreamWholeFile: {
        auto data = plat::readWholeFile(name, kMaxWholeFileBytes);
        if (!data) return failOpen(s, fatalIfMissing);
        s.buffer = std::move(*data);
        // The size limit given to the read is 256 MiB, so the size fits in int32_t.
        s.capacity = s.length = int32_t(s.buffer.size());
        break;
    }
    case kStreamFileWrite:
        s.fileHandle = plat::openFileForWriting(name);
        if (s.fileHandle < 0) return failOpen(s, true);
        break;
    case kStreamMemoryWrite:
    case kStreamWriteAtClose:
        // A file written again keeps its storage as it is: nothing past the written length is ever read,
        // so it need not be cleared first.
        s.capacity = std::max(initialSize, 0);
        s.buffer = std::move(storage);
        s.buffer.resize(size_t(s.capacity));
        break;
    }
    return found;
}

int32_t Stream::write(int slot, const void* src, int32_t n) {
    StreamSlot* s = slotAt(slot);
    if (!s || !s->open) return 0;
    n = std::max(n, 0);
    switch (s->mode) {
    case kStreamFileWrite:
        return int32_t(plat::writeToFile(s->fileHandle, src, size_t(n)));
    case kStreamMemoryWrite:
    case kStreamWriteAtClose:
        // Growth is settled before the copy, so a refused write returns -1 with position and
        // length unchanged.
        if (!growFor(*s, n)) return -1;
        if (n > 0) std::memcpy(s->buffer.data() + s->position, src, size_t(n));
        s->position += n;
        s->length = std::max(s->length, s->position);
        return s->length;
    default:
        return int32_t(s->mode);
    }
}

uint8_t* Stream::writeSpan(int slot, int32_t n) {
    StreamSlot* s = slotAt(slot);
    if (!s || !s->open || (s->mode != kStreamMemoryWrite && s->mode != kStreamWriteAtClose)) return nullptr;
    n = std::max(n, 0);
    if (!growFor(*s, n)) return nullptr;
    // Taken after growing, since growing may move the buffer; for the same reason the caller must
    // fill the span before the next write to this slot. All n bytes already count as written.
    uint8_t* at = s->buffer.data() + s->position;
    s->position += n;
    s->length = std::max(s->length, s->position);
    return at;
}

int32_t Stream::read(int slot, void* dst, int32_t n) {
    StreamSlot* s = slotAt(slot);
    if (!s || !s->open || n <= 0) return 0;
    if (s->mode == kStreamFileRead) return int32_t(plat::readFromFile(s->fileHandle, dst, size_t(n)));
    // Buffered reads stop at the written length, not at the capacity, so spare room is never
    // handed out. With length 10 and position 8, a request for 5 gives 2.
    int32_t k = std::min(n, s->length - s->position);
    if (k <= 0) return 0;
    std::memcpy(dst, s->buffer.data() + s->position, size_t(k));
    s->position += k;
    return k;
}

void Stream::close(int slot) {
    StreamSlot* s = slotAt(slot);
    if (s && s->open) closeOpen(*s);
}

void Stream::discard(int slot) {
    StreamSlot* s = slotAt(slot);
    if (!s) return;
    // An open write-at-close stream is still written to disk at this point; only afterwards is the
    // slot cleared.
    if (s->open) closeOpen(*s);
    freeSlot(*s);
}

void closeStreamsOfFile(const char* name) {
    if (!name) return;
    // The scan does not stop at the first match, because one file may be open in several slots.
    for (int i = 0; i < kStreamSlots; ++i) {
        StreamSlot& s = g_streamSlots[i];
        if (!s.inUse || !sameName(s.name, name)) continue;
        if (s.open) closeOpen(s);
        freeSlot(s);
    }
}

int32_t Stream::length(int slot) {
    StreamSlot* s = slotAt(slot);
    // Plain file modes never update the length, so they report 0; a closed in-memory file still
    // reports its size.
    return s ? s->length : 0;
}

int Stream::buffer(int slot, const uint8_t** out, int32_t* outLength) {
    StreamSlot* s = slotAt(slot);
    *out = s && !s->buffer.empty() ? s->buffer.data() : nullptr;
    *outLength = s ? s->length : 0;
    return 1;
}
