// The set-up screen's network and player buttons, each pressed as a player does: the pointer's press
// and release on the control through the window manager, typing into an edit, and boxes answered with
// Enter. TCP/IP and the address edit open real sessions on the loopback.
#include "game/screens/main_screen_fixture.h"
#include "game/screens/setup_chooser.h"

#include "detail_windows/player_edit_dialog.h"
#include "detail_windows/year_end_ids.h"
#include "engine/format.h"
#include "engine/hooks.h"
#include "engine/language.h"
#include "engine/options.h"
#include "net/net_machine.h"
#include "net/session.h"
#include "net/setup_protocol.h"
#include "screens/file_chooser.h"
#include "screens/file_windows_ids.h"
#include "screens/message_box.h"
#include "screens/setup_screen.h"
#include "screens/setup_window_ids.h"
#include "ui/button.h"
#include "ui/list_box.h"
#include "ui/picture.h"
#include "ui/screen_update.h"
#include "ui/text_control.h"
#include "ui/window_manager.h"
#include "world/world_file_services.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// What a row does inside a modal loop its press opens (a chooser, a dialog, the high-score table);
// true once it has acted. Boxes it leaves alone are answered with Enter and their texts kept.
std::function<bool()> g_inModal;
std::vector<std::string> g_modalsSeen;

void pushKey(uint32_t key, uint32_t ch) {
    for (uint32_t type : {EV_KEY_DOWN, EV_KEY_UP}) {
        UiEvent e{};
        e.type = type;
        e.p2 = key;
        e.p3 = ch;
        pushInputEvent(e);
    }
}

void pushKeyPress(uint32_t key, uint32_t ch) {
    UiEvent e{};
    e.type = EV_KEY_DOWN;
    e.p2 = key;
    e.p3 = ch;
    pushInputEvent(e);
}

void idleStep() {
    static const Window* answered = nullptr;
    plat::advanceFakeTime(10);
    keepUiAlive();
    if (g_inModal && g_modalDepth > 0 && g_inModal()) {
        g_inModal = nullptr;
        answered = openMessageBox();
        return;
    }
    Window* box = openMessageBox();
    if (!box) answered = nullptr;
    if (!box || box == answered) return;
    answered = box;
    const auto* text = dynamic_cast<const TextControl*>(box->findControl(kBoxText));
    g_boxTexts.push_back(text ? text->text : "");
    pushKey(13, 13);
}

Control* setupControl(uint32_t id) {
    Window* w = screenWindow(kGameSetupScreen);
    return w ? w->findControl(id) : nullptr;
}

std::string textOf(uint32_t id) {
    const auto* t = dynamic_cast<const TextControl*>(setupControl(id));
    return t ? t->text : "<none>";
}

void centreClick(const Control* c) {
    postClick(c->screenX() + c->rec.width / 2, c->screenY() + c->rec.height / 2);
}

// Inside the map chooser: KITRIVALS's row pressed (it seats two players), then OK.
bool pickKitRivals() {
    auto* rows = dynamic_cast<ListBoxControl*>(findControlInAnyWindow(kChooserList));
    if (!rows || rows->selectedRow < 0) return false;
    const auto at = std::find(rows->rowTexts.begin(), rows->rowTexts.end(), "KITRIVALS");
    if (at == rows->rowTexts.end()) {
        ADD_FAILURE() << "KITRIVALS is not listed";
        centreClick(findControlInAnyWindow(kChooserCancel));
        return true;
    }
    const int32_t index = int32_t(at - rows->rowTexts.begin()) - rows->topRow;
    postClick(rows->screenX() + 40, rows->screenY() + 4 + index * 20 + 8);
    centreClick(findControlInAnyWindow(kChooserConfirm));
    return true;
}

// One step of a row: press a control of the screen, then, for an edit, type a line and Enter after
// rubbing out what it held.
struct Act {
    uint32_t control;
    const char* typed = nullptr;
};

struct Row {
    const char* name;
    std::vector<Act> acts;
    int32_t state;                // the set-up state afterwards
    std::function<void()> before; // what the row's peers or boxes do (set before the first act)
    std::function<void()> check;
};

int32_t g_hostedSeats = 0;
uint32_t g_joinedSession = 0;
int32_t g_listings = 0;
uint32_t g_firstListingAt = 0, g_joinAt = 0;
int32_t g_portraitAtStart = 0;

