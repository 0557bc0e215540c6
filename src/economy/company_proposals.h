// The ballot of one company's offer to buy another: who is asked, how the computer holders and the
// public shares vote on the shared stream, and what the count decides. Every machine runs it alike,
// from the proposal's and the answers' commands and from a holder's departure.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "world/command_record.h"

struct CommandRow;
struct Player;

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

constexpr int32_t kProposalAcceptedText = 24, kProposalRejectedText = 25, kProposalQuestionText = 164;
// A rejected proposal bars its proposer for a year of game minutes.
constexpr uint32_t kProposalBarMinutes = 483840;

std::span<const CommandRow> proposalCommandRows();
// Command 34 opens the proposal and asks this machine's holder (a deferred question); command 35 counts
// one holder's answer.
void applyCompanyProposalCommand(const ProposeToCompanyCommand* command);
void applyCompanyProposalAnswer(const ProposalAnswerCommand* command);
// Whether the scenario lets companies buy each other (its company-purchase switch).
bool companyPurchasesAllowed();

// A new record for the offer, counted at once when nobody is awaited; its id (0 when none could be made).
uint32_t createCompanyProposal(uint32_t proposing, uint32_t target, uint32_t price);
// Counts the proposal once no answer is outstanding: announces it, then absorbs the target or bars the
// proposer, and deletes the record.
void evaluateCompanyProposal(uint32_t id);
// A holder gone from the game or from the session: every proposal still waiting for his answer counts
// him no and is evaluated.
void countDepartedHolder(const Player* player);

// A proposal's sums as its question and its window print them.
std::string proposalMoney(double value);
std::string proposalNumber(double value, int style);
