// The session's own game command: set-up command 1 removes a departed player on every machine at
// the same game minute. Also the hand-over of this layer's commands to the pipeline beside it.
#pragma once
#include <cstdint>
#include <span>

#include "world/command_record.h"

struct CommandRow;

#pragma pack(push, 1)
struct RemovePlayerCommand {
    static constexpr uint32_t kId = 1;
    static constexpr const char* kName = "RemovePlayer";
    CommandHeader header{};
    uint32_t netPlayerId{};
};
#pragma pack(pop)
static_assert(sizeof(RemovePlayerCommand) == 16);

std::span<const CommandRow> sessionCommandRows();

// Hands the pipeline this layer's command rows (command 1 and the set-up commands 2..9) and the set-up
// pass: the program's start calls it, a game alone included, since set-up runs through the same queue.
void installSessionCommands();