// A session the connection lists from its third listing on.
const NetSessionRow g_listed = [] {
    NetSessionRow r{};
    r.sessionId = 77;
    r.players = 1;
    return r;
}();

bool boxSaid(int32_t text) {
    return std::find(g_boxTexts.begin(), g_boxTexts.end(), getText(text)) != g_boxTexts.end();
}

// The roster's ready marks, in its order.
std::vector<bool> readyRows() {
    std::vector<bool> v;
    for (const NetPlayerRow& r : programNetMachine().roster)
        v.push_back((r.flags & kNetReady) != 0);
    return v;
}

bool isDown(uint32_t id) {
    const auto* b = dynamic_cast<const ButtonControl*>(setupControl(id));
    return b && (b->state & kStateHighlighted);
}

const ListBoxControl* list(uint32_t id) {
    return dynamic_cast<const ListBoxControl*>(setupControl(id));
}

const std::vector<Row>& rows() {
    static const std::vector<Row> table = {
        {"TcpIpOpensThisMachinesSession",
         {{kSetupNetwork}, {kSetupTcpIp}},
         6,
         nullptr,
         [] {
             EXPECT_TRUE(boxSaid(3319)) << "the first visit's notice";
             EXPECT_TRUE(isNetSessionOpen());
             EXPECT_EQ(programNetMachine().connectionType, kNetConnectionTcpIp);
             EXPECT_TRUE(isDown(kSetupTcpIp));
             EXPECT_TRUE(setupControl(kSetupAddressEdit)->isShown());
             EXPECT_TRUE(setupControl(kSetupSessionList)->isShown());
             EXPECT_EQ(textOf(kSetupHostAddress), getLocalHostAddress());
         }},
        {"TheAddressEditOpensAgainAtATypedAddress",
         {{kSetupNetwork}, {kSetupTcpIp}, {kSetupAddressEdit, " 127.0.0.1 "}},
         6,
         nullptr,
         [] {
             EXPECT_FALSE(boxSaid(457));
             EXPECT_TRUE(isNetSessionOpen());
             EXPECT_EQ(programNetMachine().connectionType, kNetConnectionTcpIp);
         }},
        {"AnAddressRubbedOutOpensThisMachinesSession",
         {{kSetupNetwork}, {kSetupTcpIp}, {kSetupAddressEdit, ""}},
         6,
         nullptr,
         [] {
             EXPECT_EQ(textOf(kSetupAddressEdit), "");
             EXPECT_FALSE(boxSaid(457));
             EXPECT_TRUE(isNetSessionOpen());
             EXPECT_EQ(programNetMachine().connectionType, kNetConnectionTcpIp);
         }},
        {"ABadAddressSaysSoAndClosesTheSession",
         {{kSetupNetwork}, {kSetupTcpIp}, {kSetupAddressEdit, "no host"}},
         6,
         nullptr,
         [] {
             EXPECT_TRUE(boxSaid(457));
             EXPECT_FALSE(isNetSessionOpen());
         }},
        {"TcpIpAtABadAddressIsReleased",
         {{kSetupNetwork}, {kSetupTcpIp}, {kSetupAddressEdit, "no host"}, {kSetupTcpIp}, {kSetupTcpIp}},
         5,
         nullptr,
         [] {
             EXPECT_EQ(std::count(g_boxTexts.begin(), g_boxTexts.end(), getText(457)), 2);
             EXPECT_FALSE(isDown(kSetupTcpIp));
             EXPECT_FALSE(isNetSessionOpen());
         }},
        {"AutoHostWaitsForASecondSeat",
         {{kSetupNetwork}, {kSetupTcpIp}, {kSetupAutoHost}},
         7,
         [] {
             // A second player arrives while the corner says the session waits.
             g_inModal = nullptr;
             g_engineHooks.idle = [] {
                 idleStep();
                 if (cornerText() == getText(518) && programNetMachine().roster.size() == 1) {
                     NetPlayerRow peer{};
                     peer.playerId = 9001;
                     copyStringN(peer.name, "Peer", sizeof peer.name - 1);
                     addNetPlayerRow(programNetMachine(), peer);
                     g_hostedSeats = getSeatCount();
                 }
             };
         },
         [] {
             EXPECT_EQ(g_hostedSeats, 2) << "the corner text shows while the host waits";
             EXPECT_TRUE(cornerText().empty());
             EXPECT_STREQ(programNetMachine().session.name, "KDX_Host");
             EXPECT_TRUE(isNetHost(programNetMachine()));
             EXPECT_EQ(list(kSetupPlayerList)->rowCount(), 2 + int32_t(g_gameSetup.computerPlayers));
         }},
        {"AutoJoinLooksAgainUntilASessionIsListed",
         {{kSetupNetwork}, {kSetupTcpIp}, {kSetupAutoJoin}},
         7,
         [] {
             // TCP/IP lists once; AUTO JOIN finds nothing, waits and finds the session.
             g_setupSessionCalls.refreshSessionList = [] {
                 if (++g_listings == 2) g_firstListingAt = getTickMs();
                 return true;
             };
             g_setupSessionCalls.sessionCount = [] { return g_listings >= 3 ? 1 : 0; };
             g_setupSessionCalls.sessionRow = [](int32_t n) { return n == 1 ? &g_listed : nullptr; };
             g_setupSessionCalls.joinNetSession = [](int32_t id) {
                 g_joinedSession = uint32_t(id);
                 g_joinAt = getTickMs();
                 return true;
             };
         },
         [] {
             EXPECT_EQ(g_listings, 3);
             EXPECT_EQ(g_joinedSession, 77u);
             EXPECT_GE(g_joinAt - g_firstListingAt, 3000u);
         }},
        {"HighScoresShowTheTableAndTheStart",
         {{kSetupSinglePlayer}, {kSetupHighScores}},
         1,
         [] {
             g_inModal = [] {
                 if (!findControlInAnyWindow(kHighScoreTable)) return false;
                 g_modalsSeen.push_back("high scores");
                 pushKey(13, 13);
                 return true;
             };
         },
         [] { EXPECT_EQ(g_modalsSeen, std::vector<std::string>{"high scores"}); }},
        {"CampaignGameOpensItsChooserAndNothingChosenGoesBack",
         {{kSetupSinglePlayer}, {kSetupCampaignGame}},
         2,
         [] {
             g_inModal = [] {
                 if (!findControlInAnyWindow(kChooserList)) return false;
                 g_modalsSeen.push_back("chooser in state " + std::to_string(setupState()));
                 centreClick(findControlInAnyWindow(kChooserCancel));
                 return true;
             };
         },
         [] {
             EXPECT_EQ(g_modalsSeen, std::vector<std::string>{"chooser in state 16"});
             EXPECT_FALSE(isDown(kSetupCampaignGame));
         }},
        {"PlayerEditsThePortraitTheScreenShows",
         {{kSetupEditPlayer}},
         1,
         [] {
             g_inModal = [] {
                 const Control* next = findControlInAnyWindow(kNextPortraitButton);
                 if (!next) return false;
                 centreClick(next);
                 pumpWindowMessages();
                 pushKey(13, 13);
                 return true;
             };
         },
         [] {
             const int32_t next = steppedPortrait(g_portraitAtStart, true);
             EXPECT_EQ(g_options->portrait, next);
             const auto* portrait = dynamic_cast<const PictureControl*>(setupControl(kSetupPortrait));
             ASSERT_NE(portrait, nullptr);
             EXPECT_EQ(portrait->image, next);
         }},
        {"ThePlayersNameGoesIntoTheOptions",
         {{kSetupPlayerName, "Zed"}},
         1,
         nullptr,
         [] {
             EXPECT_STREQ(g_options->playerName, "Zed");
             EXPECT_EQ(textOf(kSetupPlayerName), "Zed");
         }},
    };
    return table;
}

} // namespace

