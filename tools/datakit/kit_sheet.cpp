// Contact sheets: every image set of the kit laid out as a grid of its images, each under its index,
// so the art can be looked at without starting the game.
#include "datakit/gen_images.h"
#include "engine/color.h"
#include "engine/pcx.h"
#include "platform/files.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace kit {

namespace {
// The black label strip is one row shorter than kLabelHeight, which leaves a row of background
// between the number and the picture.
constexpr int kLabelHeight = 7, kGap = 4, kSheetWidth = 1024;
constexpr uint8_t kSheetBackground = 16 + 36 * 2 + 6 * 2 + 3; // a neutral blue-grey both inks read on
} // namespace

// Gives one entry per pixel, row by row: a palette index, or -1 where the piece draws nothing. The
// entries are int because all 256 byte values are real colours.
std::vector<int> piecePixels(const Bitmap& piece) {
    std::vector<int> pixels(size_t(piece.width) * piece.height, -1);
    if (piece.kind == Bitmap::kPlain) {
        // Index 0 is a hole only when the piece carries kTransparentZero; otherwise it is drawn
        // like any other colour.
        for (size_t i = 0; i < pixels.size(); ++i)
            if (piece.pixels[i] || !(piece.flags & Bitmap::kTransparentZero)) pixels[i] = piece.pixels[i];
        return pixels;
    }
    // Parsing checked the runs, so the walk only follows them.
    const uint8_t* p = piece.pixels;
    // A row that starts with both top bits set ends the piece early, and the rows below it stay
    // -1.
    for (uint32_t row = 0; row < piece.height && (*p & 0xC0) != 0xC0; ++row) {
        // A row opens with its length in bytes, counted from the length field itself. With the top
        // bit clear it is one byte; with it set, 14 bits over two bytes, high part first: 0x81
        // 0x20 gives 0x120, or 288.
        const size_t len = (*p & 0x80) ? size_t(p[0] & 0x3F) << 8 | p[1] : p[0];
        const uint8_t* end = p + len;
        p += (*p & 0x80) ? 2 : 1;
        size_t x = 0, at = size_t(row) * piece.width;
        // A 0 or 0xC0 code closes the row before its length is used up; the pixels to its right
        // stay -1.
        while (p < end && *p != 0 && *p != 0xC0) {
            const uint8_t c = *p++;
            size_t n;
            // The code byte picks the run. 0x01 to 0x7F copies that many pixels, and above 0xC0
            // the low six bits are skipped over, so 0xC5 leaves 5 holes. 0x80 to 0x9F is shadow
            // and 0xA0 to 0xBF is copied pixels, with the count in the low three or five bits.
            if (c < 0x80) {
                n = c;
                for (size_t k = 0; k < n; ++k)
                    pixels[at + x + k] = p[k];
                p += n;
            } else if (c > 0xC0) {
                n = c & 0x3F;
            } else if (c < 0xA0) {
                // Zero low bits mean the count is in the next byte: 0x83 is 3 shadow pixels, 0x80
                // 0x14 is 20. No pixel bytes follow a shadow run, so p moves no further.
                n = (c & 7) ? c & 7 : *p++;
                for (size_t k = 0; k < n; ++k)
                    pixels[at + x + k] = kDarkGrey; // a shadow over whatever lies below
            } else {
                n = (c & 0x1F) ? c & 0x1F : *p++;
                for (size_t k = 0; k < n; ++k)
                    pixels[at + x + k] = p[k];
                p += n;
            }
            x += n;
        }
        // Jumping to the stated end passes over anything after an early close, so the next row is
        // read from its own length field.
        p = end;
    }
    return pixels;
}

