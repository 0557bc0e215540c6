/*
 * Turns the events of the company detail screen into page turns, screen switches, dialogs and game
 * commands. companyDetailScreenHandler receives each event and hands button and link ids to the
 * small helpers above it, which look up the shown company through bookCompany. Company actions
 * follow one pattern: check that the action is permitted, ask the player, look for the company
 * again, then post a command. The map editor's and sandbox's edits are the exception, since some
 * of them write to the company record directly. Shared state such as g_shownCompanyId,
 * g_companyBook and the selected station and train ids decides what the next redraw or screen
 * shows.
 */
#include "detail_windows/company_book_handler.h"

#include "detail_windows/company_book.h"
#include "detail_windows/company_dialogs.h"
#include "detail_windows/company_pages.h"
#include "detail_windows/found_company.h"
#include "economy/company_ai.h"
#include "economy/economy_commands.h"
#include "economy/economy_records.h"
#include "economy/players.h"
#include "economy/shareholder_vote.h"
#include "engine/format.h"
#include "engine/language.h"
#include "engine/sound.h"
#include "engine/text_utils.h"
#include "railway/railway_records.h"
#include "railway/territory.h"
#include "screens/message_box.h"
#include "screens/screen_switch.h"
#include "sim/commands.h"
#include "ui/control.h"
#include "ui/control_commands.h"
#include "ui/screen_update.h"
#include "ui/window.h"
#include "world/map_grid.h"
#include "world/records/economy.h"
#include "world/world.h"
#include "world/world_tables.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr int32_t kBankruptcyTooSoonText = 297, kBankruptcyRefusedText = 3412, kBankruptcyQuestion = 366;
constexpr int32_t kNoStationText = 348, kNoTrainText = 349;
constexpr int32_t kResignQuestion = 362, kTakeOverQuestion = 363, kVoteQuestion = 365;
constexpr int32_t kNumberEntryText = 230;
constexpr int32_t kBankruptcyWait = 5, kCompanySteps = 1000;
constexpr int32_t kTerritoryLinks = 32;
constexpr int32_t kHintOfTheBook = 12;
constexpr int32_t kEditLength = 30;

Window* bookWindow() {
    return screenWindow(kCompanyDetailScreen);
}

void message(int32_t text) {
    showMessageBox(getText(text), kBoxOk, -1, -1, nullptr, 0, -1, nullptr, nullptr, 0, 0);
}
// The box returns its answer, so the game state may differ afterwards; callers look up bookCompany
// again before they act. 102 is the confirming answer, and every other result counts as no.
bool askYes(int32_t text) {
    return showMessageBox(getText(text), kBoxYesNo, -1, -1, nullptr, 0, -1, nullptr, nullptr, 0, 0) == 102;
}

void removeDynamicControls() {
    clearCompanyScreenControls();
}

// The world edits of the editor's links change shared records outside the lockstep: a lone seat only.
bool editorEditsAllowed() {
    return editorOrSandbox() && getSeatCount() < 2;
}

// Commands are given the company id as a signed byte, which holds ids up to 127.
int8_t companyByte(const Company* c) {
    return int8_t(c->id);
}

// Walks the company table from the shown company, wrapping at the ends, until it meets a live and
// active record. With companies 1, 2 and 5 in the table and 2 inactive, a forward step from 1
// lands on 5.
void stepCompany(bool forward) {
    const Company* shown = bookCompany();
    if (!shown || !g_companyTable) return;
    uint32_t id = shown->id;
    // The step limit ends the walk even when no active company turns up.
    for (int32_t n = 0; n < kCompanySteps; ++n) {
        id = forward ? g_companyTable->nextIdWrap(id) : g_companyTable->prevIdWrap(id);
        if (id == 0) return;
        if (isLiveRecord(g_companyTable, id) && getCompany(id)->active) break;
    }
    // Coming back round to the starting company means there is no other to show. The live and
    // active tests are repeated because the loop can also end by running out of steps.
    if (id == shown->id || !isLiveRecord(g_companyTable, id) || !getCompany(id)->active) return;
    // Refreshing is held off while the company id and the pages disagree. The counter is lowered
    // again before updateScreen, and the test for zero keeps it from going negative.
    ++g_refreshSuspended;
    g_shownCompanyId = int32_t(id);
    if (g_screenMode == kCompanyDetailScreen) {
        removeDynamicControls();
        refreshCompanyBookPages(0);
    }
    if (g_refreshSuspended > 0) --g_refreshSuspended;
    updateScreen();
}

