#include "net/session.h"

#include "economy/economy_records.h"
#include "economy/players.h"
#include "engine/format.h"
#include "engine/language.h"
#include "engine/log.h"
#include "engine/options.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "engine/timing.h"
#include "net/connections.h"
#include "net/dispatch.h"
#include "net/net_hooks.h"
#include "net/net_machine.h"
#include "net/session_commands.h"
#include "net/setup_protocol.h"
#include "net/sync_check.h"
#include "platform/net.h"
#include "sim/commands.h"
#include "world/messages.h"
#include "world/net_session.h"
#include "world/records/economy.h"
#include "world/world_screens.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cstring>
#include <vector>

NetSessionUiHooks g_netSessionUiHooks;

namespace {

// The application identifier that marks the game's sessions.
constexpr uint8_t kApplicationId[16] = {0xA0, 0xA1, 0xE7, 0x84, 0x48, 0xD5, 0xD2, 0x11,
                                        0x87, 0x57, 0x00, 0x10, 0x4B, 0xCA, 0xB3, 0xFB};
constexpr uint8_t kMessageChat = 4, kMessageJoin = 5, kMessageNewHost = 9, kMessagePing = 10;
constexpr uint8_t kMessageLeave = 12, kMessageStillHere = 13, kMessageAreYouThere = 14;
constexpr uint8_t kMessageAcknowledged = 17, kMessageAskAcknowledge = 19;
constexpr int32_t kAwaitingAcksText = 2692;

// Session and player ids: random 1 to 32000 + (random 1 to 32000) x 65536.
uint32_t drawId() {
    const uint32_t low = uint32_t(randomRangeUnseeded(1, 32000));
    return low + uint32_t(randomRangeUnseeded(1, 32000)) * 65536u;
}

// The own player id: drawn, then each half turned by this machine's transport id, which no other
// machine of the session holds. The standard generator is seeded from the clock, so programs started
// together (or under one pinned test clock) draw alike, and a host would take a joiner that drew a
// member's id for that member.
uint32_t ownPlayerId(uint32_t drawn, uint32_t transportId) {
    const uint32_t low = (drawn & 0xFFFF) - 1 + transportId % 32000;
    const uint32_t high = (drawn >> 16) - 1 + transportId / 32000 % 32000;
    return low % 32000 + 1 + (high % 32000 + 1) * 65536u;
}

// The calls of one machine run with its hooks installed, so the pipeline and the world's queries
// answer for it; the program has one machine and this changes nothing there.
class ActingFor {
  public:
    explicit ActingFor(NetMachine& m) : previous_(installedNetMachine()) {
        if (m.open && previous_ != &m) installNetHooks(&m);
    }
    ~ActingFor() {
        NetMachine* back = previous_ && previous_->open ? previous_ : nullptr;
        if (installedNetMachine() != back) installNetHooks(back);
    }
    ActingFor(const ActingFor&) = delete;
    ActingFor& operator=(const ActingFor&) = delete;

