/*
 * Runs a lobby start in two halves: installLobbyStart supplies the call that reads the lobby's
 * settings, and startFromLobby uses it, then opens, joins or hosts through the other set-up calls.
 * The lobby call has to run before the opening, because it stores the settings in the program's
 * connection, where openNetConnection looks for the address. A set-up call that is not filled in
 * counts as failed.
 */
#include "net/lobby_start.h"

#include "engine/format.h"
#include "engine/language.h"
#include "engine/log.h"
#include "engine/options.h"
#include "net/connections.h"
#include "net/net_machine.h"
#include "net/session.h"
#include "net/setup_protocol.h"
#include "sim/command_line.h"

namespace {
void statusLine(const char* text) {
    if (g_setupHooks.statusLine) g_setupHooks.statusLine(text);
}
} // namespace

LobbyOutcome startFromLobby(const std::string& sessionName) {
    bool join = false;
    std::string name;
    if (!g_setupSessionCalls.lobbyStart || !g_setupSessionCalls.lobbyStart(&join, &name))
        return LobbyOutcome::kNotLobbied;
    if (g_setupHooks.beginBusy) g_setupHooks.beginBusy();
    statusLine(getText(2861));
    // Stays so when the opening fails or its call is not set.
    LobbyOutcome outcome = LobbyOutcome::kNoSession;
    if (g_setupSessionCalls.openNetSession && g_setupSessionCalls.openNetSession(kNetConnectionTcpIp, "")) {
        logMessage("DS1");
        if (join) {
            const bool joined =
                g_setupSessionCalls.joinNetSession && g_setupSessionCalls.joinNetSession(kLobbySessionId);
            outcome = joined ? LobbyOutcome::kJoined : LobbyOutcome::kJoinFailed;
        } else {
            const std::string session = (!name.empty() ? name : sessionName).substr(0, 30);
            const bool hosted =
                g_setupSessionCalls.hostNetSession && g_setupSessionCalls.hostNetSession(session.c_str());
            outcome = hosted ? LobbyOutcome::kHosted : LobbyOutcome::kHostFailed;
        }
        logMessage("DS2");
    }
    // Reached by joined, hosted and failed starts alike, so a busy state begun above is ended on
    // failure too.
    statusLine("");
    if (g_setupHooks.endBusy) g_setupHooks.endBusy();
    return outcome;
}

void installLobbyStart() {
    g_setupSessionCalls.lobbyStart = [](bool* join, std::string* name) {
        LobbySettings lobby;
        // The switch is read when the call runs, so installing may come before the command line is
        // parsed.
        if (!readLobbySettings(g_autoNetStart != 0, lobby)) return false;
        programNetMachine().connection.lobby = lobby;
        // The lobby names the player: his name in the options from now on.
        if (g_options) {
            copyStringN(g_options->playerName, lobby.playerName.c_str(), sizeof g_options->playerName - 1);
            saveOptionsFile();
        }
        *join = lobby.join;
        *name = lobby.sessionName;
        return true;
    };
}