// The current station or train stays when it is special or the local company's; otherwise the
// company's first, or none.
void openOwnStation() {
    const uint32_t own = localPlayerCompanyId();
    int32_t s = g_selectedStationId;
    // A negative id is kept without a table lookup, so only positive ids are tested for being live
    // and owned by the local company.
    const bool keep = s < 0 || (s > 0 && own >= 1 && isLiveRecord(g_stationTable, uint32_t(s)) &&
                                getStation(uint32_t(s))->owner == own);
    // Starting nextStation from 0 yields the company's first station. Without a local company or
    // any stations the selection becomes 0, which brings up the message instead of the screen.
    if (!keep) s = own && getCompany(own)->stationCount > 0 ? Company::nextStation(getCompany(own), 0) : 0;
    g_selectedStationId = s;
    if (s == 0)
        message(kNoStationText);
    else
        setScreenMode(kStationDetailScreen);
}
void openOwnTrain() {
    const uint32_t own = localPlayerCompanyId();
    int32_t t = g_selectedTrainId;
    const bool keep = t < 0 || (t > 0 && own >= 1 && isLiveRecord(g_trainTable, uint32_t(t)) &&
                                getTrain(uint32_t(t))->owner == int32_t(own));
    // Same rule as for stations: the first train of the local company, or 0 when there is none.
    if (!keep) t = own && getCompany(own)->trainCount > 0 ? Company::nextTrain(getCompany(own), 0) : 0;
    g_selectedTrainId = t;
    if (t == 0)
        message(kNoTrainText);
    else
        setScreenMode(kTrainDetailScreen);
}

void turnTo(int32_t page) {
    refreshCompanyScreenPage(page, 0);
}

// Declares the shown company bankrupt after three tests: the action is allowed, enough years have
// passed since the last bankruptcy, and the last two full years brought nothing in. Each failed
// test has its own message, and the question comes only after all have passed.
void bankruptcy() {
    Company* c = bookCompany();
    if (!c) return;
    const int32_t year = int32_t(g_gameState.date.year);
    if (!bankruptcyAllowed()) return message(kNotAllowedText);
    // After a bankruptcy in 1850 the years up to 1854 are refused and 1855 is the first accepted.
    // The message names both 1850 and 1855.
    if (year - c->bankruptcyYear < kBankruptcyWait) {
        std::string a, b;
        formatNumber(a, 7, double(c->bankruptcyYear), 20, false);
        formatNumber(b, 7, double(c->bankruptcyYear + kBankruptcyWait), 20, false);
        const std::string text = formatMessage(getText(kBankruptcyTooSoonText), a.c_str(), b.c_str());
        showMessageBox(text.c_str(), kBoxOk, -1, -1, nullptr, 0, -1, nullptr, nullptr, 0, 0);
        return;
    }
    const bool losing = c->foundingYear <= year - 2 &&
                        Company::ledgerLineForYear(c, uint32_t(year - 2), 13) <= 0.0 &&
                        Company::ledgerLineForYear(c, uint32_t(year - 1), 13) <= 0.0;
    if (!losing) return message(kBankruptcyRefusedText);
    if (!askYes(kBankruptcyQuestion) || !bookCompany()) return;
    DeclareBankruptcyCommand cmd{};
    cmd.company = companyByte(c);
    postCommand(cmd);
}

