// quendal <game_class_id>: the NOVU launcher. With QUENDAL_MSGBOX_ANSWERS set it runs headless: its
// boxes are answered from that list ("ok" or "cancel", separated by commas) and written to standard
// error, and QUENDAL_HEADLESS_WINDOW_FAILS=1 makes its window fail to appear.
#include "launcher/launcher.h"
#include "launcher/platform_services.h"
#include "platform/message_box.h"
#include "platform/platform.h"
#include "platform/window.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

void queueAnswers(const std::string& list) {
    std::istringstream in(list);
    std::string answer;
    while (std::getline(in, answer, ','))
        plat::queueMessageBoxAnswer(answer == "cancel" ? plat::IDCANCEL : plat::IDOK);
}

void logBoxes() {
    for (const std::string& text : plat::shownModelessBoxes())
        std::fprintf(stderr, "modeless: %s\n", text.c_str());
    for (const plat::ShownMessageBox& box : plat::shownMessageBoxes())
        std::fprintf(stderr, "box: %s: %s\n", box.caption.c_str(), box.text.c_str());
}

} // namespace

int main(int argc, char** argv) {
    const char* answers = std::getenv("QUENDAL_MSGBOX_ANSWERS");
    plat::init(answers ? plat::Backend::Headless : plat::Backend::Sdl);
    if (answers) {
        queueAnswers(answers);
        const char* noWindow = std::getenv("QUENDAL_HEADLESS_WINDOW_FAILS");
        plat::setHeadlessWindowCreationFails(noWindow && std::string(noWindow) == "1");
    }
    std::vector<std::string> arguments(argv + 1, argv + argc);
    launcher::PlatformServices services;
    int code = launcher::runLauncher(arguments, services);
    if (answers) logBoxes();
    return code;
}
