/*
 * Turns image files into owned frame and piece records, answers lookups on them, writes the same
 * format back, and connects image and palette sets to the resource cache. Parsing walks one cursor
 * from image to frame to piece, and each level checks counts against the bytes left before it
 * allocates. Run-coded data is walked once at load, so later code can rely on its rows fitting.
 * The cache builders read a whole pack item, parse it, and hand the cache a raw pointer that the
 * matching destroy function deletes. An image set also holds references to palette sets, which are
 * released before it is deleted.
 */
#include "engine/image_set.h"

#include "engine/fatal.h"
#include "engine/language.h"
#include "engine/log.h"
#include "engine/pack_archive.h"
#include "engine/palette.h"
#include "engine/pixel_format.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// Sizes beyond these are no picture of this game; refusing them keeps all placement arithmetic
// far from overflow.
constexpr uint32_t kMaxPieceSide = 32767;
constexpr int32_t kMaxPieceOffset = 1 << 20;

// A little-endian cursor whose reads do not check bounds: callers must ask has() for the full
// amount first. That keeps pos at or below size, so the subtraction in has() cannot wrap.
struct Reader {
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
    bool has(size_t n) const { return size - pos >= n; }
    uint8_t u8() { return data[pos++]; }
    uint16_t u16() {
        uint16_t v = uint16_t(data[pos] | data[pos + 1] << 8);
        pos += 2;
        return v;
    }
    uint32_t u32() {
        const uint8_t* p = data + pos;
        pos += 4;
        return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
    }
};

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

// Reads a row's length prefix; false at the end marker.
bool rowPrefix(const uint8_t* p, size_t avail, size_t* len, size_t* prefixSize) {
    // The top two bits choose the form: 11 ends the image, 10 starts a two-byte length of 14 bits,
    // and anything else is a length below 128. Bytes 0x81 0x2C give 300. False also covers a
    // second byte cut off by the end of the data, which the caller must tell apart from the
    // marker.
    if (avail == 0 || (p[0] & 0xC0) == 0xC0) return false;
    if (p[0] & 0x80) {
        if (avail < 2) return false;
        *len = size_t(p[0] & 0x3F) << 8 | p[1];
        *prefixSize = 2;
    } else {
        *len = p[0];
        *prefixSize = 1;
    }
    return true;
}

const char* readPiece(Reader& r, Bitmap& piece) {
    // The 29 header bytes plus the 4-byte length cover every fixed read below, so one check is
    // enough.
    if (!r.has(kPieceHeaderSize + 4)) return "piece header past the end of the file";
    piece.flags = r.u8();
    piece.level = r.u32();
    piece.kind = r.u32();
    piece.x = int32_t(r.u32());
    piece.y = int32_t(r.u32());
    piece.width = r.u32();
    piece.height = r.u32();
    r.u32(); // the stored pointer slot
    uint32_t length = r.u32();
    if (piece.level >= kLevels) return "piece level out of range";
    if (piece.width > kMaxPieceSide || piece.height > kMaxPieceSide) return "piece too large";
    if (piece.x < -kMaxPieceOffset || piece.x > kMaxPieceOffset || piece.y < -kMaxPieceOffset ||
        piece.y > kMaxPieceOffset)
        return "piece offset out of range";
    // The stored length moves the cursor to the next piece, even when fewer bytes are kept.
    if (!r.has(length)) return "piece data past the end of the file";
    const uint8_t* src = r.data + r.pos;
    r.pos += length;
    size_t keep;
    if (piece.kind == Bitmap::kPlain) {
        keep = size_t(piece.width) * piece.height * piece.bytesPerPixel();
        if (length < keep) return "plain piece shorter than its size";
        // Asking for at least one byte keeps an empty piece from depending on what malloc(0)
        // returns.
        piece.pixels = static_cast<uint8_t*>(std::malloc(keep ? keep : 1));
        if (keep) std::memcpy(piece.pixels, src, keep);
        return nullptr;
    }
    keep = checkRunCodedPiece(src, length, piece.width, piece.height);
    if (keep == 0) return "run-coded piece data do not fit the piece";
    // An end marker after the checked bytes stops every row walker, even one that skips the
    // last row by its length prefix.
    piece.pixels = static_cast<uint8_t*>(std::malloc(keep + 1));
    std::memcpy(piece.pixels, src, keep);
    piece.pixels[keep] = 0xC0;
    return nullptr;
}