void resign() {
    if (!askYes(kResignQuestion)) return;
    // The company is looked up after the answer, so the command names the one shown once the box
    // has closed.
    const Company* c = bookCompany();
    if (!c) return;
    ResignChairmanCommand cmd{};
    cmd.player = int8_t(g_localPlayerId);
    cmd.company = companyByte(c);
    postCommand(cmd);
}

void takeOver() {
    if (!askYes(kTakeOverQuestion)) return;
    const Company* c = bookCompany();
    if (!c) return;
    TakeOverCompanyCommand cmd{};
    cmd.player = int8_t(g_localPlayerId);
    cmd.company = companyByte(c);
    postCommand(cmd);
}

// Only the "too soon" refusal is explained to the player and returns 0; any other refusal ends
// quietly with 1.
uint32_t shareholderVote() {
    const Company* c = bookCompany();
    if (!c || g_localPlayerId < 1) return 1;
    const int32_t refusal = shareholderVoteRefusal(c->id, uint32_t(g_localPlayerId));
    if (refusal == kVoteTooSoonText) {
        message(kVoteTooSoonText);
        return 0;
    }
    if (refusal != 0) return 1;
    if (askYes(kVoteQuestion) && bookCompany()) proposeShareholderVote(c->id, uint32_t(g_localPlayerId));
    return 1;
}

void setTerritoryView(int32_t view) {
    // Choosing the view already shown does nothing, so neither the redraw nor the page sound is
    // repeated.
    if (view == g_companyBook.territoryView) return;
    ++g_refreshSuspended;
    g_companyBook.territoryView = uint8_t(view);
    refreshCompanyBookPages(0);
    removeDynamicControls();
    if (g_refreshSuspended > 0) --g_refreshSuspended;
    if (const SoundEntry* e = findSoundEntry(kPageTurnSound)) playSound(e, 0, 100, -1, 0);
    updateScreen();
}

// A number typed into the box, pre-filled with the current value; false when the box was declined.
// Anything beyond 32 bits saturates; a text without digits reads as 0.
bool askNumber(int32_t current, int32_t* value) {
    std::string shown;
    formatNumber(shown, 7, double(current), kEditLength, false);
    // The extra zeroed byte keeps the text terminated, since strncpy adds no terminator when it
    // fills all 30 characters.
    char buffer[kEditLength + 1] = {};
    std::strncpy(buffer, shown.c_str(), kEditLength);
    if (!askYesNo(getText(kNumberEntryText), kBoxOkCancel, buffer, kEditLength, 0)) return false;
    int32_t v = 0;
    if (!parseInteger(buffer, &v)) v = 0;
    *value = v;
    return true;
}

// Posts the difference between the typed amount and the present cash, not the new balance itself.
void setCash() {
    Company* c = bookCompany();
    if (!c || !editorEditsAllowed()) return;
    const double cash = Company::balanceItem(c, kCashItem);
    int32_t value = 0;
    // The cash is clamped before the cast because converting a double outside the 32-bit range is
    // undefined. A balance of 3,000,000,000 is offered as 2,147,483,647, while the adjustment
    // below still starts from the full balance.
    if (!askNumber(int32_t(std::clamp(cash, double(INT32_MIN), double(INT32_MAX))), &value)) return;
    if (!bookCompany()) return;
    AdjustCompanyCashCommand cmd{};
    cmd.company = companyByte(c);
    cmd.amount = cashAdjustment(cash, value);
    postCommand(cmd);
    removeDynamicControls();
}

void setTrackCells() {
    Company* c = bookCompany();
    if (!c || !editorEditsAllowed()) return;
    int32_t value = 0;
    if (!askNumber(c->trackAllowance, &value) || !bookCompany()) return;
    // Written straight into the record without a command, which is why editorEditsAllowed must
    // hold first.
    c->trackAllowance = value;
    removeDynamicControls();
}

// Returns 0 after dissolving, when the book's screen has been left for the main map, and 1 when
// nothing was done.
uint32_t dissolve() {
    Company* c = bookCompany();
    if (!c || !editorEditsAllowed()) return 1;
    ++g_refreshSuspended;
    Company::dissolve(c, 0);
    setScreenMode(kMainMapScreen);
    if (g_refreshSuspended > 0) --g_refreshSuspended;
    updateScreen();
    return 0;
}

