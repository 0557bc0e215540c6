// One company's offer to buy another outright: the window the proposing chairman fills, command 34
// that opens the proposal on every machine and asks this machine's holder, and command 35 that carries
// each human holder's answer to the count, are the economy's (economy/company_proposals.h).
#pragma once
#include <cstdint>

#include "economy/company_proposals.h"

// The window's controls, added into the message box.
enum CompanyProposalControl : uint16_t {
    kProposalTargetList = 35500,
    kProposalPriceSlider = 35504,
    kProposalSummary = 35505,
};

constexpr int32_t kPurchasesBarredText = 23, kTooFewCompaniesText = 387, kProposalTooSoonText = 388,
                  kProposalTooDearText = 386;
// The company book's link: 1 when command 34 was submitted.
uint32_t openCompanyProposalWindow(uint32_t proposingCompany);
// The deferred question's answer (values: proposal, player, proposing, target): asked, then sent as
// command 35; a proposal closed or reused meanwhile takes none.
void answerCompanyProposal(const char* question, const uint32_t* values);
void resetCompanyProposalState();
