// The train windows on the program's own path: KITBENCH started from the set-up screen, its company's
// stations and trains, the buy window run modally by a script, the detail and list screens by events.
#include "detail_windows/train_buy.h"
#include "detail_windows/train_detail.h"
#include "detail_windows/train_row.h"
#include "detail_windows/train_windows_ids.h"
#include "economy/economy_records.h"
#include "engine/options.h"
#include "game/screens/main_screen_fixture.h"
#include "railway/railway_records.h"
#include "railway/train.h"
#include "railway/train_commands.h"
#include "railway/train_statistics.h"
#include "screens/car_type_popup.h"
#include "screens/event_routing.h"
#include "screens/info_panel.h"
#include "screens/row_drawing.h"
#include "sim/calendar.h"
#include "sim/commands.h"
#include "ui/control.h"
#include "ui/control_commands.h"
#include "ui/list_box.h"
#include "ui/picture.h"
#include "ui/screen_update.h"
#include "world/game_rules.h"
#include "world/message_windows.h"
#include "world/messages.h"
#include "world/rolling_stock.h"
#include "world/world_screens.h"

#include <cstring>
#include <functional>

namespace {

// Keeps a byte copy of each command that ran, for sentOf and for tests that decode the last entry.
// Detail and list screens are driven by events sent from the test itself. The buy window runs its
// own loop inside the call that opens it, so its actions are laid out beforehand in s_steps and
// played by the idle hook; the call returns once the window has closed. Purchases and other
// changes are queued and appear here after runQueuedCommands.
std::vector<std::vector<uint8_t>> g_sent;

// Builds the script for the modal buy window on top of the main screen fixture. A test fills
// s_steps, opens the window, and looks at the result when the opening call returns.
class TrainWindows : public MainScreenTest {
  protected:
    // Played from the front, one per idle call. The steps are static because the idle hook has no
    // fixture object to reach them through.
    static inline std::vector<std::function<void()>> s_steps;
    // Set while a step runs. If a step brings the loop to idle again, the next one must not start
    // inside it.
    static inline bool s_inStep = false;
    MessageWindowHooks savedBoxes{};

    void SetUp() override {
        MainScreenTest::SetUp();
        openKitMap();
        ASSERT_GT(g_currentCompanyId, 0);
        g_sent.clear();
        // Static members outlive a test, so steps that an earlier one did not use are dropped
        // here.
        s_steps.clear();
        g_simWatch.commandExecuted = [](const GameCommand* c) {
            const auto* bytes = reinterpret_cast<const uint8_t*>(c);
            g_sent.emplace_back(bytes, bytes + c->size);
        };
        savedBoxes = g_messageWindowHooks;
        // A box is recorded, not run; a question is answered from the scripted choices (none: no).
        g_messageWindowHooks.showMessageBox = [](const char* text, uint32_t) { g_boxTexts.push_back(text); };
        // Takes one answer per question from the front: with {1} the first question gets yes and a
        // second one no.
        g_messageWindowHooks.askYesNo = [](const char* text, char*, int32_t, uint32_t) {
            g_boxTexts.push_back(text);
            if (g_scriptedChoices.empty()) return 0;
            const int32_t answer = g_scriptedChoices.front();
            g_scriptedChoices.erase(g_scriptedChoices.begin());
            return answer;
        };
        // While the buy window is open, this hook is the test's way to act.
        g_engineHooks.idle = scriptedPass;
    }
    void TearDown() override {
        g_simWatch.commandExecuted = nullptr;
        g_messageWindowHooks = savedBoxes;
        // Answers and sandbox mode are globals, so they are reset here for the next test.
        g_scriptedChoices.clear();
        g_sandboxMode = false;
        MainScreenTest::TearDown();
    }

