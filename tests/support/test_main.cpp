#include "platform/platform.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace {
// The brief printer keeps quiet about the order: a shuffled run names its seed, so a failure that
// hangs on the order can be replayed.
class SeedPrinter : public ::testing::EmptyTestEventListener {
    void OnTestIterationStart(const ::testing::UnitTest& unit, int) override {
        if (GTEST_FLAG_GET(shuffle))
            std::printf("Shuffled with seed %d (replay: --gtest_shuffle --gtest_random_seed=%d)\n",
                        unit.random_seed(), unit.random_seed());
    }
};
} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new SeedPrinter);
    plat::init(plat::Backend::Headless);
    return RUN_ALL_TESTS();
}