class SetupButtonsTest : public MainScreenTest {
  protected:
    void SetUp() override {
        MainScreenTest::SetUp();
        // A port range of this process's own, as the transport's tests take.
        setenv("KDX_NET_PORT", std::to_string(32000 + (getpid() % 1500) * 16).c_str(), 1);
        g_inModal = nullptr;
        g_modalsSeen.clear();
        g_hostedSeats = g_listings = 0;
        g_joinedSession = g_firstListingAt = g_joinAt = 0;
    }
    void TearDown() override {
        closeNetSession();
        g_engineHooks.idle = nullptr;
        unsetenv("KDX_NET_PORT");
        MainScreenTest::TearDown();
    }
    // Passes until the queue is empty: a box's closing key leaves its release queued before the click.
    static void settle() {
        pass(1);
        for (int32_t n = 0; inputEventCount() > 0 && n < 100; ++n)
            pass(1);
    }

    // KITRIVALS, which seats up to four, chosen from the maps as a player does, then hosted over TCP/IP
    // with the peers seated beside this machine, and the session's panel shown.
    void hostKitRivalsWith(int32_t peers) {
        startAtSetUpScreen();
        g_engineHooks.idle = idleStep;
        act({kSetupSinglePlayer});
        act({kSetupNewGame});
        g_inModal = pickKitRivals;
        act({kSetupChooseMap});
        ASSERT_STREQ(g_gameSetup.name, "KITRIVALS");
        act({kSetupNetwork});
        act({kSetupTcpIp});
        ASSERT_TRUE(isNetSessionOpen());
        ASSERT_TRUE(g_setupSessionCalls.hostNetSession("Rivals"));
        for (int32_t n = 0; n < peers; ++n) {
            NetPlayerRow peer{};
            peer.playerId = uint32_t(9001 + n);
            copyStringN(peer.name, "Peer", sizeof peer.name - 1);
            addNetPlayerRow(programNetMachine(), peer);
        }
        setSetupState(7);
        ASSERT_EQ(getSeatCount(), 1 + peers);
    }

