/*
 * Gathers pointers to the subsystems' command rows into one list and an index by type, built at
 * first use and rebuilt when the session hands over its parts. The rows themselves are not copied,
 * so their storage must outlive the table.
 */
#include "sim/command_table.h"

#include "economy/company_proposals.h"
#include "economy/economy_commands.h"
#include "economy/found_company_commands.h"
#include "railway/railway_commands.h"
#include "railway/train_commands.h"
#include "sim/core_commands.h"

#include <array>
#include <vector>

namespace {

struct GatheredTable {
    std::vector<const CommandRow*> rows;
    // One slot more than the count, so kCommandTypeCount itself is a valid index; a type without a
    // row stays null.
    std::array<const CommandRow*, kCommandTypeCount + 1> byType{};
};

SessionCommandParts g_sessionParts;

GatheredTable gather() {
    GatheredTable t;
    for (auto rows :
         {coreCommandRows(), g_sessionParts.setupRows, railwayCommandRows(), trainCommandRows(),
          economyCommandRows(), g_sessionParts.sessionRows, foundingCommandRows(), proposalCommandRows()})
        for (const CommandRow& row : rows) {
            t.rows.push_back(&row);
            // The first row of a type is the one that runs; the table test refuses a second.
            if (row.type <= kCommandTypeCount && !t.byType[row.type]) t.byType[row.type] = &row;
        }
    return t;
}

GatheredTable& table() {
    static GatheredTable gathered = gather();
    return gathered;
}

} // namespace

void setSessionCommandParts(const SessionCommandParts& parts) {
    g_sessionParts = parts;
    // The parts are stored first because gather() reads them. This replaces the row list, so a
    // span taken earlier from allCommandRows() must not be used afterwards.
    table() = gather();
}

const SessionCommandParts& sessionCommandParts() {
    return g_sessionParts;
}

const CommandRow* findCommandRow(uint32_t type) {
    return type <= kCommandTypeCount ? table().byType[type] : nullptr;
}

std::span<const CommandRow* const> allCommandRows() {
    return table().rows;
}

const char* commandName(uint32_t type) {
    const CommandRow* row = findCommandRow(type);
    return row && row->name ? row->name : "unknown";
}
