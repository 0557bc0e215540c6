// Event records: defaults, copies and the world-file form, which checks every length, id and setting
// before it keeps anything, since records come from files and from peers.
#include "world/event_records.h"

#include "economy/condition_language.h"
#include "economy/event_effects.h"
#include "world/map_grid.h"
#include "world/world.h"
#include "world/world_tables.h"
#include "engine/hooks.h"
#include "engine/stream.h"

#include <cstring>
#include <map>

namespace {

void writeText(int slot, const std::string& text) {
    const uint32_t length = uint32_t(text.size()) + 1;
    Stream::write(slot, &length, 4);
    Stream::write(slot, text.c_str(), int32_t(length));
}

int64_t bytesLeft(int slot) {
    const StreamSlot& s = g_streamSlots[slot];
    return std::max<int64_t>(0, int64_t(s.length) - s.position);
}

bool readBytes(int slot, void* dst, size_t n) {
    return n == 0 || (n <= INT32_MAX && Stream::read(slot, dst, int32_t(n)) == int32_t(n));
}

// A u32 length (the zero included, at most cap and what is left), then the bytes ending in the zero.
bool readText(int slot, uint32_t cap, std::string& out) {
    uint32_t length = 0;
    if (!readBytes(slot, &length, 4) || length == 0 || length > cap || length > bytesLeft(slot)) return false;
    std::string bytes(length, '\0');
    if (!readBytes(slot, bytes.data(), length) || bytes.back() != '\0') return false;
    out.assign(bytes.c_str()); // up to the first zero
    return true;
}

std::map<uint32_t, EventTexts>& worldEventTexts() {
    static std::map<uint32_t, EventTexts> texts;
    return texts;
}

} // namespace

EventTexts& eventTexts(uint32_t id) { return worldEventTexts()[id]; }

void clearEventTexts() {
    worldEventTexts().clear();
    resetLocalEventState();
}

void dropEventTexts(uint32_t id) { worldEventTexts().erase(id); }

EventRecord* EventRecord::init(EventRecord* event, EventTexts* texts) {
    std::memset(event, 0, sizeof *event);
    *texts = EventTexts{};
    event->includeComputerCompanies = event->includeHumanCompanies = 1;
    event->includePlayersFlag0 = event->includePlayersFlag1 = 1;
    event->firesOnce = 1;
    event->trigger = 2;
    event->permanentEffects = event->permanentEffects2 = event->temporaryMonths = event->temporaryMonths2 = 1;
    event->textEventApplies = 0;
    return event;
}

int32_t EventRecord::reset(EventRecord* event, EventTexts* texts) {
    init(event, texts);
    return 1;
}

void EventRecord::free(EventRecord* event, EventTexts* texts) {
    *texts = EventTexts{};
    event->conditionRef = event->tokenIdsRef = event->tokenValuesRef = 0;
    std::memset(event->messageRefs, 0, sizeof event->messageRefs);
}

void EventRecord::destroy(EventRecord* event, EventTexts* texts) { free(event, texts); }

void EventRecord::copyFrom(EventRecord* event, EventTexts* texts, const EventRecord* other,
                           const EventTexts* otherTexts) {
    if (event == other) return;
    std::memcpy(event, other, sizeof *event);
    *texts = *otherTexts;
}

void EventRecord::write(const EventRecord* event, const EventTexts* texts, int slot) {
    EventRecord fixed = *event;
    // The count always matches the arrays written after it.
    const size_t n = std::min(texts->ids.size(), texts->values.size());
    fixed.tokenCount = uint32_t(n);
    Stream::write(slot, &fixed, int32_t(sizeof fixed));
    writeText(slot, texts->condition);
    if (n) {
        Stream::write(slot, texts->ids.data(), int32_t(4 * n));
        Stream::write(slot, texts->values.data(), int32_t(4 * n));
    }
    for (const std::string& m : texts->messages)
        writeText(slot, m);
}

bool EventRecord::read(EventRecord* event, EventTexts* texts, int slot, uint32_t version) {
    EventRecord fixed;
    if (version >= kEventLayoutVersion) {
        if (!readBytes(slot, &fixed, sizeof fixed)) return false;
    } else {
        uint8_t old[kEventFixedBytesOld];
        if (!readBytes(slot, old, sizeof old)) return false;
        // Effect sets grew from 273 to 350 entries; the later settings moved up behind them.
        std::memset(&fixed, 0, sizeof fixed);
        std::memcpy(&fixed, old, 100);
        std::memcpy(fixed.effects1, old + 100, 273);
        std::memcpy(fixed.effects2, old + 373, 273);
        std::memcpy(reinterpret_cast<uint8_t*>(&fixed) + 800, old + 646, 64);
        std::memcpy(reinterpret_cast<uint8_t*>(&fixed) + 864, old + 710, 2);
    }
    if (fixed.trigger > 7 || fixed.messageMode > 2 || fixed.gameType > 2 || fixed.territoryFilter > 31)
        return false;
    EventTexts staged;
    if (!readText(slot, kMaxEventConditionBytes, staged.condition)) return false;
    const uint32_t n = fixed.tokenCount;
    // One token per condition byte at most, and both arrays must be in what is left.
    if (n > kMaxEventConditionBytes || int64_t(n) * 8 > bytesLeft(slot)) return false;
    staged.ids.resize(n);
    staged.values.resize(n);
    if (!readBytes(slot, staged.ids.data(), 4 * size_t(n)) || !readBytes(slot, staged.values.data(), 4 * size_t(n)))
        return false;
    for (uint32_t id : staged.ids)
        if (id >= kConditionWordCount) return false;
    for (std::string& m : staged.messages)
        if (!readText(slot, kMaxEventMessageBytes, m)) return false;
    fixed.conditionRef = fixed.tokenIdsRef = fixed.tokenValuesRef = 0;
    std::memset(fixed.messageRefs, 0, sizeof fixed.messageRefs);
    *event = fixed;
    *texts = std::move(staged);
    return true;
}

