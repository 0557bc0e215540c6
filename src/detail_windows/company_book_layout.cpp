// "COMPNDTL.WIN", the company book: the book picture and its two pages, five tabs down its edges, the
// page and company steps and the buttons to the neighbouring screens. Positions are our own, except
// the pages' and tabs' places, which the book's drawing is tied to.
#include "detail_windows/layout_parts.h"

#include "screens/screen_frames_ids.h"
#include "ui/control.h"
#include "ui/win_fields.h"

// The layout tables keep one control to a line, laid out by hand.
// clang-format off
namespace {

namespace button = win_field::button;
namespace picture = win_field::picture;

constexpr const char* kButtons = "buttons.imb";
constexpr const char* kBookImages = "cdmisc.imb";
constexpr RecordField kButton[] = {{button::normalImage, 2, 0}, {button::pressedImage, 2, 1},
                                   {button::marginX, 2, 4}, {button::marginY, 2, 10}};
constexpr RecordField kBookFrame[] = {{picture::image, 2, 3}};
constexpr RecordField kTabImage[] = {{picture::image, 2, 8}};
constexpr RecordField kFirstHead[] = {{picture::image, 2, 1}};
constexpr RecordField kSecondHead[] = {{picture::image, 2, 2}};
// The screen behind the book: the kit's backdrop tile, image 2 of "pictures.imb", as the other screens.
// The book lies on a walnut desk, the backdrops' first tile.
constexpr RecordField kBackdropTile[] = {{picture::image, 2, 0}, {picture::fillMode, 4, 1}};
constexpr uint32_t kPassive = kOptNoPress | kOptNoHover;

// Tab i starts where the first tab stands, on the right edge (the book moves them).
#define KDX_BOOK_TAB(i, x, y)                                                                                   \
    {kPictureControl, uint16_t(1604 + (i)), 2, 0, (x) - 3, (y) - 5, 32, 88, kOptNoPixelHitTest, {}, {},       \
     kBookImages, nullptr, kTabImage},                                                                        \
        {kPictureControl, uint16_t(1609 + (i)), 3, 0, (x), (y) + 1, 24, 80, kPassive, {}, {}}
#define KDX_BOOK_BUTTON(id, x, caption)                                                                         \
    {kButtonControl, id, 1, 0, x, 690, 0, 0, kOptNoPixelHitTest, {}, {}, kButtons, caption, kButton}

constexpr CatalogControl kBookControls[] = {
    {kPictureControl,
     kCompanyDetailBackground,
     -1,
     0,
     0,
     0,
     1024,
     768,
     kOptNoPress,
     {},
     {},
     "scenebg.imb",
     nullptr,
     kBackdropTile},
    {kPictureControl, 1603, 0, 0, 190, 100, 640, 530, kPassive, {}, {}, kBookImages, nullptr, kBookFrame},
    {kPictureControl, 1601, 1, 0, 230, 117, 240, 490, kPassive, {}, {}},
    {kPictureControl, 1602, 1, 0, 567, 117, 240, 490, kPassive, {}, {}},
    {kPictureControl, 1619, 1, 0, 230, 80, 240, 30, kPersonHelp, {}, {}, kBookImages, nullptr, kFirstHead},
    {kPictureControl, 1620, 1, 0, 567, 80, 240, 30, kPersonHelp, {}, {}, kBookImages, nullptr, kSecondHead},
    KDX_BOOK_TAB(0, 830, 115),
    KDX_BOOK_TAB(1, 831, 207),
    KDX_BOOK_TAB(2, 832, 299),
    KDX_BOOK_TAB(3, 833, 391),
    KDX_BOOK_TAB(4, 834, 483),
    {kButtonControl, 1614, 1, 0, 230, 640, 0, 0, kOptNoPixelHitTest, {}, {}, kButtons, "<<", kButton},
    {kButtonControl, 1615, 1, 0, 687, 640, 0, 0, kOptNoPixelHitTest, {}, {}, kButtons, ">>", kButton},
    // The two arrows share 120 pixels: at the buttons' own width the second covered the first's caption.
    {kButtonControl, 1676, 1, 0, 20, 690, 50, 28, kOptNoPixelHitTest, {}, {}, kButtons, "<", kButton},
    {kButtonControl, 1677, 1, 0, 70, 690, 50, 28, kOptNoPixelHitTest, {}, {}, kButtons, ">", kButton},
    KDX_BOOK_BUTTON(1617, 140, "PLAYER"),
    KDX_BOOK_BUTTON(1675, 260, "CHAIRMAN"),
    KDX_BOOK_BUTTON(1672, 380, "STATION"),
    KDX_BOOK_BUTTON(1673, 500, "TRAIN"),
    KDX_BOOK_BUTTON(1618, 620, "STOCK"),
    KDX_BOOK_BUTTON(1679, 740, "COMPANIES"),
    KDX_BOOK_BUTTON(kCompanyDetailBack, 880, "MAP"),
    {kTextControl, kCompanyDetailHelpLine, 0, 0, 20, 722, 980, 16, 0, {}, {}, nullptr, " "},
    {kTextControl, kScreenChatText, 0, 0, 20, 740, 980, 16, 0, {}, {}, nullptr, " "},
};
#undef KDX_BOOK_TAB
#undef KDX_BOOK_BUTTON

} // namespace

std::span<const CatalogControl> companyBookControls() {
    return kBookControls;
}
// clang-format on