const char* readFrame(Reader& r, ImageFrame& frame) {
    if (!r.has(6)) return "frame header past the end of the file";
    frame.steps = r.u32();
    frame.pieceCount = r.u16();
    // Order bytes exist in the file only for two or more steps; reading them for 0 or 1 would
    // swallow the next piece header. Each entry is checked here because pieceAt indexes with it
    // unchecked.
    if (frame.steps >= 2) {
        if (!r.has(frame.steps)) return "animation order past the end of the file";
        frame.order.assign(r.data + r.pos, r.data + r.pos + frame.steps);
        r.pos += frame.steps;
        for (uint8_t n : frame.order)
            if (n >= frame.pieceCount) return "animation order names a missing piece";
    }
    // Every piece takes at least 33 bytes, so a count the remaining bytes cannot hold is refused
    // before the resize allocates for it.
    if (frame.pieceCount > (r.size - r.pos) / (kPieceHeaderSize + 4)) return "piece count exceeds the file";
    frame.pieces.resize(frame.pieceCount, Bitmap{});
    for (Bitmap& piece : frame.pieces)
        if (const char* why = readPiece(r, piece)) return why;
    return nullptr;
}

const char* readImage(Reader& r, ImageRecord& image) {
    // The record is 17 words, 68 bytes: layers, palette number, a skipped word, twelve frame
    // indexes, another skipped word and the frame count. The skipped reads keep the cursor aligned
    // with that layout.
    if (!r.has(kImageRecordSize)) return "image record past the end of the file";
    image.layers = r.u32();
    image.paletteNumber = r.u32();
    r.u32();
    for (uint32_t& f : image.frameIndex)
        f = r.u32();
    r.u32();
    image.frameCount = r.u32();
    if (image.frameCount > (r.size - r.pos) / 6) return "frame count exceeds the file";
    // Even slots belong to the first layer and odd ones to the second, so slot & 1 picks the layer
    // bit. Indexes of absent layers may hold anything; frameOf does its own range check.
    for (uint32_t slot = 0; slot < 12; ++slot)
        if ((image.layers & (1u << (slot & 1))) && image.frameIndex[slot] >= image.frameCount)
            return "frame index out of range";
    image.frames.resize(image.frameCount);
    for (ImageFrame& frame : image.frames)
        if (const char* why = readFrame(r, frame)) return why;
    return nullptr;
}
} // namespace

// Walks every row and code without drawing. The result includes the end marker, so even an image
// of no rows returns 1 and 0 can mean refusal. Fewer rows than height are accepted, more are not.
size_t checkRunCodedPiece(const uint8_t* data, size_t size, uint32_t width, uint32_t height) {
    size_t pos = 0;
    uint32_t rows = 0;
    for (;;) {
        size_t len, prefix;
        if (pos >= size) return 0;
        if (!rowPrefix(data + pos, size - pos, &len, &prefix))
            return (data[pos] & 0xC0) == 0xC0 ? pos + 1 : 0;
        if (rows == height) return 0;
        size_t rowStart = pos, rowEnd = pos + len;
        // The length counts its own prefix, so a row must be longer than that to hold even a
        // terminating code.
        if (len <= prefix || rowEnd > size) return 0;
        pos += prefix;
        uint64_t x = 0;
        bool rowDone = false;
        while (!rowDone) {
            if (pos >= rowEnd) return 0;
            uint8_t c = data[pos++];
            uint64_t n;
            // A zero code closes the row and must be its last byte; otherwise a walker following
            // codes and one skipping by length would reach different places.
            if (c == 0) {
                if (pos != rowEnd) return 0;
                rowDone = true;
                continue;
            }
            if (c == 0xC0) return rowEnd; // ends the image; the row walker skips to rowEnd
            // Codes 1 to 0x7F are followed by that many data bytes, and 0xC1 to 0xFF carry a count
            // of 1 to 63 with no data. From 0x80 to 0x9F the low three bits count pixels without
            // data; from 0xA0 to 0xBF the low five bits count pixels with one data byte each. In
            // those two ranges a zero count means the next byte holds it.
            if (c < 0x80) {
                n = c;
                if (rowEnd - pos < n) return 0;
                pos += n;
            } else if (c > 0xC0) {
                n = c & 0x3F;
            } else if (c < 0xA0) {
                n = c & 7;
                if (n == 0) {
                    if (pos >= rowEnd) return 0;
                    n = data[pos++];
                }
            } else {
                n = c & 0x1F;
                if (n == 0) {
                    if (pos >= rowEnd) return 0;
                    n = data[pos++];
                }
                if (rowEnd - pos < n) return 0;
                pos += n;
            }
            x += n;
            // Rows may stop short of the width but not pass it. The 64-bit sum cannot wrap back
            // under the limit.
            if (x > width) return 0;
        }
        ++rows;
        (void)rowStart;
    }
}

// Sets cannot be copied, so each piece buffer has one owner. This also frees the pieces already
// read when parsing fails partway.
ImageSet::~ImageSet() {
    for (ImageRecord& image : images)
        for (ImageFrame& frame : image.frames)
            for (Bitmap& piece : frame.pieces)
                piece.freePixels();
}