    // One step a pass of the buy window's loop once the input queue is empty and the screen is not
    // half painted; with the steps used up the window is cancelled.
    static void scriptedPass() {
        // Looks at the queue without taking anything out, so the window still gets the event.
        UiEvent waiting{};
        peekInputEvent(waiting);
        // A waiting event stops the script, so whatever one step pushed has been taken from the
        // queue before the next step looks at the window.
        if (g_modalDepth == 0 || s_inStep || waiting.type != EV_NULL || !trainBuyWindow() ||
            isScreenUpdating())
            return;
        // Ends the loop even when a purchase was refused and the window stayed open; without it
        // the opening call would not return.
        if (s_steps.empty()) return release(kBuyCancel);
        // The step is copied and taken off the list before it runs, as erasing it during the call
        // would destroy the function being executed.
        const std::function<void()> step = s_steps.front();
        s_steps.erase(s_steps.begin());
        s_inStep = true;
        step();
        s_inStep = false;
    }
    // Pushes into the input queue, so the window's own loop handles the release in its normal
    // turn. The helper send dispatches at once instead.
    static void release(uint32_t control) {
        UiEvent ev{};
        ev.type = EV_CONTROL_RELEASED;
        ev.p1 = control;
        pushInputEvent(ev);
    }
    // The buy window's row of the engine selected, then Buy.
    static void buyEngine(int32_t engine) {
        // The engine is captured by value because the steps run after buyEngine has returned.
        s_steps = {[engine] {
                       auto* list =
                           dynamic_cast<ListBoxControl*>(trainBuyWindow()->findControl(kBuyEngineList));
                       // The list is not in the order of engine numbers, so findRow turns the
                       // number into a row.
                       list->select(list->findRow(engine), false);
                   },
                   [] { release(kBuyButton); }};
    }
    static uint32_t send(uint32_t type, uint32_t p1) {
        UiEvent e{};
        e.type = type;
        e.p1 = p1;
        return dispatchScreenEvent(&e);
    }
    static Company* company() { return getCompany(uint32_t(g_currentCompanyId)); }
    // Gives the ids in table order. The tests rely on it when they take the last one for the train
    // just bought, and when they expect next to go from the first to the second.
    static std::vector<int32_t> ownTrains() {
        std::vector<int32_t> ids;
        for (uint32_t id = g_trainTable->firstId(); id; id = g_trainTable->nextId(id))
            if (getTrain(id)->owner == g_currentCompanyId) ids.push_back(int32_t(id));
        return ids;
    }
    // The comparison adds 1 for a match and 0 otherwise.
    static int32_t sentOf(uint32_t type) {
        int32_t n = 0;
        for (const auto& c : g_sent)
            n += reinterpret_cast<const GameCommand*>(c.data())->type == type;
        return n;
    }
    // The first engine on offer, or -1 if there is none. The offer runs by first year and then by
    // index, so this is the earliest engine, whatever it costs.
    static int32_t cheapestOffered() {
        const std::vector<int32_t> engines = offeredEngineTypes(uint32_t(g_currentCompanyId));
        return engines.empty() ? -1 : engines.front();
    }
    // Looks through each box recorded so far, so g_boxTexts has to be emptied between two checks
    // or an older box would satisfy the later one.
    static bool boxShown(int text) {
        for (const std::string& t : g_boxTexts)
            if (t == getText(text)) return true;
        return false;
    }
    static void showDetail(int32_t train) {
        g_selectedTrainId = train;
        setScreenMode(kTrainDetailScreen, 1);
        ASSERT_EQ(g_screenMode, kTrainDetailScreen);
    }
    // Shown by the screen's state bits (what the year buttons set), whatever the drawing does.
    static bool marked(uint32_t id) {
        const Control* c = detailControl(id);
        return c && (c->state & kStateShown);
    }
    // Null if the screen or the control is missing. After a rebuild the result can be another
    // object, so the tests look it up again.
    static Control* detailControl(uint32_t id) {
        Window* w = screenWindow(kTrainDetailScreen);
        return w ? w->findControl(id) : nullptr;
    }
};

// ---- Buying ----

TEST_F(TrainWindows, BuyChecksRefuseBeforeTheWindowOpens) {
    // No cash: text 354, nothing sent.
    const double cash = Company::balanceItem(company(), kCashItem);
    company()->balance[kCashItem] = 0;
    // Called like this it runs the whole purchase, window included, and returns 1 for a bought
    // engine and 0 for a refused or cancelled one.
    EXPECT_EQ(drawEnginePicture(nullptr, 0), 0);
    EXPECT_TRUE(boxShown(354));
    // The cash is put back before the next case, so that the refusal there is due to the stations.
    company()->balance[kCashItem] = cash;
    // Fewer than two stations: text 352.
    g_boxTexts.clear();
    std::vector<uint32_t> stations;
    for (uint32_t id = g_stationTable->firstId(); id; id = g_stationTable->nextId(id))
        if (!getStation(id)->deleted) stations.push_back(id);
    ASSERT_GE(stations.size(), 2u);
    // Starting at 1 leaves a single live station, one short of the two a purchase needs.
    for (size_t i = 1; i < stations.size(); ++i)
        getStation(stations[i])->deleted = 1;
    EXPECT_EQ(drawEnginePicture(nullptr, 0), 0);
    EXPECT_TRUE(boxShown(352));
    for (size_t i = 1; i < stations.size(); ++i)
        getStation(stations[i])->deleted = 0;
    EXPECT_EQ(sharedImageUses(8), 0) << "the engine pictures are released in every case";
    // The queue is run before the log is checked, as a command merely queued would not be found in
    // it.
    runQueuedCommands();
    EXPECT_TRUE(g_sent.empty());
}

TEST_F(TrainWindows, CashEqualToThePriceBuysOneLessIsRefused) {
    const int32_t engine = cheapestOffered();
    ASSERT_GE(engine, 0);
    const double price = enginePrice(engine, uint32_t(g_currentCompanyId));
    ASSERT_GT(price, 0);
    // One below the price and then the exact price pin down the comparison: having just enough
    // must do.
    company()->balance[kCashItem] = price - 1;
    buyEngine(engine); // refused, then the window is cancelled
    EXPECT_EQ(drawEnginePicture(nullptr, 0), 0);
    EXPECT_TRUE(boxShown(353));
    // Without this the box of the first attempt would still be found after the second.
    g_boxTexts.clear();
    company()->balance[kCashItem] = price;
    buyEngine(engine);
    EXPECT_EQ(drawEnginePicture(nullptr, 0), 1);
    EXPECT_FALSE(boxShown(353));
    EXPECT_EQ(trainBuyWindow(), nullptr);
    EXPECT_EQ(sharedImageUses(8), 0);
}

TEST_F(TrainWindows, OfferIsOrderedByYearThenIndexAndTheSandboxOffersEveryEngine) {
    const auto ordered = [](const std::vector<int32_t>& engines) {
        for (size_t i = 1; i < engines.size(); ++i) {
            // An engine's first year is kept in its car type, which engineCarRow leads to.
            const int32_t a = g_carTypes[g_engineTypes[engines[i - 1]].engineCarRow].firstYear;
            const int32_t b = g_carTypes[g_engineTypes[engines[i]].engineCarRow].firstYear;
            // Engines of the same year must rise by index: 3 before 5 passes, 5 before 3 fails.
            // Comparing neighbours is enough, as the order carries over from pair to pair.
            if (a > b || (a == b && engines[i - 1] > engines[i])) return false;
        }
        return true;
    };
    const std::vector<int32_t> offered = offeredEngineTypes(uint32_t(g_currentCompanyId));
    ASSERT_FALSE(offered.empty());
    EXPECT_TRUE(ordered(offered));
    for (int32_t e : offered) {
        EXPECT_TRUE(isEngineTypeRow(e));
        EXPECT_TRUE(isEngineTypeAvailable(e, uint32_t(g_currentCompanyId)));
    }
    // The sandbox lists all 66 and buys with no cash at all.
    g_sandboxMode = true;
    const std::vector<int32_t> all = offeredEngineTypes(uint32_t(g_currentCompanyId));
    EXPECT_EQ(all.size(), size_t(kEngineTypes));
    EXPECT_TRUE(ordered(all));
    // Cash is set to 0, so the 1 returned below can come only from the sandbox rule.
    company()->balance[kCashItem] = 0;
    // The last entry has the latest first year of them all.
    buyEngine(all.back());
    EXPECT_EQ(drawEnginePicture(nullptr, 0), 1);
    EXPECT_FALSE(boxShown(353));
}

// The information panel shows the chosen engine's car type in the content's buy-window form: its
// slanted pictures in the picture box and its figures below; nothing before a row is chosen.
TEST_F(TrainWindows, TheInfoPanelDrawsTheChosenEnginesCarType) {
    const int32_t engine = cheapestOffered();
    ASSERT_GE(engine, 0);
    // The panel's box and text areas on the screen, as the content's form places them.
    const int32_t px = kTrainBuyX + 370, py = kTrainBuyY + 40, pw = 380;
    // The edges are inclusive, so 292 and 152 added to the left and top give an area of 293 by
    // 153. Centring it in the width of 380 leaves 87 / 2 = 43 pixels on the left.
    const ScreenRect box{px + (pw - 293) / 2, py + 44, px + (pw - 293) / 2 + 292, py + 44 + 152};
    const ScreenRect body{px + 26, py + 220, px + 26 + 340, py + 329};
    // Copies the rectangle out of the back buffer row by row, since a row in memory may be longer
    // than the part wanted. The + 1 takes in the inclusive right edge.
    const auto pixels = [](const ScreenRect& r) {
        std::vector<uint8_t> out;
        const uint32_t bpp = g_backBuffer.bytesPerPixel();
        for (int32_t y = r.top; y <= r.bottom; ++y) {
            const uint8_t* row =
                g_backBuffer.pixels + size_t(y) * g_backBuffer.stride() + size_t(r.left) * bpp;
            out.insert(out.end(), row, row + size_t(r.right - r.left + 1) * bpp);
        }
        return out;
    };
    std::vector<uint8_t> boxBefore, bodyBefore, boxAfter, bodyAfter;
    // Starts as a value that is neither a row nor the -1 for no row, and popupForm starts as the
    // opposite of what is expected, so a script that did not get to its last step fails the
    // checks.
    int32_t shownRow = -2;
    bool popupForm = true;
    // The first pass comes before the window's first paint. Then the player presses the engine's row;
    // the panel shows it once the press is handled.
    s_steps = {[] {},
               [&] {
                   // Taken after the first paint and before the press, so the comparison at the
                   // end shows what the chosen row added.
                   boxBefore = pixels(box), bodyBefore = pixels(body);
                   auto* list = dynamic_cast<ListBoxControl*>(trainBuyWindow()->findControl(kBuyEngineList));
                   const int32_t row = list->findRow(engine);
                   // The press point is worked out from the row alone, which is right only for a
                   // row visible without scrolling.
                   ASSERT_TRUE(row >= 0 && row < list->cfg.visibleRows);
                   UiEvent press{};
                   press.x = list->screenX() + list->cfg.rowsLeft + list->cfg.rowWidth / 2;
                   // The middle of the row: with a height of 20 and a gap of 2, row 3 is pressed 3
                   // * 22 + 10 = 76 pixels below the top of the rows.
                   press.y = list->screenY() + list->cfg.rowsTop +
                             row * (list->cfg.rowHeight + list->cfg.rowGap) + list->cfg.rowHeight / 2;
                   press.type = EV_LEFT_DOWN;
                   // Press and release are both queued here. The next step waits until the two
                   // have been taken out, because the script holds while input is pending.
                   pushInputEvent(press);
                   press.type = EV_LEFT_UP;
                   pushInputEvent(press);
               },
               [&] {
                   boxAfter = pixels(box), bodyAfter = pixels(body);
                   shownRow = carTypePopupState().row;
                   popupForm = carTypePopupState().popupForm;
               }};
    // The script selects but does not buy, so the window is cancelled after its last step and the
    // result is 0.
    EXPECT_EQ(drawEnginePicture(nullptr, 0), 0);
    EXPECT_EQ(shownRow, g_engineTypes[size_t(engine)].engineCarRow);
    EXPECT_FALSE(popupForm);
    EXPECT_NE(boxBefore, boxAfter) << "the engine's pictures";
    EXPECT_NE(bodyBefore, bodyAfter) << "the engine's figures";
    EXPECT_EQ(carTypePopupState().row, -1) << "the pictures go with the window";
}

TEST_F(TrainWindows, BuyCarriesTheRouteSourceAndShowsTheNewTrainInDetail) {
    const std::vector<int32_t> before = ownTrains();
    ASSERT_FALSE(before.empty());
    // The selected train is the one whose route the purchase should name as its source.
    g_selectedTrainId = before.front();
    const int32_t engine = cheapestOffered();
    buyEngine(engine);
    ASSERT_EQ(drawEnginePicture(nullptr, 0), 1);
    runQueuedCommands();
    ASSERT_EQ(sentOf(BuyTrainCommand::kId), 1);
    // A zeroed command receives the bytes, because the log holds raw bytes and no typed objects.
    BuyTrainCommand c{};
    std::memcpy(&c, g_sent.back().data(), sizeof c);
    EXPECT_EQ(c.routeSource, before.front()) << "0 takes the detail screen's train";
    EXPECT_EQ(c.engineType, engine);
    EXPECT_EQ(c.company, g_currentCompanyId);
    // The buying machine shows its new train in the detail screen with the new-train flag.
    const std::vector<int32_t> after = ownTrains();
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_EQ(g_screenMode, kTrainDetailScreen);
    EXPECT_EQ(g_selectedTrainId, after.back());
    EXPECT_TRUE(g_trainDetail.newTrain);
    EXPECT_EQ(g_trainBuy.lastBoughtEngineKind, g_engineTypes[engine].powerKind);
    // Another company's purchase changes nothing on this machine's screens.
    setScreenMode(kMainMapScreen, 1);
    // Read after the change of screen, so the comparison below covers the other company's purchase
    // alone.
    const int32_t selected = g_selectedTrainId;
    int32_t other = 0;
    // Looks for the first active company that is not the player's; id 0 ends the walk.
    for (uint32_t id = g_companyTable->firstId(); id && !other; id = g_companyTable->nextId(id))
        if (int32_t(id) != g_currentCompanyId && getCompany(id)->active) other = int32_t(id);
    ASSERT_GT(other, 0);
    postCommand(BuyTrainCommand{.company = int8_t(other), .engineType = uint8_t(engine)});
    runQueuedCommands();
    EXPECT_EQ(g_screenMode, kMainMapScreen);
    EXPECT_EQ(g_selectedTrainId, selected);
}

TEST_F(TrainWindows, TheMainScreensBuyButtonRunsThePurchase) {
    // The script has to be ready before the button is released, as the window opens and closes
    // within that one send.
    buyEngine(cheapestOffered());
    EXPECT_EQ(send(EV_CONTROL_RELEASED, 212), 0u);
    runQueuedCommands();
    EXPECT_EQ(sentOf(BuyTrainCommand::kId), 1);
    EXPECT_EQ(g_screenMode, kTrainDetailScreen);
}

// The selection view takes the bought engine's kind (7, 8, 9 for steam, diesel, electric), from the
// buy button and from the new engine's offer alike: closing the panel for another kind leaves it.
TEST_F(TrainWindows, TheBoughtEnginesKindPicksTheSelectionView) {
    ASSERT_NE(g_options, nullptr);
    // The selection view appears after a purchase with this option on; it is switched off again at
    // the end.
    g_options->centreOnSelection = 1;
    g_sandboxMode = true; // every engine on offer, whatever the cash
    const std::vector<int32_t> all = offeredEngineTypes(uint32_t(g_currentCompanyId));
    const auto engineOfKind = [&](int32_t kind) {
        for (int32_t e : all)
            if (g_engineTypes[e].powerKind == kind) return e;
        return -1;
    };
    // Closing the panel for another kind must leave mode 1 alone, and closing it for its own kind
    // must give 0. The other kind is 9 for 7, and 7 for 8 or 9.
    const auto shows = [](int32_t kind) {
        EXPECT_EQ(g_infoPanel.shownMode, 1) << kind;
        closeInfoPanelFor(kind == 7 ? 9 : 7);
        EXPECT_EQ(g_infoPanel.shownMode, 1) << kind;
        closeInfoPanelFor(kind);
        EXPECT_EQ(g_infoPanel.shownMode, 0) << kind;
    };
    for (int32_t kind : {0, 1, 2}) {
        const int32_t engine = engineOfKind(kind);
        ASSERT_GE(engine, 0) << kind;
        // The purchase of the round before left the detail screen open, while button 212 is
        // pressed on the main screen.
        setScreenMode(kMainMapScreen, 1);
        updateInfoPanel(5, 0, false, false);
        buyEngine(engine);
        send(EV_CONTROL_RELEASED, 212);
        shows(7 + kind);
    }
    setScreenMode(kMainMapScreen, 1);
    updateInfoPanel(5, 0, false, false);
    // The yes accepts the offer, which asks a question before it opens the buy window. The steps
    // must be in place as well before the pending events are processed.
    g_scriptedChoices = {1};
    buyEngine(engineOfKind(1));
    queueDeferredMessage("", 6, uint32_t(g_currentCompanyId), 0, 0, 0);
    processPendingEvents();
    // The engine has power kind 1, and the panel's kinds are 7 higher, hence 8.
    shows(8);
    g_options->centreOnSelection = 0;
}

// ---- The detail screen ----

TEST_F(TrainWindows, SliderEndsSendHundredAndZero) {
    // Kind 0 is a vertical slider with 100 at y 7 and 0 at 7 + 158, so y 7 + 79 is 50. Kind 1 lies
    // flat and grows from x 92 to 92 + 195. Points beyond an end count as that end.
    struct Case {
        int32_t kind, x, y, percent;
    } cases[] = {
        {0, 450, 7 - 40, 100},   {0, 450, 7, 100},        {0, 450, 7 + 158, 0},
        {0, 450, 7 + 300, 0},    {0, 450, 7 + 79, 50},    {1, 92 - 50, 230, 0},
        {1, 92 + 195, 230, 100}, {1, 92 + 400, 230, 100}, {2, 85 + 97, 220, 50},
    };
    for (const Case& c : cases)
        EXPECT_EQ(runSettingAt(c.kind, c.x, c.y), c.percent) << c.kind << " " << c.x << "," << c.y;
    // A drag beyond the far end sends 100: the command the peers get never says more.
    const int32_t train = ownTrains().front();
    showDetail(train);
    Control* slider = detailControl(kRunSlider);
    ASSERT_NE(slider, nullptr);
    const int32_t kind = g_engineTypes[trainEngineType(getTrain(uint32_t(train)))].powerKind;
    const EngineKindLook& g = engineKindLook(kind);
    // Each point lies outside the slider on both axes, so the pair serves an upright slider as
    // well as a flat one: right and above is 100, left and below is 0.
    for (const auto& [x, y, value] : {std::tuple{g.sliderX + 2 * g.sliderW, g.sliderY - 2 * g.sliderH, 100},
                                      std::tuple{g.sliderX - 100, g.sliderY + 2 * g.sliderH, 0}}) {
        // Takes the place of the held button, which a move sent by hand does not bring along.
        slider->state |= kStatePressed;
        UiEvent e{};
        e.type = EV_MOUSE_MOVE;
        e.x = x;
        e.y = y;
        e.target = slider;
        EXPECT_EQ(dispatchScreenEvent(&e), 0u);
        runQueuedCommands();
        // Whole numbers up to 100 are exact in a float, so a plain comparison will do.
        EXPECT_EQ(+getTrain(uint32_t(train))->throttle, float(value));
        SetRunSettingGateCommand c{};
        std::memcpy(&c, g_sent.back().data(), sizeof c);
        EXPECT_EQ(+c.value, value);
    }
    // A player's click on the slider, as the window gets it.
    slider->state &= ~kStatePressed;
    // Three quarters down and half across gives about 25 on an upright slider and about 50 on a
    // flat one. Both differ from the 0 that the last drag left.
    const int32_t x = g.sliderX + g.sliderW / 2, y = g.sliderY + g.sliderH * 3 / 4;
    click(x, y);
    runQueuedCommands();
    // The command has set the train's value; the gauge is looked at after a further frame.
    pass();
    const int32_t percent = runSettingAt(kind, x, y);
    EXPECT_EQ(+getTrain(uint32_t(train))->throttle, float(percent));
    // The gauge shows the value the command applied, not the one before it.
    const auto* gauge = dynamic_cast<const PictureControl*>(detailControl(kThrottleGauge));
    ASSERT_NE(gauge, nullptr);
    const int32_t frames = setImageCount(gauge->imageSetName->c_str());
    // The picture number is the share of the set's frames, rounded down: 25 percent of 40 frames
    // is picture 10.
    EXPECT_EQ(gauge->image, percent * frames / 100);
}

TEST_F(TrainWindows, YearButtonsFollowTheTrainsFirstYear) {
    const int32_t train = ownTrains().front();
    Train* t = getTrain(uint32_t(train));
    // The record is changed before the screen opens, as the buttons are set for the train when it
    // is shown.
    t->yearBought = uint16_t(g_gameState.date.year);
    showDetail(train);
    ASSERT_NE(detailControl(kYearFurtherBack), nullptr);
    EXPECT_FALSE(marked(kYearFurtherBack)) << "no year before the first";
    EXPECT_FALSE(marked(kYearTowardsNow));
    EXPECT_EQ(trainRowColumns(t).years.size(), 1u) << "bought this year: no column for last year";
    // The event is sent although the button is not shown, so the handler itself has to refuse the
    // step.
    send(EV_CONTROL_RELEASED, kYearFurtherBack);
    EXPECT_EQ(g_trainRow.statsYearOffset, 0);
    // Two years old: one year back, then no further.
    t->yearBought = uint16_t(g_gameState.date.year - 2);
    // Setting the train again makes the screen work out its buttons from the changed year.
    setTrainDetailTrain(train, 1);
    EXPECT_TRUE(marked(kYearFurtherBack));
    send(EV_CONTROL_RELEASED, kYearFurtherBack);
    // The row has a column for the chosen year and one for the year before. One step back they
    // show last year and the year of purchase, so there is nothing further to go to.
    EXPECT_EQ(g_trainRow.statsYearOffset, 1);
    EXPECT_TRUE(marked(kYearTowardsNow));
    EXPECT_FALSE(marked(kYearFurtherBack));
    send(EV_CONTROL_RELEASED, kYearFurtherBack);
    EXPECT_EQ(g_trainRow.statsYearOffset, 1);
    send(EV_CONTROL_RELEASED, kYearTowardsNow);
    EXPECT_EQ(g_trainRow.statsYearOffset, 0);
}

TEST_F(TrainWindows, PreviousAndNextWithOneTrainSendNothing) {
    const std::vector<int32_t> trains = ownTrains();
    ASSERT_GE(trains.size(), 2u);
    showDetail(trains.front());
    send(EV_CONTROL_RELEASED, kNextTrain);
    EXPECT_EQ(g_selectedTrainId, trains[1]);
    send(EV_CONTROL_RELEASED, kPreviousTrain);
    EXPECT_EQ(g_selectedTrainId, trains[0]);
    // Every other train of the company deleted through the command: next and previous stay.
    for (size_t i = 1; i < trains.size(); ++i)
        postCommand(DeleteTrainCommand{.train = uint16_t(trains[i])});
    // The deletions must have run before the buttons are tried, and their own entries are then
    // cleared from the log.
    runQueuedCommands();
    g_sent.clear();
    for (uint32_t button : {kNextTrain, kPreviousTrain}) {
        send(EV_CONTROL_RELEASED, button);
        EXPECT_EQ(g_selectedTrainId, trains[0]);
    }
    // Next and previous change the selection on this machine alone, so the queue must turn out
    // empty.
    runQueuedCommands();
    EXPECT_TRUE(g_sent.empty());
}

TEST_F(TrainWindows, DeleteAndReplaceChecks) {
    // Each case switches one condition on and off and names the text expected for delete and for
    // replace. The lock gives the same text for both, and the other three have a text for each.
    struct Case {
        const char* what;
        std::function<void(Train*, bool)> set;
        int deleteText, replaceText;
    } cases[] = {
        {"lock", [](Train*, bool on) { g_scenario.trainChangeForbidden = on; }, 23, 23},
        {"crash", [](Train* t, bool on) { t->crashed = on; }, 2237, 2240},
        {"breakdown", [](Train* t, bool on) { t->brokenDown = on; }, 2238, 2241},
        {"robbery", [](Train* t, bool on) { t->robbed = on; }, 2239, 2242},
    };
    const int32_t train = ownTrains().front();
    showDetail(train);
    Train* t = getTrain(uint32_t(train));
    for (const Case& c : cases) {
        c.set(t, true);
        g_boxTexts.clear();
        send(EV_CONTROL_RELEASED, kRowDeleteBase);
        EXPECT_TRUE(boxShown(c.deleteText)) << c.what;
        g_boxTexts.clear();
        send(EV_CONTROL_RELEASED, kRowReplaceBase);
        EXPECT_TRUE(boxShown(c.replaceText)) << c.what;
        EXPECT_EQ(trainBuyWindow(), nullptr);
        // Switched off again before the next case, so that each text can be traced to a single
        // condition.
        c.set(t, false);
    }
    runQueuedCommands();
    EXPECT_TRUE(g_sent.empty()) << "a refused check sends nothing";
    // Confirmation: no keeps the train; yes deletes it.
    g_scriptedChoices = {0};
    // The answer is scripted before the button is sent, because the question is asked and answered
    // during the dispatch.
    send(EV_CONTROL_RELEASED, kRowDeleteBase);
    EXPECT_TRUE(boxShown(356));
    runQueuedCommands();
    EXPECT_NE(liveTrainById(train), nullptr);
    g_scriptedChoices = {1};
    send(EV_CONTROL_RELEASED, kRowDeleteBase);
    // The train is gone once the command has run. The record taken at the top of the test is not
    // used after this.
    runQueuedCommands();
    EXPECT_EQ(liveTrainById(train), nullptr);
    // Until this frame the screen still has the deleted train selected.
    pass(1);
    EXPECT_NE(liveTrainById(g_selectedTrainId), nullptr)
        << "the next frame moves the screen on to a train that exists";
}

// REPLACE clicked on the train screen's row, then in the buy window the engine's row and BUY: command
// 32 names the train and the engine, and no train is bought.
TEST_F(TrainWindows, ReplaceClickedSendsCommand32ForTheTrainAndTheChosenEngine) {
    const int32_t train = ownTrains().front();
    showDetail(train);
    const int32_t engine = cheapestOffered();
    ASSERT_GE(engine, 0);
    // Posts the click and leaves its handling to the loop of the buy window. The click that opens
    // the window further down is made with the other helper, from outside that loop.
    const auto clickOn = [](const Control* c) {
        postClick(c->screenX() + c->rec.width / 2, c->screenY() + c->rec.height / 2);
    };
    s_steps = {[engine, this] {
                   auto* list = dynamic_cast<ListBoxControl*>(trainBuyWindow()->findControl(kBuyEngineList));
                   // The click needs the place on the visible page, so the top row is subtracted;
                   // a negative result means the engine's row is scrolled out above.
                   const int32_t row = list->findRow(engine) - list->topRow;
                   ASSERT_GE(row, 0);
                   const int32_t pitch = list->cfg.rowHeight + list->cfg.rowGap;
                   // Half a pitch below the start of the row, so the click falls in the middle of
                   // row and gap together.
                   postClick(list->screenX() + list->cfg.rowsLeft + 20,
                             list->screenY() + list->cfg.rowsTop + row * pitch + pitch / 2);
               },
               [clickOn] { clickOn(trainBuyWindow()->findControl(kBuyButton)); }};
    const Control* replace = detailControl(kRowReplaceBase);
    ASSERT_NE(replace, nullptr);
    click(replace->screenX() + replace->rec.width / 2, replace->screenY() + replace->rec.height / 2);
    runQueuedCommands();
    ASSERT_EQ(sentOf(ReplaceEngineCommand::kId), 1);
    ReplaceEngineCommand c{};
    // Searches by type instead of taking the last entry, so the check does not depend on what else
    // ran after the replacement.
    for (const auto& bytes : g_sent)
        if (reinterpret_cast<const GameCommand*>(bytes.data())->type == ReplaceEngineCommand::kId)
            std::memcpy(&c, bytes.data(), sizeof c);
    EXPECT_EQ(int32_t(c.train), train);
    EXPECT_EQ(int32_t(c.engineType), engine);
    EXPECT_EQ(sentOf(BuyTrainCommand::kId), 0) << "the train is replaced, not another bought";
}

TEST_F(TrainWindows, TheTrainRowIsRebuiltEveryTwoSeconds) {
    showDetail(ownTrains().front());
    const Control* unit = detailControl(kRowUnitBase);
    ASSERT_NE(unit, nullptr);
    // An idle event with no time passed must leave the row as it is. The clock is faked, so 1999
    // and then 1 more reach exactly 2000 milliseconds.
    send(EV_NULL, 0);
    EXPECT_EQ(detailControl(kRowUnitBase), unit) << "not yet";
    plat::advanceFakeTime(1999);
    send(EV_NULL, 0);
    EXPECT_EQ(detailControl(kRowUnitBase), unit);
    plat::advanceFakeTime(1);
    send(EV_NULL, 0);
    EXPECT_NE(detailControl(kRowUnitBase), nullptr);
    // The old pointer is compared but not followed, since its control no longer belongs to the
    // row.
    EXPECT_NE(detailControl(kRowUnitBase), unit) << "rebuilt";
}

// ---- The row and the list ----

TEST_F(TrainWindows, TheListShowsTheCompanysTrainsAndNoneGivesText349) {
    setScreenMode(kTrainListScreen, 1);
    auto* list = dynamic_cast<ListBoxControl*>(screenWindow(kTrainListScreen)->findControl(kTrainRows));
    ASSERT_NE(list, nullptr);
    // The list keeps the train ids as its row data, in the same table order as ownTrains.
    EXPECT_EQ(list->rowDataWords, ownTrains());
    // A row far down has no controls: its ids would run into the next kind's range.
    const auto controls = [] {
        // Counts the controls in the window's chain, so an extra one or a missing one shows,
        // whatever its id.
        int32_t n = 0;
        for (const Control* c = screenWindow(kTrainListScreen)->firstControl; c; c = c->next)
            ++n;
        return n;
    };
    const int32_t count = controls();
    // Row 2000 lies beyond what the ids allow: building it must add nothing, and removing it must
    // not take a control that belongs to another row.
    buildTrainRow(kTrainRows, getTrain(uint32_t(ownTrains().front())), 2000, 0, 400, 973, 124);
    removeTrainRow(kTrainRows, 2000);
    EXPECT_EQ(controls(), count);
    EXPECT_NE(findControlInAnyWindow(kRowReplaceBase), nullptr)
        << "row 0's replace button is not row 2000's delete";
    // Every train deleted: the list is empty, and 1382 has nothing to show.
    for (int32_t id : ownTrains())
        postCommand(DeleteTrainCommand{.train = uint16_t(id)});
    runQueuedCommands();
    EXPECT_FALSE(list->rowDataWords.empty()) << "the commands mark the trains, they draw nothing";
    // The rebuild happens in the frame and not in the command, which is why the list was still
    // full just before.
    pass(1);
    EXPECT_TRUE(list->rowDataWords.empty()) << "the next frame rebuilds the list";
    g_boxTexts.clear();
    send(EV_CONTROL_RELEASED, kToTrainDetail);
    EXPECT_TRUE(boxShown(349));
    EXPECT_EQ(g_screenMode, kTrainListScreen);
}

// The row's controls stand inside 780: the car panel's cargo box hides them with it. An empty cargo
// car is marked (draw flag 4) unless the scenario locks the routes.
TEST_F(TrainWindows, TheRowsPicturesFollowTheRowAndMarkEmptyCarsUnlessRoutesAreLocked) {
    const int32_t id = ownTrains().front();
    int32_t emptyCar = -1;
    // Counts the units that have a picture, because the ids of the pictures follow that count and
    // not the position in the train.
    int32_t k = 0;
    for (uint32_t u = getTrain(uint32_t(id))->firstUnit; u && emptyCar < 0; u = getTrainCar(u)->behind) {
        TrainUnit* unit = getTrainCar(u);
        const CarType& car = g_carTypes[unit->carType];
        // 0xFFFF means that the car has no picture, so it is passed over without raising the
        // count.
        if (car.imageIndex == 0xFFFF) continue;
        // Cars without cargo, dining cars and cabooses do not count as empty cargo cars. The first
        // car that remains has its load set to 0.
        if (car.cargo != kCargoNone && car.cargo != kCargoDining && car.cargo != kCargoCaboose) {
            unit->load = 0;
            emptyCar = k;
        }
        ++k;
        // The walk stops at the train's last unit even if its link leads on.
        if (u == getTrain(uint32_t(id))->lastUnit) break;
    }
    ASSERT_GE(emptyCar, 0) << "the kit's train pulls a cargo car";
    const uint8_t lock = g_scenario.routeLock;
    const struct {
        uint8_t routeLock;
        uint32_t flags;
    } cases[] = {{0, 7}, {1, 3}};
    for (const auto& c : cases) {
        g_scenario.routeLock = c.routeLock;
        showDetail(id);
        // The second round shows the same train as the first, so the row is built again for the
        // changed lock.
        setTrainDetailTrain(id, 1);
        const auto* picture =
            dynamic_cast<PictureControl*>(detailControl(uint32_t(kRowUnitBase + kRowIdSpan * emptyCar)));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->drawFlags, c.flags) << "route lock " << int(c.routeLock);
    }
    g_scenario.routeLock = lock;
    // The bits are cleared on the row's parent control alone. The checks use isShown and isActive,
    // which take the parent into account, and not the control's own bits as marked does.
    routeEventArgs(CMD_CLEAR_STATE, kDetailTrainRow, kStateShown | kStateActive, 0);
    for (uint32_t row : {uint32_t(kRowUnitBase), uint32_t(kRowEndBase), uint32_t(kRowDeleteBase),
                         uint32_t(kRowReplaceBase)}) {
        const Control* c = detailControl(row);
        ASSERT_NE(c, nullptr) << row;
        EXPECT_FALSE(c->isShown()) << row;
        EXPECT_FALSE(c->isActive()) << row;
    }
    routeEventArgs(CMD_SET_STATE, kDetailTrainRow, kStateShown | kStateActive, 0);
    EXPECT_TRUE(detailControl(kRowDeleteBase)->isShown());
}

