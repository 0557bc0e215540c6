/*
 * Checks how a network connection is chosen, opened and closed, how lobby settings are read, and
 * how the game's hooks reach a NetMachine. A NetConnection holds the transport while the machine
 * gets a plain pointer to it. Message boxes, the environment and the hook table are state of the
 * whole process, so the tests reset what they touch.
 */
#include "engine/hooks.h"
#include "engine/language.h"
#include "net/connections.h"
#include "net/net_hooks.h"
#include "net_fixture.h"
#include "platform/message_box.h"

#include <string>

TEST(NetConnections, OnlyOurUdpIsOfferedAndTheOthersShowTheirTexts) {
    plat::resetMessageBoxes();
    struct Case {
        int32_t type, text;
    } cases[] = {{kNetConnectionIpx, 372}, {kNetConnectionModem, 382}, {kNetConnectionSerial, 383}};
    NetConnection c;
    NetMachine m;
    EXPECT_TRUE(isNetConnectionAvailable(c, kNetConnectionTcpIp));
    // A refused type has to fail in both calls and leave its own text in the newest message box.
    for (const Case& k : cases) {
        EXPECT_FALSE(isNetConnectionAvailable(c, k.type));
        EXPECT_FALSE(openNetConnection(c, m, k.type, ""));
        ASSERT_FALSE(plat::shownMessageBoxes().empty());
        EXPECT_EQ(plat::shownMessageBoxes().back().text, getText(k.text));
    }
    EXPECT_EQ(connectionFailureText(kNetConnectionTcpIp), 457);
    // An address that is no dotted IPv4 address opens nothing: 457.
    EXPECT_FALSE(openNetConnection(c, m, kNetConnectionTcpIp, "not an address"));
    EXPECT_EQ(plat::shownMessageBoxes().back().text, getText(457));
    ASSERT_TRUE(openNetConnection(c, m, kNetConnectionTcpIp, "127.0.0.1"));
    EXPECT_EQ(m.transport, c.transport.get());
    // The wait for sessions is the transport's own timeout plus 100 ms, so it outlasts the
    // transport.
    EXPECT_EQ(c.enumerationWaitMs, c.transport->enumerationTimeoutMs() + 100);
    EXPECT_GT(c.overhead, 28u);
    // The connection holds the transport and the machine has only the raw pointer, so closing must
    // clear the machine's copy too.
    closeNetConnection(c, m);
    EXPECT_EQ(m.transport, nullptr);
    plat::resetMessageBoxes();
}

TEST(NetConnections, LobbySettingsComeFromTheSwitchAndTheEnvironment) {
    struct Case {
        bool lobbySwitch;
        const char* env;
        bool present, join;
        const char* address;
    } cases[] = {
        {true, "host;127.0.0.1;Game;Ann", true, false, "127.0.0.1"},
        {true, "join;;Game;Bob", true, true, ""},
        {false, "join;;Game;Bob", false, false, ""},
        {true, nullptr, false, false, ""},
        {true, "watch;;Game;Bob", false, false, ""},
        {true, "join;Game", false, false, ""},
    };
    for (const Case& c : cases) {
        // An environment variable outlives its case, so each case sets or removes it.
        if (c.env)
            setenv("KDX_LOBBY", c.env, 1);
        else
            unsetenv("KDX_LOBBY");
        LobbySettings s;
        EXPECT_EQ(readLobbySettings(c.lobbySwitch, s), c.present) << (c.env ? c.env : "-");
        EXPECT_EQ(s.join, c.join);
        EXPECT_EQ(s.address, c.address);
    }
    unsetenv("KDX_LOBBY");
    NetConnection lobbied;
    NetSessionRow row{};
    // Without a lobby the call gives -986; with one it fills the row with session id 0 and a fixed
    // name.
    EXPECT_EQ(addLobbySessionRow(lobbied, row), -986);
    lobbied.lobby.present = true;
    EXPECT_EQ(addLobbySessionRow(lobbied, row), 0);
    EXPECT_EQ(row.sessionId, 0u);
    EXPECT_EQ(std::string(row.name), "DPServer");
    // IPX was refused in the first test; a present lobby makes it available.
    EXPECT_TRUE(isNetConnectionAvailable(lobbied, kNetConnectionIpx));
}

class NetHooksTest : public NetTest {};

TEST_F(NetHooksTest, TheGameAsksTheInstalledMachine) {
    makeSession(3);
    // Only machine 1's copy of the roster changes, which shows that the hooks read the installed
    // machine: 9011 is then the lowest version in it.
    findNetPlayer(at(1), 1002)->version = 9011;
    installNetHooks(&at(1));
    EXPECT_TRUE(g_netHooks.sessionOpen());
    EXPECT_EQ(getSessionMinimumVersion(), 9011);
    EXPECT_FALSE(g_netHooks.isHost());
    EXPECT_EQ(g_netHooks.hostPlayerId(), 1000u);
    const uint8_t record[12] = {1};
    g_netHooks.sendToAll(7, record, sizeof record);
    // Machine 1 has two peers in a session of three, hence one stored resend for each.
    EXPECT_EQ(at(1).layer.resends.size(), 2u);
    // Installing null empties the hooks, and the minimum version is 9012 again.
    installNetHooks(nullptr);
    EXPECT_EQ(g_netHooks.sendToAll, nullptr);
    EXPECT_EQ(getSessionMinimumVersion(), 9012);
}
