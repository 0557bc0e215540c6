// The company's money decisions offered by the book's links: issuing and buying back shares, issuing
// and repaying bonds, the dividend and hiring a manager. Each checks the rules and the company's means,
// shows the terms and, when accepted, submits one game command; nothing here changes the world.
#pragma once
#include "engine/ui_event.h"

#include <cstdint>
#include <string>

class Window;
struct Font;
struct ManagerRecord;

enum CompanyDialogControl : uint16_t {
    kManagerHireFirst = 1681, // and 1682
    kDividendUp = 1683,
    kDividendDown = 1684,
    kDividendText = 1685,
    kPayoutText = 1686,
};

// The shares a block of an offer holds: a twentieth of those outstanding, in whole thousands.
int32_t shareBlock(int32_t sharesOutstanding);
// The step of the dividend's buttons, in cents: about a sixth of the dividend, in fives, at least 5.
int32_t dividendStepCents(float dividend);
// Editor or sandbox play waives the affordability checks.
bool editorOrSandbox();

void offerShareIssue();
void offerShareBuyBack();
void offerBondIssue();
void offerBondRepayment(int32_t bond);
void openManagerDialog();
// A box's "eagled.imb" button with a caption, on layer 1.
void addEagleButton(Window* w, uint16_t id, int32_t x, int32_t y, int32_t width, int32_t height,
                    int16_t normal, int16_t pressed, const char* caption);
// A manager's effects, a line each: name and value on one line when they fit the width, else on two.
std::string managerEffectLines(const ManagerRecord* manager, Font* font, int32_t width);

void buildDividendDialog(Window* window, int32_t x, int32_t y, int32_t w, int32_t h);
uint32_t handleDividendDialog(Window* window, UiEvent* event);
void updateDividendTexts();
void sendDividendCommand();
void buildManagerDialog(Window* window, int32_t x, int32_t y, int32_t w, int32_t h);
uint32_t handleManagerDialog(Window* window, UiEvent* event);

// The dividend being edited and the signing costs shown; the dialogs' own state.
struct CompanyDialogState {
    float workingDividend = 0.0f;
    int32_t candidateCost[2] = {};
    Window* dividendBox = nullptr;
};
extern CompanyDialogState g_companyDialogs;
void resetCompanyDialogState();