  public:
    static void act(const Act& a) {
        const Control* c = setupControl(a.control);
        ASSERT_NE(c, nullptr) << a.control;
        ASSERT_TRUE(c->isShown()) << a.control << " is not shown in state " << setupState();
        centreClick(c);
        if (a.typed) {
            // Key presses only: the queue holds 30 events, and the edit reads no key's release.
            const std::string rubbed = dynamic_cast<const TextControl*>(c)->text;
            pumpWindowMessages();
            for (size_t i = 0; i < rubbed.size(); ++i)
                pushKeyPress(8, 0);
            // A dot's key is the period key's (190), not the code of its character (46, delete).
            for (const char* p = a.typed; *p; ++p)
                pushKeyPress(*p == '.' ? 190u : uint32_t(std::toupper(static_cast<unsigned char>(*p))),
                             uint8_t(*p));
            pushKeyPress(13, 13);
            ASSERT_LE(inputEventCount(), kInputQueueSlots);
        }
        settle();
    }
};

class SetupButtons : public SetupButtonsTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(SetupButtons, APressDoesWhatTheButtonSays) {
    const Row& row = rows()[GetParam()];
    startAtSetUpScreen();
    const auto* portrait = dynamic_cast<const PictureControl*>(setupControl(kSetupPortrait));
    ASSERT_NE(portrait, nullptr);
    g_portraitAtStart = g_options->portrait;
    EXPECT_EQ(portrait->image, g_portraitAtStart) << "the screen opens on the options' portrait";
    g_engineHooks.idle = idleStep;
    if (row.before) row.before();
    for (const Act& a : row.acts)
        ASSERT_NO_FATAL_FAILURE(act(a));
    EXPECT_EQ(setupState(), row.state);
    row.check();
}

INSTANTIATE_TEST_SUITE_P(Table, SetupButtons, ::testing::Range(size_t(0), rows().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return rows()[info.param].name;
                         });

// Each button of the start panel pressed, the pointer moved off it and released away from it: nothing
// acts, and no button stays down. A toggle keeps no tracking loop, so its release reached it wherever
// it was made, and MAP EDITOR, CAMPAIGN, SINGLE PLAYER and NETWORK worked all the same.
TEST_F(SetupButtonsTest, AStartButtonReleasedAwayFromItDoesNothing) {
    startAtSetUpScreen();
    g_engineHooks.idle = idleStep;
    const int32_t state = setupState();
    const intptr_t away = plat::packPoint(1010, 300); // the bare backdrop
    for (uint32_t id : {kSetupExit, kSetupCredits, kSetupHighScores, kSetupEditor, kSetupCampaign,
                        kSetupSinglePlayer, kSetupNetwork, kSetupEditPlayer}) {
        SCOPED_TRACE(id);
        const Control* c = setupControl(id);
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(c->isShown());
        const intptr_t on =
            plat::packPoint(c->screenX() + c->rec.width / 2, c->screenY() + c->rec.height / 2);
        plat::postMessage({plat::WM_MOUSEMOVE, 0, on, -1});
        plat::postMessage({plat::WM_LBUTTONDOWN, 1, on, -1});
        plat::postMessage({plat::WM_MOUSEMOVE, 1, away, -1});
        plat::postMessage({plat::WM_LBUTTONUP, 0, away, -1});
        settle();
        EXPECT_EQ(g_screenMode, kGameSetupScreen);
        EXPECT_EQ(setupState(), state);
        EXPECT_FALSE(c->state & (kStatePressed | kStateHighlighted));
        EXPECT_TRUE(g_boxTexts.empty());
    }
}

