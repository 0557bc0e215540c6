// The station screen, its cargo box, the station list and the improvement purchase dialog, on the kit's
// map started as a player starts it.
#include "detail_windows/build_buy.h"
#include "detail_windows/station_cargo_box.h"
#include "detail_windows/station_detail.h"
#include "detail_windows/station_list.h"
#include "economy/economy_records.h"

#include "detail_windows/station_screens_ids.h"
#include "economy/station_improvements.h"
#include "engine/bitmap.h"
#include "game/screens/main_screen_fixture.h"
#include "platform/input_script.h"
#include "railway/building_types.h"
#include "railway/railway_records.h"
#include "screens/event_routing.h"
#include "sim/calendar.h"
#include "ui/control_commands.h"
#include "ui/list_box.h"
#include "world/core_commands.h"
#include "world/game_rules.h"
#include "world/map_grid.h"
#include "world/records/economy.h"
#include "world/records/map.h"
#include "world/world_hash.h"
#include "world/world_screens.h"

#include <cstring>

namespace {

// Station screens are driven here through their public functions, events and posted commands, and
// checked by reading back what they show. The fixture opens a map and keeps the company's first
// station; tests then write straight into that station, the company's cash or the game date before
// opening a screen or asking for a decision. Two checks recur: the screen's own mask, background
// and style against the station record, and a world hash taken before and after to show that
// viewing or editing on screen changed nothing. Purchase tests share g_buildBuy, so each resets it
// before ticking rows. Tests that wait on commands or reveals must run passes before reading the
// result.
constexpr uint32_t bit(int n) {
    return 1u << n;
}

// Gives the raw value stored in the back buffer, one byte or the first two as a little-endian
// number, and not a colour. Callers only compare it with 0, the value they cleared to. Nothing
// checks the coordinates, so they must lie inside the buffer.
uint32_t pixelAt(int32_t x, int32_t y) {
    const Bitmap& b = g_backBuffer;
    const uint8_t* p = b.pixels + size_t(y) * b.stride() + size_t(x) * b.bytesPerPixel();
    return b.bytesPerPixel() == 1 ? *p : uint32_t(p[0] | (p[1] << 8));
}

class StationScreens : public MainScreenTest {
  protected:
    void SetUp() override {
        MainScreenTest::SetUp();
        openKitMap();
        ASSERT_GT(g_currentCompanyId, 0);
        // An empty list becomes 0, so the assertion below reports the missing station instead of
        // the code indexing an empty vector.
        station = ownStations().empty() ? 0 : ownStations()[0];
        ASSERT_GT(station, 0) << "the kit's map gives the company a station";
    }
    static std::vector<int32_t> ownStations() { return stationListRows(uint32_t(g_currentCompanyId)); }
    // Takes the same route as a real event through dispatchScreenEvent, so the screen now open
    // decides what handles it. Fields not given here stay zero.
    static uint32_t send(uint32_t type, uint32_t p1, uint32_t p2 = 0) {
        UiEvent e{};
        e.type = type;
        e.p1 = p1;
        e.p2 = p2;
        return dispatchScreenEvent(&e);
    }
    // Leaves the station screen first if it is already up, so that showing another station is a
    // fresh opening and not a change to the mode already set. The selected id has to be written
    // before the mode changes, because the screen must come up on that station.
    void showStationScreen(int32_t id) {
        if (g_screenMode == kStationDetailScreen) setScreenMode(kMainMapScreen, 1);
        g_selectedStationId = id;
        setScreenMode(kStationDetailScreen, 1);
        ASSERT_EQ(g_screenMode, kStationDetailScreen);
        ASSERT_EQ(shownStationId(), uint32_t(id));
    }
    // Looks the record up by id on each call, so tests read its present state after commands and
    // passes.
    Station* st() const { return getStation(uint32_t(station)); }
    int32_t station = 0;
};

// ---- Derived bits ----

TEST(StationDerivedBits, EachRuleOnTheDisplayMask) {
    // Bits in set must all appear and bits in clear must all be absent. A bit named in neither is
    // not checked, so a row states just the rule it is about.
    struct Case {
        const char* what;
        uint32_t mask;
        uint8_t track;
        uint32_t set, clear;
    };
    // In the first row the mask 7 holds all three sizes: bit 2 must survive and bits 0 and 1 must
    // go. Track value 16 is electric and 1 | 16, which is 17, is double electric. The last row
    // feeds in wire and turntable bits that plain track does not justify, to show that they are
    // removed and not merely left unadded.
    const Case cases[] = {
        {"largest size clears the smaller", bit(0) | bit(1) | bit(2), 0, bit(2), bit(0) | bit(1)},
        {"medium clears small", bit(0) | bit(1), 0, bit(1), bit(0)},
        {"large hotel clears small", bit(15) | bit(16), 0, bit(15) | bit(27), bit(16)},
        {"telephone clears telegraph", bit(3) | bit(4), 0, bit(3), bit(4)},
        {"large restaurant clears small; road", bit(5) | bit(6), 0, bit(6) | bit(26), bit(5)},
        {"electric track shows ELEC1", bit(0), 16, bit(23) | bit(14), bit(25) | bit(24) | bit(13)},
        {"electric track with a roundhouse adds ELEC3", bit(0) | bit(21), 16, bit(23) | bit(12) | bit(25), 0},
        {"electric track with an engine shop adds ELEC3", bit(0) | bit(22), 16, bit(23) | bit(12) | bit(25),
         0},
        {"double electric track adds ELEC2", bit(0), 1 | 16, bit(13) | bit(23) | bit(24), 0},
        {"plain track: no wires, no turntable", bit(0) | bit(23) | bit(24) | bit(25) | bit(12), 0, bit(14),
         bit(23) | bit(24) | bit(25) | bit(12) | bit(13)},
    };
    for (const Case& c : cases) {
        const uint32_t m = stationDisplayBits(c.mask, c.track);
        // Compared with the whole of set, since a bare non-zero test would pass with just one of
        // several bits present.
        EXPECT_EQ(m & c.set, c.set) << c.what;
        EXPECT_EQ(m & c.clear, 0u) << c.what;
    }
}

TEST_F(StationScreens, TheScreenDerivesOnItsOwnCopyAndLeavesTheWorldAlone) {
    // Both members of two exclusive pairs are given, so the derivation has something to drop and a
    // screen that wrote its result back would change the record.
    applyStationImprovements(uint32_t(station), bit(15) | bit(16) | bit(3) | bit(4) | bit(21));
    // Taken after the improvements are applied and before the screen opens, so the later
    // comparisons cover the screen alone.
    const uint32_t shared = st()->improvements;
    const uint64_t hash = computeWorldHash();
    showStationScreen(station);
    const uint32_t shown = shownStationMask();
    EXPECT_TRUE(shown & bit(15));
    EXPECT_FALSE(shown & bit(16));
    EXPECT_FALSE(shown & bit(4));
    // Passes when either bit is present, since the two are joined before the test.
    EXPECT_TRUE(shown & (bit(12) | bit(14)));
    EXPECT_EQ(st()->improvements, shared);
    EXPECT_EQ(computeWorldHash(), hash);
    // Each owned bit is a picture control; a cleared one is not.
    Window* w = screenWindow(kStationDetailScreen);
    ASSERT_NE(w, nullptr);
    EXPECT_NE(w->findControl(kStationFirstPicture + 15), nullptr);
    EXPECT_EQ(w->findControl(kStationFirstPicture + 16), nullptr);
    EXPECT_NE(w->findControl(kStationBackgroundPicture), nullptr);
}

TEST(StationPictureNames, StyleLettersAndBadInput) {
    // The first argument is the bit and the second the style. The letter depends on both: style 5
    // gives K for bit 2 but M for bit 6, and bit 28 keeps V even in style 3.
    EXPECT_STREQ(stationPictureName(0, 0), "SDVSTAT1.imb");
    EXPECT_STREQ(stationPictureName(2, 5), "SDKSTAT3.imb");
    EXPECT_STREQ(stationPictureName(5, 2), "SDMRESTS.imb");
    EXPECT_STREQ(stationPictureName(6, 5), "SDMRESTB.imb");
    EXPECT_STREQ(stationPictureName(6, 1), "SDVRESTB.imb");
    EXPECT_STREQ(stationPictureName(28, 3), "SDVtrees.imb");
    // A style read from a file outside 0-5, a bit without a picture or past the mask: no stray name.
    EXPECT_STREQ(stationPictureName(1, 200), "SDVSTAT2.imb");
    EXPECT_STREQ(stationPictureName(29, 0), "");
    EXPECT_STREQ(stationPictureName(30, 0), "");
    EXPECT_STREQ(stationPictureName(-1, 0), "");
}

TEST_F(StationScreens, BackgroundAndStyleAreHeldToTheirRangesAndEditsStayOnTheScreen) {
    st()->background = 200; // as a file may hold it
    showStationScreen(station);
    EXPECT_EQ(shownStationBackground(), 7);
    // The out-of-range 200 is already in the record here, so the hash covers only the edits that
    // follow.
    const uint64_t hash = computeWorldHash();
    setStationBackground(2);
    // An edit outside the range is ignored, not clamped: 9 leaves the 2 in place, whereas the
    // stored 200 above was shown as 7.
    setStationBackground(9);
    EXPECT_EQ(shownStationBackground(), 2);
    setStationArtStyle(4);
    setStationArtStyle(6);
    EXPECT_EQ(shownStationArtStyle(), 4);
    addStationBuildingForEdit(7);
    addStationBuildingForEdit(26); // derived, never added by hand
    EXPECT_TRUE(shownStationMask() & bit(7));
    EXPECT_TRUE(shownStationMask() & bit(26)) << "a saloon brings the road";
    removeStationBuildingForEdit(7);
    EXPECT_FALSE(shownStationMask() & bit(7));
    // The derived bit goes with the building that brought it. Had the earlier attempt to add 26 by
    // hand been kept, it would still be set here.
    EXPECT_FALSE(shownStationMask() & bit(26));
    EXPECT_EQ(computeWorldHash(), hash);
}

// ---- Cargo box ----

TEST(StationCargoBar, BlocksAndSixths) {
    // lastSixths is how much of the final block is filled, from 1 to 6, and 0 goes with no blocks.
    struct Case {
        int64_t figure;
        int32_t blocks, lastSixths;
    };
    // A full block stands for 10000 and a sixth for 1666. So 11666 is one full block and one
    // sixth: two blocks, the last at 1. A positive figure below one sixth, such as 1665, still
    // shows one full block. 1751666 is 175 full blocks and a sixth, reaching 176 without being
    // cut, while 5000000 would need 500 and is cut to 176 with a full last block.
    const Case cases[] = {{0, 0, 0},     {-5, 0, 0},    {1, 1, 6},     {1665, 1, 6},      {1666, 1, 1},
                          {10000, 1, 6}, {11666, 2, 1}, {21666, 3, 1}, {5000000, 176, 6}, {1751666, 176, 1}};
    for (const Case& c : cases) {
        const CargoBar b = cargoBarBlocks(c.figure, 176);
        EXPECT_EQ(b.blocks, c.blocks) << c.figure;
        EXPECT_EQ(b.lastSixths, c.lastSixths) << c.figure;
    }
    // Capped by the layout: the last block is then full.
    EXPECT_EQ(cargoBarBlocks(2000000, 96).blocks, 96);
    EXPECT_EQ(cargoBarBlocks(2000000, 96).lastSixths, 6);
}

TEST_F(StationScreens, AmountsMergePartnersAndStopAtTheStack) {
    Station* s = st();
    // With cargo set 1, 36 and 41 add up to 3 + 4 = 7, still under the stack of 9. Cargo 39 holds
    // 20 by itself, so its result is the stack size, 9 or 7 as passed in.
    s->waiting[36] = 3, s->waiting[41] = 4, s->waiting[39] = 20, s->waiting[40] = 1;
    g_scenario.cargoSet = 0;
    EXPECT_EQ(cargoBoxAmount(s, 36, false, 9), 3);
    g_scenario.cargoSet = 1;
    EXPECT_EQ(cargoBoxAmount(s, 36, false, 9), 7) << "41 joins 36";
    EXPECT_EQ(cargoBoxAmount(s, 39, false, 9), 9) << "capped at the stack";
    EXPECT_EQ(cargoBoxAmount(s, 39, false, 7), 7);
    EXPECT_EQ(cargoBoxAmount(s, 36, true, 9), 1) << "demand shows as one picture";
    EXPECT_EQ(cargoBoxAmount(s, 44, false, 9), 0);
    // The cargo set is global, so it is put back to 0 when the checks are done.
    g_scenario.cargoSet = 0;
}

TEST_F(StationScreens, AStationSupplyingNothingShowsOnlyTheHeading) {
    constexpr int32_t x = 100, y = 100, w = 220, h = 52;
    // Clears the area to 0, draws the row once in compact form and reports whether any pixel was
    // touched in the groups' part, here x 100 to 209 and y 122 to 151. The title, the heading and
    // the bars fall outside it, so they cannot give a false hit.
    auto drawnBelowHeading = [&] {
        fillRect(&g_backBuffer, 0, 0, 600, 300, 0, false, 0, 0, 0, 0);
        g_cargoBox.compact = true;
        drawStationCargoBoxRow(nullptr, station, x, y, w, h, 0);
        g_cargoBox.compact = false;
        // The groups' part of the row under its title and heading, left of the bars.
        for (int32_t py = y + 22; py < y + h; ++py)
            for (int32_t px = x; px < x + w - 110; ++px)
                if (pixelAt(px, py) != 0) return true;
        return false;
    };
    Station* s = st();
    // Clears every supplied entry, so that nothing the map gave this station can draw a group.
    std::memset(s->supplied, 0, sizeof s->supplied);
    EXPECT_FALSE(drawnBelowHeading());
    s->supplied[3] = 1, s->waiting[3] = 2;
    EXPECT_TRUE(drawnBelowHeading());
    // A station gone while shown draws nothing at all.
    s->deleted = 1;
    fillRect(&g_backBuffer, 0, 0, 600, 300, 0, false, 0, 0, 0, 0);
    drawStationCargoBoxRow(nullptr, station, x, y, w, h, 0);
    // The whole row is scanned this time, title and heading included, unlike the lambda above.
    for (int32_t py = y; py < y + h; ++py)
        for (int32_t px = x; px < x + w; ++px)
            ASSERT_EQ(pixelAt(px, py), 0u);
    s->deleted = 0;
}

// ---- Purchase dialog ----

TEST_F(StationScreens, PartnerRowsUntickEachOther) {
    const int32_t pairs[][2] = {{1, 2}, {3, 4}, {5, 6}, {15, 16}};
    for (const auto& p : pairs)
        for (int k = 0; k < 2; ++k) {
            // Each order starts from no ticks, so a result cannot be left over from the one
            // before. For the pair 1 and 2, the first turn ticks 2 then 1 and expects 1; the
            // second does the reverse. The last tick wins.
            resetBuildBuyState();
            tickImprovementRow(p[1 - k], true);
            tickImprovementRow(p[k], true);
            EXPECT_TRUE(g_buildBuy.ticked[p[k]]) << p[k];
            EXPECT_FALSE(g_buildBuy.ticked[p[1 - k]]) << p[k];
        }
    resetBuildBuyState();
    // Rows 7 and 8 are not partners, so both ticks must stay.
    tickImprovementRow(7, true);
    tickImprovementRow(8, true);
    EXPECT_TRUE(g_buildBuy.ticked[7] && g_buildBuy.ticked[8]);
}

TEST_F(StationScreens, NothingTickedBuysThePreviewTickedRowsBuyAlone) {
    resetBuildBuyState();
    g_buildBuy.station = uint32_t(station);
    // Ample cash keeps the money check from deciding the result.
    getCompany(uint32_t(g_currentCompanyId))->balance[kCashItem] = 1e9;
    g_buildBuy.preview = 7;
    // A result of 0 lets the purchase go ahead, with the rows to buy left as bits in choice. The
    // refusals tested further down return 345 or 346 and leave choice at 0.
    EXPECT_EQ(decideImprovementPurchase(), 0);
    EXPECT_EQ(g_buildBuy.choice, bit(7));
    tickImprovementRow(8, true);
    tickImprovementRow(9, true);
    EXPECT_EQ(decideImprovementPurchase(), 0);
    EXPECT_EQ(g_buildBuy.choice, bit(8) | bit(9)) << "the preview does not count once a row is ticked";
}

TEST_F(StationScreens, TotalEqualToCashIsBoughtOneMoreIsRefused) {
    resetBuildBuyState();
    g_buildBuy.station = uint32_t(station);
    tickImprovementRow(7, true);
    tickImprovementRow(9, true);
    // Priced by the same function for the same station, so the boundary holds whatever the two
    // rows cost.
    const int64_t total = improvementPrice(st(), 7) + improvementPrice(st(), 9);
    Company* c = getCompany(uint32_t(g_currentCompanyId));
    c->balance[kCashItem] = double(total);
    EXPECT_EQ(decideImprovementPurchase(), 0);
    EXPECT_EQ(g_buildBuy.choice, bit(7) | bit(9));
    // The ticks and the earlier choice are still in place, so the 0 expected below also shows that
    // a refusal clears a choice made before it.
    c->balance[kCashItem] = double(total - 1);
    EXPECT_EQ(decideImprovementPurchase(), 345);
    EXPECT_EQ(g_buildBuy.choice, 0u);
}

TEST_F(StationScreens, ALargerStationThatDoesNotFitIsRefused) {
    resetBuildBuyState();
    g_buildBuy.station = uint32_t(station);
    getCompany(uint32_t(g_currentCompanyId))->balance[kCashItem] = 1e9;
    const Building* b = getBuilding(st()->building);
    // A building on the cell the larger station would take blocks it.
    tickImprovementRow(2, true);
    // Building rows for station sizes lie 8 apart here: going to the largest from size 0 is two
    // steps, 16 rows, and otherwise one step of 8.
    const int32_t grown = b->typeRow + (st()->size == 0 ? 16 : 8);
    EXPECT_EQ(decideImprovementPurchase(), 0) << "the station's own cells and track make room for it";
    // Another building on a cell the larger station needs blocks it.
    const BuildingType& type = kBuildingTypes[grown];
    const int32_t ox = b->anchorX - type.width / 2, oy = b->anchorY - type.depth / 2;
    bool blocked = false;
    for (int32_t j = 0; j < 10 && !blocked; ++j)
        for (int32_t i = 0; i < 10 && !blocked; ++i) {
            // The halves added here cancel those taken off in ox and oy, so cx is anchorX - i and
            // cy is anchorY - j. With anchorX 50 and i 3, the cell is at 47.
            const int32_t cx = ox + type.width / 2 - i, cy = oy + type.depth / 2 - j;
            // Passes over cells that the larger footprint leaves free and positions off the map,
            // where cellAt gives null.
            if (!(type.mask(i, j) & kFootOccupied) || !cellAt(cx, cy)) continue;
            // Cells already linked to the station's own building do not stand in its way, so a
            // foreign link has to go on a cell outside them.
            if (const CellObject* link = findCellObject(cellAt(cx, cy), kCellObjectBuilding);
                link && link->id == b->id)
                continue;
            insertCellObject(cellAt(cx, cy), kCellObjectBuilding, 9999);
            blocked = true;
        }
    // Without this, a map offering no such cell would leave the refusal below with nothing to act
    // on.
    ASSERT_TRUE(blocked);
    EXPECT_EQ(decideImprovementPurchase(), 346);
    EXPECT_EQ(g_buildBuy.choice, 0u);
    // A station whose building has gone cannot grow at all.
    const uint32_t saved = st()->building;
    st()->building = 0;
    EXPECT_EQ(decideImprovementPurchase(), 346);
    st()->building = saved;
}

TEST_F(StationScreens, AFirstYearOffersFromMonthNine) {
    GameDate date = g_gameState.date;
    date.year = 1905; // the telephone's first year
    // Month 8 and then month 9 of the same first year bracket the point where the offer begins.
    date.month = 8;
    setGameDate(date, 0);
    EXPECT_FALSE(isStructureTypeAvailable(3));
    date.month = 9;
    setGameDate(date, 0);
    EXPECT_TRUE(isStructureTypeAvailable(3));
    // The month is still 9, so only the year can make the telegraph unavailable.
    date.year = 1911; // the telegraph's last year was 1910
    setGameDate(date, 0);
    EXPECT_FALSE(isStructureTypeAvailable(4));
}

TEST_F(StationScreens, EveryOfferOwnedGivesTheMessageAndNoDialog) {
    // Must be in place before the dialog is asked for, since the message box comes up inside that
    // call.
    g_engineHooks.idle = answerMessageBoxes;
    // Sets bits 0 to 29 at once, which leaves no row to offer.
    st()->improvements = 0x3FFFFFFFu;
    EXPECT_TRUE(offeredImprovementRows(st()).empty());
    EXPECT_EQ(openBuildBuyDialog(uint32_t(station)), 0);
    ASSERT_FALSE(g_boxTexts.empty());
    EXPECT_EQ(g_boxTexts.back(), getText(347));
    g_engineHooks.idle = nullptr;
}

// ---- List and screen ----

TEST_F(StationScreens, TheListHoldsTheCompanysLiveStationsInTableOrder) {
    setScreenMode(kStationListScreen, 1);
    auto* list = dynamic_cast<ListBoxControl*>(findControlInAnyWindow(kStationListRows));
    ASSERT_NE(list, nullptr);
    // Comparing the two vectors checks the order as well as the members.
    EXPECT_EQ(list->rowDataWords, ownStations());
    // Removal marks the record and leaves it in the table, which is why st() can still be read on
    // the next line.
    Station::markRemoved(st(), 1);
    ASSERT_TRUE(st()->deleted);
    for (int32_t id : stationListRows(uint32_t(g_currentCompanyId)))
        EXPECT_NE(id, station);
    // Leaving and coming back builds the list again. The control is then looked up afresh, since
    // the earlier pointer belongs to the previous opening.
    setScreenMode(kMainMapScreen, 1);
    setScreenMode(kStationListScreen, 1);
    list = dynamic_cast<ListBoxControl*>(findControlInAnyWindow(kStationListRows));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->findRow(station), -1);
}

