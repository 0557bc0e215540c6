#include "net/session_commands.h"

#include "net/net_hooks.h"
#include "net/net_machine.h"
#include "net/session.h"
#include "net/setup_protocol.h"
#include "sim/command_table.h"

namespace {

// Runs on every machine; one without a session (or which removed the player already) has no row
// to remove.
void removePlayer(const RemovePlayerCommand& c) {
    if (NetMachine* m = openNetMachine()) removeNetPlayer(*m, c.netPlayerId);
}

// From a client the host takes a removal only of the host it replaced: that one the client may have
// heard go first. Every other departure the host sees itself, since it watches every row and hears
// every leave.
bool removesFormerHost(uint32_t, const void* record) {
    const NetMachine* m = openNetMachine();
    const uint32_t id = readCommand<RemovePlayerCommand>(record).netPlayerId;
    return m && id != 0 && id == m->formerHostPlayerId;
}

constexpr CommandRow removeRow() {
    CommandRow row = commandRow<RemovePlayerCommand, removePlayer>();
    row.acceptFromSender = removesFormerHost;
    return row;
}

constexpr CommandRow kRows[] = {
    removeRow(),
};

} // namespace

std::span<const CommandRow> sessionCommandRows() {
    return kRows;
}

void installSessionCommands() {
    setSessionCommandParts({setupCommandRows(), sessionCommandRows(), runSetupCommands});
}