// In a session of two, a press on the own row marks it ready once; a press on the other's row says it
// cannot and changes nothing. A client sends the host one toggle for a press.
TEST_F(SetupButtonsTest, ARowPressTogglesOnlyTheOwnRowAndOnce) {
    ASSERT_NO_FATAL_FAILURE(hostKitRivalsWith(1));
    const int32_t own = getLocalSeatIndex();
    const auto ownReady = [] {
        const NetPlayerRow* r = findNetPlayer(programNetMachine(), programNetMachine().ownPlayerId);
        return r && (r->flags & kNetReady);
    };
    act({uint32_t(kSetupFirstPlayerRow + own)});
    EXPECT_TRUE(ownReady());
    EXPECT_FALSE(boxSaid(2212));
    const std::vector<bool> before = readyRows();
    act({uint32_t(kSetupFirstPlayerRow + 1 - own)});
    EXPECT_EQ(std::count(g_boxTexts.begin(), g_boxTexts.end(), getText(2212)), 1);
    EXPECT_EQ(readyRows(), before);
    EXPECT_EQ(openMessageBox(), nullptr) << "one box, answered";

    // On a client the toggle goes to the host, and the row stands as it was until the host's batch
    // comes back: the row's release, which follows the press, sends no second toggle.
    NetMachine& m = programNetMachine();
    m.hostPlayerId = 9001;
    const uint32_t sent = m.commands.lastSent;
    act({uint32_t(kSetupFirstPlayerRow + own)});
    EXPECT_EQ(m.commands.lastSent, sent + 1) << "the toggles sent to the host";
}

// Seated players may be ready. A lobby on KITCOMMON (two to four humans): a fifth player who joins
// cannot be seated, the line says so and the own row's press is refused; once one has left, the four are
// seated again, the line says nothing against it and the press marks the row ready. Alone, each of the
// kit's saved games is chosen seated with its one player: its file's slot table has a human's seat for
// each of its humans.
TEST_F(SetupButtonsTest, PlayersWhoFitTheMapAreSeatedAndMayBeReady) {
    startAtSetUpScreen();
    g_engineHooks.idle = idleStep;
    const std::string unseated = getText(2210);
    const auto said = [](const std::string& line, const std::string& words) {
        return line.find(words) != std::string::npos;
    };
    act({kSetupSinglePlayer});
    for (const char* game : {"KITCOAL", "KITRIVALS"}) {
        SCOPED_TRACE(game);
        ScenarioBlock header{};
        ASSERT_TRUE(readGameFileHeader((std::string(game) + ".GM2").c_str(), &header, nullptr));
        const int32_t humans = int32_t(header.playerTallies[3]), players = int32_t(header.playerTallies[1]);
        ASSERT_GE(humans, 1);
        int32_t humanSeats = 0;
        for (int32_t i = 0; i < players && i < 32; ++i)
            humanSeats += header.playerStatus[i][3] != 0;
        EXPECT_GE(humanSeats, humans) << "the file's slot table seats its humans";
        g_inModal = [game] { return clickSetupChooserRow(game); };
        act({kSetupSavedGame});
        ASSERT_STREQ(g_gameSetup.name, game);
        EXPECT_FALSE(said(textOf(kSetupDescription), unseated)) << textOf(kSetupDescription);
        int32_t seated = 0;
        for (const auto& slot : g_gameSetup.slots)
            seated += (slot[3] & 1) && slot[1] != 255;
        EXPECT_EQ(seated, 1) << "the one player has a seat";
        ASSERT_NE(list(kSetupPlayerList), nullptr);
        EXPECT_EQ(list(kSetupPlayerList)->rowTexts.at(0), g_options->playerName);
    }

    act({kSetupNetwork});
    act({kSetupTcpIp});
    ASSERT_TRUE(isNetSessionOpen());
    ASSERT_TRUE(g_setupSessionCalls.hostNetSession("Common"));
    setSetupState(7);
    // The peers' ids follow the host's: its own row stands first in the list, in sight.
    const auto join = [](uint32_t n) {
        NetPlayerRow peer{};
        peer.playerId = programNetMachine().ownPlayerId + n;
        copyStringN(peer.name, "Peer", sizeof peer.name - 1);
        addNetPlayerRow(programNetMachine(), peer);
        settle();
    };
    for (uint32_t n : {1u, 2u, 3u})
        join(n);
    g_inModal = [] { return clickSetupChooserRow("KITCOMMON"); };
    act({kSetupChooseMap});
    ASSERT_STREQ(g_gameSetup.name, "KITCOMMON");
    const uint32_t ownRow = uint32_t(kSetupFirstPlayerRow + getLocalSeatIndex());
    const auto ownReady = [] {
        const NetPlayerRow* r = findNetPlayer(programNetMachine(), programNetMachine().ownPlayerId);
        return r && (r->flags & kNetReady);
    };
    EXPECT_FALSE(said(textOf(kSetupDescription), unseated)) << "four are seated on the map";

    join(4);
    ASSERT_EQ(getSeatCount(), 5);
    EXPECT_TRUE(said(textOf(kSetupDescription), unseated)) << textOf(kSetupDescription);
    act({ownRow});
    EXPECT_TRUE(boxSaid(2213)) << testing::PrintToString(g_boxTexts);
    EXPECT_FALSE(ownReady());

    removeNetPlayer(programNetMachine(), programNetMachine().ownPlayerId + 4);
    settle();
    ASSERT_EQ(getSeatCount(), 4);
    EXPECT_EQ(g_setupStatus, kSetupFits);
    EXPECT_FALSE(said(textOf(kSetupDescription), unseated)) << textOf(kSetupDescription);
    g_boxTexts.clear();
    act({ownRow});
    EXPECT_FALSE(boxSaid(2213)) << testing::PrintToString(g_boxTexts);
    EXPECT_TRUE(ownReady()) << "the press is taken";
}

