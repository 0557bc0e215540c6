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
