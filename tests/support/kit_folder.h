// The data kit for tests: its generated output, and its whole game folder written into a test's folder.
// Generating the kit costs more than most tests and writing it (packing, syncing each file) nearly as
// much, so a test program does each at most once: the kit is written once into a folder of the
// program's own and copied from there. Under ctest every program and run copies the one folder the
// kit wrote before them (KDX_KIT_FOLDER, the kit_folder fixture), so not even the generation repeats.
#pragma once

#include "datakit/kit.h"
#include "platform/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

inline const kit::Output& kitOutput() {
    static const kit::Output out = kit::generateAll();
    return out;
}

namespace kit_folder_detail {

struct KitTemplate {
    std::filesystem::path path;
    std::string error;
    bool owned = false;
    KitTemplate() = default;
    KitTemplate(const KitTemplate&) = delete;
    KitTemplate& operator=(const KitTemplate&) = delete;
    ~KitTemplate() {
        std::error_code ignored;
        if (owned) std::filesystem::remove_all(path, ignored);
    }
};

// Filled in place: the one that removes its folder at exit is the one that made it.
inline const KitTemplate& kitTemplate() {
    static KitTemplate made;
    static const bool ready = [] {
        const char* shared = std::getenv("KDX_KIT_FOLDER");
        std::error_code ec;
        if (shared && *shared && std::filesystem::is_directory(std::filesystem::path(shared) / "DATA", ec)) {
            made.path = shared;
            return true;
        }
        std::string pattern = (std::filesystem::temp_directory_path() / "kdx-kit-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            made.error = "cannot make a folder for the kit";
            return true;
        }
        made.path = pattern;
        made.owned = true;
        kit::writeDataFolder(kitOutput(), pattern, &made.error);
        return true;
    }();
    (void)ready;
    return made;
}

} // namespace kit_folder_detail

// Copied through the platform's names, as the kit's own writer goes: a folder the test made already
// ("data", say) takes the kit's files whatever the case of its name.
inline ::testing::AssertionResult writeKitFolder(const std::string& path) {
    const auto& kit = kit_folder_detail::kitTemplate();
    if (!kit.error.empty()) return ::testing::AssertionFailure() << kit.error;
    const std::string previousRoot = plat::fileRoot();
    plat::setFileRoot(path);
    std::error_code ec;
    std::string failed;
    for (std::filesystem::recursive_directory_iterator it(kit.path, ec), end;
         !ec && failed.empty() && it != end; it.increment(ec)) {
        std::string name = std::filesystem::relative(it->path(), kit.path, ec).generic_string();
        std::replace(name.begin(), name.end(), '/', '\\');
        if (it->is_directory(ec)) {
            if (!plat::makeDir(name)) failed = name;
        } else if (!std::filesystem::copy_file(it->path(), plat::resolvePath(name),
                                               std::filesystem::copy_options::overwrite_existing, ec)) {
            failed = name;
        }
    }
    plat::setFileRoot(previousRoot);
    if (ec || !failed.empty())
        return ::testing::AssertionFailure()
               << "cannot copy the kit into " << path << ": " << failed << " " << ec.message();
    return ::testing::AssertionSuccess();
}
