// Payloads of the commands whose subsystems have no folder yet (the company proposals of the detail
// windows); each moves with its row to its owner. Packed from byte 0 as they travel. The
// set-up commands 2..9 carry the set-up screen's own records and have no payload type here.
#pragma once
#include <cstddef>
#include <cstdint>

#include "world/command_record.h"

#pragma pack(push, 1)
struct ProposeToCompanyCommand {
    static constexpr uint32_t kId = 34;
    static constexpr const char* kName = "ProposeToCompany";
    CommandHeader header{};
    uint8_t company{};
    uint8_t otherCompany{};
    uint16_t amount{};
};
static_assert(sizeof(ProposeToCompanyCommand) == 16);
struct ProposalAnswerCommand {
    static constexpr uint32_t kId = 35;
    static constexpr const char* kName = "ProposalAnswer";
    CommandHeader header{};
    uint32_t ballot{};
    uint8_t player{};
    uint8_t yes{};
};
static_assert(sizeof(ProposalAnswerCommand) == 18);
#pragma pack(pop)
