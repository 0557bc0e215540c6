/*
 * Turns one command-line argument into an opened login page and an exit code. The calling thread
 * runs the message loop while a worker does the blocking work: it checks the argument, looks for
 * the client, searches the CD-ROM drives if that is missing, and reports the outcome. The two meet
 * in g_exitCode and the message queue: the worker stores its code and then posts a close, which
 * the loop turns into a quit carrying that code. The worker is joined before the launcher returns.
 */
#include "launcher/launcher.h"

#include "platform/files.h"

#include <cctype>
#include <climits>
#include <system_error>
#include <thread>

namespace launcher {

std::atomic<int> g_exitCode{5};

namespace {

constexpr size_t kMaxPath = 260;
// Deeper than any installation disc; stops a folder tree that nests without end.
constexpr int kMaxSearchDepth = 32;

constexpr const char* kClassKey = "HKEY_LOCAL_MACHINE\\Software\\Classes\\.spi\\@";
constexpr const char* kRootKey = "HKEY_LOCAL_MACHINE\\Software\\Tarrow\\Novu\\Main\\Root Directory";
constexpr const char* kWebHostKey = "Quendal\\Web Host";

std::string registryText(LauncherServices& services, const std::string& path) {
    return services.readRegistry(path).value_or("");
}

// The window procedure: closing destroys the window, and its destruction ends the loop with the
// exit code the worker left.
void launcherWindowProc(LauncherServices& services, uint32_t message) {
    if (message == kWmClose) {
        services.destroyWindow();
        services.postMessage(kWmQuit, g_exitCode.load());
    }
}

} // namespace

// Reading stops at the first character that is not a digit, so "-12abc" gives -12, and text
// without leading digits gives 0.
long long gameClassNumber(const std::string& argument) {
    size_t i = 0;
    while (i < argument.size() && std::isspace((unsigned char)argument[i]))
        ++i;
    bool negative = false;
    if (i < argument.size() && (argument[i] == '+' || argument[i] == '-')) negative = argument[i++] == '-';
    long long value = 0;
    for (; i < argument.size() && std::isdigit((unsigned char)argument[i]); ++i) {
        int digit = argument[i] - '0';
        // Tested before multiplying, so value * 10 + digit can never pass LLONG_MAX; signed
        // overflow would be undefined.
        if (value > (LLONG_MAX - digit) / 10) {
            value = LLONG_MAX;
            break;
        }
        value = value * 10 + digit;
    }
    // The clamp comes before the sign, so the range is symmetric: "-99999999999" gives
    // -2147483647, not INT_MIN.
    if (value > INT_MAX) value = INT_MAX;
    return negative ? -value : value;
}

std::string loginUrl(const std::string& webHost, const std::string& argument) {
    std::string url = "http://" + webHost + "/pub/cgi-bin/login/login.cgi?game_id=";
    static const char kHex[] = "0123456789ABCDEF";
    for (unsigned char c : argument) {
        // A line feed becomes "%0A". Left raw, it would end the URL line of the shortcut text
        // built in openLoginShortcut. The unsigned type keeps bytes from 0x80 up out of the first
        // test.
        if (c < 0x20 || c == 0x7F) {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        } else {
            url += char(c);
        }
    }
    return url;
}

std::string webServerHost(LauncherServices& services) {
    std::string host = registryText(services, kWebHostKey);
    // A setting that is present but empty counts as missing.
    return host.empty() ? kDefaultWebHost : host;
}

// Two lookups: the file extension's default value names a class, and that class's key holds the
// command that opens such files.
std::string readClientOpenCommand(LauncherServices& services) {
    std::string className = registryText(services, kClassKey);
    return registryText(services,
                        "HKEY_LOCAL_MACHINE\\Software\\Classes\\" + className + "\\Shell\\Open\\command\\@");
}

// Reduces the open command to a bare path by dropping quotes and the "%1" placeholder. "C:\a.exe"
// "%1" leaves C:\a.exe with a trailing blank, which pathExists ignores.
bool isClientInstalled(LauncherServices& services) {
    std::string command = readClientOpenCommand(services), path;
    for (size_t i = 0; i < command.size(); ++i) {
        if (command[i] == '"') continue;
        if (command.compare(i, 2, "%1") == 0) {
            ++i;
            continue;
        }
        path += command[i];
    }
    return !path.empty() && services.pathExists(path);
}

// Tests a folder's own files before entering any subfolder, so a match near the root wins over a
// deeper one met earlier in the listing.
std::optional<std::string> findFileRecursive(LauncherServices& services, const std::string& folder,
                                             const std::string& pattern, int depth) {
    // The starting folder has depth 0, so depth 32 is still searched and 33 is refused.
    if (depth > kMaxSearchDepth) return std::nullopt;
    std::vector<LauncherServices::Entry> entries = services.listFolder(folder);
    for (const auto& e : entries) {
        std::string path = folder + "/" + e.name;
        if (!e.isFolder && path.size() <= kMaxPath && plat::wildcardMatch(pattern, e.name)) return path;
    }
    for (const auto& e : entries) {
        // Dot names are skipped, which also keeps "." and ".." from sending the search in circles.
        // The other test is a prefix match, so longer names starting with "Recycled" are passed
        // over too.
        if (!e.isFolder || e.name[0] == '.' || e.name.rfind("Recycled", 0) == 0) continue;
        std::string path = folder + "/" + e.name;
        if (path.size() > kMaxPath) continue;
        if (auto hit = findFileRecursive(services, path, pattern, depth + 1)) return hit;
    }
    return std::nullopt;
}

std::optional<std::string> findInstallerOnDrive(LauncherServices& services, const std::string& root) {
    std::string folder = root;
    // The search joins names with its own slash, so "D:/" becomes "D:"; a lone "/" is kept, since
    // an empty string would no longer name the root.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return findFileRecursive(services, folder, "Novu????.exe");
}

// The first drive with a matching file settles the outcome, and later drives are not tried.
// Success is judged by looking for the client again, not by how the installer ended.
int installFromCdrom(LauncherServices& services) {
    services.showSearchDialog("Looking for NOVU installer...");
    for (const std::string& root : services.cdromRoots()) {
        std::optional<std::string> installer = findInstallerOnDrive(services, root);
        if (!installer) continue;
        services.hideSearchDialog();
        // An installer that cannot run is one that failed.
        services.runAndWait(*installer);
        return isClientInstalled(services) ? 0 : 4;
    }
    services.hideSearchDialog();
    return 1;
}

std::string readServiceProgramsDirectory(LauncherServices& services) {
    return registryText(services, kRootKey) + "/programs";
}

void openLoginShortcut(LauncherServices& services, const std::string& url) {
    std::string folder = readServiceProgramsDirectory(services);
    std::optional<std::string> path = services.writeShortcut(folder, "[InternetShortcut]\nURL=" + url);
    // Without the service's folder there is no shortcut to hand over: the page opens all the same.
    if (!path) {
        services.openUrl(url);
        return;
    }
    // The file may be removed right after this call because openShortcut waits for the opener.
    services.openShortcut(*path);
    services.removeFile(*path);
}

int launchWorker(const std::vector<std::string>& arguments, LauncherServices& services) {
    // Stands unless there is exactly one argument, which is also what makes arguments[0] valid in
    // case 0 below.
    int result = 2;
    if (arguments.size() == 1) {
        const std::string& argument = arguments[0];
        // Zero is ambiguous, as both "abc" and "0" give it; a leading '0' tells them apart. " 0"
        // and "-0" are therefore refused.
        if (gameClassNumber(argument) == 0 && argument.rfind('0', 0) != 0) {
            result = 3;
        } else if (isClientInstalled(services)) {
            result = 0;
        } else {
            // Only "no installer found" repeats the search; 0 and 4 end it. Cancel leaves the
            // result at 1, so the switch then tells the user where to look.
            while ((result = installFromCdrom(services)) == 1) {
                if (services.messageBox("Please put CD with NOVU installer in CD drive",
                                        "INSTALLER NOT FOUND", Buttons::OkCancel) == Answer::Cancel)
                    break;
            }
        }
    }
    switch (result) {
    case 0:
        openLoginShortcut(services, loginUrl(webServerHost(services), arguments[0]));
        break;
    case 1:
        services.messageBox("Look for installer at http://" + webServerHost(services), "INSTALLER NOT FOUND",
                            Buttons::Ok);
        break;
    case 2:
        services.messageBox("Format is: Ostrivel.exe <game_class_id>", "INVALID ARGUMENT COUNT", Buttons::Ok);
        break;
    case 3:
        services.messageBox("First argument must be a number (the game class id)", "NON NUMERIC ARGUMENT",
                            Buttons::Ok);
        break;
    case 4:
        services.messageBox("Installation failed or was cancelled", "INSTALL FAILURE", Buttons::Ok);
        break;
    default:
        break;
    }
    // Must be stored before the close is posted, because the window procedure reads it to fill the
    // quit message.
    g_exitCode = result;
    services.postMessage(kWmClose, 0);
    return result;
}

int runLauncher(const std::vector<std::string>& arguments, LauncherServices& services) {
    g_exitCode = 5;
    // The window has to exist before the worker starts, since the worker ends by posting a message
    // to it.
    if (!services.createWindow()) {
        services.messageBox("error creating my main window", "MY ERROR BOX", Buttons::Ok);
        return g_exitCode;
    }
    std::thread worker;
    try {
        worker = std::thread([&arguments, &services] { launchWorker(arguments, services); });
    } catch (const std::system_error&) {
        // With no worker to post the close, it is posted here; the loop then ends normally with
        // the code still 5.
        services.postMessage(kWmClose, 0);
    }
    int result = g_exitCode;
    uint32_t message = 0;
    int32_t code = 0;
    for (;;) {
        if (!services.getMessage(message, code)) {
            result = g_exitCode;
            break;
        }
        if (message == kWmQuit) {
            result = code;
            break;
        }
        launcherWindowProc(services, message);
    }
    // The worker holds references to arguments and services, so it must finish before they can go
    // out of scope. It is not joinable when the thread failed to start.
    if (worker.joinable()) worker.join();
    return result;
}

} // namespace launcher