TEST_F(TrainWindows, NegativeFiguresAreMarkedInTheWarningColour) {
    Train* t = getTrain(uint32_t(ownTrains().front()));
    // Old enough for both year columns, so that two are there to look at.
    t->yearBought = uint16_t(g_gameState.date.year - 3);
    // The cost belongs to this year and so also to the lifetime total; both figures should carry
    // the colour mark, and the labels should not.
    recordTrainStatistic(t, kTrainUpkeep, -123456);
    const TrainRowColumns c = trainRowColumns(t);
    ASSERT_EQ(c.years.size(), 2u);
    EXPECT_NE(c.lifetime.find("[C6]"), std::string::npos);
    EXPECT_NE(c.years[0].find("[C6]"), std::string::npos);
    EXPECT_EQ(c.labels.find("[C6]"), std::string::npos);
    // Revenue is added to the cost, so the year's sum is checked over figures of both signs.
    recordTrainStatistic(t, kTrainPassengerRevenue, 10 * 123456);
    EXPECT_EQ(Train::statisticsSumForYear(t, g_gameState.date.year),
              Train::statisticForYear(t, g_gameState.date.year, 0) +
                  Train::statisticForYear(t, g_gameState.date.year, 1) +
                  Train::statisticForYear(t, g_gameState.date.year, 2) +
                  Train::statisticForYear(t, g_gameState.date.year, 3));
}

} // namespace

// The company button (774) with no company in play shown opens the book of the first company of the
// roster, which is not the table's first once a company has left the roster and come back.
TEST_F(TrainWindows, TheCompanyButtonFallsBackToTheFirstRosterCompany) {
    // The trains are needed only to have a detail screen from which the company button can be
    // pressed.
    const std::vector<int32_t> trains = ownTrains();
    ASSERT_FALSE(trains.empty());
    ASSERT_GE(getCompanyCount(), 2);
    const uint32_t tableFirst = g_companyTable->firstId();
    // Removing the company and adding it again puts it behind the others in the roster, while its
    // place in the table stays. That takes at least two companies, or it would be first in both.
    removeRosterCompany(tableFirst);
    addRosterCompany(tableFirst);
    const uint32_t rosterFirst = getRosterCompany(0)->id;
    ASSERT_NE(rosterFirst, tableFirst);
    showDetail(trains.front());
    // Zero means no company is shown, which is the case where the button has to choose one itself.
    g_shownCompanyId = 0;
    send(EV_CONTROL_RELEASED, kToCompanyDetail);
    EXPECT_EQ(g_screenMode, kCompanyDetailScreen);
    EXPECT_EQ(g_shownCompanyId, int32_t(rosterFirst));
}
