/*
 * Tests the layer that cuts messages into checksummed packets, joins them again, acknowledges and
 * resends them, and can simulate a poor line. Some tests hand built packets straight to
 * handleNetPacket, to control their order and damage; others send between the fixture's machines
 * and let run() carry the traffic. Results are read from the layer's counters and resend list, and
 * from hooks that record chat lines and host changes. In a session made here, machine i has player
 * id 1000 + i.
 */
#include "engine/checksum.h"
#include "engine/format.h"
#include "engine/language.h"
#include "net/session.h"
#include "net_fixture.h"
#include "platform/files.h"
#include "support/temp_dir.h"

#include <fstream>
#include <iterator>
#include <string>

namespace {
// The hooks are plain functions without a test object, so what they record lies at file level and
// SetUp empties it before each test.
std::vector<std::string> g_chat;
int g_hostChanges;
void recordChat(NetMachine&, uint32_t, const char* text) {
    g_chat.push_back(text);
}
void countHostChange(NetMachine&, uint32_t) {
    ++g_hostChanges;
}
} // namespace

class MessageLayerTest : public NetTest {
  protected:
    // The base SetUp runs first, and the recording hooks are put in after it.
    void SetUp() override {
        NetTest::SetUp();
        g_chat.clear();
        g_hostChanges = 0;
        g_netDispatchHooks.chatLine = recordChat;
        g_netDispatchHooks.setSessionHost = countHostChange;
    }
    // Letters repeating every 26 bytes make a misplaced fragment visible, as 248 is no multiple of
    // 26. The last byte is the zero that ends a chat text, so length must be at least 1.
    static std::vector<uint8_t> chatBody(size_t length) {
        std::vector<uint8_t> body(length, 'a');
        for (size_t i = 0; i < length; ++i)
            body[i] = uint8_t('a' + i % 26);
        body.back() = 0;
        return body;
    }
    // The packets a message is cut into, as the sender builds them.
    static std::vector<std::vector<uint8_t>> packetsOf(uint8_t type, const std::vector<uint8_t>& body,
                                                       uint16_t id) {
        // A message starts with three bytes: its type and its fragment count, low byte first. They
        // count towards the 248 bytes of the first packet.
        std::vector<uint8_t> message{type, uint8_t(netFragmentCount(uint32_t(body.size()))),
                                     uint8_t(netFragmentCount(uint32_t(body.size())) >> 8)};
        message.insert(message.end(), body.begin(), body.end());
        std::vector<std::vector<uint8_t>> packets;
        // The fragment index i goes up by one for each 248 bytes, and the last packet takes what
        // is left: a body of 600 gives 603 bytes, cut into 248, 248 and 107.
        for (size_t at = 0, i = 0; at < message.size(); at += kNetMaxPayload, ++i)
            packets.push_back(buildNetPacket(message.data() + at,
                                             uint32_t(std::min<size_t>(kNetMaxPayload, message.size() - at)),
                                             id, uint16_t(i)));
        return packets;
    }
    // Packets are handed in under the sender's transport id, which is not its player id.
    uint32_t transportOf(int i) { return machines[size_t(i)]->transport->ownId(); }
};

TEST_F(MessageLayerTest, BodiesAreCutAt248ByteMessages) {
    makeSession(2);
    struct Case {
        uint32_t body, packets, lastPayload;
    } cases[] = {{0, 1, 3}, {245, 1, 248}, {246, 2, 1}, {493, 2, 248}, {494, 3, 1}};
    // The sizes lie on both sides of each cut. A body of 245 makes 248 bytes with its head and
    // fills one packet; 246 makes 249, so a second packet carries a single byte.
    for (const Case& c : cases) {
        uint32_t before = at(0).layer.counters.packetsSent, bytes = at(0).layer.counters.packetBytesSent;
        std::vector<uint8_t> body(c.body, 1);
        sendNetMessage(at(0), 13, 1001, body.data(), c.body);
        EXPECT_EQ(at(0).layer.counters.packetsSent - before, c.packets) << c.body;
        // The bytes sent are the body, the 3-byte head once and a 7-byte header for each packet:
        // 246 + 3 + 14 = 263 for two packets.
        EXPECT_EQ(at(0).layer.counters.packetBytesSent - bytes, c.body + 3 + 7 * c.packets) << c.body;
        EXPECT_EQ(netFragmentCount(c.body), c.packets);
        EXPECT_EQ((c.body + 3) - (c.packets - 1) * 248, c.lastPayload);
    }
}

