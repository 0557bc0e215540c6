// Quendal: started with one game class id of the online service NOVU, it checks that the service's
// client is installed, installs it from a CD-ROM when it is missing, opens the service's login page
// for the game class in the web browser, and tells its caller what happened by its exit code.
// Everything it asks of the machine goes through LauncherServices, so a test can run it whole.
#pragma once
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace launcher {

// The messages of the launcher's one window (Windows' numbers).
enum : uint32_t { kWmDestroy = 0x0002, kWmPaint = 0x000F, kWmClose = 0x0010, kWmQuit = 0x0012 };
enum class Buttons { Ok, OkCancel };
enum class Answer { Ok, Cancel };

struct LauncherServices {
    virtual ~LauncherServices() = default;

    // The hidden window and its messages. postMessage may be called from any thread; getMessage
    // waits for the next one and answers false when no message can be had.
    virtual bool createWindow() = 0;
    virtual void destroyWindow() = 0;
    virtual void postMessage(uint32_t message, int32_t code) = 0;
    virtual bool getMessage(uint32_t& message, int32_t& code) = 0;

    // A registry value ("<key>\<value name>", "@" for the key's default value), nothing when missing.
    virtual std::optional<std::string> readRegistry(const std::string& path) = 0;
    // The roots of the CD-ROM drives in drive-letter order.
    virtual std::vector<std::string> cdromRoots() = 0;
    // A path exists, trailing blanks and dots of its last name ignored as Windows does.
    virtual bool pathExists(const std::string& path) = 0;
    struct Entry {
        std::string name;
        bool isFolder = false;
    };
    // A folder's files and folders, never through a symbolic link; nothing when it cannot be listed.
    virtual std::vector<Entry> listFolder(const std::string& folder) = 0;
    // Runs a program with the argument vector {" "} and waits for it; false when it could not run.
    virtual bool runAndWait(const std::string& program) = 0;
    // Writes the shortcut text to a new file of a unique name ending ".url" in the folder; its path.
    virtual std::optional<std::string> writeShortcut(const std::string& folder, const std::string& text) = 0;
    virtual void removeFile(const std::string& path) = 0;
    // Opens an internet shortcut's URL, or a URL, in the web browser, waiting for the opener.
    virtual void openShortcut(const std::string& path) = 0;
    virtual void openUrl(const std::string& url) = 0;

    virtual Answer messageBox(const std::string& text, const std::string& caption, Buttons buttons) = 0;
    virtual void showSearchDialog(const std::string& text) = 0;
    virtual void hideSearchDialog() = 0;
};

// The program's exit code: 5 until the worker finishes.
extern std::atomic<int> g_exitCode;

// The whole program: the hidden window, the worker on a thread of its own, the window's message
// loop; the exit code.
int runLauncher(const std::vector<std::string>& arguments, LauncherServices& services);

// The worker's steps; answers the exit code it sets and closes the window.
int launchWorker(const std::vector<std::string>& arguments, LauncherServices& services);

bool isClientInstalled(LauncherServices& services);
std::string readClientOpenCommand(LauncherServices& services);
// 0 installed, 1 no installer found, 4 the installer ran but the client is still missing.
int installFromCdrom(LauncherServices& services);
std::optional<std::string> findInstallerOnDrive(LauncherServices& services, const std::string& root);
std::optional<std::string> findFileRecursive(LauncherServices& services, const std::string& folder,
                                             const std::string& pattern, int depth = 0);
std::string readServiceProgramsDirectory(LauncherServices& services);
void openLoginShortcut(LauncherServices& services, const std::string& url);

// The argument's number as atoi reads it, saturated instead of overflowing.
long long gameClassNumber(const std::string& argument);
// The login page of the game class: the argument verbatim but for control characters.
std::string loginUrl(const std::string& webHost, const std::string& argument);
// The host of the service's web server: the setting "Quendal\Web Host", else kDefaultWebHost.
std::string webServerHost(LauncherServices& services);
inline constexpr const char* kDefaultWebHost = "novu.example.net";

} // namespace launcher
