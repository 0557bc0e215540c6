#include "net/dispatch.h"

#include "engine/checksum.h"
#include "engine/compressor.h"
#include "engine/fatal.h"
#include "engine/language.h"
#include "engine/timing.h"
#include "net/net_machine.h"
#include "net/session.h"
#include "net/sync_check.h"
#include "platform/files.h"
#include "sim/commands.h"
#include "world/net_session.h"
#include "world/world_file_services.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

namespace {

uint32_t readU32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
uint16_t readU16(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}

void defaultChat(NetMachine&, uint32_t, const char*) {}
void defaultSyncReport(NetMachine& m, uint32_t sender, const uint8_t* report) {
    checkSyncReport(m, sender, report);
}
void defaultBroadcastSetup(NetMachine&) {}
// A world the host names may lie in the base game's folder, as a load would find it.
bool defaultFileExists(const char* path) {
    return gameFileExists(path, false, true);
}
bool defaultGameRunning() {
    return g_commands.gameRunning;
}

bool isHost(const NetMachine& m) {
    return m.ownPlayerId && m.hostPlayerId == m.ownPlayerId;
}

void answer(NetMachine& m, uint8_t type, uint32_t to) {
    sendNetMessage(m, type, to, nullptr, 0);
}

// Message 4: a zero inside the body, at most 900 characters, and no mark-up brackets.
void chat(NetMachine& m, uint32_t sender, const uint8_t* body, uint32_t length) {
    const uint8_t* end = static_cast<const uint8_t*>(std::memchr(body, 0, length));
    if (!end) return;
    const std::string text =
        cleanChatText(std::string(reinterpret_cast<const char*>(body), size_t(end - body)));
    g_netDispatchHooks.chatLine(m, sender, text.c_str());
}

void refuse(NetMachine& m, uint8_t type) {
    ++m.refused[type];
}

bool validRowId(uint32_t id) {
    return id != 0 && id != kNetAllPlayers && id != kNetUnknownPlayer;
}

// A row as received: the sender's own transport id, a terminated name and no foreign clock times.
NetPlayerRow cleanRow(const uint8_t* bytes, uint32_t transportId) {
    NetPlayerRow row;
    std::memcpy(&row, bytes, sizeof row);
    if (transportId) row.transportId = transportId;
    row.name[sizeof row.name - 1] = 0;
    row.profileText[sizeof row.profileText - 1] = 0;
    row.roundTripMs = row.pingSentMs = row.lastHeardMs = row.lastSentMs = row.areYouThereMs = 0;
    return row;
}

void join(NetMachine& m, uint32_t senderTransport, const uint8_t* body, uint32_t length) {
    if (length != sizeof(NetPlayerRow) || g_netDispatchHooks.gameRunning()) return;
    NetPlayerRow row = cleanRow(body, senderTransport);
    if (!validRowId(row.playerId) || !senderTransport) return;
    if (!findNetPlayer(m, row.playerId)) {
        // One row per machine: a second id from the same transport is refused.
        if (findNetPlayerByTransport(m, senderTransport)) return;
        if (!addNetPlayerRow(m, row)) return;
    }
    if (!isHost(m)) return;
    if (m.transport) m.transport->confirmPeer(senderTransport);
    sendNetRoster(m, row.playerId, g_commands.batchSerial);
    g_netDispatchHooks.broadcastGameSetup(m);
}

// Message 6 once, while joining, and only from the machine that admitted this one. Other joiners' rows
// may already have arrived.
void roster(NetMachine& m, uint32_t senderTransport, const uint8_t* body, uint32_t length) {
    if (m.rosterReceived || !senderTransport || senderTransport != m.joinedThrough) return refuse(m, 6);
    if (length < 87) return;
    uint32_t n = readU32(body + 83);
    if (n > uint32_t(kMaxNetPlayers - 1) || length != 87 + n * sizeof(NetPlayerRow)) return;
    NetSessionRow session;
    std::memcpy(&session, body + 4, sizeof session);
    session.nameEnd = 0;
    for (uint32_t i = 0; i < n; ++i)
        if (!validRowId(readU32(body + 87 + i * sizeof(NetPlayerRow)))) return;
    rememberReceivedSerial(readU32(body));
    m.session = session;
    m.hostPlayerId = session.hostPlayerId;
    m.rosterSerial = readU32(body);
    m.rosterHost = session.hostPlayerId;
    m.rosterReceived = true;
    for (uint32_t i = 0; i < n; ++i) {
        addNetPlayerRow(m, cleanRow(body + 87 + i * sizeof(NetPlayerRow), 0));
    }
}

void command(NetMachine& m, uint32_t sender, const uint8_t* body, uint32_t length) {
    if (!isHost(m) || length < kCommandHeaderSize) return;
    uint32_t type = readU32(body), size = readU32(body + 4), number = readU32(body + 8);
    if (size != length || !isValidCommandSize(type, size)) return;
    if (!number) return queueOutgoingCommand(sender, body, length); // unnumbered: as it comes
    NetCommandOrder::FromSender& from = m.commands.received[sender];
    if (number < from.next || number - from.next >= kMaxHeldCommands) return;
    from.held.emplace(number, std::vector<uint8_t>(body, body + length));
    // Queuing may run commands that end in this machine's receive pump again, so each step looks
    // the sender up afresh.
    for (;;) {
        auto s = m.commands.received.find(sender);
        if (s == m.commands.received.end()) return;
        auto due = s->second.held.find(s->second.next);
        if (due == s->second.held.end()) return;
        std::vector<uint8_t> record = std::move(due->second);
        s->second.held.erase(due);
        ++s->second.next;
        queueOutgoingCommand(sender, record.data(), uint32_t(record.size()));
    }
}

// A machine that has not yet found the host gone may hear from the next host, or as the next host,
// before it does: what it hears is kept until then.
void keepEarly(NetMachine& m, uint8_t type, uint32_t sender, const uint8_t* body, uint32_t length) {
    if (m.early.size() >= kMaxEarlyMessages) {
        m.early.erase(m.early.begin());
        refuse(m, type);
    }
    m.early.push_back(NetMachine::EarlyMessage{type, sender, std::vector<uint8_t>(body, body + length)});
}

// On the host, one report per member and day: a later day than the member's last.
void syncReport(NetMachine& m, uint32_t sender, const uint8_t* body) {
    const uint32_t day = readU32(body);
    auto [last, first] = m.reportedDays.try_emplace(sender, day);
    if (!first) {
        if (day <= last->second) return refuse(m, 15);
        last->second = day;
    }
    g_netDispatchHooks.checkSyncReport(m, sender, body);
}

void pong(NetMachine& m, uint32_t sender) {
    NetPlayerRow* row = findNetPlayer(m, sender);
    // A row this machine never pinged has no ping time to measure from.
    if (!row || row->pingSentMs == 0) return;
    row->roundTripMs = getTickMs() - row->pingSentMs;
    if (g_netSessionUiHooks.redrawPlayerRows) g_netSessionUiHooks.redrawPlayerRows();
}

void file(NetMachine& m, uint32_t sender, const uint8_t* body, uint32_t length) {
    if (!m.awaitingFile || sender != m.hostPlayerId || length < 12) return;
    answer(m, 18, sender);
    if (g_netSessionUiHooks.showStatus) g_netSessionUiHooks.showStatus(getText(2706), 0x7FFFFFFF);
    uint32_t size = readU32(body), saved = readU32(body + 4), sum = readU32(body + 8);
    if (checksum(body + 12, length - 12) != sum) {
        shutDown(getText(2865));
        return;
    }
    if (size > kMaxReceivedFileSize || size < 4 + 31) return;
    std::vector<uint8_t> data(size);
    if (lzDecompress(data.data(), size, body + 12, length - 12) != int64_t(size)) return;
    char name[32] = {};
    std::memcpy(name, data.data() + 4, 31);
    if (g_gameSetup.name[0] && std::strncmp(name, g_gameSetup.name, sizeof g_gameSetup.name) != 0) return;
    std::string path = receivedFilePath(name, saved != 0);
    if (path.empty()) return;
    if (plat::writeFileAtomic(path, data.data(), data.size())) m.awaitingFile = false;
}

void setFlag(NetMachine& m, uint32_t sender, uint8_t flag) {
    if (NetPlayerRow* row = findNetPlayer(m, sender)) row->flags |= flag;
}

} // namespace

