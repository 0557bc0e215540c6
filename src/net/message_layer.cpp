/*
 * Carries messages over a packet transport that may lose or repeat them. sendNetMessage puts type
 * and fragment count before the body and cuts the result into packets; receive collects the
 * fragments until a set is full, and complete acknowledges and dispatches the message. Reliable
 * messages wait in resends until the receiver's message 1 removes them. runNetMaintenance has to
 * be called regularly: it asks for missing fragments, resends, drops old entries and releases
 * delayed packets. All state lives in m.layer; received messages are keyed by the sender's
 * transport id, outgoing ones by player id.
 */
#include "net/message_layer.h"

#include "engine/checksum.h"
#include "engine/format.h"
#include "engine/language.h"
#include "engine/log.h"
#include "engine/options.h"
#include "engine/random.h"
#include "engine/timing.h"
#include "net/dispatch.h"
#include "net/net_machine.h"
#include "net/session.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// Indexed by message type: 7, 8, 9, 16, 17 and 18 are acknowledged and resent. Types 1, 2 and 3 do
// that work themselves and must stay 0, or each acknowledgement would call for another.
constexpr uint8_t kReliable[20] = {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0};
constexpr double kLossPercent[7] = {0, 0.1, 1, 5, 10, 25, 50};
constexpr uint32_t kLagMs[6] = {0, 100, 300, 700, 1500, 3000};
// Bytes per second. Level 0 means no limit and flushDelayed never looks up its entry.
constexpr uint32_t kThroughput[5] = {999999, 14375, 5625, 2750, 1500};

uint16_t readU16(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}
void writeU16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

// A machine's own options win over the program's. Both may be null, which the level functions
// below read as no simulation.
const OptionsRecord* optionsOf(const NetMachine& m) {
    return m.options ? m.options : g_options;
}
// A level outside its table counts as 0, which keeps the table lookups in range; the lag and
// throughput levels do the same.
uint32_t lossLevel(const NetMachine& m) {
    const OptionsRecord* o = optionsOf(m);
    return o && o->simulatedPacketLoss <= 6 ? o->simulatedPacketLoss : 0;
}
uint32_t lagLevel(const NetMachine& m) {
    const OptionsRecord* o = optionsOf(m);
    return o && o->simulatedLag <= 5 ? o->simulatedLag : 0;
}
uint32_t throughputLevel(const NetMachine& m) {
    const OptionsRecord* o = optionsOf(m);
    return o && o->simulatedThroughput <= 4 ? o->simulatedThroughput : 0;
}

uint32_t overheadOf(const NetMachine& m) {
    return m.transport ? m.transport->packetOverhead() : 0;
}

// Gives 0 for a player without a roster row, which handOver takes as nowhere to send.
uint32_t transportOf(NetMachine& m, uint32_t destination) {
    if (destination == kNetAllPlayers) return plat::kNetAllPeers;
    NetPlayerRow* row = findNetPlayer(m, destination);
    return row ? row->transportId : 0;
}

// The transport id is looked up only now, so a delayed packet whose player has left the roster in
// the meantime is dropped.
void handOver(NetMachine& m, uint32_t destination, const std::vector<uint8_t>& packet) {
    uint32_t to = transportOf(m, destination);
    if (!m.transport || (destination != kNetAllPlayers && !to)) return;
    m.transport->send(to, packet.data(), packet.size());
}

// An id of 0 in the counter means no start has been drawn yet. After 65535 the counter wraps to 0,
// so the next message draws a new start instead of going on from 0.
uint16_t takeMessageId(NetMessageLayer& l) {
    if (l.nextMessageId == 0) l.nextMessageId = uint16_t(randomRangeUnseeded(0, 1000));
    return l.nextMessageId++;
}

// Loss simulation; false when the packet is dropped.
bool damage(NetMachine& m, std::vector<uint8_t>& packet) {
    uint32_t level = lossLevel(m);
    if (!level) return true;
    // The draw is compared in steps of 0.1 percent: at level 1 only a draw of 0 lies below 0.1, at
    // level 3 the draws 0 to 49 lie below 5.
    double r = randomRangeUnseeded(0, 1000) * 0.1;
    if (r >= kLossPercent[level]) return true;
    int32_t d = randomRangeUnseeded(0, 100);
    int32_t size = int32_t(packet.size());
    logMessage("Intentional packet hose", d, size);
    int32_t payload = packet[0];
    // Of the packets hit, draws below 50 lose the packet, 50 to 74 overwrite one byte and 75
    // upwards cut its end. Only those still sent are counted as damaged. A cut packet no longer
    // matches its length byte, so receive rejects it.
    if (d < 50 || size < 4) return false;
    if (d >= 75)
        packet.resize(size_t(std::max(0, size - randomRangeUnseeded(1, payload + 5))));
    else
        packet[size_t(std::min(size - 1, randomRangeUnseeded(0, payload + 5)))] =
            uint8_t(randomRangeUnseeded(0, 255));
    ++m.layer.counters.packetsDamaged;
    return true;
}