TEST_F(StationScreens, NoStationsGiveAnEmptyListAndText348) {
    g_engineHooks.idle = answerMessageBoxes;
    // The ids are gathered once before the loop starts, so removing stations does not disturb the
    // walk over them.
    for (int32_t id : ownStations())
        Station::markRemoved(getStation(uint32_t(id)), 1);
    setScreenMode(kStationListScreen, 1);
    auto* list = dynamic_cast<ListBoxControl*>(findControlInAnyWindow(kStationListRows));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->rowCount(), 0);
    // Activating the list with no row to act on must bring the message and leave the list screen
    // up.
    send(EV_CONTROL_ACTIVATED, kStationListRows);
    ASSERT_FALSE(g_boxTexts.empty());
    EXPECT_EQ(g_boxTexts.back(), getText(348));
    EXPECT_EQ(g_screenMode, kStationListScreen);
    g_engineHooks.idle = nullptr;
}

TEST_F(StationScreens, NextAndPreviousWalkOwnStationsAndStayWithOnlyOne) {
    // Kept as a copy from before any removal, so own[0] and the ids to remove stay known while the
    // live list shrinks.
    const std::vector<int32_t> own = ownStations();
    showStationScreen(own[0]);
    if (own.size() > 1) {
        send(EV_CONTROL_RELEASED, kStationNext);
        EXPECT_EQ(g_selectedStationId, own[1]);
        send(EV_CONTROL_RELEASED, kStationPrevious);
        EXPECT_EQ(g_selectedStationId, own[0]);
        send(EV_CONTROL_RELEASED, kStationPrevious);
        EXPECT_EQ(g_selectedStationId, own.back()) << "the walk wraps";
    }
    // Removes all but the first, so that next and previous both have to come back to the same
    // station.
    for (size_t i = 1; i < own.size(); ++i)
        Station::markRemoved(getStation(uint32_t(own[i])), 1);
    showStationScreen(own[0]);
    send(EV_CONTROL_RELEASED, kStationNext);
    EXPECT_EQ(g_selectedStationId, own[0]);
    send(EV_CONTROL_RELEASED, kStationPrevious);
    EXPECT_EQ(g_selectedStationId, own[0]);
}