TEST_F(MessageLayerTest, PacketBytesAreFixed) {
    const uint8_t payload[] = {4, 1, 0, 'h', 'i', 0};
    std::vector<uint8_t> packet = buildNetPacket(payload, 6, 0x1234, 0);
    std::vector<uint8_t> zeroed = packet;
    // The checksum covers the whole packet with its own two bytes taken as zero, so both ends must
    // clear them before summing.
    zeroed[1] = zeroed[2] = 0;
    uint16_t sum = uint16_t(checksum(zeroed.data(), zeroed.size()));
    // In order: payload length, checksum, message id and fragment index, then the payload. The
    // two-byte values are low byte first, so 0x1234 is stored as 34 12.
    std::vector<uint8_t> expected{6, uint8_t(sum), uint8_t(sum >> 8), 0x34, 0x12, 0, 0, 4, 1, 0, 'h', 'i', 0};
    EXPECT_EQ(packet, expected);
    EXPECT_EQ(netPacketChecksum(packet.data(), uint32_t(packet.size())), sum);
}

TEST_F(MessageLayerTest, BadPacketsAreCountedAndDropped) {
    makeSession(2);
    std::vector<uint8_t> good = packetsOf(4, chatBody(10), 50)[0];
    std::vector<std::vector<uint8_t>> bad;
    bad.push_back(std::vector<uint8_t>(good.begin(), good.begin() + 6)); // 6 bytes
    bad.push_back(good);
    bad.back()[0] += 1; // length byte disagrees
    bad.push_back(good);
    // The length still agrees here, so it is the checksum that no longer fits.
    bad.back()[9] ^= 0x40; // a changed byte
    bad.push_back(good);
    bad.back().push_back(0); // one byte more than the length says
    for (auto& p : bad)
        handleNetPacket(at(1), transportOf(0), p.data(), uint32_t(p.size()));
    EXPECT_EQ(at(1).layer.counters.badPackets, 4u);
    EXPECT_TRUE(g_chat.empty());
    // The untouched packet has the same message id as the bad ones. It must still be shown, so a
    // dropped packet may not mark its id as received.
    handleNetPacket(at(1), transportOf(0), good.data(), uint32_t(good.size()));
    EXPECT_EQ(g_chat.size(), 1u);
}

TEST_F(MessageLayerTest, FragmentsCompleteInAnyOrderOnce) {
    makeSession(2);
    std::vector<uint8_t> body = chatBody(600);
    auto packets = packetsOf(4, body, 9);
    ASSERT_EQ(packets.size(), 3u);
    // The last fragment comes first and twice, and fragment 0, which holds the type and count,
    // comes last. The layer must store fragments before it knows how many there are, and must not
    // count the repeat as another one.
    for (int i : {2, 2, 1, 0})
        handleNetPacket(at(1), transportOf(0), packets[size_t(i)].data(),
                        uint32_t(packets[size_t(i)].size()));
    ASSERT_EQ(g_chat.size(), 1u);
    EXPECT_EQ(g_chat[0], std::string(reinterpret_cast<const char*>(body.data())));
    EXPECT_TRUE(at(1).layer.partial.empty());
}

TEST_F(MessageLayerTest, FragmentsThatDoNotFitTheirMessageAreDropped) {
    makeSession(2);
    auto packets = packetsOf(4, chatBody(600), 9);
    // A middle fragment cut short, and an index past the count.
    std::vector<uint8_t> shortMiddle(packets[1].begin() + 7, packets[1].begin() + 100);
    // Both packets have valid lengths and checksums, so they reach the fragment checks. This one
    // has 93 payload bytes where a middle fragment must have 248; the next has index 7 in a
    // message of three.
    auto cut = buildNetPacket(shortMiddle.data(), uint32_t(shortMiddle.size()), 9, 1);
    auto beyond = buildNetPacket(packets[2].data() + 7, packets[2][0], 9, 7);
    for (auto* p : {&packets[0], &cut, &beyond, &packets[2]})
        handleNetPacket(at(1), transportOf(0), p->data(), uint32_t(p->size()));
    EXPECT_TRUE(g_chat.empty());
    // The real middle fragment still completes the message, so the short one did not take its
    // place.
    handleNetPacket(at(1), transportOf(0), packets[1].data(), uint32_t(packets[1].size()));
    EXPECT_EQ(g_chat.size(), 1u);
}

TEST_F(MessageLayerTest, UnknownSendersKeepOnlyAFewHundredBytes) {
    makeSession(2);
    auto packets = packetsOf(4, chatBody(2000), 3);
    // Fragment 0 is held back so the message cannot complete and free its storage. The other eight
    // offer 7 * 248 + 19 = 1755 bytes.
    for (size_t i = 1; i < packets.size(); ++i)
        handleNetPacket(at(1), 0x999, packets[i].data(), uint32_t(packets[i].size()));
    EXPECT_LE(at(1).layer.storedBytes[0x999], kNetUnknownSenderBytes);
    // The same message id from a second unknown machine is a message of its own.
    auto other = packetsOf(4, chatBody(20), 3);
    handleNetPacket(at(1), 0x998, other[0].data(), uint32_t(other[0].size()));
    EXPECT_EQ(at(1).refused[4], 1u) << "complete and dispatched";
    EXPECT_TRUE(g_chat.empty()) << "a chat from outside the roster is not shown";
}

