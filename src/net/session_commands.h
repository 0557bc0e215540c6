// The session's own game command: set-up command 1 removes a departed player on every machine at
// the same game minute.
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
