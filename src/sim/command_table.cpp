#include "sim/command_table.h"

#include <array>
#include <vector>

namespace {

struct GatheredTable {
    std::vector<const CommandRow*> rows;
    std::array<const CommandRow*, kCommandTypeCount + 1> byType{};
};

const GatheredTable& table() {
    static const GatheredTable gathered = [] {
        GatheredTable t;
        for (auto rows :
             {coreCommandRows(), setupCommandRows(), railwayCommandRows(), trainCommandRows(),
              economyCommandRows(), sessionCommandRows(), foundingCommandRows(), proposalCommandRows()})
            for (const CommandRow& row : rows) {
                t.rows.push_back(&row);
                // The first row of a type is the one that runs; the table test refuses a second.
                if (row.type <= kCommandTypeCount && !t.byType[row.type]) t.byType[row.type] = &row;
            }
        return t;
    }();
    return gathered;
}

} // namespace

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
