// The nineteen message types: each body checked (peers are outside input) and handed to its owner.
#pragma once
#include <cstdint>
#include <string>

struct NetMachine;

// Where a message's work lies outside this folder. Each member has a least behaviour (a machine
// without that part), replaced as its owner lands.
struct NetDispatchHooks {
    // Message 4: the set-up screen's chat list or the chat window.
    void (*chatLine)(NetMachine& m, uint32_t sender, const char* text);
    // Message 12 and a transport's notice that a peer is gone.
    void (*playerLeft)(NetMachine& m, uint32_t playerId);
    // Message 9.
    void (*setSessionHost)(NetMachine& m, uint32_t playerId);
    // Message 15.
    void (*checkSyncReport)(NetMachine& m, uint32_t sender, const uint8_t* report);
    // After the host answered a join.
    void (*broadcastGameSetup)(NetMachine& m);
    // Whether a world file of this name exists; by default the base game's folder is searched too.
    bool (*gameFileExists)(const char* path);
    // Message 5 is refused once a game runs.
    bool (*gameRunning)();
};
extern NetDispatchHooks g_netDispatchHooks;
void resetNetDispatchHooks();

void dispatchNetMessage(NetMachine& m, uint8_t type, uint32_t senderPlayer, uint32_t senderTransport,
                        const uint8_t* body, uint32_t length);

// After a host change: the commands and batches kept while this machine had not yet seen it.
void takeEarlyMessages(NetMachine& m);

// Message 7 to the host: the record numbered in this machine's order of commands to that host.
void sendGameCommand(NetMachine& m, uint32_t host, const void* record, uint32_t size);

// Message 6 for a joiner: the host's last serial, its session row, every other roster row.
void sendNetRoster(NetMachine& m, uint32_t joiner, uint32_t serial);

// The path a received world file is written to; empty when the name is not a safe file name
// (isSafeFileName, world/world_file_services.h).
std::string receivedFilePath(const char* name, bool savedGame);
constexpr uint32_t kMaxReceivedFileSize = 64u << 20;
constexpr uint32_t kMaxChatLength = 900;
// A chat line as it may be shown: cut at 900 characters, mark-up brackets {}[] turned into ().
std::string cleanChatText(std::string text);