void flushDelayed(NetMachine& m) {
    NetMessageLayer& l = m.layer;
    uint32_t level = throughputLevel(m);
    for (size_t i = 0; i < l.delayed.size();) {
        uint32_t now = getTickMs();
        // The signed difference keeps the order right when the tick count wraps: with now
        // 0xFFFFFFF0 and due 0x10 it is -32, so the packet still waits 32 ms.
        if (int32_t(now - l.delayed[i].due) < 0) {
            ++i;
            continue;
        }
        if (level) {
            // This wait blocks the caller. Each packet reserves its own sending time for the next
            // one: 250 bytes at 1500 bytes per second hold it back 166 ms.
            while (int32_t(getTickMs() - l.nextThroughputSend) < 0)
                waitMs(1);
            l.nextThroughputSend =
                getTickMs() + uint32_t(l.delayed[i].packet.size() * 1000 / kThroughput[level]);
        }
        // Taken out of the list before it is sent. The index stays, since the next packet has
        // moved into this place.
        DelayedPacket p = std::move(l.delayed[i]);
        l.delayed.erase(l.delayed.begin() + ptrdiff_t(i));
        handOver(m, p.destination, p.packet);
    }
}

uint32_t& storedFor(NetMessageLayer& l, uint32_t sender) {
    return l.storedBytes[sender];
}

// Every removal of a partial message has to go through here. Otherwise its bytes would stay
// charged to the sender, and receive would in time refuse the sender's fragments at the cap.
void forgetMessage(NetMessageLayer& l,
                   std::map<std::pair<uint32_t, uint16_t>, NetPartialMessage>::iterator it) {
    uint32_t& used = storedFor(l, it->first.first);
    for (const NetFragmentEntry& f : it->second.fragments)
        used -= std::min<uint32_t>(used, uint32_t(f.packet.size()));
    if (!used) l.storedBytes.erase(it->first.first);
    l.partial.erase(it);
}

// A fragment fits the message only below its count and, but for the last, whole.
bool fragmentFits(uint16_t index, uint32_t payload, uint32_t count) {
    if (index >= count || payload == 0) return false;
    // Fragments are placed at index times kNetMaxPayload, so a short one before the last would
    // leave a gap in the message.
    if (index + 1u < count) return payload == kNetMaxPayload;
    // The last fragment may have any length above 0, but when it is also the first it must hold
    // the whole message header.
    return index > 0 || payload >= kNetMessageHeader;
}

// Joins the stored fragments with the packet that completes them, which is passed in and never
// stored. The caller has checked each of them with fragmentFits; the copies below rely on that to
// stay inside the buffer.
void complete(NetMachine& m, uint32_t sender, uint16_t id, NetPartialMessage& msg, uint32_t count,
              const uint8_t* packet, uint32_t length) {
    std::vector<uint8_t> buffer(size_t(count) * kNetMaxPayload, 0);
    uint32_t total = 0;
    auto place = [&](const uint8_t* p, uint32_t size) {
        // Placed by index, so the order of arrival does not matter.
        std::memcpy(buffer.data() + size_t(readU16(p + 5)) * kNetMaxPayload, p + kNetPacketHeader,
                    size - kNetPacketHeader);
        total += size - kNetPacketHeader;
    };
    for (const NetFragmentEntry& f : msg.fragments)
        place(f.packet.data(), uint32_t(f.packet.size()));
    place(packet, length);
    // Copied first, because msg may be the map entry that forgetMessage erases below.
    uint32_t player = msg.senderPlayer;
    auto stored = m.layer.partial.find({sender, id});
    if (stored != m.layer.partial.end()) forgetMessage(m.layer, stored);
    // All fragments but the last are full, so the message has no gaps and only the unused tail is
    // cut off.
    buffer.resize(total);
    uint8_t type = buffer[0];
    if (type <= kNetMessageTypes && isReliableNetMessage(type)) {
        // Neither acknowledged nor marked completed, so the sender's later resend can still be
        // taken once its player has a row here.
        if (player == kNetUnknownPlayer) return;
        uint8_t ack[2];
        writeU16(ack, id);
        sendNetMessage(m, 1, player, ack, 2);
    }
    auto key = std::make_pair(sender, id);
    // Tested after the acknowledgement was sent: a repeat means the first acknowledgement may have
    // been lost, so it is answered again but not dispatched twice.
    if (m.layer.completed.count(key)) return;
    // Marked before dispatching, because the work of a message may run the receive pump again and
    // meet a repeat of it.
    m.layer.completed[key] = getTickMs();
    dispatchNetMessage(m, type, player, sender, buffer.data() + kNetMessageHeader, total - kNetMessageHeader);
}