void EventRecord::save(const EventRecord* event, const EventTexts* texts, int slot) { write(event, texts, slot); }

bool EventRecord::load(EventRecord* event, EventTexts* texts, int slot, uint32_t version) {
    return read(event, texts, slot, version);
}

namespace {

uint8_t* eventBytes(uint32_t id) { return reinterpret_cast<uint8_t*>(getEvent(id)); }
bool eventExists(uint32_t id) { return isLiveRecord(g_eventTable, id); }
uint32_t eventU32(uint32_t id, size_t at) {
    uint32_t v;
    std::memcpy(&v, eventBytes(id) + at, 4);
    return v;
}
void setEventU32(uint32_t id, size_t at, uint32_t v) { std::memcpy(eventBytes(id) + at, &v, 4); }

bool worldIs(int32_t width, int32_t height, int32_t players, int32_t companies, int32_t year) {
    return g_mapWidth == width && g_mapHeight == height && g_gameState.playerCount == players &&
           (companies < 0 || g_gameState.companyCount == companies) && g_gameState.date.year == year;
}

void recompile(uint32_t id, const char* condition) {
    std::string message;
    EventRecord::compile(getEvent(id), &eventTexts(id), condition, message);
}

// Company-evaluated with the human companies left out.
bool companiesButNoHumans(uint32_t id) { return eventU32(id, 36) != 0 && eventU32(id, 60) == 0; }
bool companiesAndHumans(uint32_t id) { return eventU32(id, 36) != 0 && eventU32(id, 60) != 0; }

} // namespace

void applyScenarioCorrections() {
    if (!g_eventTable) return;
    const bool oneSeat = getSeatCount() == 1;
    auto gate = [&](int32_t version) { return oneSeat || getSessionMinimumVersion() >= version; };

    if (gate(9004) && worldIs(350, 350, 3, 3, 1850) && eventExists(28) && companiesButNoHumans(28) &&
        eventBytes(28)[150] != 0)
        setEventU32(28, 72, 0);

    if (gate(9004) && worldIs(400, 300, 5, -1, 1860) && eventExists(1) && eventExists(2) && eventExists(3) &&
        eventExists(14) && eventExists(24) && eventBytes(24)[349] == 'd') {
        const char* profits = "CompanyIndustryProfitsLastYear>=1000000";
        recompile(24, profits);
        recompile(1, "GameYear<=1876 and CompanyIndustryInvestments>=10000000 and (CompanyVariable1=100 or "
                     "CompanyIndustryProfitsLastYear>=1000000)");
        recompile(2, "GameYear>1876 and CompanyIndustryInvestments>=10000000 and (CompanyVariable1=100 or "
                     "CompanyIndustryProfitsLastYear>=1000000)");
        recompile(3, "GameYear=1886 and CompanyIndustryInvestments>=10000000");
        recompile(14, "GameYear>=1886");
        for (uint32_t id : {24u, 1u, 2u, 3u, 14u})
            setEventU32(id, 52, 0);
    }

    if (gate(9004) && g_mapWidth == 500 && g_mapHeight == 500 && recordCount(g_cityTable) == 203 &&
        eventExists(4) && eventU32(4, 4) == 11) {
        uint16_t first = 0;
        if (const City* city = getNthCity(0)) std::memcpy(&first, reinterpret_cast<const uint8_t*>(city) + 4, 2);
        if (first == 237) {
            setEventU32(4, 72, 1);
            setEventU32(4, 76, 1);
        }
    }

    if (gate(9005) && worldIs(300, 300, 1, 1, 1847) && eventExists(14) && companiesAndHumans(14) &&
        eventBytes(14)[105] == 239 && eventExists(7) && isLiveRecord(g_cityTable, 84)) {
        eventBytes(14)[105] = 17;
        recompile(7, "TerritoryConnectedToCity(96) and TerritoryId=2 and (TerritoryConnectedToCity(9))=FALSE and "
                     "GameYear<=1853");
        reinterpret_cast<uint8_t*>(getCity(84))[45] = 0;
    }

    if (oneSeat && worldIs(360, 350, 1, -1, 1960) && eventExists(2) && companiesAndHumans(2) && eventExists(18) &&
        eventBytes(18)[195] == 20)
        recompile(2, "GameYear<=1980 and GameVariable1>=4 and CompanyAverageSpeedLifetime>=60 and "
                     "CompanyBookValue>=10000000 and PlayerNetWorth>=5000000 and "
                     "CompanyTypeLoadsHauledLifetime(0)>=200");

    if (gate(9009) && worldIs(275, 275, 4, 4, 1957) && eventExists(23) && companiesAndHumans(23) &&
        eventBytes(23)[117] == 10 && eventBytes(23)[121] == 10 && eventExists(2) && eventExists(3) &&
        eventExists(4)) {
        recompile(2, "GameYear<=1972 and GameVariable1>=1 and CompanyNetIncomeThisYear>=1000000");
        recompile(3, "GameYear<=1977 and GameVariable1>=1 and CompanyNetIncomeThisYear>=1000000");
        recompile(4, "GameYear<=1982 and GameVariable1>=1 and CompanyNetIncomeThisYear>=1000000");
    }
}
