// What every program does as it starts, before its first world, done once for the test process as the
// game and kdx-sim do it: the session layer hands its commands to the pipeline.
#include "net/session_commands.h"

#include <gtest/gtest.h>

namespace {
class ProgramStart : public ::testing::Environment {
    void SetUp() override { installSessionCommands(); }
};
[[maybe_unused]] const ::testing::Environment* const kProgramStart =
    ::testing::AddGlobalTestEnvironment(new ProgramStart);
} // namespace
