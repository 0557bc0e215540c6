// The connection types a machine offers and the adapter that opens one. Type 2 is our UDP
// transport; IPX, modem and serial links are not offered here, so opening them shows their text.
// A lobby start ("/A" with KDX_LOBBY="host|join;address;session;player") hands over its settings.
#pragma once
#include "platform/net.h"

#include <cstdint>
#include <memory>
#include <string>

struct NetMachine;
struct NetSessionRow;

enum NetConnectionType : int32_t {
    kNetConnectionNone = 0,
    kNetConnectionTcpIp = 2,
    kNetConnectionIpx = 3,
    kNetConnectionModem = 4,
    kNetConnectionSerial = 5,
};

// The text shown when a type cannot be opened (457, 372, 382, 383); 0 for no such type.
int32_t connectionFailureText(int32_t type);

struct LobbySettings {
    bool present = false;
    bool join = false; // else host
    std::string address, sessionName, playerName;
};
// Reads KDX_LOBBY when the program was started with "/A"; false ("not lobbied") otherwise or when
// the text is not of its form.
bool readLobbySettings(bool lobbySwitch, LobbySettings& out);

struct NetConnection {
    int32_t type = kNetConnectionNone;
    std::unique_ptr<plat::NetTransport> transport;
    LobbySettings lobby;
    // The per-packet overhead and the enumeration wait (the transport's time-out + 100 ms).
    uint32_t overhead = 0;
    uint32_t enumerationWaitMs = 0;
};

bool isNetConnectionAvailable(const NetConnection& c, int32_t type);
// Opens the type's adapter: the lobby's address wins over the given one. On failure the type's
// text is shown in a message box and false returned.
bool openNetConnection(NetConnection& c, NetMachine& m, int32_t type, const std::string& address);
void closeNetConnection(NetConnection& c, NetMachine& m);
// The lobby's session as a row: session id 0, one player, the name "DPServer"; -986 without a lobby.
int32_t addLobbySessionRow(const NetConnection& c, NetSessionRow& row);
// A real transport failure stops the program once with "DirectPlay Error #%s".
void reportDirectPlayError(int32_t result);
// The result a failing transport call stands for: its low 16 bits are the system's error number, which
// the report shows.
constexpr uint32_t kTransportFailure = 0x88770000u;
// A transport call's system error (`NetTransport::systemError`) reported as above; nothing for 0.
void reportTransportError(int systemError);
// The report may stop the program again (a reset of the program's state).
void resetDirectPlayErrorReport();
