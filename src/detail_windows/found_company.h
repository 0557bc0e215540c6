// The found-company window: the local chairman founds a company (his own investment, the outside
// capital, a name and a logo) or renames one and changes its logo. The window only submits commands
// 38 and 39 (economy/found_company_commands.h).
#pragma once
#include "economy/found_company_commands.h"

#include <cstdint>

struct Company;

// Controls the window adds into its box.
enum FoundCompanyControl : uint16_t {
    kInvestmentAmount = 35601,
    kInvestmentSlider = 35602,
    kOutsideAmount = 35605,
    kOutsideSlider = 35606,
    kCompanyNameField = 35609,
    kCompanyLogoPicture = 35610,
    kPreviousLogoButton = 35611,
    kNextLogoButton = 35612,
};

// Founds with a null company, else renames it. 1 when a command was submitted.
uint32_t openFoundCompanyWindow(Company* company);
void resetFoundCompanyState();
