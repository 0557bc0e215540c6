// Commands 38 and 39, founding a company and renaming one, with the founding rules and slider ranges a
// window offers: their appliers run on every machine and check the record against the world alike there.
#pragma once
#include "world/command_record.h"

#include <cstddef>
#include <cstdint>
#include <span>

struct CommandRow;
struct Player;

// The rows of commands 38 and 39, for the command table.
std::span<const CommandRow> foundingCommandRows();

// Packed from byte 12 in field order, as they travel.
#pragma pack(push, 1)
struct FoundCompanyCommand {
    static constexpr uint32_t kId = 38;
    static constexpr const char* kName = "FoundCompany";
    CommandHeader header{};
    uint8_t player{};
    char name[31]{};         // at most 30 characters and the terminator
    uint8_t logo{};          // 0..40
    uint32_t startCapital{}; // outside capital + investment
    uint32_t investment{};   // the chairman's own money
};
static_assert(sizeof(FoundCompanyCommand) == 53);
struct RenameCompanyCommand {
    static constexpr uint32_t kId = 39;
    static constexpr const char* kName = "RenameCompany";
    CommandHeader header{};
    uint8_t company{};
    char name[31]{};
    uint8_t logo{};
};
static_assert(sizeof(RenameCompanyCommand) == 45);
#pragma pack(pop)
static_assert(offsetof(FoundCompanyCommand, logo) == 44 && offsetof(FoundCompanyCommand, investment) == 49);
static_assert(offsetof(RenameCompanyCommand, logo) == 44);

constexpr int32_t kLeastFoundingFunds = 100000;
constexpr int32_t kMostFoundingFunds = 100000000;
constexpr uint32_t kFoundingInterval = 967680; // two game years of minutes

// A slider's amounts: minimum + truncate(position x (maximum - minimum) / (positions - 1)).
struct SliderRange {
    int32_t minimum = 0, maximum = 0, unit = 0, positions = 1;
    int32_t amountAt(int32_t position) const;
    int32_t positionOf(int32_t amount) const;
};
// What the chairman may put in: his cash, less a negative margin collateral, cut to whole money, at most
// 100000000.
int32_t foundingFunds(const Player* player);
SliderRange investmentRange(int32_t funds);
SliderRange outsideCapitalRange(int32_t investment, double chairmanRating);
// The first founding rule the player breaks, as the text that says so (%1 filled by the caller); 0 when
// he may found.
int32_t foundingRefusal(const Player* player);

void applyFoundCompanyAction(const FoundCompanyCommand* command);
void applyRenameCompanyAction(const RenameCompanyCommand* command);
