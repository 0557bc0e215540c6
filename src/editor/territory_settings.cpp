/*
 * Edits one territory record in place through the body of an OK/Cancel message box.
 * runTerritorySettingsBox keeps a byte copy of the record; the box then uses buildTerritoryBody to
 * lay out controls from the record and handleTerritoryBody to write answers straight back into it.
 * Changes that alter the layout or need tidying end in a rebuild, which draws the controls from
 * the record again. All of this shares g_territoryWindow, whose territory pointer is set only
 * while a box runs. On OK the changed access switches are replayed through
 * Territory::setAccessFlag; any other result copies the whole record back.
 */
#include "editor/territory_settings.h"

#include "detail_windows/dialog_controls.h"
#include "engine/format.h"
#include "engine/language.h"
#include "engine/text_utils.h"
#include "railway/railway_records.h"
#include "railway/territory.h"
#include "screens/message_box.h"
#include "screens/message_box_ids.h"
#include "ui/screen_update.h"
#include "ui/text_control.h"
#include "ui/window.h"
#include "world/message_windows.h"
#include "world/records/railway.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cstring>
#include <string>

// The record is copied to the backup and back as raw bytes, so a change in the size of Territory
// must be matched in the header's array or the build stops here.
static_assert(sizeof(Territory) == sizeof(TerritorySettingsState::backup));

namespace {

constexpr int32_t kBoxHeight = 410;
constexpr int32_t kNameLength = 30;
constexpr int32_t kMaxAmount = 32000; // thousands
constexpr int32_t kRowSlots = 4;
// An id marked + r stands for kRowSlots consecutive ids, so no other id may fall inside its run:
// kSettingBox covers 4424 to 4427 and kParentPicture follows at 4428. Body ids must stay between
// kNameField and kLastBodyControl, the range that rebuild removes.
enum : uint16_t {
    kNameField = 4401,
    kGroupBox = 4402,
    kSwitch3 = 4403,
    kAccessBox = 4404, // + r
    kOwnLabelsBox = 4408,
    kRowLabel = 4410,    // + r
    kRowPicture = 4414,  // + r
    kAmountField = 4418, // + r
    kNamePicture = 4423,
    kSettingBox = 4424, // + r
    kParentPicture = 4428,
    kParentField = 4429,
    kPercentPicture = 4431,
    kPercentField = 4432,
    kFirstLabel = 4460,
    kLastBodyControl = 4500,
};
struct TerritoryWindowState {
    TerritorySettingsState settings;
    uint16_t nextLabel = kFirstLabel;
};
TerritoryWindowState g_territoryWindow;

// Needs a running box: the pointer is null at other times.
Territory& territory() {
    return *g_territoryWindow.settings.territory;
}

// Labels take ids in order from 4460; from 4500 on they share that last id, so that none falls
// outside the range rebuild clears.
void label(Window* w, int32_t x, int32_t y, int32_t width, const char* text) {
    addDialogText(w,
                  g_territoryWindow.nextLabel < kLastBodyControl ? g_territoryWindow.nextLabel++
                                                                 : uint16_t(kLastBodyControl),
                  x, y, width, 16, text);
}
void field(Window* w, uint16_t id, uint16_t picture, int32_t x, int32_t y, int32_t width,
           const std::string& text, uint32_t maxLength) {
    addDialogPicture(w, picture, x - 4, y - 3, width + 8, 24, kBoxImages, kBoxEditImage);
    addDialogField(w, id, x, y, width, 18, text.c_str(), maxLength);
}
// A control that is missing or is not a text control reads as empty text.
std::string typed(Window* w, uint32_t id) {
    const auto* f = dynamic_cast<const TextControl*>(w->findControl(id));
    return f ? f->text : std::string();
}

// The old controls go first because the new body uses the same ids again.
void rebuild(Window* w) {
    w->removeControls(kNameField, kLastBodyControl, nullptr);
    buildTerritoryBody(w, g_territoryWindow.settings.x, g_territoryWindow.settings.y,
                       g_territoryWindow.settings.width, g_territoryWindow.settings.height);
    w->invalidate();
    updateScreen();
}

void storeName(Window* w) {
    // Cleared first so that a shorter name leaves no tail of the longer one before it.
    std::memset(territory().name, 0, sizeof territory().name);
    copyStringN(territory().name, typed(w, kNameField).c_str(), kNameLength);
}

// Ungrouping is refused for the first territory and for one that still has children.
void groupClicked() {
    Territory& t = territory();
    if (!t.topLevel)
        t.topLevel = 1;
    else if (t.id == 1)
        showMessageBox(getText(2392), 0);
    else if (Territory::countChildren(t.id) > 0)
        showMessageBox(getText(2393), 0);
    else
        t.topLevel = 0;
}

// The parent must be another live territory that is a group.
void parentTyped(Window* w) {
    // The field takes two characters, so no id above 99 can be typed and the cast to uint8_t below
    // loses nothing. A refused id leaves the old parent in the record.
    int32_t id = 0;
    const Territory* parent =
        parseInteger(typed(w, kParentField).c_str(), &id) && id >= 1 ? territoryById(uint32_t(id)) : nullptr;
    if (!parent || !parent->inUse)
        showMessageBox(getText(2390), 0);
    else if (!parent->topLevel || parent == g_territoryWindow.settings.territory)
        showMessageBox(getText(2391), 0);
    else
        territory().parent = uint8_t(id);
}

// The record holds thousands: 5500 typed is stored as 5 and comes back as 5000, and 40000000 is
// held to 32000. Negative amounts become 0; text that is no number changes nothing.
void amountTyped(Window* w, int32_t r) {
    int32_t typedValue = 0;
    if (parseInteger(typed(w, uint32_t(kAmountField + r)).c_str(), &typedValue))
        territory().settings[r] = uint16_t(std::clamp(typedValue / 1000, 0, kMaxAmount));
}

// Stored in hundredths of a percent, so 75 becomes 7500. Anything outside 1 to 100, or no number
// at all, stores 0.
void percentTyped(Window* w) {
    int32_t percent = 0;
    const bool fits =
        parseInteger(typed(w, kPercentField).c_str(), &percent) && percent >= 1 && percent <= 100;
    territory().counters[kTerritoryGoodwillCounter] = uint16_t(fits ? percent * 100 : 0);
}

uint8_t& toggled(uint8_t& flag) {
    flag = flag ? 0 : 1;
    return flag;
}

// The access switches edited in the box, applied through the railway's rule: the byte is put back as it
// was and the change made again the way the railway makes it.
void applyAccessChanges() {
    Territory& t = territory();
    const auto* before = reinterpret_cast<const Territory*>(g_territoryWindow.settings.backup);
    for (int32_t r = 0; r < kRowSlots; ++r) {
        const uint8_t now = t.access[r];
        // A switch turned on and off again equals its backup and causes no railway call.
        if (now == before->access[r]) continue;
        t.access[r] = before->access[r];
        Territory::setAccessFlag(t.id, 1 << r, now ? 1 : 0, 0, false);
    }
}

} // namespace

