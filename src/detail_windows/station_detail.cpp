/*
 * Shows a station as pictures stacked over a scene, one for each set bit of a display mask that
 * has a picture name, and turns the screen's buttons into commands and screen changes.
 * openStationDetailWindow fills g_shown from the selected station's record, and the rebuild
 * routines make the picture controls from g_shown. A purchase goes out as a command; the picture
 * follows when the world calls stationImproved, which hands the new bits to buyStationImprovement.
 * A newly placed station ends on the same path: stationPlaced holds its size bit back and the
 * handler's EV_NULL case reveals it.
 */
#include "detail_windows/station_detail.h"

#include "detail_windows/build_buy.h"
#include "detail_windows/station_cargo_box.h"
#include "detail_windows/station_list.h"
#include "detail_windows/station_screens_ids.h"
#include "economy/economy_records.h"
#include "engine/bitmap.h"
#include "engine/format.h"
#include "engine/language.h"
#include "engine/options.h"
#include "engine/sound.h"
#include "railway/railway_records.h"
#include "screens/message_box.h"
#include "screens/screen_switch.h"
#include "sim/commands.h"
#include "sim/core_commands.h"
#include "ui/control_commands.h"
#include "ui/control_record.h"
#include "ui/cursor.h"
#include "ui/picture.h"
#include "ui/screen_update.h"
#include "ui/text_control.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "world/core_commands.h"
#include "world/map_grid.h"
#include "world/message_windows.h"
#include "world/records/economy.h"
#include "world/records/map.h"
#include "world/records/railway.h"
#include "world/world.h"
#include "world/world_screens.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The picture name part of each bit; bit 29 has none.
constexpr const char* kPictureNames[kStationImprovementBits] = {
    "STAT1", "STAT2", "STAT3", "PHONE", "GRAPH", "RESTS", "RESTB", "SALOO", "POSTO", "CUSTM",
    "SANDT", "WATER", "TURNT", "TRAK2", "TRAK1", "HOTLB", "HOTLS", "LIQID", "REFRG", "GRAIN",
    "WAREH", "ROUND", "ENGIN", "ELEC1", "ELEC2", "ELEC3", "ROAD_", "ROADB", "trees", ""};
// Indexed by art style. The three station sizes, bits 0 to 2, use all six letters; other pictures
// use V or M.
constexpr char kStyleLetters[6] = {'V', 'C', 'M', 'T', 'B', 'K'};
// Back to front.
constexpr int32_t kDrawingOrder[kStationImprovementBits] = {29, 26, 27, 22, 21, 20, 19, 18, 17, 16,
                                                            15, 25, 12, 0,  1,  28, 2,  11, 23, 14,
                                                            13, 24, 10, 9,  8,  7,  5,  6,  4,  3};
// The help text of bit n is this number plus n, so bit 3 takes text 1046.
constexpr int kFirstHelpText = 1043;
constexpr int kNoTrainText = 349, kNoCompanyText = 336, kRefusedText = 23;
constexpr int32_t kNewStationHint = 7;
constexpr const char* kPurchaseSound = "buybu61m.raw";
constexpr uint32_t kRevealMs = 1000;
// Bits of a track piece's flags: 17 means double and electric, 16 electric on single track.
constexpr uint8_t kTrackDoubleFlag = 1, kTrackElectricFlag = 16;
constexpr uint32_t bit(int32_t n) {
    return 1u << n;
}

// What the screen draws from. The track flags are kept beside the mask because each later change
// to the mask derives it again and needs them.
struct StationDetailState {
    uint32_t station = 0;
    uint32_t mask = 0;
    int32_t artStyle = 0;
    int32_t background = 0;
    uint8_t trackFlags = 0;
    // The new station still to be revealed and its size bit.
    uint32_t pendingStation = 0;
    uint32_t pendingBit = 0;
};
StationDetailState g_shown;

Window* detailWindow() {
    return screenWindow(kStationDetailScreen);
}

