/*
 * Gives the launcher its settings, CD-ROM folders, file checks and listings, and ways to start
 * other programs, on top of POSIX calls. Environment variables are read anew at each call, so a
 * change takes effect at the next one. Programs and URLs both go through one spawn helper that
 * blocks until the child ends. An internet shortcut passes from file to text to URL to that
 * helper, and stops at the first step that yields nothing.
 */
#include "platform/launcher_system.h"

#include "platform/files.h"
#include "platform/settings_driver.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace plat {

namespace {

std::string envOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    // A variable set to an empty string counts as unset.
    return v && *v ? std::string(v) : fallback;
}

// posix_spawn reports a program that cannot be executed as an error, so a file that is no program
// counts as one that did not run.
bool spawnAndWait(const char* program, char* const argv[], bool searchPath) {
    pid_t pid = 0;
    int rc = searchPath ? ::posix_spawnp(&pid, program, nullptr, nullptr, argv, environ)
                        : ::posix_spawn(&pid, program, nullptr, nullptr, argv, environ);
    if (rc != 0) return false;
    int status = 0;
    // A signal can interrupt the wait, so EINTR waits again. The exit status is collected but not
    // judged: a program that ran and failed still gives true.
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return false;
    return true;
}

std::string unescapeMount(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // The mounts table writes a space as \040: 0 * 64 + 4 * 8 + 0 = 32. A backslash with fewer
        // than three characters after it is copied as it stands.
        if (s[i] == '\\' && i + 3 < s.size() && std::isdigit((unsigned char)s[i + 1])) {
            out += char((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0'));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

} // namespace

std::string launcherSettingsFile() {
    const char* file = std::getenv("QUENDAL_SETTINGS_FILE");
    if (file && *file) return file;
    return envOr("HOME", "") + "/.config/novu/quendal.ini";
}

std::optional<std::string> readLauncherSetting(const std::string& key) {
    return readSettingsFileLine(launcherSettingsFile(), key);
}

std::vector<std::string> cdromMountPoints(const std::string& mountsTable) {
    std::vector<std::string> out;
    std::istringstream in(mountsTable);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string device, mountPoint, type;
        if (!(fields >> device >> mountPoint >> type)) continue;
        // Unescaping waits until the fields are split; done earlier, a space in a mount point
        // would cut the path in two.
        if (type == "iso9660" || type == "udf") out.push_back(unescapeMount(mountPoint));
    }
    return out;
}

std::vector<std::string> cdromRoots() {
    // Being set is enough here: an empty value means no drives and does not fall back to the
    // mounts table.
    if (const char* roots = std::getenv("QUENDAL_CDROM_ROOTS")) {
        std::vector<std::string> out;
        std::string all = roots, one;
        std::istringstream in(all);
        while (std::getline(in, one, ':'))
            if (!one.empty()) out.push_back(one);
        return out;
    }
    std::ifstream in("/proc/self/mounts");
    std::stringstream table;
    table << in.rdbuf();
    return cdromMountPoints(table.str());
}

bool existsIgnoringTrailingBlanks(const std::string& path) {
    std::string p = path;
    size_t nameStart = p.find_last_of('/') + 1; // 0 when there is no slash
    std::string name = p.substr(nameStart);
    // "." and ".." are real names made of dots, so they escape the trimming. Otherwise "/cd/Setup.
    // " is looked up as "/cd/Setup"; folders earlier in the path keep their blanks and dots.
    if (name != "." && name != "..") {
        while (p.size() > nameStart && (p.back() == ' ' || p.back() == '.'))
            p.pop_back();
        if (p.size() == nameStart) return false; // a name of blanks and dots names nothing
    }
    if (p.empty()) return false;
    return ::access(p.c_str(), F_OK) == 0;
}

std::vector<FolderEntry> listFolderNoLinks(const std::string& folder) {
    std::vector<FolderEntry> out;
    DIR* d = ::opendir(folder.c_str());
    if (!d) return out;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        struct stat st;
        // lstat describes a link itself, not its target, so a link is neither folder nor regular
        // file below and drops out. An entry that vanished since readdir is skipped.
        if (::lstat((folder + "/" + name).c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode))
            out.push_back({name, true});
        else if (S_ISREG(st.st_mode))
            out.push_back({name, false});
    }
    ::closedir(d);
    std::sort(out.begin(), out.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return out;
}

bool runProgramAndWait(const std::string& path) {
    // argv takes pointers to writable characters, hence a local array instead of a literal. The
    // path is used as given, with no PATH search.
    char blank[] = " ";
    char* argv[] = {blank, nullptr};
    return spawnAndWait(path.c_str(), argv, false);
}

std::optional<std::string> writeUniqueFile(const std::string& folder, const std::string& suffix,
                                           const std::string& text) {
    std::string path = folder + "/quendalXXXXXX" + suffix;
    std::vector<char> name(path.begin(), path.end());
    name.push_back('\0');
    // mkstemps overwrites the six X's in place, so it needs a writable, terminated buffer, and the
    // suffix length to find them. From here on the real path is in name, not in path.
    int fd = ::mkstemps(name.data(), int(suffix.size()));
    if (fd < 0) return std::nullopt;
    size_t done = 0;
    while (done < text.size()) {
        // write may take only part of the text, so done carries the position into the next round.
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
    // close comes first in the test so that the descriptor is released even after a short write.
    // An error from close also counts as failure, and the partial file is then removed.
    bool ok = ::close(fd) == 0 && done == text.size();
    if (!ok) {
        ::unlink(name.data());
        return std::nullopt;
    }
    return std::string(name.data());
}

std::optional<std::string> shortcutUrl(const std::string& shortcutText) {
    std::istringstream in(shortcutText);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Only a line that begins with exactly "URL=" matches, and the first one wins. An empty
        // address gives an empty string, which is not the same as nothing.
        if (line.rfind("URL=", 0) == 0) return line.substr(4);
    }
    return std::nullopt;
}

bool openUrlInBrowser(const std::string& url) {
    std::string opener = envOr("QUENDAL_OPENER", "xdg-open");
    // The opener is one program name, looked up in PATH; blanks in it do not split off arguments.
    // Both buffers must outlive the spawn, since argv points into them.
    std::vector<char> program(opener.begin(), opener.end()), target(url.begin(), url.end());
    program.push_back('\0');
    target.push_back('\0');
    char* argv[] = {program.data(), target.data(), nullptr};
    return spawnAndWait(program.data(), argv, true);
}

bool openInternetShortcut(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    std::optional<std::string> url = shortcutUrl(text.str());
    return url && openUrlInBrowser(*url);
}

} // namespace plat
