// The ballot of one company's offer to buy another: who is asked, how the computer holders and the
// public shares vote on the shared stream, and what the count decides. Every machine runs it alike,
// from the proposal's and the answers' commands and from a holder's departure.
#pragma once
#include <cstdint>

struct Player;

constexpr int32_t kProposalAcceptedText = 24, kProposalRejectedText = 25;

// A new record for the offer, counted at once when nobody is awaited; its id (0 when none could be made).
uint32_t createCompanyProposal(uint32_t proposing, uint32_t target, uint32_t price);
// Counts the proposal once no answer is outstanding: announces it, then absorbs the target or bars the
// proposer, and deletes the record.
void evaluateCompanyProposal(uint32_t id);
// A holder gone from the game or from the session: every proposal still waiting for his answer counts
// him no and is evaluated.
void countDepartedHolder(const Player* player);