void managerDialog() {
    Company* c = bookCompany();
    if (!c) return;
    // In the map editor fresh candidates are drawn each time the dialog is opened. This must come
    // before openManagerDialog, whose builder reads the candidates from the company record.
    // Sandbox mode alone keeps the existing ones.
    if (g_mapEditorMode && editorEditsAllowed())
        for (int32_t& candidate : c->managerCandidates)
            candidate = Company::pickManagerCandidate(c, -1);
    openManagerDialog();
}

// The mouse over the territory map: the territory under it names itself on the help line and
// becomes the map's help topic.
void territoryHelp(const UiEvent* e) {
    Window* w = bookWindow();
    Control* map = w ? w->findControl(kBookTerritoryMap) : nullptr;
    if (!map || e->target != map) return;
    const int32_t t = territoryUnderBookMap(e->x, e->y);
    const Territory* territory = t >= 0 ? territoryById(uint32_t(t)) : nullptr;
    // The topic is the number 8 followed by the territory id, such as "8 12" for territory 12; "0
    // 0" stands for no territory.
    map->helpTopic = territory ? "8 " + std::to_string(t) : "0 0";
    map->helpText = territory ? territory->name : "";
    if (showHelpMessage(map->helpText.c_str(), 1, true, true, uint32_t(-1))) g_updatePending = true;
}

} // namespace

int32_t cashAdjustment(double cash, int32_t value) {
    // Fractions of the present cash are dropped first: with 1234.56 in cash and 1000 typed, the
    // result is 1000 - 1234 = -234.
    const double difference = double(int64_t(value)) - std::trunc(cash);
    return int32_t(std::clamp(difference, double(INT32_MIN), double(INT32_MAX)));
}

// Scales the point from the control's size to map cells, then reads the territory of that cell.
// Water, points off the map and cells without a territory give -1. A territory that is not top
// level is answered with its parent.
int32_t territoryUnderBookMap(int32_t x, int32_t y) {
    Window* w = bookWindow();
    Control* map = w ? w->findControl(kBookTerritoryMap) : nullptr;
    if (!map || map->rec.width <= 0 || map->rec.height <= 0 || g_mapWidth <= 0 || g_mapHeight <= 0) return -1;
    const int32_t cx = map->screenX(), cy = map->screenY();
    // The column is clamped so that points beyond the page's edges still read inside the curve
    // table.
    const int32_t curveColumn = std::clamp(x + 22, 0, kPageCurveColumns - 1);
    // On a control 200 pixels wide showing a map of 100 columns, a point 50 pixels from its left
    // edge falls in column 25.
    const double fx = double(x - cx) / map->rec.width * g_mapWidth;
    const double fy = double(y - cy + pageCurve()[curveColumn]) / map->rec.height * g_mapHeight;
    // Tested before the casts, because truncation would turn -0.5 into cell 0.
    if (fx < 0 || fy < 0) return -1;
    const int32_t col = int32_t(fx), row = int32_t(fy);
    if (col >= g_mapWidth || row >= g_mapHeight) return -1;
    const MapCell* cell = cellAt(col, row);
    if (!cell || cellTerrainType(cell) == kWaterTerrainKind) return -1;
    const Territory* t = territoryById(cell->territory);
    if (!t) return -1;
    if (!t->topLevel) {
        const Territory* parent = territoryById(t->parent);
        return parent ? int32_t(parent->id) : -1;
    }
    return int32_t(t->id);
}