  private:
    NetMachine* previous_;
};

bool onSetupScreen() {
    return g_netSessionUiHooks.onSetupScreen && g_netSessionUiHooks.onSetupScreen();
}
void showStatus(const char* text, uint32_t ms) {
    if (g_netSessionUiHooks.showStatus) g_netSessionUiHooks.showStatus(text, ms);
}

bool hosting(const NetMachine& m) {
    return m.ownPlayerId && m.hostPlayerId == m.ownPlayerId;
}

NetPlayerRow ownRow(NetMachine& m, uint32_t playerId, uint8_t flags) {
    NetPlayerRow row{};
    row.playerId = playerId;
    row.transportId = m.transport ? m.transport->ownId() : 0;
    row.magic = kNetRowMagic;
    row.version = kNetProgramVersion;
    row.identity = g_engineSettings ? g_engineSettings->machineId : 0;
    row.memoryMb = uint16_t(std::min<uint32_t>(totalMemoryMb(), 0xFFFF));
    row.flags = flags;
    const OptionsRecord* options = m.options ? m.options : g_options;
    if (options)
        std::memcpy(reinterpret_cast<uint8_t*>(&row) + kNetProfileOffset,
                    reinterpret_cast<const uint8_t*>(options) + 128, kNetProfileSize);
    row.name[sizeof row.name - 1] = 0;
    row.profileText[sizeof row.profileText - 1] = 0;
    return row;
}

void addOwnRow(NetMachine& m, const NetPlayerRow& row) {
    addNetPlayerRow(m, row);
    m.ownPlayerId = row.playerId;
}

bool keepsSilentPlayers() {
    return g_engineSettings && g_engineSettings->networkIgnoreHeartbeats;
}

// A row passed over by a hand-over: found gone, or unheard for half the silence time (every machine
// keeps its links to every other alive, so a live one is heard far more often).
bool passedOver(const NetMachine& m, const NetPlayerRow& row, uint32_t now) {
    if (row.playerId == m.ownPlayerId) return false;
    if (m.departed.count(uint32_t(row.playerId))) return true;
    return !keepsSilentPlayers() && int32_t(now - row.lastHeardMs) > int32_t(kHandOverSilenceMs);
}

// From the own-id test on: take over when it is this machine, record the new host, tell the
// transport, restart every row's times.
void takeHost(NetMachine& m, uint32_t playerId) {
    if (playerId == m.ownPlayerId) {
        m.hostedSessionId = m.joinedSessionId;
        g_commands.afterHostChange = true;
        // Removals sent to the host that went were lost with it: this machine submits them again.
        m.removalsSubmitted.clear();
        if (onSetupScreen() && g_netSessionUiHooks.becameHost) g_netSessionUiHooks.becameHost();
    }
    if (m.hostPlayerId != playerId) m.formerHostPlayerId = m.hostPlayerId;
    m.hostPlayerId = playerId;
    m.session.hostPlayerId = playerId;
    for (NetSessionRow& row : m.sessions)
        if (row.sessionId == m.joinedSessionId) row.hostPlayerId = playerId;
    if (const NetPlayerRow* row = findNetPlayer(m, playerId); row && m.transport)
        m.transport->setSessionHost(row->transportId);
    const uint32_t now = getTickMs();
    for (NetPlayerRow& row : m.roster)
        row.lastSentMs = row.lastHeardMs = row.areYouThereMs = now;
    takeEarlyMessages(m);
}

void announceHost(NetMachine& m, uint32_t playerId) {
    sendNetMessage(m, kMessageNewHost, kNetAllPlayers, &playerId, 4);
}

// With more than two seats through command 1, so that every machine removes the player at the same
// game minute; with two (or while the machines wait for each other's acknowledgement, when no
// command can run) at once.
void removeDeparted(NetMachine& m, uint32_t playerId) {
    if (!findNetPlayer(m, playerId)) return;
    if (m.roster.size() > 2 && !m.waitingForAcks) {
        if (!m.removalsSubmitted.insert(playerId).second) return;
        postCommand(RemovePlayerCommand{.netPlayerId = playerId});
        return;
    }
    removeNetPlayer(m, playerId);
}

// The host is gone: the first row not passed over hosts, the rows passed over are gone too, and every
// departed row still held is removed (by the new host's command when there are more than two seats).
void handOver(NetMachine& m, uint32_t leaving) {
    const uint32_t next = nextSessionHost(m, leaving);
    if (!next) return;
    const uint32_t now = getTickMs();
    for (const NetPlayerRow& row : m.roster)
        if (row.playerId != leaving && passedOver(m, row, now)) m.departed.insert(uint32_t(row.playerId));
    m.departed.insert(leaving);
    announceHost(m, next);
    if (next != m.hostPlayerId) takeHost(m, next);
    m.session.hostPlayerId = next;
    const std::vector<uint32_t> gone(m.departed.begin(), m.departed.end());
    for (uint32_t id : gone)
        removeDeparted(m, id);
}

void dropSilent(NetMachine& m, uint32_t playerId) {
    if (playerId == m.hostPlayerId) return handOver(m, playerId);
    m.departed.insert(playerId);
    removeDeparted(m, playerId);
}

// Every machine keeps its link to every other alive (so a hand-over can tell the live from the
// silent), but a client drops only the host: the host watches the clients.
void watchRows(NetMachine& m) {
    if (m.roster.size() < 2) return;
    const bool dropsAny = hosting(m) || m.waitingForAcks;
    std::vector<uint32_t> ids;
    for (const NetPlayerRow& row : m.roster)
        if (row.playerId != m.ownPlayerId) ids.push_back(uint32_t(row.playerId));
    for (uint32_t id : ids) {
        NetPlayerRow* row = findNetPlayer(m, id);
        if (!row) continue;
        const uint32_t now = getTickMs();
        if (now - row->lastSentMs > kStillHereAfterMs) sendNetMessage(m, kMessageStillHere, id, nullptr, 0);
        row = findNetPlayer(m, id);
        if (!row) continue;
        // Signed: a granted grace puts the last-heard time ahead of now.
        const int32_t silent = int32_t(now - row->lastHeardMs);
        if (silent > int32_t(kProbeAfterMs) && now - row->areYouThereMs > kProbeGapMs) {
            row->areYouThereMs = now;
            sendNetMessage(m, kMessageAreYouThere, id, nullptr, 0);
        }
        if (silent >= int32_t(kDropAfterMs) && !keepsSilentPlayers() && (dropsAny || id == m.hostPlayerId))
            dropSilent(m, id);
    }
}

// While a join or the acknowledge wait waits: the program's frame, or at least this session's poll.
void waitAFrame(NetMachine& m) {
    if (g_netSessionUiHooks.runFrame)
        g_netSessionUiHooks.runFrame();
    else
        pollNetSession(m);
    waitMs(1);
}

bool joinTransport(NetMachine& m, const NetSessionRow* row) {
    if (!row || !m.transport) return false;
    plat::NetGuid instance{};
    std::memcpy(instance.bytes, row->instance, 16);
    // The lobby's row names no instance: its session is the one found at the lobby's address.
    if (instance == plat::NetGuid{}) {
        std::vector<plat::NetSessionInfo> found = m.transport->enumerateSessions();
        if (found.empty()) return false;
        instance = found.front().instance;
    }
    return m.transport->joinSession(instance);
}

NetMachine g_programMachine;

} // namespace

