// Rows of the commands whose subsystems have no folder yet. Each moves, row and handler, to its owner.
#include "sim/staged_commands.h"

#include "sim/command_table.h"

namespace {

// The set-up commands 2..9 carry the set-up screen's own records (13..194 bytes); that screen runs them
// itself, so the clock's executor does nothing with them.
constexpr CommandRow setupRow(uint32_t type) {
    CommandRow row;
    row.type = type;
    row.name = "Setup";
    row.minSize = 13;
    row.maxSize = kLargestCommandSize;
    row.run = [](const void*) {};
    return row;
}

constexpr CommandRow kRows[] = {
    // Replaced by the multiplayer layer (src/net): the set-up screen.
    setupRow(2),
    setupRow(3),
    setupRow(4),
    setupRow(5),
    setupRow(6),
    setupRow(7),
    setupRow(8),
    setupRow(9),
    // Replaced by the detail windows (src/detail_windows): proposals, founding and renaming companies.
    commandRow<ProposeToCompanyCommand>(CommandActor::Company,
                                        offsetof(ProposeToCompanyCommand, company)),
    commandRow<ProposalAnswerCommand>(CommandActor::Player, offsetof(ProposalAnswerCommand, player)),
    commandRow<FoundCompanyCommand>(),
    commandRow<RenameCompanyCommand>(),
};

} // namespace

std::span<const CommandRow> stagedCommandRows() {
    return kRows;
}