// Tabs respond to activation, all other controls to release, so a single click does not run an
// action twice. Null events carry the idle work: the hint and the pending redraw.
uint32_t companyDetailScreenHandler(UiEvent* e) {
    if (e->type == EV_NULL) {
        showHintOnce(kHintOfTheBook);
        redrawMarkedCompanyBook();
        return 1;
    }
    if (e->type == EV_MOUSE_MOVE) {
        territoryHelp(e);
        return 1;
    }
    if (e->type != EV_CONTROL_ACTIVATED && e->type != EV_CONTROL_RELEASED) return 1;
    const int32_t id = int32_t(e->p1);
    if (e->type == EV_CONTROL_ACTIVATED) {
        if (id >= kBookFirstTab && id < kBookFirstTab + kBookTabs) setCompanyBookTab(id - kBookFirstTab, 1);
        return 1;
    }
    // May be null; the cases that use it test it, and the helpers look the company up themselves.
    Company* c = bookCompany();
    switch (id) {
    case kBookPreviousPages:
        // The book shows two pages side by side, so a turn moves by two.
        if (companyBookHasPreviousPages()) turnTo(g_companyBook.page - 2);
        return 1;
    case kBookNextPages:
        if (companyBookHasNextPages()) turnTo(g_companyBook.page + 2);
        return 1;
    case kBookPlayerButton:
    case kBookChairmanButton:
        setScreenMode(kPlayerDetailScreen);
        return 1;
    case kBookStockButton:
        if (stockTradingAllowed())
            setScreenMode(kStockScreen);
        else
            message(kNotAllowedText);
        return 1;
    case kBookStationButton:
        openOwnStation();
        return 1;
    case kBookTrainButton:
        openOwnTrain();
        return 1;
    case kBookPreviousCompany:
        stepCompany(false);
        return 1;
    case kBookNextCompany:
        stepCompany(true);
        return 1;
    case kBookMainMapButton:
        setScreenMode(kMainMapScreen);
        return 0;
    case kBookCompanyListButton:
        setScreenMode(kCompanyListScreen);
        return 1;
    case kLinkPreviousPages:
        turnTo(g_companyBook.page - 2);
        return 1;
    case kLinkNextPages:
        turnTo(g_companyBook.page + 2);
        return 1;
    case kLinkManager:
        managerDialog();
        return 1;
    case kLinkDividend:
        sendDividendCommand();
        return 1;
    case kLinkProposal:
        if (c) openCompanyProposalWindow(c->id);
        return 0;
    case kLinkIssueShares:
        offerShareIssue();
        return 1;
    case kLinkBuyBack:
        offerShareBuyBack();
        return 1;
    case kLinkIssueBond:
        offerBondIssue();
        return 1;
    case kLinkBankruptcy:
        bankruptcy();
        return 1;
    case kLinkResign:
        if (resignationAllowed()) resign();
        return 1;
    case kLinkTakeOver:
        takeOver();
        return 1;
    case kLinkSetCash:
        setCash();
        return 1;
    case kLinkRename:
        if (c) openFoundCompanyWindow(c);
        updateScreen();
        return 1;
    case kLinkDissolve:
        return dissolve();
    case kLinkVote:
        return shareholderVote();
    case kLinkSetTrack:
        setTrackCells();
        return 1;
    default:
        break;
    }
    // The remaining ids form runs in which the offset from the first id is the index. Territory
    // and bond indexes are also checked against the present counts, so a link left from a longer
    // list does nothing.
    if (id >= kLinkFirstView && id < kLinkFirstView + 3) {
        setTerritoryView(id - kLinkFirstView);
    } else if (id >= kLinkFirstTerritory && id < kLinkFirstTerritory + kTerritoryLinks) {
        if (id - kLinkFirstTerritory < countEnabledTerritories())
            openTerritoryRightsDialog(id - kLinkFirstTerritory);
    } else if (id >= kLinkFirstBond && id < kLinkFirstBond + kCompanyBonds) {
        if (c && id - kLinkFirstBond < c->bondCount) offerBondRepayment(id - kLinkFirstBond);
    }
    return 1;
}

// What the chairman's screen shares with the book.
void openOwnStationScreen() {
    openOwnStation();
}
void openOwnTrainScreen() {
    openOwnTrain();
}
bool bookEditsAllowed() {
    return editorEditsAllowed();
}
bool askBookNumber(int32_t current, int32_t* value) {
    return askNumber(current, value);
}
