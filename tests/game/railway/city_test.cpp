// Cities: one to a cell, the cells they claim, the station names they give out, their yearly reset.
#include <gtest/gtest.h>

#include "../world_fixture.h"
#include "economy/economy_records.h"
#include "engine/format.h"
#include "engine/language.h"
#include "platform/files.h"
#include "railway/building.h"
#include "railway/building_types.h"
#include "railway/cargo_types.h"
#include "railway/city.h"
#include "railway/railway_calls.h"
#include "railway/railway_records.h"
#include "sim/calendar.h"
#include "sim/new_world.h"
#include "support/temp_dir.h"
#include "world/map_grid.h"
#include "world/messages.h"
#include "world/terrain_tables.h"

namespace {

// Gives each test a 48 by 48 map with cargo types prepared and no cities. Tests that go through a
// table of cases call TearDown and SetUp themselves to start each case on a fresh world.
class CityTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        createNewWorld(48, 48);
        prepareCargoTypes();
    }
    // Queued messages and the texts loaded by useTexts are global, so they are dropped here before
    // the base class tears down.
    void TearDown() override {
        resetMessagesState();
        freeLanguageTables();
        WorldTest::TearDown();
    }
};

TEST_F(CityTest, OneCityToACellAndDeletingItClearsTheCell) {
    const uint32_t id = createCityAt(10, 12);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(createCityAt(10, 12), 0u);
    const City* c = cityAtCell(10, 12);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(+c->id, id);
    EXPECT_EQ(+c->size, 2);
    EXPECT_EQ(+c->attraction, 100);
    // The factor is drawn at random, so only its range can be checked.
    EXPECT_GE(+c->growthFactor, 80);
    EXPECT_LE(+c->growthFactor, 120);
    // The box is held as left, top, right, bottom. A new city starts with the whole map, whose
    // last column is 47, until the boxes are refreshed.
    EXPECT_EQ(+c->box[2], 47);
    deleteCityAtCell(10, 12);
    EXPECT_EQ(cityAtCell(10, 12), nullptr);
    EXPECT_NE(createCityAt(10, 12), 0u);
}

TEST_F(CityTest, ASizeFourCityClaimsToSquaredDistance121ThenOpenDistrictsThenNone) {
    const uint32_t town = createCityAt(20, 20);
    getCity(town)->size = 4;
    // Eleven cells away in a straight line is 121 squared and still claimed; twelve is 144 and
    // belongs to nobody yet.
    EXPECT_EQ(nearestCityContaining(31, 20), town);
    EXPECT_EQ(nearestCityContaining(20, 9), town);
    EXPECT_EQ(nearestCityContaining(32, 20), 0u);
    const uint32_t district = createCityAt(40, 40);
    City* d = getCity(district);
    d->kind = 1;
    // Columns 30 to 47 and rows 10 to 47. An open district claims by this box and not by distance,
    // so it takes (32, 20), which the town just misses.
    d->box[0] = 30, d->box[1] = 10, d->box[2] = 47, d->box[3] = 47;
    EXPECT_EQ(nearestCityContaining(32, 20), district);
    EXPECT_EQ(nearestCityContaining(5, 45), 0u) << "outside the district's box";
    EXPECT_EQ(nearestCityContaining(5, 45, 1), district) << "boxes ignored";
    getCity(town)->kind = 2;
    // The cell next to the town's centre lies left of the district's box, so with the town out of
    // the running no city is found.
    EXPECT_EQ(nearestCityContaining(21, 20), 0u) << "kind-2 cities are never returned";
    EXPECT_EQ(nearestCityContaining(21, 20, 1), district);
    EXPECT_EQ(nearestCity(21, 20), 0u) << "nor are they nearest in era 0";
}