// While a client awaits the chosen world file, how far a long message has come: every 64 stored
// fragments past 100.
void showTransferProgress(NetMachine& m, size_t stored, uint32_t count) {
    // The stored count excludes the packet now being handled. The first report comes at 128, which
    // for a message of 512 fragments shows 25%.
    if (!m.awaitingFile || stored <= 100 || stored % 64 != 0 || stored == m.layer.lastProgressShown) return;
    m.layer.lastProgressShown = uint32_t(stored);
    const std::string percent = std::to_string(stored * 100 / std::max<uint32_t>(count, 1)) + "%";
    const std::string text = formatMessage(getText(2707), percent.c_str());
    logMessage(text);
    if (g_netSessionUiHooks.showStatus) g_netSessionUiHooks.showStatus(text.c_str(), 0x7FFFFFFF);
}

void receive(NetMachine& m, uint32_t sender, const uint8_t* packet, uint32_t length) {
    NetMessageLayer& l = m.layer;
    NetPlayerRow* row = findNetPlayerByTransport(m, sender);
    uint32_t now = getTickMs();
    // Only moves forward, compared as a signed difference so that a wrapped tick count still
    // counts as later.
    if (row && int32_t(row->lastHeardMs - now) < 0) row->lastHeardMs = now;
    ++l.counters.packetsReceived;
    l.counters.packetBytesReceived += length;
    l.counters.windowPacketReceived += length;
    l.counters.rawBytesReceived += length + overheadOf(m);
    l.counters.windowRawReceived += length + overheadOf(m);
    updateNetStatisticsText(m);
    // The length test must stand first, since the others read header bytes. The traffic counters
    // above already include packets that fail here.
    if (length < kNetPacketHeader || length != packet[0] + kNetPacketHeader || packet[0] > kNetMaxPayload ||
        netPacketChecksum(packet, length) != readU16(packet + 1)) {
        logMessage("Bad Packet", int32_t(++l.counters.badPackets));
        return;
    }
    uint16_t id = readU16(packet + 3), index = readU16(packet + 5);
    uint32_t payload = packet[0];
    auto key = std::make_pair(sender, id);
    auto it = l.partial.find(key);
    // Only fragment 0 carries the fragment count, behind the packet header and the type byte. It
    // stays 0 until that fragment is here; later fragments are stored meanwhile.
    uint32_t count = 0;
    if (index == 0 && payload >= kNetMessageHeader) {
        count = readU16(packet + 8);
    } else if (it != l.partial.end()) {
        for (const NetFragmentEntry& f : it->second.fragments)
            if (f.index == 0) count = readU16(f.packet.data() + 8);
    }
    if (index == 0 && payload < kNetMessageHeader) return;
    if (payload > kNetMaxPayload || (count && !fragmentFits(index, payload, count)) ||
        (count == 0 && index == 0))
        return;
    if (it != l.partial.end()) {
        // Even a repeated fragment shows that the sender is active, so checkFragments puts off its
        // next question by another 3 seconds.
        for (NetFragmentEntry& f : it->second.fragments)
            f.lastStatus = now;
        for (const NetFragmentEntry& f : it->second.fragments)
            if (f.index == index) return; // a repeated fragment
    }
    if (count) {
        // Fragments stored before the count was known must fit it too.
        if (it != l.partial.end()) {
            for (const NetFragmentEntry& f : it->second.fragments)
                if (!fragmentFits(f.index, uint32_t(f.packet.size()) - kNetPacketHeader, count)) {
                    // One stored fragment that cannot belong to a message of this count discards
                    // the whole set, this packet included.
                    forgetMessage(l, it);
                    return;
                }
        }
        // Repeats were turned away and all indices lie below the count, so equal numbers mean a
        // full set: with 0 and 2 of three stored, the arrival of 1 makes 3.
        size_t held = (it == l.partial.end() ? 0 : it->second.fragments.size()) + 1;
        if (held == count) {
            NetPartialMessage empty{row ? uint32_t(row->playerId) : kNetUnknownPlayer, {}};
            complete(m, sender, id, it == l.partial.end() ? empty : it->second, count, packet, length);
            return;
        }
    }
    showTransferProgress(m, it == l.partial.end() ? 0 : it->second.fragments.size(), count);
    // While this machine waits for its roster, the sender may have no row yet, so a separate
    // allowance applies.
    const bool joining = m.joinedSessionId && !m.rosterReceived;
    uint32_t cap = row       ? kNetKnownSenderFragments * (kNetMaxPayload + kNetPacketHeader)
                   : joining ? kNetJoiningSenderBytes
                             : kNetUnknownSenderBytes;
    uint32_t& used = storedFor(l, sender);
    // Tested before the map entry is made, so a refused fragment leaves no empty message behind.
    if (used + length > cap) return;
    used += length;
    NetPartialMessage& msg = l.partial[key];
    msg.senderPlayer = row ? uint32_t(row->playerId) : kNetUnknownPlayer;
    msg.fragments.push_back(NetFragmentEntry{now, now, index, std::vector<uint8_t>(packet, packet + length)});
}

