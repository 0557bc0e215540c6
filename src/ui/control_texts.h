// The program's table of control captions and help texts, by layout and control id, so that layouts
// carry no language.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct ControlTextRow {
    uint8_t layoutIndex;
    uint8_t kind; // 0 caption, 1 help text
    uint16_t controlId;
    uint16_t textNumber;
};

constexpr int kLayoutNameCount = 44;
extern const char* const kLayoutNames[kLayoutNameCount];
struct CatalogLayout;
// The catalog the rows come from. The layouts lie in the layers above the toolkit, so the program's
// start hands the joined catalog over before any window loads; until then there are no rows.
void setControlTextCatalog(std::span<const CatalogLayout> catalog);
// In table order: each catalog layout's controls in order, caption row before help row.
const std::vector<ControlTextRow>& controlTextRows();

// The set-up screen's layout name, chosen by the game at start-up; it takes the rows of SETUP.WIN.
extern std::string g_setupLayoutName;

// The index whose rows a layout takes: the last matching name wins, compared without case; -1 = none.
int controlTextIndexForLayout(const char* layoutName);
