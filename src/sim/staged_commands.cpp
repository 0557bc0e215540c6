// Rows of the commands whose subsystems have no folder yet. Each moves, row and handler, to its owner.
#include "sim/staged_commands.h"

#include "sim/command_table.h"

namespace {

constexpr CommandRow kRows[] = {
    // Replaced by the detail windows (src/detail_windows): proposals.
    commandRow<ProposeToCompanyCommand>(CommandActor::Company,
                                        offsetof(ProposeToCompanyCommand, company)),
    commandRow<ProposalAnswerCommand>(CommandActor::Player, offsetof(ProposalAnswerCommand, player)),
};

} // namespace

std::span<const CommandRow> stagedCommandRows() {
    return kRows;
}