// The id is signed and tested before the cast, so 0 and negative ids give null instead of reaching
// the table as huge numbers. A record may be live and still marked deleted; that gives null as
// well.
const Station* liveStation(int32_t id) {
    if (id <= 0 || !g_stationTable || !isLiveRecord(g_stationTable, uint32_t(id))) return nullptr;
    const Station* s = getStation(uint32_t(id));
    return s->deleted ? nullptr : s;
}

// Flags of the track piece in the station's own map cell. With no cell, no piece or a dead piece
// the answer is 0, which stationDisplayBits shows as plain single track.
uint8_t trackFlagsAt(const Station* s) {
    const MapCell* cell = cellAt(int32_t(s->x), int32_t(s->y));
    if (!cell || !cell->trackPiece || !g_trackPieceTable ||
        !isLiveRecord(g_trackPieceTable, cell->trackPiece))
        return 0;
    return getTrackPiece(cell->trackPiece)->flags;
}

void markScreen() {
    addScreenDirtyRect(0, 0, 1023, 568, false);
    updateScreen();
}

// Each picture covers the same rectangle, so what hides what is settled by the layer, 0 for the
// background and 1 for the buildings, and by the order of adding within a layer.
void addPicture(Window* w, uint16_t id, int8_t layer, const char* set, const char* help) {
    PictureRecord p;
    p.common = commonRecord(kPictureControl, id, layer, kStationPictureX, kStationPictureY, kStationPictureW,
                            kStationPictureH);
    p.common.options = kOptNoPixelHitTest;
    p.common.imageSetName = set;
    p.common.helpText = help;
    p.image = 0;
    w->addControl(new PictureControl(&p));
}

// The previous or next station of the player's company in the table's order, wrapping; the current
// one when no other is found.
int32_t walkOwnStations(int32_t from, bool forwards) {
    const uint32_t company = playerCompanyId();
    if (!g_stationTable || from <= 0 || !isLiveRecord(g_stationTable, uint32_t(from))) return from;
    for (uint32_t id = uint32_t(from);;) {
        id = forwards ? g_stationTable->nextIdWrap(id) : g_stationTable->prevIdWrap(id);
        // Returning to the start ends the walk; without this test a company with no other station
        // would loop forever.
        if (!id || id == uint32_t(from)) return from;
        const Station* s = getStation(id);
        if (!s->deleted && s->owner == company) return int32_t(id);
    }
}

// Choosing the station already selected leaves the screen as it is, which is what happens when
// walkOwnStations finds no other one.
void showStation(int32_t id) {
    if (id == g_selectedStationId) return;
    g_selectedStationId = id;
    openStationDetailWindow();
}

// The new name is posted as a command and not written to the record here. A missing field or a
// station that has gone meanwhile posts nothing.
void rename(const Window* w) {
    const auto* field = w ? dynamic_cast<const TextControl*>(w->findControl(kStationName)) : nullptr;
    if (!field || !liveStation(g_selectedStationId)) return;
    RenameStationCommand c;
    c.station = int16_t(g_selectedStationId);
    copyStringN(c.name, field->text.c_str(), sizeof c.name - 1);
    postCommand(c);
}

// Keeps the selected train if the player's company owns it, else takes the first owned one in the
// table's order. The choice is stored before the switch, and with no train the player gets a
// message and stays here.
void openTrainScreen() {
    const uint32_t company = playerCompanyId();
    int32_t train = g_selectedTrainId;
    auto own = [company](int32_t id) {
        return id > 0 && g_trainTable && isLiveRecord(g_trainTable, uint32_t(id)) &&
               getTrain(uint32_t(id))->owner == int32_t(company);
    };
    if (!own(train)) {
        train = 0;
        for (uint32_t id = g_trainTable ? g_trainTable->firstId() : 0; id && !train;
             id = g_trainTable->nextId(id))
            if (own(int32_t(id))) train = int32_t(id);
    }
    if (!train) {
        showMessageBox(getText(kNoTrainText), 0);
        return;
    }
    g_selectedTrainId = train;
    setScreenMode(kTrainDetailScreen, 1);
}

