#include "net/session_commands.h"

#include "net/net_hooks.h"
#include "net/net_machine.h"
#include "net/session.h"
#include "sim/command_table.h"

namespace {

// Runs on every machine; one without a session (or which removed the player already) has no row
// to remove.
void removePlayer(const RemovePlayerCommand& c) {
    if (NetMachine* m = openNetMachine()) removeNetPlayer(*m, c.netPlayerId);
}

constexpr CommandRow kRows[] = {
    commandRow<RemovePlayerCommand, removePlayer>(),
};

} // namespace

std::span<const CommandRow> sessionCommandRows() {
    return kRows;
}
