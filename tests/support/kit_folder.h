// The data kit's whole game folder written into a test's folder; the kit is generated once per
// test program, since generating it costs more than most tests.
#pragma once

#include "datakit/kit.h"

#include <gtest/gtest.h>
#include <string>

inline ::testing::AssertionResult writeKitFolder(const std::string& path) {
    static const kit::Output out = kit::generateAll();
    std::string error;
    if (kit::writeDataFolder(out, path, &error)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << error;
}
