// Modal message boxes with the Windows style bits and answers the game passes around.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

enum : uint32_t { MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_YESNO = 0x4, MB_ICONSTOP = 0x10 };
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

int messageBox(const std::string& text, const std::string& caption, uint32_t style);

// A small window with one line of text that stays while the program works on (sdl: a window titled
// with the text); showing another replaces it.
void showModelessBox(const std::string& text);
void hideModelessBox();

// Headless: every box shown, and answers taken in order (when none is queued: OK, Yes for a Yes/No
// box, and Cancel for an OK/Cancel box, so a script that runs out of answers gives up rather than
// asking for ever).
struct ShownMessageBox {
    std::string text, caption;
    uint32_t style;
};
const std::vector<ShownMessageBox>& shownMessageBoxes();
void queueMessageBoxAnswer(int answer);
// Headless: the texts of the modeless boxes shown so far, and the one shown now ("" when none).
const std::vector<std::string>& shownModelessBoxes();
const std::string& currentModelessBox();
void resetMessageBoxes();

} // namespace plat