// Inside a session the host chooses the map from the session's panel: the choice and the description
// line stand there, the button pressed opens the chooser and its pick is the session's map, named in
// the description line. On a client the button shows, off.
TEST_F(SetupButtonsTest, TheHostChoosesTheMapInsideTheSession) {
    startAtSetUpScreen();
    g_engineHooks.idle = idleStep;
    act({kSetupNetwork});
    act({kSetupTcpIp});
    ASSERT_TRUE(isNetSessionOpen());
    ASSERT_TRUE(g_setupSessionCalls.hostNetSession("Choice"));
    setSetupState(7);
    ASSERT_NE(std::string(g_gameSetup.name), "KITRIVALS") << "the screen opens on another map";
    const Control* description = setupControl(kSetupDescription);
    ASSERT_NE(description, nullptr);
    EXPECT_TRUE(description->isShown());
    EXPECT_TRUE(setupControl(kSetupChooseMap)->state & kStateActive) << "on, on the host";
    g_inModal = pickKitRivals;
    act({kSetupChooseMap});
    EXPECT_EQ(setupState(), 7);
    EXPECT_STREQ(g_gameSetup.name, "KITRIVALS");
    EXPECT_EQ(textOf(kSetupDescription).rfind("KITRIVALS", 0), 0u) << textOf(kSetupDescription);
    EXPECT_EQ(g_setupStatus, kSetupFits);

    // A client's: shown, and off.
    programNetMachine().hostedSessionId = 0;
    setSetupState(7);
    EXPECT_TRUE(setupControl(kSetupChooseMap)->isShown());
    EXPECT_FALSE(setupControl(kSetupChooseMap)->state & kStateActive);
}

namespace {

// The texts shown at a point of the set-up screen.
std::vector<std::string> textsAt(int32_t x, int32_t y) {
    std::vector<std::string> texts;
    for (const Control* c = screenWindow(kGameSetupScreen)->firstControl; c; c = c->next) {
        const auto* t = dynamic_cast<const TextControl*>(c);
        if (t && c->isShown() && t->text.find_first_not_of(' ') != std::string::npos && x >= c->screenX() &&
            x < c->screenX() + c->rec.width && y >= c->screenY() && y < c->screenY() + c->rec.height)
            texts.push_back(t->text);
    }
    return texts;
}

} // namespace

