/*
 * Turns Windows-style names into host paths and does the file work on them through POSIX calls. A
 * name goes through resolvePath first, which starts relative ones at the shared root g_root and
 * looks up each component with findEntry. No lookup is cached, so a call sees the folders as they
 * are at that moment, and a new root applies from the next call on. Failures come back as false,
 * nullopt, an empty list or a negative handle.
 */
#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {
std::string g_root = ".";

// Folds ASCII letters only, whatever the locale, so bytes outside A to Z must match exactly.
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool equalNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// Puts "a.dat" before "B.dat", where a plain byte comparison would put the capital first.
bool lessNoCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return lower(x) < lower(y); });
}

// The entry of `dir` whose name equals `name` ignoring case; an exact match wins.
std::optional<std::string> findEntry(const std::string& dir, std::string_view name) {
    struct stat st;
    std::string exact = dir + "/" + std::string(name);
    // This test also spares the folder scan when the name is already spelled as on disk.
    if (::stat(exact.c_str(), &st) == 0) return std::string(name);
    DIR* d = ::opendir(dir.c_str());
    if (!d) return std::nullopt;
    std::optional<std::string> found;
    while (dirent* e = ::readdir(d)) {
        if (equalNoCase(e->d_name, name)) {
            found = e->d_name;
            break;
        }
    }
    ::closedir(d);
    return found;
}

bool writeAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n <= 0) return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}
} // namespace

void setFileRoot(const std::string& dir) {
    // An empty root would make resolvePath build "/name" from "name", so it becomes the current
    // folder instead.
    g_root = dir.empty() ? "." : dir;
}
const std::string& fileRoot() {
    return g_root;
}
void resetFiles() {
    g_root = ".";
}

// Builds the path one component at a time, each looked up in the folder built so far. With root
// "." and a folder "data" on disk, "DATA\new.txt" goes from "." to "./data", then to
// "./data/new.txt" with the last part kept as written if no entry matches it.
std::string resolvePath(std::string_view winPath) {
    std::string path(winPath);
    std::replace(path.begin(), path.end(), '\\', '/');
    std::string cur;
    size_t pos = 0;
    if (!path.empty() && path[0] == '/') {
        cur = "";
        pos = 1;
    } else {
        cur = g_root;
    }
    bool missing = false;
    // The bound includes path.size() so that an empty last component ends the loop normally; an
    // empty name therefore gives the root itself.
    while (pos <= path.size()) {
        size_t next = path.find('/', pos);
        if (next == std::string::npos) next = path.size();
        std::string_view comp(path.data() + pos, next - pos);
        pos = next + 1;
        if (comp.empty() || comp == ".") continue;
        if (comp == "..") {
            // Kept in the path for the system to resolve, since cutting off the last component
            // would give another folder when that component is a link.
            cur += "/..";
            continue;
        }
        std::optional<std::string> hit;
        // Below a component that was not found there is nothing to search, so the remaining names
        // are taken as written.
        if (!missing) hit = findEntry(cur.empty() ? "/" : cur, comp);
        if (!hit) missing = true;
        cur += "/" + (hit ? *hit : std::string(comp));
    }
    // Only an absolute name with no real components, such as "\", leaves this empty.
    return cur.empty() ? "/" : cur;
}