TEST_F(CityTest, BoxesCoverTheClaimedCellsAndAreaSkipsWater) {
    const uint32_t a = createCityAt(10, 10), b = createCityAt(40, 40);
    getCity(a)->size = 0;
    getCity(b)->size = 0;
    // Water on one cell inside the claim, directly below the centre.
    cellAt(10, 11)->tile = uint16_t(firstPlainTile(kWaterTerrainKind) << 6);
    refreshCityBoxes();
    const City* c = getCity(a);
    // At size 0 the claim reaches to squared distance 16, four cells, so the box runs from 10 - 4
    // = 6 to 10 + 4 = 14.
    EXPECT_EQ(+c->box[0], 6);
    EXPECT_EQ(+c->box[1], 6);
    EXPECT_EQ(+c->box[2], 14);
    EXPECT_EQ(+c->box[3], 14);
    int32_t claimed = 0;
    // Counts the cells of that disc, 49, independently of the game's code. The water cell is taken
    // off, so 48 remain, though it still lies within the box.
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx)
            claimed += dx * dx + dy * dy <= 16;
    EXPECT_EQ(+c->area, uint32_t(claimed - 1));
    deleteCity(b);
    const uint32_t far = createCityAt(47, 0);
    getCity(far)->size = 0;
    getCity(far)->kind = 2;
    refreshCityBoxes();
    EXPECT_EQ(+getCity(far)->box[2], 47) << "a city claiming nothing keeps the whole map";
}

TEST_F(CityTest, StationNamesRunThroughTheSixPatternsThenTheLast) {
    // Six patterns under consecutive text numbers. Each has a bit in stationNamesUsed, which is
    // what keeps a name from being given out twice.
    useTexts("1034 \"%1\"\n1035 \"%1 Central\"\n1036 \"%1 North\"\n1037 \"%1 South\"\n"
             "1038 \"%1 Junction\"\n1039 \"%1 Halt\"\n");
    const uint32_t id = createCityAt(20, 20);
    City* c = getCity(id);
    std::snprintf(c->name, sizeof c->name, "Avonlea");
    // The plain name is skipped here but not used up: the next station, one cell from the centre,
    // still gets it.
    EXPECT_EQ(City::stationName(c, 35, 20), "Avonlea Central") << "far from the centre skips the plain name";
    EXPECT_EQ(City::stationName(c, 21, 20), "Avonlea");
    for (const char* name : {"Avonlea North", "Avonlea South", "Avonlea Junction", "Avonlea Halt"})
        EXPECT_EQ(City::stationName(c, 21, 20), name);
    EXPECT_EQ(+c->stationNamesUsed, 0x3f);
    EXPECT_EQ(City::stationName(c, 21, 21), "Avonlea Halt") << "the seventh takes the last pattern again";
    std::snprintf(c->name, sizeof c->name, "%s", "Abcdefghijklmnopqrstu");
    // Five bits set leave just the last pattern. The 21 letters plus " Halt" make 26 characters,
    // and none may be cut.
    c->stationNamesUsed = 0x1f;
    EXPECT_EQ(City::stationName(c, 21, 20).size(), 26u);
}

TEST_F(CityTest, AStationBuiltNearACityTakesItsNameAndArtStyle) {
    useTexts("1034 \"%1\"\n1035 \"%1 Central\"\n");
    const uint32_t id = createCityAt(20, 20);
    City* c = getCity(id);
    std::snprintf(c->name, sizeof c->name, "Brill");
    c->artStyle = 3;
    const uint32_t company = addCompany();
    getCompany(company)->balance[0] = 1e7;
    // Two cells off in each direction, within the new city's claim. The station record hangs on
    // the building, so its name is read through the building's station field.
    const uint32_t b = createBuilding(22, 22, stationTypeRow(0, 0), 0, int32_t(company), 0, -1);
    ASSERT_NE(b, 0u);
    EXPECT_STREQ(getStation(getBuilding(b)->station)->name, "Brill");
    EXPECT_EQ(+getBuilding(b)->artStyle, 3);
}

// A station built near a city puts off the city's review, before which it loses no buildings, to
// five years on; a station that no city claims changes no city.
TEST_F(CityTest, AStationNearACityPutsOffItsReviewForFiveYears) {
    const uint32_t id = createCityAt(20, 20);
    const uint32_t company = addCompany();
    getCompany(company)->balance[0] = 1e7;
    g_gameState.minuteCounter = 5000;
    ASSERT_NE(createBuilding(22, 22, stationTypeRow(0, 0), 0, int32_t(company), 0, -1), 0u);
    // Five years of 483840 minutes are 2419200, counted from the current minute and not from the
    // old review.
    EXPECT_EQ(+getCity(id)->nextReview, 5000u + 2419200u);
    // An odd value that no calculation here would give, so any write to the field would show.
    getCity(id)->nextReview = 7;
    ASSERT_NE(createBuilding(40, 40, stationTypeRow(0, 0), 0, int32_t(company), 0, -1), 0u);
    EXPECT_EQ(+getCity(id)->nextReview, 7u) << "too far for the city's claim";
}

