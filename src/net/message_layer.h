// Typed messages of any length over the transport's unguaranteed datagrams: packets of at most 248
// payload bytes with a 16-bit checksum, reassembly, duplicate memory, and acknowledgements, fragment
// bitmaps and resends for the reliable types. One NetMessageLayer per machine (a test runs several).
#pragma once
#include "platform/net.h"
#include "world/net_records.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct NetMachine;
struct OptionsRecord;

constexpr uint32_t kNetMaxPayload = 248;
constexpr uint32_t kNetPacketHeader = 7;
constexpr uint32_t kNetMessageHeader = 3;
constexpr uint8_t kNetMessageTypes = 19;
// A sender outside the roster may keep this much stored, enough for a join and little else...
constexpr uint32_t kNetUnknownSenderBytes = 600;
// ...but while this machine joins, the roster it awaits comes from a machine not yet in its roster:
// a full one is 42 fragments.
constexpr uint32_t kNetJoiningSenderBytes = 42 * (248 + 7);
// An outside sender's unfinished message is forgotten after this long (a joiner sends its whole join
// again every 5000 ms; nobody asks an outside sender for missing fragments).
constexpr uint32_t kNetUnknownPartialMs = 5000;
// A roster sender may keep one largest message (the fragment count is 16 bits).
constexpr uint32_t kNetKnownSenderFragments = 65535;

bool isReliableNetMessage(uint8_t type);
// (body + 2) / 248 + 1.
uint32_t netFragmentCount(uint32_t bodyLength);
// The low 16 bits of the checksum over a packet whose checksum field reads 0.
uint16_t netPacketChecksum(const uint8_t* packet, uint32_t size);
std::vector<uint8_t> buildNetPacket(const uint8_t* payload, uint32_t length, uint16_t messageId,
                                    uint16_t fragmentIndex);

struct NetTrafficCounters {
    uint32_t messagesSent, packetsSent, packetsDamaged, packetBytesSent, rawBytesSent;
    uint32_t messagesReceived, packetsReceived, badPackets, packetBytesReceived, rawBytesReceived;
    uint32_t windowPacketSent, windowPacketReceived, windowRawSent, windowRawReceived;
    uint32_t windowStart;
    double packetSendRate, packetReceiveRate, rawSendRate, rawReceiveRate;
};

struct NetResendEntry {
    uint32_t destination;
    uint16_t messageId;
    std::vector<uint8_t> message;
    std::vector<uint8_t> acknowledged; // one flag per fragment
    uint32_t time;
};
struct NetFragmentEntry {
    uint32_t received;
    uint32_t lastStatus;
    uint16_t index;
    std::vector<uint8_t> packet;
};
// The stored fragments of one message not yet complete; keyed by the sender's transport id so
// that two joiners outside the roster cannot mix their messages.
struct NetPartialMessage {
    uint32_t senderPlayer;
    std::vector<NetFragmentEntry> fragments;
};
struct DelayedPacket {
    uint32_t destination;
    std::vector<uint8_t> packet;
    uint32_t due;
};

struct NetMessageLayer {
    NetTrafficCounters counters{};
    uint16_t nextMessageId = 0;
    std::vector<NetResendEntry> resends;
    std::map<std::pair<uint32_t, uint16_t>, uint32_t> completed; // (sender transport id, id) -> time
    std::map<std::pair<uint32_t, uint16_t>, NetPartialMessage> partial;
    std::map<uint32_t, uint32_t> storedBytes; // per sender transport id
    std::vector<DelayedPacket> delayed;
    uint32_t nextThroughputSend = 0;
    uint32_t lastFragmentCheck = 0, lastResendCheck = 0, lastCompletedCheck = 0;
    uint32_t lastStatisticsText = 0;
    uint32_t lastProgressShown = 0; // the stored-fragment count the transfer line last showed
    bool inMaintenance = false;
    int depth = 0;
    uint32_t receiveMs = 0; // time spent receiving packets
};

void initNetMessageLayer(NetMachine& m);
void freeNetMessageLayer(NetMachine& m);
void sendNetMessage(NetMachine& m, uint8_t type, uint32_t destination, const void* body, uint32_t length);
void sendNetPacket(NetMachine& m, uint32_t destination, const uint8_t* fragment, uint32_t length,
                   uint16_t messageId, uint16_t fragmentIndex);
// One datagram from the transport; the sender is its transport id.
void handleNetPacket(NetMachine& m, uint32_t senderTransportId, const uint8_t* packet, uint32_t length);
void runNetMaintenance(NetMachine& m);
void answerStatusRequest(NetMachine& m, uint16_t messageId, uint32_t playerId);
void resendMissingFragments(NetMachine& m, const uint8_t* body, uint32_t length, uint32_t playerId);
void removeAcknowledged(NetMachine& m, uint16_t messageId, uint32_t playerId);
// The network statistics text (shown in the corner while the options' switch is on, at most every
// 500 ms), with the transport's dropped datagrams by reason once there are any.
std::string netStatisticsText(const NetTrafficCounters& c, const plat::NetDropCounts& drops = {});
void updateNetStatisticsText(NetMachine& m);
// Resend entries for a player who left go nowhere; they are dropped with the player.
void dropResendsFor(NetMachine& m, uint32_t playerId);
