// The system services the launcher stands on: its registry stand-in, the CD-ROM drives, a folder
// walk that follows no link, starting a program and waiting for it, and the web browser. Both
// backends use the machine itself here; tests point them at folders and scripts of their own
// through the environment.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace plat {

// The launcher's registry: the lines "key=value" of the file named by QUENDAL_SETTINGS_FILE
// (default "~/.config/novu/quendal.ini"). A key is a registry path followed by a backslash and the
// value's name, "@" naming a key's default value:
//   HKEY_LOCAL_MACHINE\Software\Classes\.spi\@=NovuClient
std::optional<std::string> readLauncherSetting(const std::string& key);
std::string launcherSettingsFile();

// The CD-ROM drives in drive-letter order: the iso9660 and udf mounts of /proc/self/mounts in
// mount order, or the folders of QUENDAL_CDROM_ROOTS (separated by ':') when it is set.
std::vector<std::string> cdromRoots();
// The mount points of one mounts table's iso9660 and udf lines, octal escapes undone.
std::vector<std::string> cdromMountPoints(const std::string& mountsTable);

// A path exists as Windows would find it: trailing blanks and dots of its last name are dropped.
bool existsIgnoringTrailingBlanks(const std::string& path);

struct FolderEntry {
    std::string name;
    bool isFolder = false;
};
// The files and folders of a folder by name (sorted, so every run searches in one order); symbolic
// links, devices and "." and ".." are left out. Nothing when the folder cannot be listed.
std::vector<FolderEntry> listFolderNoLinks(const std::string& folder);

// Starts a program with the argument vector {" "} and waits for it. False when it could not run.
bool runProgramAndWait(const std::string& path);

// Writes text to a new file "<folder>/<unique name><suffix>" readable only by the user; the path
// written, or nothing when the file could not be made.
std::optional<std::string> writeUniqueFile(const std::string& folder, const std::string& suffix,
                                           const std::string& text);
// The URL of an internet shortcut's "URL=" line, or nothing.
std::optional<std::string> shortcutUrl(const std::string& shortcutText);

// Opens a URL in the user's browser: QUENDAL_OPENER (default "xdg-open") run with the URL as its
// one argument, never through a shell, and waited for. False when it could not run.
bool openUrlInBrowser(const std::string& url);
// Opens the URL that an internet shortcut file holds; false when it holds none or nothing ran.
bool openInternetShortcut(const std::string& path);

} // namespace plat