// In a session of three with a map chosen, SAVED GAMES opens its chooser under the one heading
// "SAVED GAMES", where the description line stands otherwise. The choice buttons show the choice in
// force: CANCEL leaves the map chosen and MAPS down again (3278, 3280), as a press on the MAPS already
// chosen does.
TEST_F(SetupButtonsTest, TheChoiceButtonsShowTheChoiceInForce) {
    ASSERT_NO_FATAL_FAILURE(hostKitRivalsWith(2));
    const auto mapsDown = [] {
        return isDown(kSetupFirstChoice) && isDown(kSetupFirstChoice + 2) && !isDown(kSetupFirstChoice + 1) &&
               !isDown(kSetupFirstChoice + 3);
    };
    ASSERT_TRUE(mapsDown());
    const Control* description = setupControl(kSetupDescription);
    const int32_t x = description->screenX() + 10, y = description->screenY() + 8;
    ASSERT_EQ(textsAt(x, y).size(), 1u) << "the description line";
    static std::vector<std::string> heading;
    static bool chooserOpened;
    chooserOpened = false;
    heading.clear();
    g_inModal = [x, y] {
        if (!g_fileChooser.listBuilt || g_fileChooser.filling > 0) return false;
        chooserOpened = true;
        heading = textsAt(x, y);
        centreClick(setupControl(kChooserCancel));
        return true;
    };
    // The press is taken at the next idle event, one pass after its own.
    act({kSetupFirstChoice + 1});
    settle();
    EXPECT_TRUE(chooserOpened);
    EXPECT_EQ(heading, std::vector<std::string>{"SAVED GAMES"});
    EXPECT_EQ(setupState(), 7);
    EXPECT_EQ(textsAt(x, y).size(), 1u) << "the description line again";
    EXPECT_STREQ(g_gameSetup.name, "KITRIVALS");
    EXPECT_TRUE(mapsDown()) << "after CANCEL";

    act({kSetupFirstChoice + 2});
    settle();
    EXPECT_TRUE(mapsDown()) << "after MAPS, a map chosen";
}

// A session of three seats: the third row lies under the chooser's OK once the chooser slides over the
// player list. A press on OK there chooses the map and toggles no row; a press on the chooser's bare
// panel over the row does nothing; with the chooser closed, a press on the own row marks it ready, once.
namespace {

struct OverlapCase {
    const char* name;
    bool throughChooser;
    bool barePanel = false;
};
void PrintTo(const OverlapCase& c, std::ostream* os) {
    *os << c.name;
}
const OverlapCase kOverlapCases[] = {{"TheChoosersOkOverTheThirdRowChoosesTheMap", true},
                                     {"TheChoosersBarePanelOverTheThirdRowTakesThePress", true, true},
                                     {"TheOwnRowWithTheChooserClosedTogglesOnce", false}};

std::string g_picked;
int32_t g_chooserSteps = 0;
bool g_okPressed = false;
bool g_barePressed = false;
int32_t g_stepsSinceBarePress = 0, g_boxSteps = 0;

// A point of the row (any of its zones) where the chooser's panel shows and none of its controls stands.
bool barePanelPointOver(const Control* row, int32_t* x, int32_t* y) {
    const Control* panel = setupControl(kSetupScenarioPanel);
    if (!panel || !panel->isShown()) return false;
    const auto inside = [](const Control* c, int32_t px, int32_t py) {
        return px >= c->screenX() && px < c->screenX() + c->rec.width && py >= c->screenY() &&
               py < c->screenY() + c->rec.height;
    };
    const auto bare = [&](int32_t px, int32_t py) {
        if (!inside(panel, px, py)) return false;
        for (const Control* c = panel->window->lastControl; c; c = c->prev)
            if (c != panel && c->rec.group == kSetupScenarioPanel && c->rec.id != 0 && c->isShown() &&
                inside(c, px, py))
                return false;
        return true;
    };
    for (const Control* zone = panel->window->lastControl; zone; zone = zone->prev) {
        if (zone->rec.id != row->rec.id) continue;
        *y = zone->screenY() + zone->rec.height / 2;
        for (*x = zone->screenX() + 1; *x < zone->screenX() + zone->rec.width - 1; ++*x)
            if (bare(*x, *y)) return true;
    }
    return false;
}

// Inside the chooser: the next map, and once it is selected, OK where it covers the third row. A chooser
// still open long after is cancelled, so that the test ends.
bool pickAnotherMapOverTheThirdRow() {
    if (++g_chooserSteps % 600 == 0 && !openMessageBox()) {
        ADD_FAILURE() << "the chooser stayed open";
        pushInputEvent(UiEvent{EV_END_MODAL, kChooserCancel, 0, 0, 0, 0, 0, nullptr});
        return false;
    }
    auto* maps = dynamic_cast<ListBoxControl*>(findControlInAnyWindow(kChooserList));
    const Control* ok = findControlInAnyWindow(kChooserConfirm);
    const Control* third = setupControl(kSetupFirstPlayerRow + 2);
    if (!maps || maps->selectedRow < 0 || !ok || !third) return false;
    if (g_picked.empty()) {
        // The next map, by the arrow key: a press on a row tracks the pointer until its release.
        g_picked = maps->rowTexts.at(size_t(maps->selectedRow + 1));
        pushKey(40, 0);
    } else if (!g_okPressed && maps->rowTexts[size_t(maps->selectedRow)] == g_picked) {
        const int32_t x = ok->screenX() + ok->rec.width / 2, y = third->screenY() + third->rec.height / 2;
        EXPECT_TRUE(ok->screenY() <= y && y < ok->screenY() + ok->rec.height) << "OK covers the third row";
        postClick(x, y);
        g_okPressed = true;
    }
    return false;
}

// Inside the chooser, with no box over it: a press on its panel where it stands bare over the third row,
// then, after time enough for the host's batch to come back with a toggle were one sent, the chooser is
// left. The chooser's hint may come at any time: it is read and closed, a press then would go to it.
bool pressTheChoosersBarePanelOverTheThirdRow() {
    const Control* third = setupControl(kSetupFirstPlayerRow + 2);
    if (!third || !findControlInAnyWindow(kChooserList)) return false;
    if (openMessageBox()) {
        if (++g_boxSteps % 20 == 0)
            for (uint32_t type : {EV_KEY_DOWN, EV_KEY_UP, EV_RIGHT_UP})
                pushInputEvent(UiEvent{type, 0, 13, 13, 0, 0, 0, nullptr});
        return false;
    }
    if (!g_barePressed) {
        int32_t x = 0, y = 0;
        EXPECT_TRUE(barePanelPointOver(third, &x, &y)) << "the panel shows bare over the third row";
        postClick(x, y);
        g_barePressed = true;
    } else if (++g_stepsSinceBarePress == 150) {
        pushInputEvent(UiEvent{EV_END_MODAL, kChooserCancel, 0, 0, 0, 0, 0, nullptr});
    }
    return false;
}

} // namespace