void checkFragments(NetMachine& m, uint32_t now) {
    NetMessageLayer& l = m.layer;
    // Keys are gathered first and handled after the loop, because forgetting a message erases from
    // the map being walked.
    std::vector<std::pair<uint32_t, uint16_t>> stale, ask;
    for (auto& [key, msg] : l.partial) {
        // A sender never known cannot have left; its messages go only by age, under a limit of
        // their own. Those of a known player go when the row is gone or a fragment is older than
        // 30 minutes.
        bool gone = msg.senderPlayer == kNetUnknownPlayer ? false : !findNetPlayer(m, msg.senderPlayer);
        bool old = false, quiet = false;
        for (const NetFragmentEntry& f : msg.fragments) {
            old |=
                now - f.received > (msg.senderPlayer == kNetUnknownPlayer ? kNetUnknownPartialMs : 1800000u);
            quiet |= now - f.lastStatus > 3000;
        }
        if (old || gone)
            stale.push_back(key);
        else if (quiet && msg.senderPlayer != kNetUnknownPlayer)
            ask.push_back(key);
    }
    for (auto& key : stale)
        forgetMessage(l, l.partial.find(key));
    for (auto& key : ask) {
        auto it = l.partial.find(key);
        if (it != l.partial.end()) answerStatusRequest(m, key.second, it->second.senderPlayer);
    }
}

void resendUnacknowledged(NetMachine& m, uint32_t now) {
    for (size_t i = 0; i < m.layer.resends.size(); ++i) {
        NetResendEntry& e = m.layer.resends[i];
        if (now - e.time <= 3000) continue;
        e.time = now;
        uint32_t count = uint32_t(e.acknowledged.size());
        // A single fragment is simply sent again. For a longer message the receiver is asked with
        // message 3 what it holds, and resendMissingFragments then sends only the rest.
        if (count == 1) {
            sendNetPacket(m, e.destination, e.message.data(), uint32_t(e.message.size()), e.messageId, 0);
        } else {
            uint8_t body[2];
            writeU16(body, e.messageId);
            uint32_t destination = e.destination;
            sendNetMessage(m, 3, destination, body, 2);
        }
    }
}

bool updateRates(NetMessageLayer& l, uint32_t now) {
    NetTrafficCounters& c = l.counters;
    uint32_t elapsed = now - c.windowStart;
    // Rates are averages over a window of more than 15 seconds: 50000 bytes in 20000 ms give 2500
    // bytes per second. Until the window is full the former rates stand.
    if (elapsed < 15001) return false;
    double seconds = std::max<uint32_t>(elapsed, 1) / 1000.0;
    c.packetSendRate = c.windowPacketSent / seconds;
    c.packetReceiveRate = c.windowPacketReceived / seconds;
    c.rawSendRate = c.windowRawSent / seconds;
    c.rawReceiveRate = c.windowRawReceived / seconds;
    c.windowPacketSent = c.windowPacketReceived = c.windowRawSent = c.windowRawReceived = 0;
    c.windowStart = now;
    return true;
}

} // namespace