std::unique_ptr<ImageSet> parseImageSet(const uint8_t* data, size_t size, std::string* error) {
    Reader r{data, size};
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return nullptr;
    };
    if (!r.has(4)) return fail("image file shorter than its count");
    auto set = std::make_unique<ImageSet>();
    // Only the low 16 bits of the leading word count; the upper half is ignored.
    set->imageCount = uint16_t(r.u32() & 0xFFFF);
    if (set->imageCount > (size - 4) / kImageRecordSize) return fail("image count exceeds the file");
    set->images.resize(set->imageCount);
    for (ImageRecord& image : set->images)
        if (const char* why = readImage(r, image)) return fail(why);
    return set;
}

const ImageFrame* frameOf(const ImageRecord* image, uint32_t level, uint32_t layer) {
    uint32_t slot = level * 2 + layer;
    // The level and layer tests come first, so frameIndex is never read with a slot outside its
    // twelve entries.
    if (level >= kLevels || layer > 1 || image->frameIndex[slot] >= image->frames.size()) return nullptr;
    return &image->frames[image->frameIndex[slot]];
}

const Bitmap* pieceAt(const ImageRecord* image, uint32_t level, uint32_t layer, uint32_t tick) {
    const ImageFrame* frame = frameOf(image, level, layer);
    if (!frame || frame->pieces.empty()) return nullptr;
    if (frame->steps < 2) return &frame->pieces[0];
    // The tick picks a step and the step names a piece: with order 0, 2, 1, tick 7 lands on step 1
    // and returns piece 2.
    return &frame->pieces[frame->order[tick % frame->steps]];
}

// The box is the union of all pieces in the present layers, not just those showing at one tick, so
// it holds still during animation. With no pieces it stays all zero.
void frameBounds(FrameBox* box, const ImageRecord* image, uint32_t level) {
    *box = {0, 0, 0, 0};
    bool first = true;
    for (uint32_t layer = 0; layer < 2; ++layer) {
        if (!(image->layers & (1u << layer))) continue;
        const ImageFrame* frame = frameOf(image, level, layer);
        if (!frame) continue;
        for (const Bitmap& p : frame->pieces) {
            int32_t pw = int32_t(p.width), ph = int32_t(p.height);
            if (first) {
                *box = {p.x, p.y, pw, ph};
                first = false;
                continue;
            }
            // The width must grow before left moves, or the right edge would shift. A box at 10 of
            // width 20 meeting a piece at 4 becomes 26 wide at 4, still ending at 30.
            if (p.x < box->left) box->width += box->left - p.x, box->left = p.x;
            if (p.x + pw > box->left + box->width) box->width = p.x + pw - box->left;
            if (p.y < box->top) box->height += box->top - p.y, box->top = p.y;
            if (p.y + ph > box->top + box->height) box->height = p.y + ph - box->top;
        }
    }
}

// This is the right edge measured from the image origin, not the box's own width: left -5 and
// width 20 give 15.
int32_t frameWidth(const ImageRecord* image, uint32_t level) {
    FrameBox b;
    frameBounds(&b, image, level);
    return b.left + b.width;
}

int32_t frameHeight(const ImageRecord* image, uint32_t level) {
    FrameBox b;
    frameBounds(&b, image, level);
    return b.top + b.height;
}

// Writes fields in the order readImage, readFrame and readPiece consume them, with zeros in the
// words they discard. Nothing is validated here; parseImageSet does that on reading.
std::vector<uint8_t> encodeImageSet(const std::vector<ImageSource>& images) {
    std::vector<uint8_t> out;
    put32(out, uint32_t(images.size()));
    for (const ImageSource& image : images) {
        put32(out, image.layers);
        put32(out, image.paletteNumber);
        put32(out, 0);
        for (uint32_t f : image.frameIndex)
            put32(out, f);
        put32(out, 0);
        put32(out, uint32_t(image.frames.size()));
        for (const FrameSource& frame : image.frames) {
            // An order of one entry is written as zero steps with no bytes, matching the reader's
            // rule for unanimated frames.
            put32(out, frame.order.size() >= 2 ? uint32_t(frame.order.size()) : 0);
            out.push_back(uint8_t(frame.pieces.size()));
            out.push_back(uint8_t(frame.pieces.size() >> 8));
            if (frame.order.size() >= 2) out.insert(out.end(), frame.order.begin(), frame.order.end());
            for (const PieceSource& p : frame.pieces) {
                out.push_back(p.flags);
                put32(out, p.level);
                put32(out, p.kind);
                put32(out, uint32_t(p.x));
                put32(out, uint32_t(p.y));
                put32(out, p.width);
                put32(out, p.height);
                put32(out, 0);
                put32(out, uint32_t(p.data.size()));
                out.insert(out.end(), p.data.begin(), p.data.end());
            }
        }
    }
    return out;
}

