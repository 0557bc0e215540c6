// The found-company window. Nothing here writes a shared record: the free logos count the renamed
// company's own logo as free inside the window only, and the default name is read here and advanced by
// the founding command.
#include "detail_windows/found_company.h"

#include "detail_windows/company_book.h"
#include "detail_windows/dialog_controls.h"
#include "economy/economy_records.h"
#include "economy/founding.h"
#include "engine/format.h"
#include "engine/language.h"
#include "engine/options.h"
#include "screens/message_box.h"
#include "sim/commands.h"
#include "ui/control_commands.h"
#include "ui/screen_update.h"
#include "ui/scroll_bar.h"
#include "ui/text_control.h"
#include "ui/window.h"
#include "world/records/economy.h"
#include "world/world.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int32_t kFoundText = 146, kRenameText = 2318;
constexpr int32_t kFoundHeight = 410, kRenameHeight = 310;
constexpr int32_t kInvestmentCaption = 541, kOutsideCaption = 542, kNameCaption = 543, kLogoCaption = 544;
constexpr int32_t kAccepted = 102;
constexpr const char* kFrames = "eagled.imb";
constexpr const char* kLogos = "clogo_56.imb";

struct FoundCompanyState {
    uint32_t edited = 0; // 0 while founding; the company renamed (records move while the box runs)
    Window* window = nullptr;
    // Thirty characters and the terminator, matching the field's limit of 30.
    char name[31] = {};
    // A position in the list freeLogos returns, not a logo number; shownLogo translates it.
    int32_t logoIndex = 0;
    int32_t investment = 0;
    SliderRange investmentRange;
    // The value -1 means no amount has been chosen yet, which makes recomputeOutside centre the
    // slider.
    int32_t outside = -1;
    SliderRange outsideRange;
    bool sliding = false; // a slider's callback is running
};
FoundCompanyState g_found;

// The logos no company in play holds, the edited company's own counted free.
std::vector<uint32_t> freeLogos() {
    std::vector<uint32_t> logos;
    for (uint32_t logo = 0; logo < uint32_t(kCompanyLogos); ++logo) {
        bool taken = false;
        // Read afresh from the roster on each call, because companies can come and go while the
        // box is open.
        for (int32_t n = 0; const Company* c = getRosterCompany(n); ++n)
            taken = taken || (c->active && c->id != g_found.edited && c->logo == logo);
        if (!taken) logos.push_back(logo);
    }
    return logos;
}

// Returns -1 when the logo is not in the list, which callers take as no longer free.
int32_t positionIn(const std::vector<uint32_t>& logos, uint32_t logo) {
    for (size_t i = 0; i < logos.size(); ++i)
        if (logos[i] == logo) return int32_t(i);
    return -1;
}

uint32_t shownLogo() {
    const std::vector<uint32_t> logos = freeLogos();
    if (logos.empty()) return 0;
    // The free list may have shrunk since the index was set; the remainder keeps it in range, so
    // index 5 with 4 free logos shows entry 1.
    return logos[size_t(g_found.logoIndex) % logos.size()];
}

std::string moneyText(int32_t amount) {
    std::string s;
    formatMoney(s, 2, double(amount), 11);
    return s;
}

// Null before the window is built and also when renaming, since that form has no sliders; callers
// test for it.
ScrollBarControl* slider(uint16_t id) {
    return g_found.window ? dynamic_cast<ScrollBarControl*>(g_found.window->findControl(id)) : nullptr;
}

// The outside range for the current investment, its slider kept at the current amount's position (the
// middle while there is none yet).
void recomputeOutside() {
    const Player* me = getLocalPlayer();
    g_found.outsideRange = outsideCapitalRange(g_found.investment, me ? Player::chairmanRating(me) : 0.0);
    const SliderRange& r = g_found.outsideRange;
    // With 11 positions the middle is (11 - 1) / 2 = 5.
    const int32_t position = g_found.outside == -1 ? (r.positions - 1) / 2 : r.positionOf(g_found.outside);
    if (ScrollBarControl* bar = slider(kOutsideSlider)) {
        bar->setRange(r.positions);
        bar->setPosition(position, false);
    }
}

void writeAmounts() {
    if (!g_found.window) return;
    // The two amounts are sent as text to their own controls; each string lives only for its pass
    // through the loop.
    for (auto [id, amount] :
         {std::pair{kInvestmentAmount, g_found.investment}, std::pair{kOutsideAmount, g_found.outside}}) {
        const std::string s = moneyText(amount);
        g_found.window->sendEvent(CMD_SET_TEXT, id, reinterpret_cast<uintptr_t>(s.c_str()), 0);
    }
}

