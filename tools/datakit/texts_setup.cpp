// The English texts of the game set-up screen and its protocol: the description and status lines, the
// refusals, the session steps and the player list's columns.
#include "datakit/texts.h"

namespace kit {

const std::vector<KitText>& setupTexts() {
    static const std::vector<KitText> texts = {
        // The difficulty line alone (%1 the rating, two decimals), leaving with others present (%1 how
        // many), and the word for none: a percentage left as it is, a train with no next stop, a cargo
        // list's empty choice.
        {186, "Difficulty rating: %1"},
        {187, "%1 other player(s) will be left behind. Leave the session?"},
        {188, "--"},
        // The description line's additions and the start's status lines.
        {2208, "(no scenario loaded)"},
        {2210, "(the players cannot be seated on this map)"},
        {2211, "Starting the game..."},
        {2698, "(saved game)"},
        {2692, "Waiting for every player to be ready..."},
        {2693, "Waiting for the map to arrive..."},
        {2694, " "},
        {2695, "Preparing the map for the other players..."},
        {2696, "Sending the map to the other players..."},
        {2697, "The map has been sent."},
        // A client receiving the map: the file has come, and how far its transfer is (%1 a percentage).
        {2706, "The map has arrived."},
        {2707, "Receiving the map: %1"},
        // The game stops: the map came from the host damaged.
        {2865, "The map received from the host was damaged on the way. The game cannot go on; please "
               "join the session again."},
        // Refusals.
        {2212, "You can only mark your own row as ready."},
        {2213, "The players cannot be seated on this map, so you cannot be ready."},
        {2216, "Every player must be ready before the game can start."},
        {374, "There are no sessions to join."},
        {375, "Choose a session from the list first."},
        {376, "Choose how to connect, then host a session or join one from the list. When everyone is ready, "
              "the host presses Start."},
        {377, "No map was found to play on."},
        {378, "The session could not be joined."},
        {379, "No more computer players fit on this map."},
        {380, "No fewer computer players are allowed on this map."},
        {381, "No network session could be opened."},
        // A connection this machine cannot open: TCP/IP, IPX, modem, serial.
        {457, "No TCP/IP connection could be opened. Check the address typed, or leave it empty to look on "
              "this machine."},
        {372, "No IPX connection is available on this machine."},
        {382, "No modem connection is available on this machine."},
        {383, "No serial connection is available on this machine."},
        {3319, "Network games need every player on the same version, connected to the host's network."},
        // Hosting and the automatic start.
        {373, "You are already hosting a session. Close it and host a new one?"},
        {517, "Name of the session"},
        {518, "Waiting for another player to join... (Esc stops waiting)"},
        // AUTO JOIN while the connection lists no session.
        {521, "Waiting for a session to join... (Esc stops waiting)"},
        // The corner while the sessions are looked for.
        {456, "Looking for sessions..."},
        {2860, "player(s)"},
        // A player gone from the session (%1 his name), and the host's finding that the machines' games
        // have drifted apart (the status line adds which figures differ).
        {2319, "%1 has left the game. The computer takes over that chairman."},
        {2320, "The players' games differ"},
        {2861, "Connecting..."},
        // The version line and the player list's columns; a computer row without a slot.
        {2413, "Version"},
        {2217, "Ready"},
        {2699, "File"},
        {2218, "Name"},
        {2219, "Memory"},
        {2220, "Ping"},
        {2221, " "},
        {2700, "(no seat)"},
    };
    return texts;
}

} // namespace kit
