/*
 * Carries out the launcher's requests by passing them to the platform layer, converting types
 * where the two differ. Most calls go straight through on the caller's thread. The search window
 * is the exception: show and hide become private messages, which getMessage handles on the thread
 * running the loop. Its text travels beside the queue in searchText_, guarded by searchLock_.
 */
#include "launcher/platform_services.h"

#include "platform/launcher_system.h"
#include "platform/message_box.h"
#include "platform/window.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace launcher {

namespace {
// Does nothing because messages are acted on by the loop that calls getMessage, not by a window
// callback.
intptr_t noMessages(uint32_t, uintptr_t, intptr_t) {
    return 0;
}
// The search window is asked for by the worker but made by the thread that owns the display:
// these two messages carry the request to the main loop.
constexpr uint32_t kShowSearch = 0x0400 + 1, kHideSearch = 0x0400 + 2;
} // namespace

bool PlatformServices::createWindow() {
    // Never shown: the window only carries the worker's close to the main thread.
    return plat::createWindow("MyWindowClass window :)", 0, 0, 200, 200, 0, noMessages);
}

void PlatformServices::destroyWindow() {
    plat::destroyWindow();
}

void PlatformServices::postMessage(uint32_t message, int32_t code) {
    plat::WindowMessage m;
    m.message = message;
    // Going through uint32_t keeps a negative code to 32 bits: -1 is stored as 0xFFFFFFFF and
    // getMessage turns it back into -1.
    m.wParam = uintptr_t(uint32_t(code));
    plat::postMessage(m);
}

// Polls about once a millisecond until a message for the caller arrives. The search requests are
// used up here and never returned, so the launcher's window procedure does not see them. The
// answer is always true.
bool PlatformServices::getMessage(uint32_t& message, int32_t& code) {
    plat::WindowMessage m;
    for (;;) {
        while (!plat::peekMessage(m))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (m.message == kShowSearch) {
            std::lock_guard<std::mutex> g(searchLock_);
            plat::showModelessBox(searchText_);
        } else if (m.message == kHideSearch) {
            plat::hideModelessBox();
        } else {
            break;
        }
    }
    message = m.message;
    code = int32_t(uint32_t(m.wParam));
    return true;
}

std::optional<std::string> PlatformServices::readRegistry(const std::string& path) {
    return plat::readLauncherSetting(path);
}

std::vector<std::string> PlatformServices::cdromRoots() {
    return plat::cdromRoots();
}

bool PlatformServices::pathExists(const std::string& path) {
    return plat::existsIgnoringTrailingBlanks(path);
}

std::vector<LauncherServices::Entry> PlatformServices::listFolder(const std::string& folder) {
    std::vector<Entry> out;
    for (const plat::FolderEntry& e : plat::listFolderNoLinks(folder))
        out.push_back({e.name, e.isFolder});
    return out;
}

bool PlatformServices::runAndWait(const std::string& program) {
    return plat::runProgramAndWait(program);
}

std::optional<std::string> PlatformServices::writeShortcut(const std::string& folder,
                                                           const std::string& text) {
    return plat::writeUniqueFile(folder, ".url", text);
}

void PlatformServices::removeFile(const std::string& path) {
    std::remove(path.c_str());
}

void PlatformServices::openShortcut(const std::string& path) {
    plat::openInternetShortcut(path);
}

void PlatformServices::openUrl(const std::string& url) {
    plat::openUrlInBrowser(url);
}

Answer PlatformServices::messageBox(const std::string& text, const std::string& caption, Buttons buttons) {
    int answer =
        plat::messageBox(text, caption, buttons == Buttons::OkCancel ? plat::MB_OKCANCEL : plat::MB_OK);
    // Anything other than an explicit cancel counts as Ok.
    return answer == plat::IDCANCEL ? Answer::Cancel : Answer::Ok;
}

// The text is stored before the message is posted, so the loop finds it when the request arrives.
// Only the latest text is kept: two calls made before the loop catches up would both show the
// second.
void PlatformServices::showSearchDialog(const std::string& text) {
    {
        std::lock_guard<std::mutex> g(searchLock_);
        searchText_ = text;
    }
    postMessage(kShowSearch, 0);
}

// Uses the same queue as the show request, so the worker never touches the search window itself.
void PlatformServices::hideSearchDialog() {
    postMessage(kHideSearch, 0);
}

} // namespace launcher