NetMachine& programNetMachine() {
    return g_programMachine;
}

NetMachine* openNetMachine() {
    NetMachine* m = installedNetMachine();
    return m && m->open ? m : nullptr;
}

bool openNetSession(NetMachine& m, int32_t connectionType, const std::string& address) {
    if (m.open) {
        if (m.connectionType == connectionType) return true;
        closeNetSession(m);
    }
    initNetMessageLayer(m);
    m.sessions.clear();
    m.roster.clear();
    m.session = NetSessionRow{};
    m.ownPlayerId = m.hostedSessionId = m.hostPlayerId = m.formerHostPlayerId = m.joinedThrough =
        m.joinedSessionId = 0;
    m.rosterReceived = m.awaitingFile = m.waitingForAcks = false;
    m.rosterSerial = m.rosterHost = 0;
    m.commands = NetCommandOrder{};
    m.removalsSubmitted.clear();
    m.departed.clear();
    m.reportedDays.clear();
    m.early.clear();
    m.refused = {};
    m.lastPingMs = m.lastPollMs = 0;
    m.syncReports = SyncReportTable{};
    // The lockstep starts again: no time override, no batch serial, no release or catch-up time.
    setCommandTimeOverride(0);
    g_commands.batchSerial = g_commands.lastReleaseTime = g_commands.catchUpTime = 0;
    m.connectionType = connectionType;
    // A transport handed in before opening (a test's hub endpoint) serves as it is.
    if (!m.transport && !openNetConnection(m.connection, m, connectionType, address)) {
        m.connectionType = 0;
        return false;
    }
    m.open = true;
    installNetHooks(&m);
    return true;
}