TEST_F(StationScreens, RenameAndBuyGoThroughCommands) {
    showStationScreen(station);
    auto* name = dynamic_cast<TextControl*>(screenWindow(kStationDetailScreen)->findControl(kStationName));
    ASSERT_NE(name, nullptr);
    // The text is put into the control directly and the activation sent by hand, so this covers
    // the rename from the field onwards and not the typing.
    name->text = "Harbour Road";
    send(EV_CONTROL_ACTIVATED, kStationName);
    getCompany(uint32_t(g_currentCompanyId))->balance[kCashItem] = 1e9;
    ImproveStationCommand buy;
    buy.station = int16_t(station);
    buy.improvements = bit(7);
    postCommand(buy);
    // The rename and the purchase are both read only after these passes, as commands take effect
    // when the loop runs them.
    pass(5);
    EXPECT_STREQ(st()->name, "Harbour Road");
    EXPECT_TRUE(st()->improvements & bit(7));
    EXPECT_TRUE(shownStationMask() & bit(7)) << "the screen shows what the command bought";
    // The open screen must gain the new picture control without being reopened.
    EXPECT_NE(screenWindow(kStationDetailScreen)->findControl(kStationFirstPicture + 7), nullptr);
}

TEST_F(StationScreens, ANameTypedIntoTheFieldReachesTheRename) {
    // As a player does it: a click on the name, the old name rubbed out, the new one typed, Enter; the
    // keyboard's messages as the scripted runs send them.
    // The keyboard's queue holds 30 events: a short name leaves room for the whole edit.
    RenameStationCommand shortName;
    shortName.station = int16_t(station);
    std::strcpy(shortName.name, "X");
    postCommand(shortName);
    // The short name has to be applied before the screen opens, so that the field starts out
    // holding it.
    pass(3);
    // The script below sends a single backspace, which clears the field only if the name is one
    // character long.
    ASSERT_STREQ(st()->name, "X");
    showStationScreen(station);
    // Key 8 is backspace and key 13 is Enter, and Enter is what hands the typed name over.
    const std::string lines = "0 click 200 24\n0 key 8\n0 text Quay 2\n0 key 13\n";
    for (const plat::ScriptStep& step : plat::parseInputScript(lines))
        plat::postMessage(step.message);
    pass(5);
    EXPECT_STREQ(st()->name, "Quay 2");
}

