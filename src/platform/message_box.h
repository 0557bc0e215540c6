// Modal message boxes with the Windows style bits and answers the game passes around.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

enum : uint32_t { MB_OK = 0x0, MB_YESNO = 0x4, MB_ICONSTOP = 0x10 };
enum : int { IDOK = 1, IDYES = 6, IDNO = 7 };

int messageBox(const std::string& text, const std::string& caption, uint32_t style);

// Headless: every box shown, and answers taken in order (when none is queued: OK, or Yes for a
// Yes/No box).
struct ShownMessageBox {
    std::string text, caption;
    uint32_t style;
};
const std::vector<ShownMessageBox>& shownMessageBoxes();
void queueMessageBoxAnswer(int answer);
void resetMessageBoxes();

} // namespace plat
