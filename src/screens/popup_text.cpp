#include "screens/popup_text.h"

#include "engine/format.h"
#include "ui/window.h"

#include <cctype>

namespace popup_text {
namespace {
// Rounded, without separators: years read 1850, not 1,850.
constexpr int kPlainWhole = 7;
} // namespace

std::string capitalised(std::string s) {
    if (!s.empty()) s[0] = char(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}
std::string whole(double v) {
    std::string s;
    return formatNumber(s, kPlainWhole, v, 40, false);
}
std::string label(std::string s) {
    if (!s.empty() && s.back() == ':') s.pop_back();
    return s;
}
std::string pair(const std::string& name, const std::string& value) {
    return "{[HJL]" + label(name) + ":}{[HJR]" + value + "}\n";
}

PictureControl* addContent(Window* w, uint16_t id, int32_t x, int32_t y, int32_t width, int32_t height,
                           PicturePaintFn paint) {
    PictureRecord p;
    p.common.id = id;
    p.common.typeBit = kPictureControl;
    p.common.layer = 1;
    p.common.x = int16_t(x), p.common.y = int16_t(y);
    p.common.width = int16_t(width), p.common.height = int16_t(height);
    p.common.options = kOptNoPress;
    auto* picture = new PictureControl(&p);
    picture->paintCb = paint;
    w->addControl(picture);
    return picture;
}
void addPicture(Window* w, int32_t x, int32_t y, const char* set, int32_t image) {
    PictureRecord p;
    p.common.typeBit = kPictureControl;
    p.common.layer = 1;
    p.common.x = int16_t(x), p.common.y = int16_t(y);
    p.common.options = kOptNoPress;
    p.common.imageSetName = set;
    p.image = int16_t(image);
    w->addControl(new PictureControl(&p));
}
} // namespace popup_text