TEST_F(StationScreens, TheNeighbourButtonsWorkByTheMouse) {
    // A click on COMPANY, then on the book's map button and the station again, then on TRAIN.
    showStationScreen(station);
    // The clicks are at fixed screen positions, so moving these buttons in the layout means
    // changing the numbers here too.
    click(200, 544);
    EXPECT_EQ(g_screenMode, kCompanyDetailScreen);
    showStationScreen(station);
    click(70, 544);
    EXPECT_EQ(g_screenMode, kTrainDetailScreen);
}

TEST_F(StationScreens, APlacedStationIsRevealedFromItsScreen) {
    // The station the player's company just placed: its screen first shows it without its size, then
    // the reveal adds it, while the station itself keeps its size bit throughout.
    const Station* s = st();
    const uint32_t shared = s->improvements;
    g_worldScreenHooks.stationPlaced(uint32_t(station));
    EXPECT_EQ(g_screenMode, kStationDetailScreen);
    // The size is held in bits 0 to 2, so masking with 7 picks it out; a station with bit 1 set
    // gives 2.
    const uint32_t size = shared & 7;
    EXPECT_EQ(pendingNewStationBit(), size);
    EXPECT_EQ(shownStationMask() & size, 0u);
    // The reveal happens during passes. Before them the size is pending and missing from the shown
    // mask; afterwards nothing is pending and the mask has it.
    pass(3);
    EXPECT_EQ(pendingNewStationBit(), 0u);
    EXPECT_EQ(shownStationMask() & size, size);
    EXPECT_EQ(s->improvements, shared);
}

} // namespace