// The offer goes to an ordinary city without an offer and without a live station closer than 9 cells
// to its centre: it gets the offer of its size, and the news (text 226) is queued at its centre.
TEST_F(CityTest, TheOfferGoesToAnOrdinaryCityWithoutAnOfferOrAStationNearby) {
    // Each row changes one condition of the ordinary city in the first row, so a wrong outcome
    // points to the rule at fault. The stations at 8 and 9 cells mark the two sides of the limit.
    struct Case {
        const char* what;
        uint8_t kind;
        int32_t offer;
        int32_t station; // cells east of the centre, 0 = none
        bool removed;
        bool offered;
    };
    const Case cases[] = {
        {"an ordinary city", 0, 0, 0, false, true},
        {"an open district", 1, 0, 0, false, false},
        {"a city with an offer", 0, 200000, 0, false, false},
        {"a station 8 cells away", 0, 0, 8, false, false},
        {"a station 9 cells away", 0, 0, 9, false, true},
        {"a removed station nearby", 0, 0, 3, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        useTexts("226 \"%1 asks for a railway: %2\"\n");
        City* city = getCity(createCityAt(20, 20));
        std::snprintf(city->name, sizeof city->name, "Brill");
        city->kind = c.kind;
        city->size = 3;
        city->offer = c.offer;
        if (c.station) {
            const uint32_t s = addStation(addCompany(), uint32_t(20 + c.station), 20);
            // The record stays in the table with its deleted flag set, so the search has to skip
            // it by the flag.
            getStation(s)->deleted = c.removed;
        }
        postRandomCityNews();
        const DeferredMessage* news = firstDeferredMessage();
        if (!c.offered) {
            // A refused city keeps what it had, 200000 in the case with an offer, and no news is
            // queued.
            EXPECT_EQ(+city->offer, c.offer);
            EXPECT_EQ(news, nullptr);
            continue;
        }
        // The amount for size 3, set above.
        EXPECT_EQ(+city->offer, 400000);
        ASSERT_NE(news, nullptr);
        // Checks just the start of the text, so the way the amount is written out is left open.
        EXPECT_EQ(std::string(news->text).rfind("Brill asks for a railway: ", 0), 0u) << news->text;
        EXPECT_EQ(news->type, 2u);
        EXPECT_EQ(news->values[0], 20u);
        EXPECT_EQ(news->values[1], 20u);
        // One pass makes one offer, so nothing follows this message.
        EXPECT_EQ(news->next, nullptr);
    }
}

// The monthly pass makes the offer only in months 1 to 10, with a chance that peaks in 1860 and is
// nothing before 1811 or after 1909.
TEST_F(CityTest, TheMonthlyPassMakesOffersInMonthsOneToTenFrom1811To1909) {
    struct Case {
        uint16_t year;
        uint8_t month;
        bool offers;
    };
    for (const Case c : {Case{1860, 5, true}, Case{1860, 10, true}, Case{1860, 11, false},
                         Case{1810, 5, false}, Case{1910, 5, false}}) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << int(c.month));
        TearDown();
        SetUp();
        const uint32_t id = createCityAt(20, 20);
        // The offer depends on chance, so up to 100 passes are tried, stopping at the first offer.
        // In the cases that expect none, all 100 must pass without one.
        for (int32_t pass = 0; pass < 100 && getCity(id)->offer == 0; ++pass) {
            // Set again before each pass, so that every try is made for the same year and month.
            g_gameState.date = GameDate{c.year, c.month, 1, 0, 0};
            runMonthlyUpdate();
        }
        EXPECT_EQ(getCity(id)->offer != 0, c.offers);
    }
}

TEST_F(CityTest, AResetCityWaitsFourYearsAndDropsItsOffer) {
    const uint32_t id = createCityAt(20, 20);
    City* c = getCity(id);
    c->offer = 300000;
    c->arrivals = 9;
    // Moved away from 100, the value a new city starts with, so the check below shows that the
    // reset restored it.
    c->attraction = 250;
    g_gameState.minuteCounter = 1000;
    City::resetForNewDate(c);
    EXPECT_EQ(+c->offer, 0);
    EXPECT_EQ(+c->arrivals, 0);
    EXPECT_EQ(+c->attraction, 100);
    // Four years of 483840 minutes are 1935360, counted from the current minute.
    EXPECT_EQ(+c->nextReview, 1000u + 1935360u);
}

} // namespace
