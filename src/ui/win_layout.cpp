/*
 * Turns the bytes of a window layout into a WinLayout and back. Both directions walk the same
 * sequence: start marker, fixed header, background block, controls marker, the control entries,
 * end marker. A table of control kinds gives the size of each entry's record and tells whether a
 * text block follows it, and one table of common fields serves both decoding and encoding. A
 * change to the sequence or to a table therefore has to hold for the reader and the writer
 * together.
 */
#include "ui/win_layout.h"

#include "ui/win_fields.h"

#include <cstring>
#include <type_traits>

// The layout tables keep one control to a line, laid out by hand.
// clang-format off
namespace {

constexpr uint32_t kBlockHelpTopic = 3007;
constexpr uint32_t kBlockHelpText = 3000;
constexpr uint32_t kBlockImageSet = 3001;
constexpr uint32_t kBlockBackground = 3006;

// The record size counts the 53 common bytes, so kind 0x10 with 53 has no fields of its own. A
// trailing block of 0 means that no text follows the record.
struct Kind {
    uint32_t bit;
    size_t recordSize;
    uint32_t trailingBlock;
};
constexpr Kind kKinds[] = {
    {0x1, 82, 3002}, {0x2, 77, 3003}, {0x4, 63, 0},  {0x8, 145, 3008},  {0x10, 53, 0},
    {0x20, 69, 0},   {0x40, 69, 0},   {0x80, 79, 0}, {0x100, 97, 3009}, {0x200, 85, 0},
};

// The whole value must equal one table bit: 0x3, two kinds at once, finds nothing.
const Kind* findKind(uint32_t bit) {
    for (const Kind& k : kKinds)
        if (k.bit == bit) return &k;
    return nullptr;
}

uint32_t getU32(const uint8_t* p) {
    // Each byte is widened before the shift, as shifting a promoted int by 24 could run into its
    // sign bit.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void putU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

class Reader {
  public:
    Reader(const uint8_t* d, size_t n) : data_(d), size_(n) {}
    bool bytes(const uint8_t*& out, size_t n) {
        // Compared with what is left rather than as pos_ + n, which a huge length could wrap. pos_
        // never passes size_, so the subtraction cannot wrap either.
        if (n > size_ - pos_) return false;
        // The pointer borrows from the caller's buffer and is good only as long as that buffer is.
        // A failed read moves nothing.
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
        // The text ends at its first zero byte or at the block's end, whichever comes first. A
        // block of length 1 holding just a zero gives an empty string, which is not the same as an
        // absent one.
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
        // The length counts the closing zero: "abc" is written as 4 and an empty text as 1, which
        // keeps it apart from an absent text's 0.
        u32(uint32_t(text->size() + 1));
        out.insert(out.end(), text->begin(), text->end());
        out.push_back(0);
    }
};

// A field of the common record, little-endian at its offset, as wide as the member that holds it.
template <class T> void getField(const uint8_t* p, T& v) {
    if constexpr (std::is_array_v<T>) {
        std::memcpy(v, p, sizeof v);
    } else {
        // The bytes are gathered unsigned and converted at the end, which brings the sign back: FE
        // FF read into a 16-bit signed member becomes 0xFFFE and then -2.
        std::make_unsigned_t<T> u = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            u = decltype(u)(u | uint32_t(p[i]) << (8 * i));
        v = T(u);
    }
}
template <class T> void putField(uint8_t* p, const T& v) {
    if constexpr (std::is_array_v<T>) {
        std::memcpy(p, v, sizeof v);
    } else {
        const auto u = std::make_unsigned_t<T>(v);
        for (size_t i = 0; i < sizeof(T); ++i)
            p[i] = uint8_t(u >> (8 * i));
    }
}

// The common record's one field table: each member at its offset, for the reader and the writer alike.
template <class Record, class Visit> void visitCommonFields(Record& r, Visit visit) {
    namespace f = win_field::common;
    visit(f::id, r.id);
    visit(f::typeBit, r.typeBit);
    visit(f::layer, r.layer);
    visit(f::group, r.group);
    visit(f::x, r.x);
    visit(f::y, r.y);
    visit(f::width, r.width);
    visit(f::height, r.height);
    visit(f::byte15, r.byte15);
    visit(f::hJustify, r.hJustify);
    visit(f::vJustify, r.vJustify);
    visit(f::tint, r.tint);
    visit(f::byte20, r.byte20);
    visit(f::pressSound, r.pressSound);
    visit(f::releaseSound, r.releaseSound);
    visit(f::enterSound, r.enterSound);
    visit(f::leaveSound, r.leaveSound);
    visit(f::bytes25, r.bytes25);
    visit(f::options, r.options);
    visit(f::font, r.font);
    visit(f::style, r.style);
}

} // namespace

size_t controlRecordSize(uint32_t typeBit) {
    // The 0 for an unknown kind is what makes the parser refuse the entry and the writer emit no
    // record for it.
    const Kind* k = findKind(typeBit);
    return k ? k->recordSize : 0;
}

uint32_t trailingBlockCode(uint32_t typeBit) {
    const Kind* k = findKind(typeBit);
    return k ? k->trailingBlock : 0;
}

ControlRecord decodeControlRecord(const uint8_t* b) {
    ControlRecord r;
    // Reads up to offset 36, so the caller must supply at least the common part. The pointer slots
    // after it are not decoded.
    visitCommonFields(r, [b](uint16_t at, auto& field) { getField(b + at, field); });
    return r;
}

// 37..52, the pointer slots, are left as they are (0 in every layout the kit writes).
void encodeControlRecord(const ControlRecord& r, uint8_t* b) {
    visitCommonFields(r, [b](uint16_t at, const auto& field) { putField(b + at, field); });
}

bool parseWinLayout(const uint8_t* data, size_t size, WinLayout& out, std::string& error) {
    // Cleared first, so nothing of an earlier layout survives. After a failure it holds whatever
    // was read up to that point.
    out = WinLayout{};
    Reader r(data, size);
    auto fail = [&](const char* what) {
        // The position is that of the last successful read's end, which for a block may already
        // lie past its code and length.
        error = std::string(what) + " at byte " + std::to_string(r.pos());
        return false;
    };
    const uint8_t* h;
    if (!r.u32(out.startMarker)) return fail("missing layout marker");
    if (!r.bytes(h, kWinHeaderSize)) return fail("short window header");
    WinHeader& w = out.header;
    w.flagByte = h[0];
    // The order here is the file order: 14 words from byte 1 to 56, with nameSlot at 57 and
    // headerWord at 61 filling the 65 bytes. writeWinLayout lists the same members and must keep
    // the same order.
    int32_t* words[] = {&w.x,  &w.y,      &w.w,      &w.h,      &w.x2,     &w.y2,      &w.w2,
                        &w.h2, &w.frameX, &w.frameY, &w.frameW, &w.frameH, &w.movable, &w.helpLineControlId};
    for (size_t i = 0; i < std::size(words); ++i)
        *words[i] = int32_t(getU32(h + 1 + 4 * i));
    w.nameSlot = getU32(h + 57);
    w.headerWord = getU32(h + 61);
    if (!r.block(out.imageSetName)) return fail("background block does not fit");
    uint32_t marker;
    // Only its presence is required; the value is not compared.
    if (!r.u32(marker)) return fail("missing controls marker");
    for (;;) {
        if (!r.u32(marker)) return fail("missing end marker");
        // Bytes after the end marker are not looked at.
        if (marker == kWinEndMarker) break;
        WinControlEntry e;
        // Kept because the value may differ from the usual entry marker, and the writer puts back
        // the one that was read.
        e.marker = marker;
        if (!r.u32(e.typeBit)) return fail("short control entry");
        size_t recordSize = controlRecordSize(e.typeBit);
        // Without a known size the start of the next entry cannot be found, so one unknown kind
        // ends the whole parse.
        if (!recordSize) return fail(("unknown control type " + std::to_string(e.typeBit)).c_str());
        if (!r.block(e.helpTopic) || !r.block(e.helpText) || !r.block(e.imageSetName))
            return fail("control text block does not fit");
        const uint8_t* rec;
        if (!r.bytes(rec, recordSize)) return fail("short control record");
        // The raw bytes are kept beside the decoded part, since the fields past byte 53 differ by
        // kind and are not decoded here.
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
        // Works on a copy brought to the kind's size: a short record is padded with zeros and a
        // long one cut.
        std::vector<uint8_t> rec = e.record;
        rec.resize(controlRecordSize(e.typeBit));
        // The decoded common part is laid over the raw bytes, so a change to e.common wins over
        // the same bytes in e.record. An unknown kind has size 0 and skips this, as there is no
        // room to write into.
        if (rec.size() >= kCommonRecordSize) encodeControlRecord(e.common, rec.data());
        wr.out.insert(wr.out.end(), rec.begin(), rec.end());
        if (uint32_t code = trailingBlockCode(e.typeBit)) wr.block(code, e.trailingText);
        wr.u32(kWinEntryEndMarker);
    }
    wr.u32(kWinEndMarker);
    return wr.out;
}
// clang-format on
