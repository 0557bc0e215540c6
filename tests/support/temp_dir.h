// A temporary folder that becomes the file root for the test's lifetime.
#pragma once
#include "platform/files.h"

#include <cstdlib>
#include <filesystem>
#include <string>

struct TempRoot {
    std::string path;
    TempRoot() {
        char tmpl[] = "/tmp/kdx-test-XXXXXX";
        path = ::mkdtemp(tmpl);
        plat::setFileRoot(path);
    }
    ~TempRoot() {
        plat::setFileRoot(".");
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string host(const std::string& rel) const { return path + "/" + rel; }
};