void closeNetSession(NetMachine& m) {
    if (!m.open) return;
    ActingFor acting(m);
    sendNetMessage(m, kMessageLeave, kNetAllPlayers, nullptr, 0);
    pollNetSession(m);
    ++m.closingDepth;
    m.syncReports.inUse = false;
    // The leave is sent and the transport closed below.
    m.hostedSessionId = 0;
    m.connectionType = 0;
    if (m.connection.transport)
        closeNetConnection(m.connection, m);
    else if (m.transport)
        m.transport->closeSession();
    m.sessions.clear();
    m.roster.clear();
    m.ownPlayerId = m.hostedSessionId = m.hostPlayerId = m.joinedThrough = m.joinedSessionId = 0;
    m.rosterReceived = false;
    m.rosterSerial = m.rosterHost = 0;
    m.removalsSubmitted.clear();
    m.departed.clear();
    m.reportedDays.clear();
    m.early.clear();
    freeNetMessageLayer(m);
    clearCommandQueues();
    m.open = false;
    --m.closingDepth;
    if (installedNetMachine() == &m) installNetHooks(nullptr);
}

bool hostNetSession(NetMachine& m, const char* name) {
    if (!m.open || m.connectionType < kNetConnectionTcpIp || m.connectionType > kNetConnectionSerial ||
        !m.transport)
        return false;
    const uint32_t sessionId = drawId();
    const uint32_t drawn = drawId();
    const std::string text = std::string(name ? name : "").substr(0, 30);
    if (!m.transport->hostSession(text, sessionId)) {
        // No free port and a second host while hosting are refusals; a socket refused stops.
        reportTransportError(m.transport->systemError());
        return false;
    }
    // The session gives this machine its player at once; without one it cannot play.
    if (!m.transport->ownId()) reportDirectPlayError(int32_t(kTransportFailure));
    const uint32_t own = ownPlayerId(drawn, m.transport->ownId());
    NetSessionRow row{};
    row.sessionId = sessionId;
    row.hostPlayerId = own;
    std::memcpy(row.application, kApplicationId, 16);
    row.players = 1;
    std::memcpy(row.name, text.data(), text.size());
    m.session = row;
    addNetSessionRow(m, row);
    addOwnRow(m, ownRow(m, own, kNetFileReported | kNetHasFile));
    m.hostedSessionId = m.joinedSessionId = sessionId;
    m.hostPlayerId = own;
    m.rosterReceived = true;
    m.transport->setSessionHost(m.transport->ownId());
    return true;
}

bool joinNetSession(NetMachine& m, int32_t sessionId) {
    if (!m.open || !m.transport) return false;
    if (sessionId == kLobbySessionId) {
        NetSessionRow lobby{};
        const int32_t id = addLobbySessionRow(m.connection, lobby);
        if (id == -986) return false;
        addNetSessionRow(m, lobby);
        sessionId = id;
    }
    const NetSessionRow* found = findSessionRowById(m, uint32_t(sessionId));
    m.rosterReceived = false;
    m.rosterSerial = m.rosterHost = 0;
    if (!joinTransport(m, found)) return false;
    if (!m.transport->ownId()) reportDirectPlayError(int32_t(kTransportFailure));
    // The roster is taken only from the machine that admitted this one.
    m.joinedThrough = m.transport->sessionHostId();
    m.session = *found;
    m.joinedSessionId = found->sessionId;
    m.hostPlayerId = m.formerHostPlayerId = 0;
    const NetPlayerRow own = ownRow(m, ownPlayerId(drawId(), m.transport->ownId()), 0);
    addOwnRow(m, own);
    ActingFor acting(m);
    for (uint32_t attempt = 0; attempt < kJoinAttempts; ++attempt) {
        sendNetMessage(m, kMessageJoin, kNetAllPlayers, &own, sizeof own);
        const uint32_t began = getTickMs();
        while (!m.rosterReceived && getTickMs() - began < kJoinAttemptMs)
            waitAFrame(m);
        if (m.rosterReceived) {
            // The log names the session this machine took its seat in and the players it lists.
            logMessage("Joined session " +
                           std::string(m.session.name, strnlen(m.session.name, sizeof m.session.name)),
                       int32_t(m.roster.size()));
            return true;
        }
    }
    // No answer: leave the transport's session again, so that a later join can start afresh.
    m.transport->closeSession();
    m.roster.clear();
    m.ownPlayerId = m.joinedSessionId = 0;
    if (g_netSessionUiHooks.messageBox) g_netSessionUiHooks.messageBox(getText(kJoinFailedText));
    return false;
}

