// The economy's calls that the layers below it make (the world's scenario start, load, rules and
// messages; the railway's news and computer trains), defined across src/economy; the record operations
// are declared with their records. The layers below reach them through their hooks (WorldLayerHooks,
// RailwayEconomyHooks), never by including this header.
#pragma once
#include <cstdint>

// Scenario events at their triggers (economy/event_effects.cpp).
void runEventsForTrigger(int32_t kind);
// Id of the new record, 0 when none was made.
uint32_t createPlayer(int32_t portrait, const char* name, const char* secondName, int32_t flag);
// Founds a company (economy/founding.cpp): player -1 the local player, logo -1 a free one at random,
// a null name the next default name, start money -1 the default 500000. 0 when none could be made.
uint32_t createCompany(int32_t player, int32_t logo, const char* name, int32_t startMoney);
// A news item (economy/news.cpp); its id.
uint32_t addNewsItem(const char* headline, const char* body, int32_t kind);
// The computer opponents' monthly pass (economy/company_ai.cpp).
void runCompanyAi();
// The engine type a computer company would choose (economy/train_planner.cpp); 0 when none.
int32_t chooseEngineType(int32_t classRule);
struct Train;
// A computer company's train revises the cargo codes of the stop it is at from what waits there and
// what the following stop's station pays for (economy/train_planner.cpp).
void aiChooseCargoForStop(Train* train);
// A computer company's train on the map gets a new two-stop route when one can be planned and its
// engine can reach the first stop; 1 when it did (economy/train_planner.cpp).
int32_t aiReplanTrainRoute(uint32_t trainId);
// Fills the railway's calls into the economy (RailwayEconomyHooks, economy/railway_economy_hooks.cpp).
void installRailwayEconomyHooks();
// Asks this machine's player the ballot's question and sends his vote (economy/shareholder_vote.cpp).
void answerShareholderVote(const char* question, uint32_t ballot, uint32_t player, uint32_t company,
                           uint32_t proposer);
// The newspaper (economy/news.cpp): the oldest item (unread ones only when asked), 0 when none; and the
// paper opened on an item.
uint32_t findOldestNewsItem(int32_t unreadOnly);
void openNewspaper(uint32_t newsId);
// A record taken out of its table (economy/economy_records.cpp): the company leaves the game, the
// player retires.
void deleteCompany(uint32_t id);
void deletePlayer(uint32_t id);