bool isReliableNetMessage(uint8_t type) {
    return type < 20 && kReliable[type];
}

// Rounds the body plus its 3 header bytes up to whole payloads. An empty body takes one fragment,
// a body of kNetMaxPayload - 3 just fills one, and one byte more takes two.
uint32_t netFragmentCount(uint32_t bodyLength) {
    return (bodyLength + 2) / kNetMaxPayload + 1;
}

// Sums the packet with its two checksum bytes as zero, the state in which buildNetPacket sums it,
// so both ends get the same value.
uint16_t netPacketChecksum(const uint8_t* packet, uint32_t size) {
    std::vector<uint8_t> copy(packet, packet + size);
    if (size >= 3) copy[1] = copy[2] = 0;
    return uint16_t(checksum(copy.data(), copy.size()));
}

std::vector<uint8_t> buildNetPacket(const uint8_t* payload, uint32_t length, uint16_t messageId,
                                    uint16_t fragmentIndex) {
    std::vector<uint8_t> packet(kNetPacketHeader + length);
    packet[0] = uint8_t(length);
    writeU16(&packet[3], messageId);
    writeU16(&packet[5], fragmentIndex);
    if (length) std::memcpy(&packet[kNetPacketHeader], payload, length);
    // Must come last: the sum covers length, id, index and payload, and the checksum bytes are
    // still zero here.
    writeU16(&packet[1], uint16_t(checksum(packet.data(), packet.size())));
    return packet;
}

std::string netStatisticsText(const NetTrafficCounters& c, const plat::NetDropCounts& drops) {
    std::string text = "[n1][hjr]", number;
    auto line = [&](const char* pattern, double value) {
        text += formatMessage(pattern, formatNumber(number, 1, value, 20, false).c_str());
    };
    line("Messages Sent:%s\n", c.messagesSent);
    line("Packets Sent:%s\n", c.packetsSent);
    line("Intentional Bad Packets Sent:%s\n", c.packetsDamaged);
    line("Packet Bytes Sent:%s\n", c.packetBytesSent);
    line("Raw Bytes Sent:%s\n\n", c.rawBytesSent);
    line("Messages Rcvd:%s\n", c.messagesReceived);
    line("Packets Rcvd:%s\n", c.packetsReceived);
    line("Bad Packets Rcvd:%s\n", c.badPackets);
    line("Packet Bytes Rcvd:%s\n", c.packetBytesReceived);
    line("Raw Bytes Rcvd:%s\n\n", c.rawBytesReceived);
    line("Packet BPS:%s\n", c.packetSendRate + c.packetReceiveRate);
    line("Raw BPS:%s", c.rawSendRate + c.rawReceiveRate);
    // What the transport refused shows only once it refused something: normal play keeps the text.
    if (!drops.total()) return text;
    text += "\n";
    static const char* const kDropLines[] = {"\nDropped Malformed:%s",    "\nDropped Other Session:%s",
                                             "\nDropped Unknown Peer:%s", "\nDropped Wrong Address:%s",
                                             "\nDropped Unexpected:%s",   "\nDropped Rate Limited:%s",
                                             "\nDropped Wrong Token:%s"};
    // Checks only the number of lines. Their order has to follow the values of plat::NetDrop,
    // which index byReason.
    static_assert(std::size(kDropLines) == size_t(plat::NetDrop::Count));
    for (size_t i = 0; i < std::size(kDropLines); ++i)
        line(kDropLines[i], drops.byReason[i]);
    return text;
}

void updateNetStatisticsText(NetMachine& m) {
    const OptionsRecord* o = optionsOf(m);
    uint32_t now = getTickMs();
    // Called for every packet and message, so the text is rebuilt at most twice a second.
    if (!o || !o->showMultiplayerStats || now - m.layer.lastStatisticsText < 500) return;
    m.layer.lastStatisticsText = now;
    m.lastPollMs = now + kStatisticsPollHoldMs;
    if (!g_netSessionUiHooks.showCornerText) return;
    const std::string text =
        netStatisticsText(m.layer.counters, m.transport ? m.transport->dropCounts() : plat::NetDropCounts{});
    g_netSessionUiHooks.showCornerText(text.c_str());
}