// Keeps the company last shown while it is active, else falls back to the first in the roster. An
// empty roster gives a message and no switch.
void openCompanyScreen() {
    const bool active = g_shownCompanyId > 0 && isLiveRecord(g_companyTable, uint32_t(g_shownCompanyId)) &&
                        getCompany(uint32_t(g_shownCompanyId))->active;
    if (!active) {
        const Company* first = getCompanyCount() > 0 ? getRosterCompany(0) : nullptr;
        if (!first) {
            showMessageBox(getText(kNoCompanyText), 0);
            return;
        }
        g_shownCompanyId = int32_t(first->id);
    }
    setScreenMode(kCompanyDetailScreen, 1);
}

// The refusal comes before the dialog, so nobody picks improvements that cannot be bought. The
// dialog leaves its result in g_buildBuy.choice, read only after it returns true; a false return
// posts nothing. The picture is not touched here but in stationImproved.
void buyImprovements() {
    if (!stationImprovementsAllowed()) {
        showMessageBox(getText(kRefusedText), 0);
        return;
    }
    if (!liveStation(g_selectedStationId)) return;
    if (!openBuildBuyDialog(uint32_t(g_selectedStationId))) return;
    ImproveStationCommand c;
    c.station = int16_t(g_selectedStationId);
    c.improvements = g_buildBuy.choice;
    postCommand(c);
}

// The world's calls.
void stationImproved(uint32_t stationId, uint32_t bits) {
    if (g_screenMode != kStationDetailScreen || !detailWindow() || g_shown.station != stationId) return;
    // The purchase runs with the suspension count at 0. The former value is put back afterwards,
    // so that callers further out still balance their own increments and decrements.
    const int32_t held = g_refreshSuspended;
    g_refreshSuspended = 0;
    buyStationImprovement(bits);
    g_refreshSuspended = held;
}

void stationPlaced(uint32_t stationId) {
    const Station* s = liveStation(int32_t(stationId));
    if (!s || !playerCompanyId() || s->owner != playerCompanyId()) return;
    // The pending fields must be set before the screen is filled, since openStationDetailWindow
    // takes the size bit out of the mask by them. Set later, the building would appear at once and
    // have nothing left to reveal.
    g_shown.pendingStation = stationId;
    g_shown.pendingBit = s->improvements & (bit(0) | bit(1) | bit(2));
    g_selectedStationId = int32_t(stationId);
    // When this screen is already up it is filled again directly; otherwise the screen switch
    // brings it up.
    if (g_screenMode == kStationDetailScreen)
        openStationDetailWindow();
    else
        setScreenMode(kStationDetailScreen);
}

} // namespace

uint32_t playerCompanyId() {
    const int32_t id = g_currentCompanyId;
    return id > 0 && g_companyTable && isLiveRecord(g_companyTable, uint32_t(id)) ? uint32_t(id) : 0;
}

// Bits 26, 12 and 27 (a road, the turntable, another road) exist just while a building that needs
// them does, and bit 25 also needs electric track. Then the larger of a pair drops the smaller.
// Bits 0, 1, 5 and 6 come out as 1, 6 and 26: 5 or 6 brings 26, 1 drops 0 and 6 drops 5. The
// dropped bits are lost from the result, so deriving again later does not bring them back.
uint32_t deriveStationBits(uint32_t m, uint8_t trackFlags) {
    m = (m & (bit(5) | bit(6) | bit(7) | bit(8) | bit(9))) ? m | bit(26) : m & ~bit(26);
    m &= ~bit(25);
    if (m & (bit(21) | bit(22))) {
        m |= bit(12);
        if (trackFlags & kTrackElectricFlag) m |= bit(25);
    } else {
        m &= ~bit(12);
    }
    m = (m & (bit(15) | bit(16))) ? m | bit(27) : m & ~bit(27);
    if (m & bit(2)) m &= ~(bit(1) | bit(0));
    if (m & bit(1)) m &= ~bit(0);
    if (m & bit(6)) m &= ~bit(5);
    if (m & bit(15)) m &= ~bit(16);
    if (m & bit(3)) m &= ~bit(4);
    return m;
}

