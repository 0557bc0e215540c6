/*
 * Steps the interest level, derives the base rate from it and reprices the companies' shares.
 * updateEconomyClimate does nothing until the calendar month differs from the stored one; it then
 * folds the elapsed months into an accumulator, and that, a random draw and the previous drift
 * decide the step. setInterestLevel sets a level directly and leaves the drift state alone.
 */
#include "economy/economy_climate.h"

#include "economy/economy_calls.h"
#include "economy/economy_records.h"
#include "engine/language.h"
#include "engine/options.h"
#include "engine/random.h"
#include "world/message_windows.h"
#include "world/messages.h"
#include "world/net_session.h"
#include "world/world.h"
#include "world/world_tables.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void recomputeSharePrices() {
    if (!g_companyTable) return;
    for (uint32_t id = g_companyTable->firstId(); id != 0; id = g_companyTable->nextId(id))
        Company::sharePrice(getCompany(id), 0, 1);
}

constexpr uint32_t kEconomyStatusMs = 8000;
constexpr uint32_t kEconomyMessageValue = 8; // the message list's first value for an economy change

// This machine's status line, and its message list unless a message box is up here.
void announceOnStatusLine(const std::string& text) {
    showStatusText(text.c_str(), false, kEconomyStatusMs);
    if (g_messageWindowHooks.messageBoxShown && g_messageWindowHooks.messageBoxShown()) return;
    TextMessage m{};
    std::strncpy(m.text, text.c_str(), kTextMessageChars);
    m.values[0] = kEconomyMessageValue;
    addMessageHistoryEntry(1, sizeof m, &m, 0, 0);
}

} // namespace

void setInterestLevel(int32_t level) {
    if (level == g_gameState.interestLevel) return;
    g_gameState.interestLevel = level;
    // A higher level means a lower rate: level 0 gives 0.09, level 4 gives 0.05.
    g_gameState.baseRate = static_cast<float>(0.09 - level * 0.01);
    recomputeSharePrices();
}

void updateEconomyClimate() {
    if (g_scenario.economyFrozen) return;
    const int32_t now = g_gameState.date.year * 12 + g_gameState.date.month;
    const int32_t last = g_gameState.economyYear * 12 + g_gameState.economyMonth;
    if (now == last) return;
    const int32_t m = now - last;
    g_gameState.economyYear = g_gameState.date.year;
    g_gameState.economyMonth = g_gameState.date.month;
    const int32_t oldLevel = g_gameState.interestLevel;
    // The old sum fades to 80%, then each month adds the level's distance from 2. With 12 stored,
    // level 4 and 6 months: 9 + 12 = 21, which takes 2.1 off the drift, so a long stay at a high
    // level pulls it back down.
    g_gameState.driftAccumulator =
        static_cast<int32_t>(std::trunc(g_gameState.driftAccumulator * 0.8)) + m * (oldLevel - 2);
    double drift = randomRange(-5, 5) + 2 - g_gameState.driftAccumulator * 0.1 + g_gameState.drift;
    int32_t d = static_cast<int32_t>(std::trunc(drift));
    d = d < -5 ? -5 : (d > 5 ? 5 : d);
    g_gameState.drift = d;
    int32_t level = oldLevel;
    // A drift of 5 needs a roll below 5; a drift of 0 beats no roll, so d < 1 here means a
    // negative drift.
    if (std::abs(d) > randomRange(0, 10)) level += d < 1 ? -1 : 1;
    level = level < 0 ? 0 : (level > 4 ? 4 : level);
    if (level != oldLevel && !g_sandboxMode && !g_scenario.economyMessagesOff[0] &&
        !g_scenario.economyMessagesOff[1]) {
        // A fall to 1 gives row 1, texts 1191 and 1192; a rise to 3 gives row 8, texts 1208 and
        // 1209.
        const int32_t row = level + (level > oldLevel ? 5 : 0);
        const int32_t title = row < 5 ? 1189 + 2 * row : 1202 + 2 * (row - 5);
        if (getSeatCount() == 1 && !(g_options && g_options->economyNewsAlone))
            addNewsItem(getText(title), getText(title + 1), -1);
        else
            announceOnStatusLine(std::string(getText(title)) + "\n\n" + getText(title + 1));
    }
    g_gameState.interestLevel = level;
    g_gameState.baseRate = static_cast<float>(0.09 - level * 0.01);
    recomputeSharePrices();
}