namespace {

// A piece's pixels into the sheet, the origin at (ox, oy), reduced 2^shrink times as the map would
// for a piece made for a finer level.
void drawPiece(const Bitmap& piece, uint32_t shrink, Canvas& sheet, int ox, int oy) {
    const std::vector<int> pixels = piecePixels(piece);
    // Reduction keeps one pixel in each step by step block, since palette indices cannot be
    // averaged. The right shift rounds negative offsets down, so -3 at shrink 1 lands on -2.
    const uint32_t step = 1u << shrink;
    for (uint32_t y = 0; y < piece.height; y += step)
        for (uint32_t x = 0; x < piece.width; x += step) {
            const int v = pixels[size_t(y) * piece.width + x];
            if (v >= 0)
                sheet.fill(ox + ((piece.x + int(x)) >> shrink), oy + ((piece.y + int(y)) >> shrink), 1, 1,
                           uint8_t(v));
        }
}

// The pieces an image shows at the zoom-5 level, first animation step, both layers, each at the size
// it was drawn: a map object's own zoom-5 picture, a screen's picture unreduced.
template <class F> void forEachShownPiece(const ImageRecord& image, F f) {
    constexpr uint32_t kLevel = 2;
    for (uint32_t layer = 0; layer < 2; ++layer) {
        if (!(image.layers & (1u << layer))) continue;
        const ImageFrame* frame = frameOf(&image, kLevel, layer);
        if (!frame || frame->pieces.empty()) continue;
        // The first piece is the base; with two or more steps, the piece of the first step is
        // drawn over it.
        std::vector<const Bitmap*> shown{&frame->pieces[0]};
        if (frame->steps >= 2 && frame->pieces.size() >= 2) shown.push_back(&frame->pieces[frame->order[0]]);
        for (const Bitmap* piece : shown)
            f(*piece, 0u);
    }
}

// Works in two passes over the same pieces: the first measures each image and finds the largest
// cell, the second draws. Both must visit pieces through forEachShownPiece, or the boxes would not
// fit what is drawn.
Canvas sheetOf(const ImageSet& set) {
    struct Box {
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    std::vector<Box> boxes;
    int cellW = Canvas::textWidth("000"), cellH = 1;
    for (const ImageRecord& image : set.images) {
        Box b;
        // Without this flag the zero box would pull the origin into the union: a piece from 10 to
        // 20 would measure 0 to 20.
        bool first = true;
        forEachShownPiece(image, [&](const Bitmap& p, uint32_t s) {
            const int l = p.x >> s, t = p.y >> s, r = l + int(p.width >> s), btm = t + int(p.height >> s);
            b = first ? Box{l, t, r, btm}
                      : Box{std::min(b.left, l), std::min(b.top, t), std::max(b.right, r),
                            std::max(b.bottom, btm)};
            first = false;
        });
        // An image that shows nothing still gets its empty box, so boxes and images keep the same
        // index.
        boxes.push_back(b);
        cellW = std::max(cellW, b.right - b.left), cellH = std::max(cellH, b.bottom - b.top);
    }
    // With cells 60 wide, 1020 / 64 gives 15 columns. An image too wide for the sheet gives 0,
    // raised to 1, and the sheet grows past kSheetWidth. The inner max keeps the upper bound at 1
    // for an empty set, as clamp needs.
    const int columns =
        std::clamp((kSheetWidth - kGap) / (cellW + kGap), 1, std::max<int>(1, int(set.images.size())));
    // Rounds up: 31 images in 15 columns take 3 rows.
    const int rows = (int(set.images.size()) + columns - 1) / columns;
    Canvas sheet(uint32_t(kGap + columns * (cellW + kGap)),
                 uint32_t(kGap + std::max(rows, 1) * (cellH + kLabelHeight + kGap)), kSheetBackground);
    for (size_t n = 0; n < set.images.size(); ++n) {
        const int x = kGap + int(n) % columns * (cellW + kGap),
                  y = kGap + int(n) / columns * (cellH + kLabelHeight + kGap);
        sheet.fill(x, y, cellW, kLabelHeight - 1, kBlack);
        sheet.text(x + 1, y, std::to_string(n), kWhite);
        forEachShownPiece(set.images[n], [&](const Bitmap& p, uint32_t s) {
            // Taking off the box's corner puts the image's top left at the cell's: a left edge of
            // -12 moves the origin 12 to the right.
            drawPiece(p, s, sheet, x - boxes[n].left, y + kLabelHeight - boxes[n].top);
        });
    }
    return sheet;
}
} // namespace

bool writeSheets(const Output& out, const std::string& folder, std::string* error) {
    auto failWith = [error](const std::string& message) {
        if (error) *error = message;
        return false;
    };
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    if (made || !std::filesystem::is_directory(folder))
        return failWith("cannot make the folder " + folder + (made ? ": " + made.message() : ""));
    // Every kit palette's normal slot holds the kit's own colours, so one palette serves each sheet.
    uint8_t previous[sizeof g_gamePalette];
    // The game's palette is borrowed for the sheets and put back at the end, so failures inside
    // the loops break out instead of returning.
    std::memcpy(previous, g_gamePalette, sizeof previous);
    for (int i = 0; i < 256; ++i) {
        const uint16_t c = kitColour555(uint8_t(i));
        // Takes five bits each from bit 10, bit 5 and bit 0 and widens them to a byte: 31 becomes
        // 255, 16 becomes 131.
        for (int k = 0; k < 3; ++k)
            g_gamePalette[i * 3 + k] = uint8_t(((c >> (10 - 5 * k)) & 31) * 255 / 31);
    }
    const std::string previousRoot = plat::fileRoot();
    plat::setFileRoot(folder);
    std::string failure;
    for (const auto& [pack, items] : out.packs())
        for (const auto& [name, bytes] : items) {
            if (name.size() < 4 || name.compare(name.size() - 4, 4, ".imb") != 0) continue;
            std::string why;
            const std::unique_ptr<ImageSet> set = parseImageSet(bytes.data(), bytes.size(), &why);
            if (!set) {
                failure = name + " does not parse: " + why;
                break;
            }
            Canvas sheet = sheetOf(*set);
            // The bitmap only points at the sheet's pixels, so the sheet must outlive the
            // encoding.
            Bitmap source{};
            source.flags = Bitmap::kEightBit;
            source.kind = Bitmap::kPlain;
            source.width = sheet.width, source.height = sheet.height;
            source.pixels = sheet.pixels.data();
            const std::vector<uint8_t> file =
                encodePcxScreenshot(source, false, 0, 0, int32_t(sheet.width), int32_t(sheet.height));
            const std::string sheetName = name.substr(0, name.size() - 4) + ".pcx";
            if (!plat::writeFileAtomic(sheetName, file.data(), file.size())) {
                failure = "cannot write " + sheetName + " into " + folder;
                break;
            }
        }
    plat::setFileRoot(previousRoot);
    std::memcpy(g_gamePalette, previous, sizeof previous);
    return failure.empty() || failWith(failure);
}

} // namespace kit