bool fileExists(std::string_view winPath) {
    struct stat st;
    return ::stat(resolvePath(winPath).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool dirExists(std::string_view winPath) {
    struct stat st;
    return ::stat(resolvePath(winPath).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<uint64_t> fileSize(std::string_view winPath) {
    struct stat st;
    if (::stat(resolvePath(winPath).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return uint64_t(st.st_size);
}

// Greedy match with one point to return to: the latest '*' and the name position where its run
// ends. For "*.pk2" against "a.b.pk2" the first '.' matches but 'p' fails on 'b', so the star
// takes more characters until it covers "a.b" and the rest fits.
bool wildcardMatch(std::string_view pat, std::string_view name) {
    size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pat.size() && (pat[p] == '?' || lower(pat[p]) == lower(name[n]))) {
            ++p;
            ++n;
        } else if (p < pat.size() && pat[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            // On a mismatch the latest star swallows one more character and the pattern resumes
            // just after it.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Stars left over match nothing, so "a*" accepts "a".
    while (p < pat.size() && pat[p] == '*')
        ++p;
    return p == pat.size();
}

std::vector<std::string> listFiles(std::string_view winDir, std::string_view pattern) {
    std::vector<std::string> out;
    std::string dir = resolvePath(winDir);
    DIR* d = ::opendir(dir.c_str());
    if (!d) return out;
    while (dirent* e = ::readdir(d)) {
        if (!wildcardMatch(pattern, e->d_name)) continue;
        struct stat st;
        // stat follows links, so a link to a regular file is listed, while folders, "." and ".."
        // are dropped.
        if (::stat((dir + "/" + e->d_name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
            out.emplace_back(e->d_name);
    }
    ::closedir(d);
    std::sort(out.begin(), out.end(), lessNoCase);
    return out;
}

std::optional<std::vector<uint8_t>> readWholeFile(std::string_view winPath, uint64_t maxBytes) {
    std::string path = resolvePath(winPath);
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return std::nullopt;
    struct stat st;
    // Checked on the open descriptor, so the type and size belong to the very file that is read
    // below, even if the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || uint64_t(st.st_size) > maxBytes) {
        ::close(fd);
        return std::nullopt;
    }
    std::vector<uint8_t> data(size_t(st.st_size));
    size_t got = 0;
    while (got < data.size()) {
        ssize_t n = ::read(fd, data.data() + got, data.size() - got);
        if (n <= 0) break;
        got += size_t(n);
    }
    ::close(fd);
    // Trims the buffer to the bytes that arrived, for a file that became shorter after its size
    // was taken.
    data.resize(got);
    return data;
}

bool writeFile(std::string_view winPath, const void* data, size_t size) {
    int fd = openFileForWriting(winPath);
    if (fd < 0) return false;
    bool ok = writeAll(fd, data, size);
    // close comes first in the test so that the descriptor is released even when the write failed.
    return ::close(fd) == 0 && ok;
}

bool appendExistingFile(std::string_view winPath, const void* data, size_t size) {
    // Without O_CREAT a missing file makes open fail, which is how the "existing" rule is kept.
    int fd = ::open(resolvePath(winPath).c_str(), O_WRONLY | O_APPEND);
    if (fd < 0) return false;
    bool ok = writeAll(fd, data, size);
    return ::close(fd) == 0 && ok;
}

bool writeFileAtomic(std::string_view winPath, const void* data, size_t size, std::string* error) {
    const std::string path = resolvePath(winPath);
    // Reads errno for the message, so the cleanup before a call to it must save and restore errno.
    auto failed = [&](const std::string& what, const std::string& name) {
        if (error) *error = what + " " + name + ": " + std::strerror(errno);
        return false;
    };
    // The temporary name is this process's own and is only ever created, never opened: a link or a
    // file planted under it in a shared folder is passed over, not written through.
    std::string tmp;
    int fd = -1;
    for (int n = 0; fd < 0 && n < 100; ++n) {
        // The temporary file sits beside the target because rename cannot cross file systems.
        // Process 42 writing "./a.sav" tries "./a.sav.42-0.tmp~" first, then "-1" and so on.
        tmp = path + "." + std::to_string(::getpid()) + "-" + std::to_string(n) + ".tmp~";
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        // Only a name already taken is worth another number; other errors would repeat.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return failed("cannot create", tmp);
    // The data must be on disk before the rename, or a crash could leave the new name on
    // incomplete contents.
    if (!writeAll(fd, data, size) || ::fsync(fd) != 0) {
        const int saved = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        errno = saved;
        return failed("cannot write", tmp);
    }
    // A failed close skips the rename, so the old file stays in place.
    if (::close(fd) != 0 || ::rename(tmp.c_str(), path.c_str()) != 0) {
        const int saved = errno;
        ::unlink(tmp.c_str());
        errno = saved;
        return failed("cannot replace", path);
    }
    // The rename is lasting only once the folder that holds the new name is on disk too.
    const size_t slash = path.rfind('/');
    // "./data/a.sav" gives "./data" and "/a.sav" gives "/".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return failed("cannot open folder", folder);
    // A file system that cannot sync a folder (EINVAL) keeps its names by other means.
    const bool synced = ::fsync(dirFd) == 0 || errno == EINVAL;
    const int saved = errno;
    ::close(dirFd);
    errno = saved;
    // A failure from here on is reported although the rename is done, so the new contents already
    // stand under the name.
    return synced || failed("cannot sync folder", folder);
}

bool removeFile(std::string_view winPath) {
    return ::unlink(resolvePath(winPath).c_str()) == 0;
}

FileHandle openFileForReading(std::string_view winPath) {
    return ::open(resolvePath(winPath).c_str(), O_RDONLY);
}

FileHandle openFileForWriting(std::string_view winPath) {
    return ::open(resolvePath(winPath).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
}

int64_t readFromFile(FileHandle file, void* dst, size_t n) {
    return ::read(file, dst, n);
}
int64_t writeToFile(FileHandle file, const void* src, size_t n) {
    return ::write(file, src, n);
}
void closeFile(FileHandle file) {
    ::close(file);
}

bool makeDir(std::string_view winPath) {
    std::string p = resolvePath(winPath);
    // A folder that already exists counts as success. Only the last component is created, so its
    // parent must exist.
    return ::mkdir(p.c_str(), 0755) == 0 || dirExists(winPath);
}

} // namespace plat