TerritorySettingsState& territorySettings() {
    return g_territoryWindow.settings;
}

// Needs settings.territory to be set. The rectangle is remembered so that rebuild can lay the body
// out again in the same place.
void buildTerritoryBody(Window* w, int32_t x, int32_t y, int32_t width, int32_t height) {
    g_territoryWindow.settings.window = w;
    g_territoryWindow.settings.x = x, g_territoryWindow.settings.y = y,
    g_territoryWindow.settings.width = width, g_territoryWindow.settings.height = height;
    g_territoryWindow.nextLabel = kFirstLabel;
    const Territory& t = territory();
    label(w, x, y + 4, width, getText(227));
    field(w, kNameField, kNamePicture, x + 4, y + 24, width - 8,
          std::string(t.name, strnlen(t.name, kNameLength)), kNameLength);
    label(w, x, y + 54, width - 110, getText(2394));
    const uint16_t percent = t.counters[kTerritoryGoodwillCounter];
    field(w, kPercentField, kPercentPicture, x + width - 100, y + 54, 96,
          percent ? std::to_string(percent / 100) : "0", 10);
    addDialogCheckBox(w, kGroupBox, x, y + 84, width, getText(2395), t.topLevel != 0);
    label(w, x + 22, y + 104, width - 22, getText(2411));
    // A territory that is not a group shows only its parent and one switch; the access rows below
    // are for groups.
    if (!t.topLevel) {
        label(w, x, y + 134, width - 110, getText(2396));
        field(w, kParentField, kParentPicture, x + width - 100, y + 134, 96, std::to_string(t.parent), 2);
        addDialogCheckBox(w, kSwitch3, x, y + 164, width, getText(2397), t.flag3 != 0);
        return;
    }
    addDialogCheckBox(w, kOwnLabelsBox, x, y + 134, width, getText(2398), t.sellsRightsSingly != 0);
    label(w, x + 22, y + 154, width - 22, getText(2399));
    // Two rows when rights are sold singly, otherwise row 0 alone. Their tops are 100 apart, at y
    // + 184 and y + 284; slots 2 and 3 get no controls.
    const int32_t rows = t.sellsRightsSingly ? 2 : 1;
    for (int32_t r = 0; r < rows; ++r) {
        const int32_t top = y + 184 + r * 100;
        const int32_t rowText = t.sellsRightsSingly ? (r == 0 ? 2452 : 2453) : 2353;
        addDialogCheckBox(w, uint16_t(kAccessBox + r), x, top, width, getText(rowText), t.access[r] != 0);
        addDialogCheckBox(w, uint16_t(kSettingBox + r), x + 22, top + 22, width - 22, getText(2401),
                          t.settingFlags[r] != 0);
        addDialogText(w, uint16_t(kRowLabel + r), x + 22, top + 50, width - 150, 16, getText(2402));
        field(w, uint16_t(kAmountField + r), uint16_t(kRowPicture + r), x + width - 120, top + 50, 116,
              std::to_string(int32_t(t.settings[r]) * 1000), 10);
    }
}