// Handles both sliders. The investment is read first because the outside range depends on it. If
// the investment slider moved, that range is rebuilt before the outside position is read, so the
// position is turned into an amount on the new range and not on the old one.
void sliderMoved(ScrollBarControl* bar, int32_t) {
    // Setting a slider's range or position below must not start this work over, so a call made
    // meanwhile is ignored.
    if (g_found.sliding || !bar) return;
    g_found.sliding = true;
    // Raised here and lowered before updateScreen, so the changes to sliders and texts appear in
    // one refresh.
    ++g_refreshSuspended;
    if (ScrollBarControl* own = slider(kInvestmentSlider))
        g_found.investment = g_found.investmentRange.amountAt(own->position);
    if (bar->rec.id == kInvestmentSlider) recomputeOutside();
    if (ScrollBarControl* outside = slider(kOutsideSlider))
        g_found.outside = g_found.outsideRange.amountAt(outside->position);
    // Run again with the new outside amount, so the slider ends at the position that belongs to
    // that amount.
    recomputeOutside();
    writeAmounts();
    --g_refreshSuspended;
    g_found.sliding = false;
    updateScreen();
}

// Puts both sliders in the middle of their ranges. The investment must be set before
// recomputeOutside, which derives the second range from it.
void startSliders() {
    g_found.investmentRange = investmentRange(foundingFunds(getLocalPlayer()));
    const SliderRange& r = g_found.investmentRange;
    g_found.sliding = true;
    if (ScrollBarControl* bar = slider(kInvestmentSlider)) {
        bar->setRange(r.positions);
        bar->setPosition((r.positions - 1) / 2, false);
    }
    g_found.investment = r.amountAt((r.positions - 1) / 2);
    // Back to -1 so that recomputeOutside uses the middle position and not that of an earlier
    // amount.
    g_found.outside = -1;
    recomputeOutside();
    g_found.outside = g_found.outsideRange.amountAt((g_found.outsideRange.positions - 1) / 2);
    g_found.sliding = false;
    writeAmounts();
}

void buildWindow(Window* w, int32_t x, int32_t y, int32_t width, int32_t) {
    g_found.window = w;
    const std::vector<uint32_t> logos = freeLogos();
    // The standard library's generator: which logo is offered first is this machine's own business.
    g_found.logoIndex = logos.empty() ? 0 : std::rand() % int32_t(logos.size());
    // A remembered logo replaces the random one if it is still free; a negative option means none
    // is remembered. When renaming, the company's own logo replaces either further down.
    if (g_options && g_options->option467 >= 0) {
        const int32_t remembered = positionIn(logos, uint32_t(g_options->option467));
        if (remembered >= 0) g_found.logoIndex = remembered;
    }
    g_found.outside = -1;
    markHintShown(2);
    showHintOnce(3);
    const Company* renamed = g_found.edited ? getCompany(g_found.edited) : nullptr;
    const bool founding = renamed == nullptr;
    if (founding) {
        addDialogText(w, 0, x, y + 10, width, 16, getText(kInvestmentCaption));
        addDialogText(w, kInvestmentAmount, x + width - 130, y + 26, 130, 28, " ");
        addDialogSlider(w, kInvestmentSlider, x + 6, y + 26, 1)->positionCb = sliderMoved;
        addDialogText(w, 0, x, y + 66, width, 16, getText(kOutsideCaption));
        addDialogText(w, kOutsideAmount, x + width - 130, y + 82, 130, 28, " ");
        addDialogSlider(w, kOutsideSlider, x + 6, y + 82, 1)->positionCb = sliderMoved;
    }
    // The name and logo part starts below the two sliders when founding and moves up by 120 pixels
    // when renaming.
    const int32_t n = founding ? y + 130 : y + 10;
    if (founding) {
        // The counter is taken modulo the number of default names, so the names repeat once all
        // have been used.
        const std::string standard =
            getText(kFirstDefaultNameText + g_gameState.defaultNameCounter % kDefaultNames);
        // The last name typed is offered again if it has at least two characters; otherwise the
        // default name is used.
        const char* typed = g_options ? g_options->text471 : "";
        copyStringN(g_found.name, std::strlen(typed) >= 2 ? typed : standard.c_str(),
                    sizeof g_found.name - 1);
    } else {
        copyStringN(g_found.name, renamed->name, sizeof g_found.name - 1);
    }
    addDialogText(w, 0, x, n, width, 16, getText(kNameCaption));
    addDialogPicture(w, 0, 85, n + 16, 367, 31, kFrames, 23);
    addDialogField(w, kCompanyNameField, 91, n + 20, 355, 23, g_found.name, 30);
    addDialogText(w, 0, x - 7, n + 94, 160, 16, getText(kLogoCaption));
    if (!founding) {
        // The company's own logo is normally in the list because freeLogos does not count the
        // edited company; the first entry stands in if it is not found.
        const int32_t own = positionIn(logos, renamed->logo);
        g_found.logoIndex = own >= 0 ? own : 0;
    }
    addDialogPicture(w, kCompanyLogoPicture, 252, n + 64, 100, 100, kLogos, int16_t(shownLogo()));
    addDialogButton(w, kPreviousLogoButton, x + width - 100, n + 92, 34, 18, kFrames, 10, 11);
    addDialogButton(w, kNextLogoButton, x + width - 100, n + 114, 34, 18, kFrames, 12, 13);
    // Run last, because it looks up the sliders and amount texts by id and they must already be in
    // the window.
    if (founding) startSliders();
}