std::vector<uint8_t> encodeRuns(const uint8_t* indices, uint32_t width, uint32_t height,
                                int transparentIndex) {
    std::vector<uint8_t> out, codes;
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* row = indices + size_t(y) * width;
        codes.clear();
        uint32_t end = width;
        // Comparing as int lets -1 match no pixel, since bytes only reach 0 to 255. A fully clear
        // row shrinks to its terminator.
        while (end > 0 && int(row[end - 1]) == transparentIndex)
            --end; // trailing clear pixels cost nothing
        for (uint32_t x = 0; x < end;) {
            uint32_t n = 0;
            if (int(row[x]) == transparentIndex) {
                // Runs stop at 63 because the count shares its byte with the two top bits; longer
                // gaps become several codes. Literal runs stop at 127 to keep the high bit clear.
                while (x + n < end && n < 63 && int(row[x + n]) == transparentIndex)
                    ++n;
                codes.push_back(uint8_t(0xC0 | n));
            } else {
                while (x + n < end && n < 127 && int(row[x + n]) != transparentIndex)
                    ++n;
                codes.push_back(uint8_t(n));
                codes.insert(codes.end(), row + x, row + x + n);
            }
            x += n;
        }
        codes.push_back(0);
        // The length includes its prefix, so switching to the two-byte form adds one more. With
        // 127 code bytes, 128 no longer fits the short form and becomes 129, written as 0x80 0x81.
        size_t len = codes.size() + 1;
        if (len < 128) {
            out.push_back(uint8_t(len));
        } else {
            len += 1;
            out.push_back(uint8_t(0x80 | (len >> 8)));
            out.push_back(uint8_t(len));
        }
        out.insert(out.end(), codes.begin(), codes.end());
    }
    out.push_back(0xC0);
    return out;
}

namespace {
// Moves the pack's current position to the item before reading. An empty item gives an empty
// vector, which the parsers' size checks must handle.
std::vector<uint8_t> readWholeItem(uint32_t hash) {
    seekPackItem(hash);
    std::vector<uint8_t> bytes(packItemSize(hash));
    if (!bytes.empty()) readPackBytes(bytes.data(), uint32_t(bytes.size()));
    return bytes;
}

void refuseItem(const char* kind, const std::string& why) {
    logMessage(std::string(kind) + ": " + why);
    shutDown(getText(2935));
}

void* constructImageSet(uint32_t hash) {
    std::vector<uint8_t> bytes = readWholeItem(hash);
    std::string why;
    std::unique_ptr<ImageSet> set = parseImageSet(bytes.data(), bytes.size(), &why);
    if (!set) {
        refuseItem("image set refused", why);
        return nullptr;
    }
    char name[32];
    for (ImageRecord& image : set->images) {
        // The first piece of the first layer at level 0 decides for the whole image. If it is
        // missing or not eight-bit, no palette is loaded and paletteSet stays null. Number 7 asks
        // for PALT0007.PAL.
        const Bitmap* base = pieceAt(&image, 0, 0, 0);
        if (!base || !base->isEightBit()) continue;
        std::snprintf(name, sizeof name, "PALT%04u.PAL", image.paletteNumber);
        image.paletteSet = loadPaletteSet(name);
    }
    return set.release();
}

void destroyImageSet(void* object) {
    ImageSet* set = static_cast<ImageSet*>(object);
    // Each reference taken during construction is given back once, while the records naming it
    // still exist.
    for (ImageRecord& image : set->images)
        if (image.paletteSet) releaseResource(image.paletteSet);
    delete set;
}

void* constructPaletteSet(uint32_t hash) {
    // The caller's pack position is saved around the read and restored before parsing, so even a
    // refused palette leaves it unchanged.
    pushPackPosition();
    std::vector<uint8_t> bytes = readWholeItem(hash);
    popPackPosition();
    std::string why;
    std::unique_ptr<PaletteSet> set = parsePaletteSet(bytes.data(), bytes.size(), &why);
    if (!set) {
        refuseItem("palette set refused", why);
        return nullptr;
    }
    set->packItem = hash;
    return set.release();
}

void destroyPaletteSet(void* object) {
    delete static_cast<PaletteSet*>(object);
}

// A 16-bit display converts at once; an 8-bit one converts at the next use.
void refreshPalette(void* object) {
    PaletteSet* set = static_cast<PaletteSet*>(object);
    if (g_isPalettized)
        set->stale = true, ++g_paletteGeneration;
    else
        convertPaletteSet(*set);
}
} // namespace

// Each entry gives construct, destroy and refresh functions. Image sets have no refresh; their
// palettes are separate resources with their own.
void installImageResourceLoaders() {
    g_resourceLoaders[kResourceImageSet] = {constructImageSet, destroyImageSet, nullptr};
    g_resourceLoaders[kResourcePaletteSet] = {constructPaletteSet, destroyPaletteSet, refreshPalette};
}
