// The command table: the rows each subsystem keeps (world/command_rows.h), gathered here for the
// pipeline, one per command type.
#pragma once
#include <cstdint>
#include <span>

#include "sim/commands.h"
#include "world/command_rows.h"

// The row of a type, null when no subsystem has one.
const CommandRow* findCommandRow(uint32_t type);
// Every row of every subsystem, in gathering order (the table test checks they are one per type).
std::span<const CommandRow* const> allCommandRows();

// The network session stands beside the pipeline, which names nothing of it: the session hands over
// the rows of its own commands (the roster's and the set-up protocol's) and the set-up pass, which runs
// the queue until the game starts, when the program starts. Unset, those types have no row and the
// queue waits untouched until the game runs.
struct SessionCommandParts {
    std::span<const CommandRow> setupRows;
    std::span<const CommandRow> sessionRows;
    void (*runSetupCommands)() = nullptr;
};
// Replaces what an earlier call handed over; the table is gathered anew.
void setSessionCommandParts(const SessionCommandParts& parts);
const SessionCommandParts& sessionCommandParts();
