// A game command's record as it travels: the header every payload type opens with, and what makes a
// payload type. The payload types themselves live with the subsystems that own them; the pipeline that
// carries the records is sim/commands.h.
#pragma once
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>

constexpr uint32_t kCommandHeaderSize = 12;
constexpr uint32_t kCommandTypeCount = 47;
constexpr uint32_t kLargestCommandSize = 194;

// The header every payload type opens with: the record as it travels is the payload struct itself.
#pragma pack(push, 1)
struct CommandHeader {
    uint32_t type;
    uint32_t size;
    uint32_t time;
};
#pragma pack(pop)
static_assert(sizeof(CommandHeader) == kCommandHeaderSize);

// A payload type is a packed struct that opens with the header and carries its id and name as static
// members (which take no bytes), kept beside its row in the subsystem that owns it. Its fields start at
// zero, as a raw record's do, so a value names only the fields it sets:
//     struct ThingCommand {
//         static constexpr uint32_t kId = 48;
//         static constexpr const char* kName = "Thing";
//         CommandHeader header{};
//         int8_t company{};
//     };
template <typename Command>
concept GameCommandPayload = requires {
    { Command::kId } -> std::convertible_to<uint32_t>;
    { Command::kName } -> std::convertible_to<const char*>;
}
&&std::is_trivially_copyable_v<Command>&& std::is_standard_layout_v<Command>;

// The record of a typed value: its header names the value's own type and size, whatever it held.
template <GameCommandPayload Command> Command commandRecord(Command command) {
    static_assert(offsetof(Command, header) == 0 && sizeof(Command) <= kLargestCommandSize);
    command.header = CommandHeader{Command::kId, uint32_t(sizeof(Command)), 0};
    return command;
}

// Sends a record into the pipeline (sim/commands.cpp), which runs it at once when playing alone and
// through the host's batches in a network game. Any layer may send; none waits for it.
void submitGameCommand(const void* record);

// Submits a typed value: postCommand(BulldozeCommand{.company = 1, .x = 5, .y = 5}).
template <GameCommandPayload Command> void postCommand(const Command& command) {
    const Command record = commandRecord(command);
    submitGameCommand(&record);
}
