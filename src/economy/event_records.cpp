// The corrections of particular scenario maps' events, and the events' texts cleared with the economy's
// local event state.
#include "world/event_records.h"

#include "economy/condition_language.h"
#include "economy/economy_records.h"
#include "economy/event_effects.h"
#include "engine/hooks.h"
#include "engine/stream.h"
#include "railway/railway_records.h"
#include "world/map_grid.h"
#include "world/world.h"
#include "world/world_tables.h"

#include <cstring>
#include <map>

// Patches the stored events of a few scenario maps after recognising each map by its size, start
// year, player, company or city counts and by telltale bytes in its event records. A correction
// either overwrites words and bytes of a record in place or compiles a new condition into it.
// Nothing remembers that a correction ran: each block relies on its tests alone to single out the
// right world. clearEventTexts stands apart and drops the event texts together with the local
// event state.
static_assert(kConditionWordCount == kConditionWordLimit, "a token id a file may hold names a word");

void clearEventTexts() {
    dropAllEventTexts();
    resetLocalEventState();
}

namespace {

// Fields are reached by byte offset from the start of the record, so a change to EventRecord's
// layout must be carried into the offsets used below.
uint8_t* eventBytes(uint32_t id) {
    return reinterpret_cast<uint8_t*>(getEvent(id));
}
bool eventExists(uint32_t id) {
    return isLiveRecord(g_eventTable, id);
}
uint32_t eventU32(uint32_t id, size_t at) {
    uint32_t v;
    std::memcpy(&v, eventBytes(id) + at, 4);
    return v;
}
void setEventU32(uint32_t id, size_t at, uint32_t v) {
    std::memcpy(eventBytes(id) + at, &v, 4);
}

// Every figure must match exactly, except that a negative company count accepts any number of
// companies.
bool worldIs(int32_t width, int32_t height, int32_t players, int32_t companies, int32_t year) {
    return g_mapWidth == width && g_mapHeight == height && g_gameState.playerCount == players &&
           (companies < 0 || g_gameState.companyCount == companies) && g_gameState.date.year == year;
}

// What compile writes to message is dropped on return, so the caller learns nothing about how the
// compilation went.
void recompile(uint32_t id, const char* condition) {
    std::string message;
    EventRecord::compile(getEvent(id), &eventTexts(id), condition, message);
}

// Company-evaluated with the human companies left out.
bool companiesButNoHumans(uint32_t id) {
    return eventU32(id, 36) != 0 && eventU32(id, 60) == 0;
}
bool companiesAndHumans(uint32_t id) {
    return eventU32(id, 36) != 0 && eventU32(id, 60) != 0;
}

} // namespace

void applyScenarioCorrections() {
    if (!g_eventTable) return;
    const bool oneSeat = getSeatCount() == 1;
    // One seat opens the gate whatever the version. With more seats a session minimum of 9005
    // opens the 9004 and 9005 corrections but not the 9009 one.
    auto gate = [&](int32_t version) { return oneSeat || getSessionMinimumVersion() >= version; };

    // The order of the tests matters: eventExists comes before any read of the record's bytes.
    if (gate(9004) && worldIs(350, 350, 3, 3, 1850) && eventExists(28) && companiesButNoHumans(28) &&
        eventBytes(28)[150] != 0)
        setEventU32(28, 72, 0);

    if (gate(9004) && worldIs(400, 300, 5, -1, 1860) && eventExists(1) && eventExists(2) && eventExists(3) &&
        eventExists(14) && eventExists(24) && eventBytes(24)[349] == 'd') {
        const char* profits = "CompanyIndustryProfitsLastYear>=1000000";
        recompile(24, profits);
        // Events 1 and 2 share their tests and split at the end of 1876, so in a given year only
        // one of the two can hold.
        recompile(1, "GameYear<=1876 and CompanyIndustryInvestments>=10000000 and (CompanyVariable1=100 or "
                     "CompanyIndustryProfitsLastYear>=1000000)");
        recompile(2, "GameYear>1876 and CompanyIndustryInvestments>=10000000 and (CompanyVariable1=100 or "
                     "CompanyIndustryProfitsLastYear>=1000000)");
        recompile(3, "GameYear=1886 and CompanyIndustryInvestments>=10000000");
        recompile(14, "GameYear>=1886");
        // Cleared after the recompiles, so this word ends as 0 whatever compile left in it.
        for (uint32_t id : {24u, 1u, 2u, 3u, 14u})
            setEventU32(id, 52, 0);
    }

    if (gate(9004) && g_mapWidth == 500 && g_mapHeight == 500 && recordCount(g_cityTable) == 203 &&
        eventExists(4) && eventU32(4, 4) == 11) {
        // Stays 0 when there is no first city, and the comparison with 237 then fails.
        uint16_t first = 0;
        if (const City* city = getNthCity(0))
            std::memcpy(&first, reinterpret_cast<const uint8_t*>(city) + 4, 2);
        if (first == 237) {
            setEventU32(4, 72, 1);
            setEventU32(4, 76, 1);
        }
    }

    if (gate(9005) && worldIs(300, 300, 1, 1, 1847) && eventExists(14) && companiesAndHumans(14) &&
        eventBytes(14)[105] == 239 && eventExists(7) && isLiveRecord(g_cityTable, 84)) {
        // Overwriting the 239 that the test looks for also keeps this block from matching a second
        // time.
        eventBytes(14)[105] = 17;
        recompile(
            7, "TerritoryConnectedToCity(96) and TerritoryId=2 and (TerritoryConnectedToCity(9))=FALSE and "
               "GameYear<=1853");
        reinterpret_cast<uint8_t*>(getCity(84))[45] = 0;
    }

    // Uses oneSeat itself, not the gate: with several seats this correction is left out at any
    // session version.
    if (oneSeat && worldIs(360, 350, 1, -1, 1960) && eventExists(2) && companiesAndHumans(2) &&
        eventExists(18) && eventBytes(18)[195] == 20)
        recompile(2, "GameYear<=1980 and GameVariable1>=4 and CompanyAverageSpeedLifetime>=60 and "
                     "CompanyBookValue>=10000000 and PlayerNetWorth>=5000000 and "
                     "CompanyTypeLoadsHauledLifetime(0)>=200");

    if (gate(9009) && worldIs(275, 275, 4, 4, 1957) && eventExists(23) && companiesAndHumans(23) &&
        eventBytes(23)[117] == 10 && eventBytes(23)[121] == 10 && eventExists(2) && eventExists(3) &&
        eventExists(4)) {
        // The three conditions differ only in their last year, five years apart: in 1975 the first
        // can no longer hold, the other two still can.
        recompile(2, "GameYear<=1972 and GameVariable1>=1 and CompanyNetIncomeThisYear>=1000000");
        recompile(3, "GameYear<=1977 and GameVariable1>=1 and CompanyNetIncomeThisYear>=1000000");
        recompile(4, "GameYear<=1982 and GameVariable1>=1 and CompanyNetIncomeThisYear>=1000000");
    }
}