NetDispatchHooks g_netDispatchHooks;

void resetNetDispatchHooks() {
    g_netDispatchHooks =
        NetDispatchHooks{defaultChat,           handleNetPlayerLeft, setSessionHost,    defaultSyncReport,
                         defaultBroadcastSetup, defaultFileExists,   defaultGameRunning};
}

namespace {
struct InstallDefaults {
    InstallDefaults() { resetNetDispatchHooks(); }
} g_installDefaults;
} // namespace

std::string cleanChatText(std::string text) {
    if (text.size() > kMaxChatLength) text.resize(kMaxChatLength);
    for (char& c : text) {
        if (c == '{' || c == '[') c = '(';
        if (c == '}' || c == ']') c = ')';
    }
    return text;
}

std::string receivedFilePath(const char* name, bool savedGame) {
    if (!isSafeFileName(name)) return {};
    const std::string_view n(name);
    std::string folder = savedGame ? "games\\" : "maps\\";
    std::string current = folder + std::string(n) + (savedGame ? ".GM2" : ".MP2");
    if (g_netDispatchHooks.gameFileExists(current.c_str())) return current;
    return folder + std::string(n) + (savedGame ? ".GAM" : ".MAP");
}

void sendNetRoster(NetMachine& m, uint32_t joiner, uint32_t serial) {
    std::vector<uint8_t> body(87);
    std::memcpy(&body[0], &serial, 4);
    std::memcpy(&body[4], &m.session, sizeof m.session);
    uint32_t n = 0;
    for (const NetPlayerRow& row : m.roster) {
        if (row.playerId == joiner) continue;
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&row);
        body.insert(body.end(), bytes, bytes + sizeof row);
        ++n;
    }
    std::memcpy(&body[83], &n, 4);
    sendNetMessage(m, 6, joiner, body.data(), uint32_t(body.size()));
}