class PressOverRows : public SetupButtonsTest, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(PressOverRows, ThePressGoesToWhatThePlayerSees) {
    ASSERT_NO_FATAL_FAILURE(hostKitRivalsWith(2));
    const std::vector<bool> before = readyRows();
    ASSERT_EQ(std::count(before.begin(), before.end(), true), 0);
    if (GetParam().barePanel) {
        g_barePressed = false;
        g_stepsSinceBarePress = g_boxSteps = 0;
        g_inModal = pressTheChoosersBarePanelOverTheThirdRow;
        act({kSetupChooseMap});
        EXPECT_TRUE(g_barePressed);
        EXPECT_EQ(setupState(), 7);
        EXPECT_STREQ(g_gameSetup.name, "KITRIVALS") << "no map chosen";
        EXPECT_EQ(readyRows(), before);
    } else if (GetParam().throughChooser) {
        g_picked.clear();
        g_chooserSteps = 0;
        g_okPressed = false;
        g_inModal = pickAnotherMapOverTheThirdRow;
        act({kSetupChooseMap});
        EXPECT_EQ(setupState(), 7);
        EXPECT_FALSE(g_picked.empty());
        EXPECT_STRNE(g_gameSetup.name, "KITRIVALS") << "the next map, " << g_picked << ", is the session's";
        EXPECT_EQ(readyRows(), before);
    } else {
        act({uint32_t(kSetupFirstPlayerRow + getLocalSeatIndex())});
        const NetMachine& m = programNetMachine();
        const auto own = std::find_if(m.roster.begin(), m.roster.end(),
                                      [&m](const NetPlayerRow& r) { return r.playerId == m.ownPlayerId; });
        ASSERT_NE(own, m.roster.end());
        std::vector<bool> after = before;
        after[size_t(own - m.roster.begin())] = true;
        EXPECT_EQ(readyRows(), after);
    }
    EXPECT_FALSE(boxSaid(2212) || boxSaid(2213) || boxSaid(376)) << testing::PrintToString(g_boxTexts);
}

INSTANTIATE_TEST_SUITE_P(Table, PressOverRows, ::testing::ValuesIn(kOverlapCases),
                         [](const ::testing::TestParamInfo<OverlapCase>& info) { return info.param.name; });