TEST_F(MessageLayerTest, LostAcknowledgementIsReplacedAndTheMessageDispatchedOnce) {
    makeSession(2);
    at(1).departed.insert(1000); // the receiver has found the host gone, so it takes the new host
    uint32_t newHost = 1001;
    sendNetMessage(at(0), 9, 1001, &newHost, 4);
    pumpNetworkMessages(at(1));
    EXPECT_EQ(g_hostChanges, 1);
    plat::NetEvent lost;
    // Emptying the host's transport by hand removes the acknowledgement before the host's message
    // layer can see it.
    while (machines[0]->transport->receive(lost)) {
    } // the acknowledgement goes missing
    ASSERT_EQ(at(0).layer.resends.size(), 1u);
    uint32_t sent = at(0).layer.counters.packetsSent;
    // Nothing may be resent in the first 2900 ms; by 4000 ms exactly one packet has gone out
    // again.
    run(2900);
    EXPECT_EQ(at(0).layer.counters.packetsSent, sent);
    run(1100);
    EXPECT_EQ(at(0).layer.counters.packetsSent, sent + 1);
    // The receiver must acknowledge the repeat, or the host would go on resending, but must not
    // dispatch it: the host change stays at one.
    EXPECT_TRUE(at(0).layer.resends.empty());
    EXPECT_EQ(g_hostChanges, 1);
}

TEST_F(MessageLayerTest, BroadcastOfAReliableTypeIsAcknowledgedByEachDestination) {
    makeSession(4);
    sendNetMessage(at(0), 17, kNetAllPlayers, nullptr, 0);
    // A broadcast keeps one resend entry for each destination, in roster order, so one machine's
    // acknowledgement clears only its own entry.
    ASSERT_EQ(at(0).layer.resends.size(), 3u);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(at(0).layer.resends[size_t(i - 1)].destination, 1000u + uint32_t(i));
    // Machine 1 takes the message and answers, then the host takes that answer; the other two have
    // not been pumped, so their entries stay.
    pumpNetworkMessages(at(1));
    pumpNetworkMessages(at(0));
    EXPECT_EQ(at(0).layer.resends.size(), 2u);
    run(50);
    EXPECT_TRUE(at(0).layer.resends.empty());
    for (int i = 1; i < 4; ++i)
        EXPECT_TRUE(findNetPlayer(at(i), 1000)->flags & kNetAcknowledged);
}

TEST_F(MessageLayerTest, SimulatorsOffQueueAndDamageNothing) {
    makeSession(2);
    // Each message is 1003 bytes, or five packets, so 1000 packets pass without one being delayed
    // or damaged.
    std::vector<uint8_t> body = chatBody(1000);
    for (int i = 0; i < 200; ++i)
        sendNetMessage(at(0), 4, 1001, body.data(), uint32_t(body.size()));
    EXPECT_TRUE(at(0).layer.delayed.empty());
    EXPECT_EQ(at(0).layer.counters.packetsDamaged, 0u);
    run(10);
    EXPECT_EQ(g_chat.size(), 200u);
}