uint32_t handleWindow(Window* w, UiEvent* e) {
    // The typed name reaches the state on this event, and is also kept in the options as the next
    // suggestion, for a renaming as well as a founding.
    if (e->type == EV_CONTROL_ACTIVATED && e->p1 == kCompanyNameField) {
        if (const auto* field = dynamic_cast<const TextControl*>(w->findControl(kCompanyNameField))) {
            copyStringN(g_found.name, field->text.c_str(), sizeof g_found.name - 1);
            if (g_options) copyStringN(g_options->text471, g_found.name, sizeof g_options->text471 - 1);
            saveOptionsFile();
        }
        return 0;
    }
    if (e->type == EV_CONTROL_RELEASED && (e->p1 == kPreviousLogoButton || e->p1 == kNextLogoButton)) {
        const int32_t count = int32_t(freeLogos().size());
        if (count > 0) {
            // Going back adds count - 1 so that the sum stays positive: with 5 logos, index 0 goes
            // to (0 + 4) % 5 = 4, the last.
            const int32_t step = e->p1 == kPreviousLogoButton ? count - 1 : 1;
            g_found.logoIndex = (g_found.logoIndex + step) % count;
        }
        const uint32_t logo = shownLogo();
        w->sendEvent(CMD_SET_IMAGE, kCompanyLogoPicture, logo, 0);
        // Saved at each step, so the choice is remembered even if the box is then cancelled.
        if (g_options) g_options->option467 = int32_t(logo);
        saveOptionsFile();
        updateScreen();
        return 0;
    }
    return 1;
}

// Style 1 formats a plain count; other values format money.
std::string withNumber(int32_t text, int style, int32_t value) {
    std::string n;
    if (style == 1)
        formatNumber(n, 1, double(value), 16, false);
    else
        formatMoney(n, 2, double(value), 16);
    return formatMessage(getText(text), n.c_str());
}

} // namespace

// A null company means founding a new one, and only then can foundingRefusal turn the player away.
// Returns 1 once a command has been posted and 0 on refusal or cancel.
uint32_t openFoundCompanyWindow(Company* company) {
    const uint32_t renamed = company ? company->id : 0;
    if (!renamed) {
        if (const int32_t refusal = foundingRefusal(getLocalPlayer())) {
            // Text 144 takes the roster size and texts 145 and 2317 take the least funds; other
            // refusals are shown as they are.
            const std::string text = refusal == 144 ? withNumber(refusal, 1, kRosterSize)
                                     : refusal == 145 || refusal == 2317
                                         ? withNumber(refusal, 2, kLeastFoundingFunds)
                                         : std::string(getText(refusal));
            showMessageBox(text.c_str(), kBoxOk, -1, -1, nullptr, 0, -1, nullptr, nullptr, 0, 0);
            return 0;
        }
    }
    const FoundCompanyState saved = g_found;
    // Set before the box opens, because buildWindow chooses its form by it and freeLogos leaves
    // this company out.
    g_found.edited = renamed;
    const int32_t result =
        showMessageBox(getText(renamed ? kRenameText : kFoundText), kBoxOkCancel, -1, -1, nullptr, 0,
                       renamed ? kRenameHeight : kFoundHeight, buildWindow, handleWindow, 0, 0);
    const FoundCompanyState chosen = g_found;
    // Resolved before the saved state returns, because shownLogo reads the index and the edited
    // company from g_found.
    const uint32_t logo = shownLogo();
    g_found = saved;
    if (result != kAccepted) return 0;
    if (renamed) {
        // The game ran on while the box was open: the company may have gone.
        if (!isLiveRecord(g_companyTable, renamed)) return 0;
        RenameCompanyCommand cmd{};
        cmd.company = uint8_t(renamed);
        copyStringN(cmd.name, chosen.name, 30);
        cmd.logo = uint8_t(logo);
        postCommand(cmd);
        return 1;
    }
    // Looked up again after the box, so a player who is gone by then founds nothing.
    const Player* me = getLocalPlayer();
    if (!me) return 0;
    FoundCompanyCommand cmd{};
    cmd.player = uint8_t(me->id);
    copyStringN(cmd.name, chosen.name, 30);
    cmd.logo = uint8_t(logo);
    // Start capital covers both parts: 50,000 invested and 30,000 from outside send 80,000.
    // Without the max, an outside amount of -1 would turn into a huge unsigned number.
    cmd.startCapital = uint32_t(std::max(chosen.outside, 0)) + uint32_t(std::max(chosen.investment, 0));
    cmd.investment = uint32_t(std::max(chosen.investment, 0));
    postCommand(cmd);
    return 1;
}

// Also drops the window pointer, after which slider and writeAmounts do nothing.
void resetFoundCompanyState() {
    g_found = FoundCompanyState{};
}