// Returning 1 leaves the event to the box. The release of OK stores the name but still returns 1,
// so the box goes on to handle its button.
uint32_t handleTerritoryBody(Window* w, UiEvent* ev) {
    if (!g_territoryWindow.settings.territory) return 1;
    // OK keeps a name typed without Enter.
    if (ev->type == EV_CONTROL_RELEASED && ev->p1 == kBoxFirstButton) storeName(w);
    if (ev->type != EV_CONTROL_ACTIVATED) return 1;
    Territory& t = territory();
    const auto id = uint32_t(ev->p1);
    if (id == kNameField) {
        storeName(w);
    } else if (id == kGroupBox) {
        groupClicked();
        // Needed after a refusal too: the check box is then drawn from the unchanged record.
        rebuild(w);
    } else if (id == kSwitch3) {
        toggled(t.flag3);
    } else if (id >= kAccessBox && id < kAccessBox + kRowSlots) {
        toggled(t.access[id - kAccessBox]);
    } else if (id == kOwnLabelsBox) {
        toggled(t.sellsRightsSingly);
        rebuild(w);
    } else if (id >= kAmountField && id < kAmountField + kRowSlots) {
        amountTyped(w, int32_t(id - kAmountField));
        // Replaces the typed text with the amount as stored, after rounding, clamping or rejected
        // input.
        rebuild(w);
    } else if (id >= kSettingBox && id < kSettingBox + kRowSlots) {
        toggled(t.settingFlags[id - kSettingBox]);
    } else if (id == kParentField) {
        parentTyped(w);
        rebuild(w);
    } else if (id == kPercentField) {
        percentTyped(w);
        rebuild(w);
    } else {
        return 1;
    }
    return 0;
}

bool runTerritorySettingsBox(Territory* t) {
    // With no territory, or with a box already running, no box is shown and the answer is still
    // true.
    if (!t || g_territoryWindow.settings.territory) return true;
    g_territoryWindow.settings = TerritorySettingsState{};
    g_territoryWindow.settings.territory = t;
    std::memcpy(g_territoryWindow.settings.backup, t, sizeof(Territory));
    const int32_t result = showMessageBox(getText(2403), kBoxOkCancel, -1, -1, nullptr, 0, kBoxHeight,
                                          buildTerritoryBody, handleTerritoryBody, 0, 0);
    if (result == kBoxFirstButton)
        applyAccessChanges();
    else
        std::memcpy(t, g_territoryWindow.settings.backup, sizeof(Territory));
    // Cleared last, since both applyAccessChanges and the restore read the backup held here. The
    // null pointer is also what lets the next box open.
    g_territoryWindow.settings = TerritorySettingsState{};
    return result == kBoxFirstButton;
}

// The toolkit's reset forgets the window: it is dropped, not closed.
void resetTerritorySettingsState() {
    g_territoryWindow = TerritoryWindowState{};
}