int32_t refreshSessionList(NetMachine& m) {
    if (!m.open || !m.transport) return 0;
    // The wait blocks the program: the busy cursor and the corner text say so.
    if (g_setupHooks.beginBusy) g_setupHooks.beginBusy();
    if (g_netSessionUiHooks.showCornerText)
        g_netSessionUiHooks.showCornerText(getText(kLookingForSessionsText));
    m.sessions.clear();
    const std::vector<plat::NetSessionInfo> found = m.transport->enumerateSessions();
    reportTransportError(m.transport->systemError());
    // This machine's own session is listed again first.
    if (m.hostedSessionId) addNetSessionRow(m, m.session);
    for (const plat::NetSessionInfo& info : found) {
        NetSessionRow row{};
        row.sessionId = info.sessionId;
        std::memcpy(row.instance, info.instance.bytes, 16);
        std::memcpy(row.application, kApplicationId, 16);
        row.players = info.players;
        std::memcpy(row.name, info.name.data(), std::min<size_t>(info.name.size(), 30));
        if (m.hostedSessionId && row.sessionId == m.hostedSessionId) continue;
        addNetSessionRow(m, row);
    }
    if (g_netSessionUiHooks.showCornerText) g_netSessionUiHooks.showCornerText("");
    if (g_setupHooks.endBusy) g_setupHooks.endBusy();
    return 1;
}

void resetSessionList(NetMachine& m) {
    if (m.open) m.sessions.clear();
}
void resetRoster(NetMachine& m) {
    if (m.open) m.roster.clear();
}
int32_t getSessionCount(const NetMachine& m) {
    return int32_t(m.sessions.size());
}
const NetSessionRow* getSessionRowByIndex(const NetMachine& m, int32_t n) {
    return n >= 1 && size_t(n) <= m.sessions.size() ? &m.sessions[size_t(n) - 1] : nullptr;
}
const NetSessionRow* findSessionRowById(const NetMachine& m, uint32_t sessionId) {
    const int32_t i = findSessionIndex(m, sessionId);
    return i < 0 ? nullptr : &m.sessions[size_t(i)];
}
int32_t findSessionIndex(const NetMachine& m, uint32_t sessionId) {
    for (size_t i = 0; i < m.sessions.size(); ++i)
        if (m.sessions[i].sessionId == sessionId) return int32_t(i);
    return -1;
}
void addNetSessionRow(NetMachine& m, const NetSessionRow& row) {
    m.sessions.push_back(row);
    m.sessions.back().nameEnd = 0;
}
int32_t findNetPlayerIndex(const NetMachine& m, uint32_t playerId) {
    for (size_t i = 0; i < m.roster.size(); ++i)
        if (m.roster[i].playerId == playerId) return int32_t(i);
    return -1;
}
int32_t getNetConnectionType(const NetMachine& m) {
    return m.open ? m.connectionType : 0;
}
uint32_t isNetHost(const NetMachine& m) {
    return m.hostedSessionId;
}
uint32_t getJoinedSessionId(const NetMachine& m) {
    return m.joinedSessionId;
}
const NetSessionRow* getJoinedSessionRow(const NetMachine& m) {
    return m.joinedSessionId ? &m.session : nullptr;
}
int32_t getSessionHostPlayerId(const NetMachine& m) {
    return m.joinedSessionId ? int32_t(m.session.hostPlayerId) : -1;
}
void closeHostedSession(NetMachine& m) {
    if (!m.hostedSessionId) return;
    ActingFor acting(m);
    if (m.roster.size() > 1) sendNetMessage(m, kMessageLeave, kNetAllPlayers, nullptr, 0);
    if (m.transport) m.transport->closeSession();
    const int32_t own = findSessionIndex(m, m.hostedSessionId);
    if (own >= 0) m.sessions.erase(m.sessions.begin() + own);
    m.roster.clear();
    m.session = NetSessionRow{};
    m.ownPlayerId = m.hostedSessionId = m.hostPlayerId = m.formerHostPlayerId = m.joinedSessionId = 0;
    m.rosterReceived = false;
    m.rosterSerial = m.rosterHost = 0;
}
void disableJoining(NetMachine& m) {
    if (m.open && m.transport) m.transport->disableJoining();
}

