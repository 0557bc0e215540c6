// Scenario conditions: compile, then evaluate over a small world of two companies, two players and two
// territories. A condition that compiles evaluates the same twice from the same seed, and its record
// survives the world-file form. Run with -dict=fuzz/event_condition.dict.
#include "economy/condition_language.h"
#include "economy/economy_records.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/stream.h"
#include "railway/railway_records.h"
#include "sim/new_world.h"
#include "sim/world_reset.h"
#include "world/event_records.h"
#include "world/world.h"
#include "world/world_tables.h"

#include <cstring>
#include <string>

namespace {

// Runs the input as condition text against one fixed world, built on the first call and shared by
// later inputs. The text is compiled into an event record plus its texts, and a rejected text ends
// the run there. An accepted one is evaluated in pairs under equal seeds, then written to a memory
// stream and read back. A mismatch in either comparison traps.
void buildWorld() {
    resetWorldState();
    createNewWorld(8, 8);
    for (int i = 0; i < 2; ++i) {
        Player p{};
        p.active = 1;
        p.human = uint32_t(i == 0);
        p.cash = 1000.0 * (i + 1);
        const uint32_t player = g_playerTable->add(&p);
        // The id is known only once add returns, so it goes into the stored record rather than
        // into p.
        getPlayer(player)->id = player;
        addRosterPlayer(player);
        Company c{};
        c.active = 1;
        c.controllingPlayer = player;
        c.loads = 10 * i;
        const uint32_t company = g_companyTable->add(&c);
        getCompany(company)->id = company;
        getPlayer(player)->company = company;
        addRosterCompany(company);
        Territory t{};
        const uint32_t territory = g_territoryTable->add(&t);
        getTerritory(territory)->id = territory;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool built = (g_logLevel = 0, buildWorld(), true);
    (void)built;
    // A zero byte ends the condition early, since compile gets c_str(): the bytes A, 0, B compile
    // as A alone.
    const std::string text(reinterpret_cast<const char*>(data), std::min<size_t>(size, 6000));
    EventRecord event;
    EventTexts texts;
    EventRecord::init(&event, &texts);
    std::string message;
    setRandomSeed(7);
    const bool compiled = EventRecord::compile(&event, &texts, text.c_str(), message);
    if (getRandomSeed() != 7) __builtin_trap(); // compiling moves no shared state
    if (!compiled) return 0;
    for (uint32_t scope : {0u, 1u, 2u}) {
        int32_t a = 0, b = 0;
        std::string ma, mb;
        // Both evaluations start from seed 1, so a condition that draws random numbers must give
        // equal results and messages.
        setRandomSeed(1);
        const bool okA = evaluateConditionTokens(&event, texts.ids, texts.values, scope, scope, scope, ma, a);
        setRandomSeed(1);
        const bool okB = evaluateConditionTokens(&event, texts.ids, texts.values, scope, scope, scope, mb, b);
        if (okA != okB || a != b || ma != mb) __builtin_trap();
    }
    int w = Stream::open("event", kStreamMemoryWrite, 0);
    EventRecord::write(&event, &texts, w);
    Stream::close(w);
    int r = Stream::open("event", kStreamMemoryRead, 0);
    EventRecord back;
    EventTexts backTexts;
    // memcmp covers the whole record, padding included, and back never went through init, so read
    // has to set every byte itself.
    if (!EventRecord::read(&back, &backTexts, r, 9032) || std::memcmp(&back, &event, sizeof back) != 0 ||
        backTexts.ids != texts.ids || backTexts.values != texts.values)
        __builtin_trap();
    Stream::close(r);
    return 0;
}
