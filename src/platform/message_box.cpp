/*
 * Forwards each message box call to the message box driver of the current backend and passes its
 * answer back without checking it.
 */
#include "platform/message_box.h"

#include "platform/drivers.h"
#include "platform/message_box_driver.h"

namespace plat {

int messageBox(const std::string& text, const std::string& caption, uint32_t style) {
    return drivers().messageBox->show(text, caption, style);
}

void showModelessBox(const std::string& text) {
    drivers().messageBox->showModeless(text);
}

void hideModelessBox() {
    drivers().messageBox->hideModeless();
}

} // namespace plat