void sendChatMessage(NetMachine& m, uint32_t to, const char* text) {
    const std::string line = text ? text : "";
    if (m.open) sendNetMessage(m, kMessageChat, to, line.c_str(), uint32_t(line.size() + 1));
    g_netDispatchHooks.chatLine(m, m.ownPlayerId, cleanChatText(line).c_str());
}

void pollNetSession(NetMachine& m) {
    if (!m.open || m.closingDepth > 0 || !m.connectionType) return;
    const uint32_t now = getTickMs();
    // Signed: the statistics text may have put the last poll ahead of now.
    if (m.pollDepth > 0 && int32_t(now - m.lastPollMs) < int32_t(kNestedPollGapMs)) return;
    ++m.pollDepth;
    m.lastPollMs = now;
    ActingFor acting(m);
    pumpNetworkMessages(m);
    if (m.open) flushHostCommandBatch();
    if (m.open) runNetMaintenance(m);
    if (m.open) watchRows(m);
    --m.pollDepth;
}

void sendKeepAlive(NetMachine& m) {
    if (!m.open) return;
    const uint32_t now = getTickMs();
    if (m.lastPingMs && now - m.lastPingMs < kPingGapMs) return;
    m.lastPingMs = now;
    for (NetPlayerRow& row : m.roster)
        row.pingSentMs = now;
    sendNetMessage(m, kMessagePing, kNetAllPlayers, nullptr, 0);
}

void grantTimeoutGrace(NetMachine& m) {
    if (m.roster.size() < 2) return;
    const uint32_t until = getTickMs() + kTimeoutGraceMs;
    for (NetPlayerRow& row : m.roster)
        if (row.playerId != m.ownPlayerId) row.lastHeardMs = until;
}

void handleNetPlayerLeft(NetMachine& m, uint32_t playerId) {
    ActingFor acting(m);
    if (playerId != m.hostPlayerId) {
        if (!findNetPlayer(m, playerId)) return;
        // Before the game a client takes a member's leave at once: the host may never have had that
        // row (a join that reached this machine but not the host, as a join round that fails does), and
        // would then never send the command that removes it. The start seats as the host's record says.
        if (!hosting(m) && !g_commands.gameRunning) return removeNetPlayer(m, playerId);
        m.departed.insert(playerId);
        removeDeparted(m, playerId);
        return;
    }
    handOver(m, playerId);
}

void setSessionHost(NetMachine& m, uint32_t playerId) {
    if (playerId == m.hostPlayerId) return;
    takeHost(m, playerId);
}

uint32_t nextSessionHost(const NetMachine& m, uint32_t leaving) {
    const uint32_t now = getTickMs();
    for (const NetPlayerRow& row : m.roster)
        if (row.playerId != leaving && !passedOver(m, row, now)) return row.playerId;
    return 0;
}

bool believesNewHost(const NetMachine& m, uint32_t named) {
    if (named == m.hostPlayerId) return true;
    return m.departed.count(m.hostPlayerId) && named == nextSessionHost(m, m.hostPlayerId);
}

void removeNetPlayer(NetMachine& m, uint32_t playerId) {
    const NetPlayerRow* row = findNetPlayer(m, playerId);
    if (!row) return;
    const std::string text = formatMessage(getText(kPlayerLeftText), row->name);
    removeNetPlayerRow(m, playerId);
    m.removalsSubmitted.erase(playerId);
    m.departed.erase(playerId);
    m.reportedDays.erase(playerId);
    if (onSetupScreen()) {
        // The seats left are seated again and shown: no row or slot stays for the departed player.
        reseatPlayers();
        return;
    }
    if (g_playerTable)
        for (uint32_t id = g_playerTable->firstId(); id; id = g_playerTable->nextId(id)) {
            Player* p = getPlayer(id);
            if (!p->human || p->netPlayerId != playerId) continue;
            // The computer takes the chairman over. The human-control mark, opponent mode and
            // participant reference that later versions also reset have no place in the player
            // record yet; the human flag is what the computer's turn reads. A ballot or proposal
            // waiting for his answer would wait for good: it counts him no.
            handPlayerToComputer(p);
        }
    queueDeferredMessage(text.c_str(), 0, 0, 0, 0, 0);
}