void initNetMessageLayer(NetMachine& m) {
    m.layer = NetMessageLayer{};
    // Without this the first rates would be averaged over the time since tick 0.
    m.layer.counters.windowStart = getTickMs();
}

void freeNetMessageLayer(NetMachine& m) {
    m.layer = NetMessageLayer{};
}

void sendNetMessage(NetMachine& m, uint8_t type, uint32_t destination, const void* body, uint32_t length) {
    ++m.layer.counters.messagesSent;
    updateNetStatisticsText(m);
    uint32_t count = netFragmentCount(length);
    if (count > 0xFFFF) return; // beyond what a 16-bit fragment index can carry
    std::vector<uint8_t> message(kNetMessageHeader + size_t(length));
    message[0] = type;
    writeU16(&message[1], uint16_t(count));
    if (length) std::memcpy(&message[kNetMessageHeader], body, length);
    // All fragments and the kept copies share this id, by which the receiver groups them and its
    // acknowledgement finds the copy.
    uint16_t id = takeMessageId(m.layer);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t at = i * kNetMaxPayload;
        uint32_t size = std::min<uint32_t>(kNetMaxPayload, uint32_t(message.size()) - at);
        sendNetPacket(m, destination, message.data() + at, size, id, uint16_t(i));
    }
    if (!isReliableNetMessage(type)) return;
    // The size of the acknowledged list also serves as the message's fragment count when it is
    // resent.
    auto keep = [&](uint32_t to) {
        m.layer.resends.push_back(
            NetResendEntry{to, id, message, std::vector<uint8_t>(count, 0), getTickMs()});
    };
    if (destination != kNetAllPlayers) {
        keep(destination);
        return;
    }
    // A message to all is sent once but kept once per other member, since each of them
    // acknowledges for itself.
    for (const NetPlayerRow& row : m.roster)
        if (row.playerId != m.ownPlayerId) keep(row.playerId);
}

void sendNetPacket(NetMachine& m, uint32_t destination, const uint8_t* fragment, uint32_t length,
                   uint16_t messageId, uint16_t fragmentIndex) {
    uint32_t now = getTickMs();
    if (destination != kNetAllPlayers) {
        NetPlayerRow* row = findNetPlayer(m, destination);
        // A player without a row gets nothing, and the packet is not counted either.
        if (!row) return;
        row->lastSentMs = now;
    } else {
        for (NetPlayerRow& row : m.roster)
            row.lastSentMs = now;
    }
    NetTrafficCounters& c = m.layer.counters;
    ++c.packetsSent;
    c.packetBytesSent += length + kNetPacketHeader;
    c.windowPacketSent += length + kNetPacketHeader;
    c.rawBytesSent += length + kNetPacketHeader + overheadOf(m);
    c.windowRawSent += length + kNetPacketHeader + overheadOf(m);
    updateNetStatisticsText(m);
    std::vector<uint8_t> packet = buildNetPacket(fragment, length, messageId, fragmentIndex);
    // Damage comes after the checksum was written, so the receiver can notice it. The counters
    // above include packets lost here.
    if (!damage(m, packet)) return;
    uint32_t lag = lagLevel(m), throughput = throughputLevel(m);
    if (!lag && !throughput) {
        handOver(m, destination, packet);
        return;
    }
    // Varies between half and one and a half times the level's lag: level 2 gives 150 to 450 ms,
    // so packets can overtake each other. With only throughput limited the delay is 0, and
    // flushDelayed does the pacing.
    uint32_t delay = uint32_t(randomRangeUnseeded(50, 150) * 0.01 * kLagMs[lag]);
    m.layer.delayed.push_back(DelayedPacket{destination, std::move(packet), now + delay});
    flushDelayed(m);
}

void handleNetPacket(NetMachine& m, uint32_t senderTransportId, const uint8_t* packet, uint32_t length) {
    const uint32_t started = getTickMs();
    ++m.layer.depth;
    receive(m, senderTransportId, packet, length);
    // Calls nested in a dispatched message lie within the outermost one's time.
    if (--m.layer.depth == 0) m.layer.receiveMs += getTickMs() - started;
}