TEST_F(MessageLayerTest, EachSimulatorActsAsItsLevelSays) {
    struct Case {
        const char* name;
        // These are levels, not amounts; the case names give the amounts. The lag window is half
        // to one and a half times the nominal lag, plus 10 ms: 300 ms gives 150 to 460.
        uint32_t lag, loss, throughput;
        uint32_t minMs, maxMs; // first arrival
        bool lossy;
    } cases[] = {
        {"lag 2 (300 ms, x0.5-1.5)", 2, 0, 0, 150, 460, false},
        {"lag 5 (3000 ms)", 5, 0, 0, 1500, 4510, false},
        {"loss 6 (50 %)", 0, 6, 0, 0, 20, true},
        {"throughput 4 (1500 B/s)", 0, 0, 4, 0, 20, false},
    };
    for (const Case& c : cases) {
        // A fresh session for each case starts with new counters and no traffic left from the one
        // before.
        machines.clear();
        g_chat.clear();
        makeSession(2);
        machines[0]->options.simulatedLag = c.lag;
        machines[0]->options.simulatedPacketLoss = c.loss;
        machines[0]->options.simulatedThroughput = c.throughput;
        std::vector<uint8_t> body = chatBody(200);
        uint32_t start = getTickMs();
        const int sends = c.lossy ? 400 : 10;
        for (int i = 0; i < sends; ++i)
            sendNetMessage(at(0), 4, 1001, body.data(), uint32_t(body.size()));
        // The throughput limit makes the sending itself take time, so that time is measured apart
        // from the travel time.
        uint32_t sendTime = getTickMs() - start;
        if (c.throughput) {
            // Only nine of the ten packets are counted as waits: 9 * 210 * 1000 / 1500 = 1260 ms,
            // less 10 ms of tolerance.
            EXPECT_GE(sendTime, 9u * 210 * 1000 / 1500 - 10) << c.name; // 10 packets of 210 bytes
        }
        uint32_t first = 0;
        for (uint32_t t = 0; t < 5000 && g_chat.empty(); t += 10) {
            run(0);
            first = getTickMs() - start - sendTime;
        }
        if (!c.throughput) {
            EXPECT_GE(first + 10, c.minMs) << c.name;
            EXPECT_LE(first, c.maxMs) << c.name;
        }
        // The remaining messages get time to arrive before they are counted.
        run(5000);
        if (c.lossy) {
            double arrived = double(g_chat.size()) / sends;
            // Chat is not resent, so lost packets stay lost. Of 400 single-packet messages about
            // 200 should arrive; the wide bounds, 120 and 280, allow for chance.
            EXPECT_GT(arrived, 0.3) << c.name;
            EXPECT_LT(arrived, 0.7) << c.name;
            EXPECT_GT(at(0).layer.counters.packetsDamaged, 0u) << c.name;
        } else {
            EXPECT_EQ(g_chat.size(), size_t(sends)) << c.name;
        }
    }
}

TEST_F(MessageLayerTest, AMebibyteFileArrivesOnceIntactThroughADamagedHub) {
    TempRoot root;
    ASSERT_TRUE(plat::makeDir("games"));
    makeSession(2, plat::NetImpairment{100, 20, 50, 30, 40, 5});
    std::vector<uint8_t> file = savedGameBytes("Transfer", 1 << 20, 12345);
    std::vector<uint8_t> body = fileMessageBody(file);
    // A file that is not awaited is dropped, so this must be set before the file can arrive.
    at(1).awaitingFile = true;
    sendNetMessage(at(0), 16, 1001, body.data(), uint32_t(body.size()));
    // Waits for two things: the client has taken the file, and the host has nothing left to
    // resend. The limit of 120 rounds ends the loop if the transfer stalls.
    for (int i = 0; i < 120 && (at(1).awaitingFile || !at(0).layer.resends.empty()); ++i)
        run(1000);
    EXPECT_FALSE(at(1).awaitingFile);
    EXPECT_TRUE(at(0).layer.resends.empty());
    std::ifstream in(root.host("games/Transfer.GAM"), std::ios::binary);
    std::vector<uint8_t> got((std::istreambuf_iterator<char>(in)), {});
    EXPECT_TRUE(got == file);
    // The flag is in the host's roster, so word of the file's arrival has come back to the host.
    EXPECT_TRUE(findNetPlayer(at(0), 1001)->flags & kNetHasFile);
}

// While a client awaits the chosen world, a long file message shows how far it has come each 64 stored
// fragments past 100 (text 2707), then its arrival (text 2706); the same message not awaited shows
// neither.
TEST_F(MessageLayerTest, AnAwaitedFileShowsItsProgressThenItsArrival) {
    TempRoot root;
    ASSERT_TRUE(plat::makeDir("games"));
    // Static, so that the lambda can reach it without a capture.
    static std::vector<std::string> shown;
    g_netSessionUiHooks.showStatus = [](const char* text, uint32_t) { shown.push_back(text); };
    makeSession(2);
    const std::vector<uint8_t> body = fileMessageBody(savedGameBytes("Transfer", 100000, 99));
    // The body and its 3-byte head divided by 248 and rounded up: 245 gives 1, 246 gives 2.
    const uint32_t count = uint32_t(body.size() + 2) / 248 + 1;
    ASSERT_GT(count, 200u);
    std::vector<std::string> expected;
    // 128 is the first multiple of 64 past 100. The percentage is rounded down: with 400
    // fragments, 128 would show 32%.
    for (uint32_t k = 128; k + 1 < count; k += 64)
        expected.push_back(formatMessage(getText(2707), (std::to_string(k * 100 / count) + "%").c_str()));
    expected.push_back(getText(2706));
    for (const bool awaited : {false, true}) {
        shown.clear();
        at(1).awaitingFile = awaited;
        sendNetMessage(at(0), 16, 1001, body.data(), uint32_t(body.size()));
        run(3000);
        EXPECT_EQ(shown, awaited ? expected : std::vector<std::string>{}) << "awaited " << awaited;
        EXPECT_FALSE(at(1).awaitingFile);
    }
    // The hook is global, so it is cleared here and does not go on recording for later tests.
    g_netSessionUiHooks.showStatus = nullptr;
}
