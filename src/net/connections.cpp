/*
 * Opens the one transport a machine talks through, reads what a lobby handed over, and turns
 * failures into a message box or a program stop. NetConnection owns the transport and NetMachine
 * borrows a plain pointer to it, so openNetConnection sets both and closeNetConnection clears
 * both. Lobby settings must be in the connection before it is opened, since they decide which
 * types count as available and which address is used.
 */
#include "net/connections.h"

#include "engine/fatal.h"
#include "engine/language.h"
#include "net/net_machine.h"
#include "net/session.h"
#include "platform/message_box.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// Set by the first report, so that later failures do not stop the program a second time.
bool g_errorReported;
}

int32_t connectionFailureText(int32_t type) {
    switch (type) {
    case kNetConnectionTcpIp:
        return 457;
    case kNetConnectionIpx:
        return 372;
    case kNetConnectionModem:
        return 382;
    case kNetConnectionSerial:
        return 383;
    default:
        return 0;
    }
}

bool readLobbySettings(bool lobbySwitch, LobbySettings& out) {
    out = LobbySettings{};
    const char* env = lobbySwitch ? std::getenv("KDX_LOBBY") : nullptr;
    if (!env) return false;
    std::string text(env), parts[4];
    // The first three fields end at a semicolon and the fourth takes the rest, so only the player
    // name may contain one: "join;;Duel;Ann;B" gives an empty address and the player "Ann;B".
    size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        size_t end = i < 3 ? text.find(';', at) : text.size();
        if (end == std::string::npos) return false;
        parts[i] = text.substr(at, end - at);
        at = end + 1;
    }
    if (parts[0] != "host" && parts[0] != "join") return false;
    out.present = true;
    out.join = parts[0] == "join";
    out.address = parts[1];
    out.sessionName = parts[2].substr(0, 30);
    out.playerName = parts[3].substr(0, 30);
    return true;
}

bool isNetConnectionAvailable(const NetConnection& c, int32_t type) {
    return c.lobby.present || type == kNetConnectionTcpIp;
}

bool openNetConnection(NetConnection& c, NetMachine& m, int32_t type, const std::string& address) {
    if (isNetConnectionAvailable(c, type)) {
        int systemError = 0;
        c.transport = plat::openUdpTransport(
            c.lobby.present && !c.lobby.address.empty() ? c.lobby.address : address, &systemError);
        // The type is offered but this machine refuses its socket: the connection's set-up failed.
        if (!c.transport && systemError) reportTransportError(systemError);
        if (c.transport) {
            c.type = type;
            c.overhead = c.transport->packetOverhead();
            c.enumerationWaitMs = c.transport->enumerationTimeoutMs() + 100;
            m.transport = c.transport.get();
            return true;
        }
    }
    // The game's own box where the program shows one; the system's before it does.
    if (int32_t text = connectionFailureText(type)) {
        if (g_netSessionUiHooks.messageBox)
            g_netSessionUiHooks.messageBox(getText(text));
        else
            plat::messageBox(getText(text), "", plat::MB_OK);
    }
    return false;
}

void closeNetConnection(NetConnection& c, NetMachine& m) {
    if (c.transport) c.transport->closeSession();
    // Compared before the reset: afterwards get() is null and the machine would keep a dangling
    // pointer.
    if (m.transport == c.transport.get()) m.transport = nullptr;
    c.transport.reset();
    c.type = kNetConnectionNone;
}

int32_t addLobbySessionRow(const NetConnection& c, NetSessionRow& row) {
    if (!c.lobby.present) return -986;
    row = NetSessionRow{};
    row.players = 1;
    // Only the eight letters are copied; the terminator is left to the reset of the row above.
    std::memcpy(row.name, "DPServer", 8);
    return 0;
}

void reportDirectPlayError(int32_t result) {
    if (g_errorReported) return;
    g_errorReported = true;
    char number[16];
    // Adding 0x77890000 cancels the 0x88770000 of kTransportFailure, so 0x88772740 is shown as
    // 10048.
    std::snprintf(number, sizeof number, "%d", (result + 0x77890000) & 0xFFFF);
    char text[64];
    std::snprintf(text, sizeof text, "DirectPlay Error #%s", number);
    shutDown(text);
}

void reportTransportError(int systemError) {
    if (systemError) reportDirectPlayError(int32_t(kTransportFailure | (uint32_t(systemError) & 0xFFFF)));
}

void resetDirectPlayErrorReport() {
    g_errorReported = false;
}
