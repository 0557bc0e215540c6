// Tabs 1 and 2 of the company book: one income statement or balance sheet a page, newest first, the
// income tab opening on the lifetime totals. The builders are declared with the book's other pages.
#pragma once
#include <cstdint>
#include <string>

struct Company;

// The page texts for a year (kLifetimeYear: the lifetime column of the income statement).
std::string incomeStatementText(const Company* company, uint32_t year);
std::string balanceSheetText(const Company* company, uint32_t year);