// Bits 13, 14, 23 and 24 follow the track alone, whatever the station's mask says. Flags 17 set
// all four, flags 1 set 13 and 14, flags 16 set 14 and 23. Bit 24 needs both double and electric
// track.
uint32_t stationDisplayBits(uint32_t m, uint8_t trackFlags) {
    m |= bit(14);
    m &= ~(bit(23) | bit(24));
    if (trackFlags & kTrackElectricFlag) m |= bit(23);
    if (trackFlags & kTrackDoubleFlag) {
        m |= bit(13);
        if (trackFlags & kTrackElectricFlag) m |= bit(24);
    } else {
        m &= ~bit(13);
    }
    return deriveStationBits(m, trackFlags);
}

int32_t stationBackgroundOf(uint32_t stationId) {
    const Station* s = liveStation(int32_t(stationId));
    return s ? std::min<int32_t>(s->background, 7) : 0;
}

// A style above 5 becomes 0, unlike a background, which is capped: a stored style of 6 gives 0, a
// stored background of 9 gives 7.
int32_t stationArtStyleOf(uint32_t stationId) {
    const Station* s = liveStation(int32_t(stationId));
    if (!s || !g_buildingTable || !isLiveRecord(g_buildingTable, s->building)) return 0;
    const int32_t style = getBuilding(s->building)->artStyle;
    return style <= 5 ? style : 0;
}

// The result lives in one static buffer that the next call overwrites. Bit 1 in style 2 gives
// "SDMSTAT2.imb"; bits 5 and 6 have just two looks, M for styles 2 and 5 and V for the rest. A
// style out of range counts as 0.
const char* stationPictureName(int32_t n, int32_t artStyle) {
    static char name[32];
    if (n < 0 || n >= kStationImprovementBits || !*kPictureNames[n]) return "";
    const int32_t style = artStyle >= 0 && artStyle <= 5 ? artStyle : 0;
    char letter = 'V';
    if (n <= 2) letter = kStyleLetters[style];
    if (n == 5 || n == 6) letter = style == 2 || style == 5 ? 'M' : 'V';
    std::snprintf(name, sizeof name, "SD%c%s.imb", letter, kPictureNames[n]);
    return name;
}

uint32_t shownStationId() {
    return g_shown.station;
}
uint32_t shownStationMask() {
    return g_shown.mask;
}
int32_t shownStationArtStyle() {
    return g_shown.artStyle;
}
int32_t shownStationBackground() {
    return g_shown.background;
}
uint32_t pendingNewStationBit() {
    // With nothing pending and no station shown both ids are 0 and match, but the pending bit is 0
    // then too.
    return g_shown.pendingStation == g_shown.station ? g_shown.pendingBit : 0;
}

void refreshStationDerivedBits() {
    g_shown.mask = deriveStationBits(g_shown.mask, g_shown.trackFlags);
}

void rebuildStationPicture() {
    Window* w = detailWindow();
    if (!w) return;
    for (int32_t n : kDrawingOrder) {
        // The old control goes even when its bit is no longer set, otherwise a hidden or removed
        // building would stay on screen. Removing and adding each one in turn also renews the
        // stacking order.
        w->removeControls(kStationFirstPicture + n, kStationFirstPicture + n, nullptr);
        if (!g_shown.station || !(g_shown.mask & bit(n))) continue;
        const char* set = stationPictureName(n, g_shown.artStyle);
        if (!*set) continue;
        // A text shorter than two characters counts as no help.
        const char* help = getText(kFirstHelpText + n);
        addPicture(w, uint16_t(kStationFirstPicture + n), 1, set,
                   help && std::strlen(help) >= 2 ? help : nullptr);
    }
    addScreenDirtyRect(kStationPictureX, kStationPictureY, kStationPictureX + kStationPictureW - 1,
                       kStationPictureY + kStationPictureH - 1, false);
}

