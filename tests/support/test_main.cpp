#include "platform/platform.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    plat::init(plat::Backend::Headless);
    return RUN_ALL_TESTS();
}
