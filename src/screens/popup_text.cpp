/*
 * Builds the marked-up text lines for pop-up boxes and adds heap-allocated picture controls to
 * their windows; pair() passes its name through label() so that a finished line carries a single
 * colon.
 */
#include "screens/popup_text.h"

#include "engine/format.h"
#include "ui/control_record.h"
#include "ui/window.h"

#include <cctype>

namespace popup_text {
namespace {
// Rounded, without separators: years read 1850, not 1,850.
constexpr int kPlainWhole = 7;
} // namespace

std::string capitalised(std::string s) {
    // std::toupper is undefined for negative values other than EOF, so a letter above 127 has to
    // become unsigned first.
    if (!s.empty()) s[0] = char(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}
std::string whole(double v) {
    std::string s;
    return formatNumber(s, kPlainWhole, v, 40, false);
}
std::string label(std::string s) {
    // One colon at most is removed: "Cost:" becomes "Cost", but "Cost::" keeps one.
    if (!s.empty() && s.back() == ':') s.pop_back();
    return s;
}
std::string pair(const std::string& name, const std::string& value) {
    return "{[HJL]" + label(name) + ":}{[HJR]" + value + "}\n";
}

PictureControl* addContent(Window* w, uint16_t id, int32_t x, int32_t y, int32_t width, int32_t height,
                           PicturePaintFn paint) {
    PictureRecord p;
    p.common = commonRecord(kPictureControl, id, 1, x, y, width, height);
    p.common.options = kOptNoPress;
    auto* picture = new PictureControl(&p);
    // The painter is set before the window receives the control.
    picture->paintCb = paint;
    w->addControl(picture);
    return picture;
}
void addPicture(Window* w, int32_t x, int32_t y, const char* set, int32_t image) {
    PictureRecord p;
    p.common = commonRecord(kPictureControl, 0, 1, x, y);
    p.common.options = kOptNoPress;
    p.common.imageSetName = set;
    p.image = int16_t(image);
    w->addControl(new PictureControl(&p));
}
} // namespace popup_text
