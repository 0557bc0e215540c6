// One company's offer to buy another outright: the window the proposing chairman fills, command 34
// that opens the proposal on every machine and asks this machine's holder, and command 35 that carries
// each human holder's answer to the count (economy/company_proposals.h).
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "economy/company_proposals.h"
#include "world/command_record.h"

struct CommandRow;

// Packed from byte 12 in field order, as they travel.
#pragma pack(push, 1)
struct ProposeToCompanyCommand {
    static constexpr uint32_t kId = 34;
    static constexpr const char* kName = "ProposeToCompany";
    CommandHeader header{};
    uint8_t company{};      // proposing
    uint8_t otherCompany{}; // target
    uint16_t amount{};      // price per share
};
static_assert(sizeof(ProposeToCompanyCommand) == 16);
struct ProposalAnswerCommand {
    static constexpr uint32_t kId = 35;
    static constexpr const char* kName = "ProposalAnswer";
    CommandHeader header{};
    uint32_t ballot{}; // the proposal's id
    uint8_t player{};
    uint8_t yes{}; // 1 yes, 0 no
};
static_assert(sizeof(ProposalAnswerCommand) == 18);
#pragma pack(pop)

// The window's controls, added into the message box.
enum CompanyProposalControl : uint16_t {
    kProposalTargetList = 35500,
    kProposalPriceSlider = 35504,
    kProposalSummary = 35505,
};

constexpr int32_t kPurchasesBarredText = 23, kTooFewCompaniesText = 387, kProposalTooSoonText = 388,
                  kProposalTooDearText = 386, kProposalQuestionText = 164;
// A rejected proposal bars its proposer for a year of game minutes.
constexpr uint32_t kProposalBarMinutes = 483840;

std::span<const CommandRow> proposalCommandRows();

// Whether the scenario lets companies buy each other (its company-purchase switch).
bool companyPurchasesAllowed();
// The company book's link: 1 when command 34 was submitted.
uint32_t openCompanyProposalWindow(uint32_t proposingCompany);
void applyCompanyProposalCommand(const ProposeToCompanyCommand* command);
void applyCompanyProposalAnswer(const ProposalAnswerCommand* command);
// The deferred question's answer (values: proposal, player, proposing, target): asked, then sent as
// command 35; a proposal closed or reused meanwhile takes none.
void answerCompanyProposal(const char* question, const uint32_t* values);
void resetCompanyProposalState();