void rebuildStationBackground() {
    Window* w = detailWindow();
    if (!w) return;
    w->removeControls(kStationBackgroundPicture, kStationBackgroundPicture, nullptr);
    char set[32];
    // The files count from 1: background 0 is sdmbkg1.imb and 7 is sdmbkg8.imb.
    std::snprintf(set, sizeof set, "sdmbkg%d.imb", std::clamp(g_shown.background, 0, 7) + 1);
    addPicture(w, kStationBackgroundPicture, 0, set, nullptr);
    addScreenDirtyRect(kStationPictureX, kStationPictureY, kStationPictureX + kStationPictureW - 1,
                       kStationPictureY + kStationPictureH - 1, false);
}

// Fills the screen for g_selectedStationId, also when the player steps to another station. With no
// live station the mask stays 0, so the rebuild below takes every building picture away.
void openStationDetailWindow() {
    Window* w = detailWindow();
    if (!w) return;
    ++g_refreshSuspended;
    invalidateWholeScreen();
    const Station* s = liveStation(g_selectedStationId);
    g_shown.station = s ? uint32_t(g_selectedStationId) : 0;
    g_shown.mask = 0;
    if (s) {
        // The flags come first because the display mask is worked out from them.
        g_shown.trackFlags = trackFlagsAt(s);
        g_shown.artStyle = stationArtStyleOf(g_shown.station);
        g_shown.background = stationBackgroundOf(g_shown.station);
        uint32_t mask = s->improvements;
        // A new station's size waits for its reveal.
        if (g_shown.pendingStation == g_shown.station) mask &= ~g_shown.pendingBit;
        g_shown.mask = stationDisplayBits(mask, g_shown.trackFlags);
        w->sendEvent(CMD_SET_PAINT_CALLBACK, kStationCargoBox,
                     reinterpret_cast<uintptr_t>(&drawStationCargoBox), 0);
        // A name that fills its whole array has no terminating zero, so its length is bounded by
        // the array.
        const std::string name(s->name, strnlen(s->name, sizeof s->name));
        w->sendEvent(CMD_SET_TEXT, kStationName, reinterpret_cast<uintptr_t>(name.c_str()), 0);
    } else {
        // With no station to show, a waiting reveal is dropped.
        g_shown.pendingStation = g_shown.pendingBit = 0;
    }
    rebuildStationBackground();
    rebuildStationPicture();
    if (g_refreshSuspended > 0) --g_refreshSuspended;
}

// Takes a before and an after snapshot around the change and lets restoreChangedArea go from one
// to the other. The cursor stays hidden from before the first snapshot until the reveal is over,
// so it is in neither picture. With fizzle off, the new picture is simply drawn.
void buyStationImprovement(uint32_t bits) {
    if (!detailWindow() || !g_shown.station) return;
    const bool fizzle = !(g_options && g_options->disableBuildingFizzle);
    if (fizzle) {
        if (g_cursorManager) g_cursorManager->hide(false);
        updateScreen();
        snapshotScreenA();
    }
    // Keeps bits 0 to 29, the ones that have an entry in the tables above.
    g_shown.mask |= bits & (bit(kStationImprovementBits) - 1);
    refreshStationDerivedBits();
    rebuildStationPicture();
    if (const SoundEntry* e = findSoundEntry(kPurchaseSound)) playSound(e, 0, 100, -1, 0);
    if (!fizzle) {
        updateScreen();
        return;
    }
    updateScreen(false);
    snapshotScreenB();
    restoreChangedArea(kRevealMs);
    if (g_cursorManager) g_cursorManager->show(false);
}