void waitForAllPlayersAck(NetMachine& m) {
    if (!m.open || m.roster.size() < 2) return;
    ActingFor acting(m);
    sendNetMessage(m, kMessageAcknowledged, kNetAllPlayers, nullptr, 0);
    if (NetPlayerRow* own = findNetPlayer(m, m.ownPlayerId)) own->flags |= kNetAcknowledged;
    showStatus(getText(kAwaitingAcksText), 0x7FFFFFFF);
    // Every machine watches every row meanwhile and removes a silent one at once: a player who died
    // while loading never acknowledges, and no command can remove him while nobody's clock moves.
    m.waitingForAcks = true;
    const auto everyoneAcknowledged = [&] {
        for (const NetPlayerRow& row : m.roster)
            if (!(row.flags & kNetAcknowledged)) return false;
        return true;
    };
    while (m.open && !everyoneAcknowledged()) {
        std::vector<uint32_t> waitingFor;
        for (const NetPlayerRow& row : m.roster)
            if (!(row.flags & kNetAcknowledged)) waitingFor.push_back(uint32_t(row.playerId));
        for (uint32_t id : waitingFor)
            sendNetMessage(m, kMessageAskAcknowledge, id, nullptr, 0);
        const uint32_t began = getTickMs();
        // No game frame runs meanwhile: a frame would show the start's news in a modal box, whose
        // loop this wait could not leave until a player closed it, and no clock should move yet.
        while (m.open && !everyoneAcknowledged() && getTickMs() - began < 1000) {
            pollNetSession(m);
            waitMs(1);
        }
    }
    m.waitingForAcks = false;
    showStatus("", 0);
}

std::string getLocalHostAddress() {
    static const std::string address = plat::localIpv4Address();
    return address;
}

void closeNetSession() {
    if (NetMachine* m = openNetMachine()) closeNetSession(*m);
}
void pollNetSession() {
    if (NetMachine* m = openNetMachine()) pollNetSession(*m);
}
void sendKeepAlive() {
    if (NetMachine* m = openNetMachine()) sendKeepAlive(*m);
}
void sendChatMessage(uint32_t to, const char* text) {
    if (NetMachine* m = openNetMachine()) return sendChatMessage(*m, to, text);
    const std::string line = cleanChatText(text ? text : "");
    g_netDispatchHooks.chatLine(g_programMachine, getOwnNetPlayerId(), line.c_str());
}

void installSetupSessionCalls() {
    g_setupSessionCalls.openNetSession = [](int32_t type, const char* address) {
        return openNetSession(programNetMachine(), type, address ? address : "");
    };
    g_setupSessionCalls.joinNetSession = [](int32_t id) { return joinNetSession(programNetMachine(), id); };
    g_setupSessionCalls.hostNetSession = [](const char* name) {
        return hostNetSession(programNetMachine(), name);
    };
    g_setupSessionCalls.refreshSessionList = [] { return refreshSessionList(programNetMachine()) != 0; };
    g_setupSessionCalls.disableJoining = [] { disableJoining(programNetMachine()); };
    g_setupSessionCalls.grantTimeoutGrace = [] { grantTimeoutGrace(programNetMachine()); };
    g_setupSessionCalls.isSessionHost = [] { return isNetHost(programNetMachine()) != 0; };
    g_setupSessionCalls.closeHostedSession = [] { closeHostedSession(programNetMachine()); };
    g_setupSessionCalls.sessionCount = [] { return getSessionCount(programNetMachine()); };
    g_setupSessionCalls.sessionRow = [](int32_t n) { return getSessionRowByIndex(programNetMachine(), n); };
    g_setupSessionCalls.sendChatToAll = [](const char* text) { sendChatMessage(kNetAllPlayers, text); };
    g_netDispatchHooks.broadcastGameSetup = [](NetMachine&) { broadcastGameSetup(); };
}