// Tells a player how far its message has come, either when asked by message 3 or unasked from
// checkFragments. A completed message is acknowledged again, which makes up for a lost
// acknowledgement.
void answerStatusRequest(NetMachine& m, uint16_t messageId, uint32_t playerId) {
    NetPlayerRow* row = findNetPlayer(m, playerId);
    if (!row) return;
    auto key = std::make_pair(uint32_t(row->transportId), messageId);
    uint8_t id[2];
    writeU16(id, messageId);
    if (m.layer.completed.count(key)) {
        sendNetMessage(m, 1, playerId, id, 2);
        return;
    }
    uint32_t highest = 0;
    std::vector<uint8_t> held;
    auto it = m.layer.partial.find(key);
    if (it != m.layer.partial.end()) {
        for (NetFragmentEntry& f : it->second.fragments) {
            f.lastStatus = getTickMs();
            highest = std::max<uint32_t>(highest, f.index);
        }
    }
    // The body is the id, the number of fragments described, a bit for each and a spare byte. With
    // 0, 2 and 9 held it has 7 bytes, describes 10 fragments and carries the bits 0x05 and 0x02.
    // With nothing held it describes one missing fragment.
    std::vector<uint8_t> body(4 + (highest + 8) / 8 + 1, 0);
    writeU16(&body[0], messageId);
    writeU16(&body[2], uint16_t(highest + 1));
    if (it != m.layer.partial.end())
        for (const NetFragmentEntry& f : it->second.fragments)
            body[4 + f.index / 8] |= uint8_t(1 << (f.index % 8));
    sendNetMessage(m, 2, playerId, body.data(), uint32_t(body.size()));
}

void resendMissingFragments(NetMachine& m, const uint8_t* body, uint32_t length, uint32_t playerId) {
    uint16_t id = readU16(body);
    uint32_t known = readU16(body + 2);
    // The caller guarantees at least 5 bytes; below that the subtraction would wrap.
    known = std::min(known, (length - 5) * 8);
    for (NetResendEntry& e : m.layer.resends) {
        if (e.destination != playerId || e.messageId != id) continue;
        uint32_t count = uint32_t(e.acknowledged.size());
        // The marks are replaced, not added to, so a receiver that dropped its fragments gets them
        // again. Those beyond the described range keep their old marks: if 10 of 12 are described
        // with 0, 2 and 9 held, the first answer sends 1, 3 to 8, 10 and 11.
        for (uint32_t i = 0; i < known && i < count; ++i)
            e.acknowledged[i] = (body[4 + i / 8] >> (i % 8)) & 1;
        for (uint32_t i = 0; i < count; ++i) {
            if (e.acknowledged[i]) continue;
            uint32_t at = i * kNetMaxPayload;
            uint32_t size = std::min<uint32_t>(kNetMaxPayload, uint32_t(e.message.size()) - at);
            sendNetPacket(m, playerId, e.message.data() + at, size, id, uint16_t(i));
        }
        // Gives the receiver another 3 seconds before resendUnacknowledged acts on this message.
        e.time = getTickMs();
        return;
    }
}

void removeAcknowledged(NetMachine& m, uint16_t messageId, uint32_t playerId) {
    std::erase_if(m.layer.resends, [&](const NetResendEntry& e) {
        return e.destination == playerId && e.messageId == messageId;
    });
}

// Kept messages have no age limit, so those for a player who will not answer have to be removed
// here.
void dropResendsFor(NetMachine& m, uint32_t playerId) {
    std::erase_if(m.layer.resends, [&](const NetResendEntry& e) { return e.destination == playerId; });
}

void runNetMaintenance(NetMachine& m) {
    NetMessageLayer& l = m.layer;
    // A nested call returns at once, so it cannot change the lists under the loops below. A new
    // early return further down would have to clear the flag first.
    if (l.inMaintenance) return;
    l.inMaintenance = true;
    uint32_t now = getTickMs();
    if (now - l.lastFragmentCheck >= 2000) {
        l.lastFragmentCheck = now;
        checkFragments(m, now);
    }
    if (now - l.lastResendCheck >= 1000) {
        l.lastResendCheck = now;
        resendUnacknowledged(m, now);
    }
    if (now - l.lastCompletedCheck >= 60000) {
        l.lastCompletedCheck = now;
        // Completed ids are remembered for at least two minutes to recognise repeats, but not for
        // good, because the 16-bit ids come round again.
        std::erase_if(l.completed, [&](const auto& kv) { return now - kv.second > 120000; });
    }
    // Delayed packets leave only through this function, so after the last send it is this call
    // that gets them out.
    flushDelayed(m);
    if (updateRates(l, now)) updateNetStatisticsText(m);
    l.inMaintenance = false;
}