// Returns 0 for an event handled here and 1 for the rest.
uint32_t stationDetailWindowHandler(UiEvent* ev) {
    Window* w = detailWindow();
    switch (ev->type) {
    case EV_NULL:
        // A reveal waits until no refresh is suspended, so it does not start halfway through a
        // fill.
        if (g_shown.pendingStation && g_refreshSuspended == 0) {
            const bool shown = g_shown.pendingStation == g_shown.station;
            const uint32_t bits = g_shown.pendingBit;
            // Cleared before the reveal, after copying the bits, so that an EV_NULL arriving
            // during it cannot start it twice. If another station is shown by now, the reveal is
            // skipped but the hint still comes.
            g_shown.pendingStation = g_shown.pendingBit = 0;
            if (shown) buyStationImprovement(bits);
            showHintOnce(kNewStationHint);
        }
        return 1;
    case EV_CONTROL_ACTIVATED:
        switch (ev->p1) {
        case kStationName:
            rename(w);
            return 0;
        default:
            return 1;
        }
    case EV_CONTROL_RELEASED:
        switch (ev->p1) {
        case kStationTrainButton:
            openTrainScreen();
            return 0;
        case kStationCompanyButton:
            openCompanyScreen();
            return 0;
        case kStationPlayerButton:
            setScreenMode(kPlayerDetailScreen, 1);
            return 0;
        case kStationBuy:
            buyImprovements();
            return 0;
        case kStationPrevious:
        case kStationNext:
            showStation(walkOwnStations(g_selectedStationId, ev->p1 == kStationNext));
            return 0;
        case kStationMainButton:
            setScreenMode(kMainMapScreen, 1);
            return 0;
        case kStationListButton:
            setScreenMode(kStationListScreen, 1);
            return 0;
        default:
            return 1;
        }
    default:
        return 1;
    }
}

// Bits 26 to 29 are out of reach. Deriving has the last word: adding bit 0 beside bit 1 drops it
// again, and bit 25 stays only with bit 21 or 22 on electric track.
void addStationBuildingForEdit(int32_t n) {
    if (n < 0 || n >= 26 || !g_shown.station || (g_shown.mask & bit(n))) return;
    g_shown.mask |= bit(n);
    refreshStationDerivedBits();
    rebuildStationPicture();
    markScreen();
}

// Removing a larger building does not bring back the smaller one it replaced, since that bit has
// left the mask. Bit 12 returns at once while bit 21 or 22 is set.
void removeStationBuildingForEdit(int32_t n) {
    if (n < 0 || n >= 26 || !g_shown.station || !(g_shown.mask & bit(n))) return;
    g_shown.mask &= ~bit(n);
    refreshStationDerivedBits();
    rebuildStationPicture();
    markScreen();
}

void setStationArtStyle(int32_t style) {
    if (style < 0 || style > 5 || !g_shown.station || style == g_shown.artStyle) return;
    g_shown.artStyle = style;
    rebuildStationPicture();
    markScreen();
}

// The building pictures are left alone, as the background has its own control on the layer below.
void setStationBackground(int32_t background) {
    if (background < 0 || background > 7 || !g_shown.station || background == g_shown.background) return;
    g_shown.background = background;
    rebuildStationBackground();
    markScreen();
}

// Registers the list screen too, so both screens come and go together with the two world hooks.
void installStationScreens() {
    g_screenRoutines[kStationDetailScreen].handler = stationDetailWindowHandler;
    g_screenRoutines[kStationDetailScreen].fill = openStationDetailWindow;
    g_screenRoutines[kStationListScreen].handler = stationListWindowHandler;
    g_screenRoutines[kStationListScreen].fill = openStationListWindow;
    g_worldScreenHooks.stationImproved = stationImproved;
    g_worldScreenHooks.stationPlaced = stationPlaced;
}

void removeStationScreens() {
    g_screenRoutines[kStationDetailScreen] = ScreenRoutines{};
    g_screenRoutines[kStationListScreen] = ScreenRoutines{};
    g_worldScreenHooks.stationImproved = nullptr;
    g_worldScreenHooks.stationPlaced = nullptr;
}

void resetStationScreensState() {
    g_shown = StationDetailState{};
    resetBuildBuyState();
    resetStationCargoBoxState();
    resetStationListState();
}