void sendGameCommand(NetMachine& m, uint32_t host, const void* record, uint32_t size) {
    const auto* bytes = static_cast<const uint8_t*>(record);
    std::vector<uint8_t> numbered(bytes, bytes + size);
    if (size >= kCommandHeaderSize) {
        if (m.commands.host != host) m.commands = NetCommandOrder{host, 0, std::move(m.commands.received)};
        const uint32_t number = ++m.commands.lastSent;
        std::memcpy(&numbered[offsetof(GameCommand, time)], &number, 4);
    }
    sendNetMessage(m, uint8_t(kNetMessageCommand), host, numbered.data(), size);
}

void takeEarlyMessages(NetMachine& m) {
    std::vector<NetMachine::EarlyMessage> early;
    early.swap(m.early);
    for (const NetMachine::EarlyMessage& e : early) {
        if (!findNetPlayer(m, e.sender)) continue;
        if (e.type == 7 && isHost(m)) command(m, e.sender, e.body.data(), uint32_t(e.body.size()));
        if (e.type == 8 && e.sender == m.hostPlayerId)
            receiveCommandMessage(uint32_t(e.body.size()), e.body.data());
    }
}

void dispatchNetMessage(NetMachine& m, uint8_t type, uint32_t sender, uint32_t senderTransport,
                        const uint8_t* body, uint32_t length) {
    if (sender != m.ownPlayerId) {
        ++m.layer.counters.messagesReceived;
        updateNetStatisticsText(m);
    }
    bool known = findNetPlayer(m, sender) != nullptr;
    switch (type) {
    case 1:
        if (length == 2) removeAcknowledged(m, readU16(body), sender);
        break;
    case 2:
        if (length >= 5 && readU16(body + 2) <= (length - 5) * 8)
            resendMissingFragments(m, body, length, sender);
        break;
    case 3:
        if (length == 2) answerStatusRequest(m, readU16(body), sender);
        break;
    case 4:
        // A machine that never joined the roster is no player: its lines are not shown.
        if (known)
            chat(m, sender, body, length);
        else
            refuse(m, 4);
        break;
    case 5:
        join(m, senderTransport, body, length);
        break;
    case 6:
        roster(m, senderTransport, body, length);
        break;
    case 7:
        if (!known) break;
        if (!isHost(m) && nextSessionHost(m, m.hostPlayerId) == m.ownPlayerId)
            return keepEarly(m, type, sender, body, length);
        command(m, sender, body, length);
        break;
    case 8:
        if (!known || length < kBatchHeaderSize) break;
        if (sender != m.hostPlayerId && sender == nextSessionHost(m, m.hostPlayerId))
            return keepEarly(m, type, sender, body, length);
        if (sender != m.hostPlayerId) break;
        // A batch the host sent before this machine had its roster, resent until it came: what it did
        // is in the rows the roster carried, and run again it would change this machine's rows alone (a
        // late set-up record clearing every ready mark here only). An empty slot of the serial table
        // reads as serial 0, so batch 1 would always be taken.
        if (sender == m.rosterHost && readU32(body) <= m.rosterSerial) break;
        receiveCommandMessage(length, body);
        break;
    case 9:
        if (!known || length != 4 || !findNetPlayer(m, readU32(body))) break;
        if (believesNewHost(m, readU32(body)))
            g_netDispatchHooks.setSessionHost(m, readU32(body));
        else
            refuse(m, 9);
        break;
    case 10:
        if (known) answer(m, 11, sender);
        break;
    case 11:
        if (known) pong(m, sender);
        break;
    case 12:
        if (known) g_netDispatchHooks.playerLeft(m, sender);
        break;
    case 14:
        if (known) answer(m, 13, sender);
        break;
    case 15:
        if (known && length == 30 && isHost(m)) syncReport(m, sender, body);
        break;
    case 16:
        file(m, sender, body, length);
        break;
    case 17:
        setFlag(m, sender, kNetAcknowledged);
        break;
    case 18:
        setFlag(m, sender, kNetHasFile);
        break;
    case 19: {
        NetPlayerRow* own = findNetPlayer(m, m.ownPlayerId);
        if (known && own && (own->flags & kNetAcknowledged)) answer(m, 17, sender);
        break;
    }
    default:
        break;
    }
}
