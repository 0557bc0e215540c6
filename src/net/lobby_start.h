// The lobby start: a program started with "/A" by a lobby opens the session the lobby asked for, as the
// set-up screen does on its first idle event.
#pragma once
#include <string>

// What a lobby start came to.
enum class LobbyOutcome { kNotLobbied, kNoSession, kJoinFailed, kHostFailed, kJoined, kHosted };
// When the program was lobbied (`g_setupSessionCalls.lobbyStart`), opens the session at the lobby's
// address and joins the lobby's session, or hosts one under the lobby's name (else under the session
// name given, which the player is not asked for).
LobbyOutcome startFromLobby(const std::string& sessionName);
// Fills the set-up's lobby-start call: lobbied ("/A" read into `g_autoNetStart` and KDX_LOBBY of its
// form), the settings go to the program's connection and the set-up is told to join or host.
void installLobbyStart();
