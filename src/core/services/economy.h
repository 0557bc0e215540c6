// Calls into the economy and scenario events that the world core makes. Until that subsystem lands they
// answer as a world without events, news or finance would; the record operations are declared with
// their records.
#pragma once
#include <cstdint>

// Replaced by src/economy: the scenario event language.
void runEventsForTrigger(int32_t kind);
// Replaced by src/economy: players, companies, news and the computer opponents.
// Id of the new record, 0 when none was made.
uint32_t createPlayer(int32_t portrait, const char* name, const char* secondName, int32_t flag);
uint32_t createCompany(uint32_t playerId, int32_t flag, const char* name, int32_t capital);
void addNewsItem(const char* headline, const char* body, int32_t value);
void runCompanyAi();
// The engine type the economy would choose for a power kind; -1 when none.
int32_t chooseEngineType(int32_t kind);
