// The info panel's pages, the right-click help of the main screen and the company view.
#include "screens/info_panel.h"

#include "detail_windows/stock_screen.h"
#include "economy/economy_records.h"
#include "engine/font.h"
#include "engine/format.h"
#include "engine/image_set.h"
#include "engine/language.h"
#include "engine/options.h"
#include "engine/pack_archive.h"
#include "engine/resource_cache.h"
#include "engine/timing.h"
#include "mapview/main_window_ids.h"
#include "mapview/map_camera.h"
#include "mapview/map_tools.h"
#include "mapview/map_view.h"
#include "mapview/tool_clicks.h"
#include "mapview/tool_overlay.h"
#include "railway/railway_records.h"
#include "railway/train.h"
#include "screens/car_type_popup.h"
#include "screens/info_popups.h"
#include "screens/main_screen.h"
#include "screens/message_box.h"
#include "screens/side_list.h"
#include "screens/status_area.h"
#include "screens/video_window.h"
#include "ui/control.h"
#include "ui/control_commands.h"
#include "ui/list_box.h"
#include "ui/map_section.h"
#include "ui/screen_hooks.h"
#include "ui/screen_update.h"
#include "ui/window_manager.h"
#include "world/map_grid.h"
#include "world/message_windows.h"
#include "world/messages.h"
#include "world/rolling_stock.h"
#include "world/terrain_tables.h"
#include "world/world.h"
#include "world/world_screens.h"
#include "world/world_tables.h"
#include <cstring>

#include <cstdio>

// The one state of the panel. updateInfoPanel decides what it shows, and the two draw callbacks
// get no object of their own, so they read text, pictures and ink choice from here at each
// repaint. A caller that wants mode 7 fills text, pageCompany and pagePlayer before it calls
// updateInfoPanel.
InfoPanelState g_infoPanel;

namespace {
constexpr int32_t kPanelLeft = 766, kPanelTop = 497, kPanelRight = 1003, kPanelBottom = 711;
constexpr int kShowOnMapText = 241, kNoHelpText = 450;
// Controls of the detail screens whose help names a person: the player screen's portrait, the company
// book's chairman and manager heads, the stock screen's chosen chairman.
constexpr uint32_t kPlayerPortraitHelp = 1005, kChairmanHelp = 1619, kManagerHelp = 1620,
                   kStockChairmanHelp = 1908;
constexpr int kSummaryTitleText = 130, kSummaryFirstText = 131, kSummarySecondText = 132,
              kSummaryRevenueText = 133, kSummaryDeliveredText = 110, kSummaryFeesText = 134,
              kSummaryCostText = 135, kSummaryProfitText = 136;
constexpr int kMessageFont = 2;
// The inks of the panel's pages: dark on the panel's light grey plate, where white could hardly be
// read; white over a company's logo or a portrait, which are dark.
constexpr int32_t kPlateInk = 3, kPictureInk = 0;
constexpr int32_t kSmallMapZoom = 7;

// The control group a mode switches on, or 0 for a mode without one, such as -1. Modes 2 and 3
// share a group, as do 6 and 7, which is why updateInfoPanel compares groups rather than modes
// when it decides what to switch off.
uint16_t groupOf(int32_t mode) {
    switch (mode) {
    case 0:
        return kDefaultPanelGroup;
    case 1:
        return kSelectionGroup;
    case 2:
    case 3:
        return kInfoObjectGroup;
    case 6:
    case 7:
        return kInfoPageGroup;
    default:
        return 0;
    }
}

// Takes the pointer by reference and nulls it, so a second release of the same field does nothing
// and no caller is left with a stale handle.
void releaseImage(void*& image) {
    if (image) releaseResource(image);
    image = nullptr;
}

// Pads the number to two digits: logo 7 gives brlogo07.imb, logo 12 gives brlogo12.imb.
std::string logoFile(int32_t logo) {
    char name[32];
    std::snprintf(name, sizeof name, "brlogo%s%d.imb", logo < 10 ? "0" : "", logo);
    return name;
}

// Null when the pack has no such item. The drawers accept that and leave the picture out. A set
// that was loaded belongs to the caller, who gives it back with releaseResource.
void* loadSet(const std::string& name) {
    return packItemExists(name) ? loadImageSet(name) : nullptr;
}

// Points into the live record, so the result is for immediate use. A record that is gone, or a
// mode other than 2 or 3, gives an empty name.
const char* objectName(int32_t mode, int32_t object) {
    if (mode == 2 && object > 0 && isLiveRecord(g_trainTable, uint32_t(object)))
        return getTrain(uint32_t(object))->name;
    if (mode == 3 && object > 0 && isLiveRecord(g_stationTable, uint32_t(object)))
        return getStation(uint32_t(object))->name;
    return "";
}

// The train's or station's page: the follow target, the small map, its help text, lock and message.
void showObjectPage(int32_t mode, int32_t object) {
    // The follow target is set before anything else here, and autoFollowStep comes last, when
    // target, zoom and rotation are all in place.
    g_followMode = mode;
    g_followedObject = uint32_t(object);
    if (auto* section = dynamic_cast<MapSectionControl*>(findControlInAnyWindow(kInfoMap))) {
        MapView* main = findMainMapView();
        MapView* view = mapViewOf(section);
        view->setZoom(kSmallMapZoom);
        // The small map takes the main view's rotation at this moment; the zoom is its own fixed
        // one.
        if (main) view->setRotation(main->rotation);
    }
    routeEventArgs(CMD_SET_ENABLE_BITS, kInfoObjectGroup, 3, 0);
    std::string help = getText(kShowOnMapText);
    // The name goes in where the translated text has its %1. A text without the mark stays as it
    // is.
    const size_t at = help.find("%1");
    if (at != std::string::npos) help.replace(at, 2, objectName(mode, object));
    routeEventArgs(CMD_SET_HELP_TEXT, kInfoMap, reinterpret_cast<uintptr_t>(help.c_str()), 0);
    routeEventArgs(CMD_SET_NORMAL_IMAGE, kInfoLockButton, g_infoPanel.locked ? 1 : 2, 0);
    // Only a shown message of kind 1 brings its text to the page. Otherwise an empty text is sent,
    // which also clears what an earlier object's page left in the control.
    const bool withText = g_messageList.shown >= 0 && g_messageList.entries[g_messageList.shown].kind == 1;
    routeEventArgs(CMD_SET_TEXT, kInfoText,
                   reinterpret_cast<uintptr_t>(withText ? g_currentTextMessage.text : ""), 0);
    autoFollowStep();
}

// The plate is fetched and given back within each paint, so nothing has to be held between
// repaints. A missing picture leaves the area unpainted. The clip takes inclusive corners, hence
// the - 1: x 0 and w 100 end at 99.
void drawPanelBase(int32_t x, int32_t y, int32_t w, int32_t h) {
    if (void* base = loadSet("brbase.imb")) {
        auto* set = static_cast<ImageSet*>(base);
        if (set->imageCount > 0)
            drawImage(ImageSet::image(set, 0), &g_backBuffer, x, y, true, x, y, x + w - 1, y + h - 1, 16, 0,
                      1, kNoTint);
        releaseResource(base);
    }
}

// A null or empty set draws nothing, so callers pass pageImage and viewedLogo without checking
// them.
void drawFirstImage(void* image, int32_t x, int32_t y, int32_t w, int32_t h) {
    auto* set = static_cast<ImageSet*>(image);
    if (set && set->imageCount > 0)
        drawImage(ImageSet::image(set, 0), &g_backBuffer, x, y, true, x, y, x + w - 1, y + h - 1, 16, 0, 1,
                  kNoTint);
}

void drawPanelText(const std::string& text, int32_t x, int32_t y, int32_t w, int32_t h, int32_t justify,
                   int32_t ink) {
    // Built from its number and glyph set: no pack item of its own is needed.
    Font* font = loadFont(kMessageFont);
    Font::drawText(font, &g_backBuffer, text.c_str(), x, y, w, h, ink, justify, 1, true, x, y, x + w - 1,
                   y + h - 1, 1);
    releaseResource(font);
}

// Whole amounts: the formatter has no style 11 (see docs/decisions.md).
std::string moneyText(double value) {
    std::string s;
    return formatMoney(s, 2, value, 40);
}

} // namespace

// Works in three stages: refusals, then the dirty rectangle and the new object, then the change of
// control group and page when the mode or the followed object differs. With redraw false the area
// is only marked and a later screen update paints it. force passes the check for an unchanged page
// and nothing else: the lock, the option and the test for a live train still hold.
void updateInfoPanel(int32_t mode, int32_t object, bool redraw, bool force) {
    // The lock refuses forced calls too. Code that must change the panel regardless clears locked
    // first, as clearInfoPanelOf and viewCompany do.
    if (g_infoPanel.locked) return;
    if (mode == 1 && !(g_options && g_options->centreOnSelection)) return;
    if (mode == 2 && !(object > 0 && isLiveRecord(g_trainTable, uint32_t(object)))) return;
    // Folded to 0 before the comparison with shownMode. Otherwise a default panel already on
    // screen would look like a change.
    if (mode == 4 || mode == 5) mode = 0;
    if (mode == g_infoPanel.shownMode && object == g_infoPanel.shownObject && !force) return;
    addScreenDirtyRect(kPanelLeft, kPanelTop, kPanelRight, kPanelBottom, false);
    // Both comparisons are taken here because shownObject is overwritten just below.
    const bool sameMode = mode == g_infoPanel.shownMode;
    const bool sameObject = object == g_infoPanel.shownObject;
    g_infoPanel.shownObject = object;
    g_infoPanel.changedAt = getTickMs();
    // No control changes when the mode stays, unless another train or station is to be followed.
    // For modes 6 and 7 the repaint is enough, since their callbacks read the current report or
    // text as they paint. Going from train 4 to train 9 passes on to showObjectPage.
    if (sameMode && (sameObject || (mode != 2 && mode != 3))) {
        if (redraw) updateScreen();
        return;
    }
    if (!sameMode) {
        // One mode stands for each group. From a train to a station both modes map to the same
        // group, so it stays on and only the other three are cleared.
        for (int32_t m : {0, 1, 2, 6})
            if (groupOf(m) != groupOf(mode)) routeEventArgs(CMD_CLEAR_ENABLE_BITS, groupOf(m), 3, 0);
        // shownMode still holds the mode being left here, so this has to come before the
        // assignment below.
        if (g_infoPanel.shownMode == 7) releaseImage(g_infoPanel.pageImage);
        g_infoPanel.shownMode = mode;
        // Any other page ends the following. Modes 2 and 3 set their own target in showObjectPage.
        if (mode != 2 && mode != 3) {
            g_followMode = 0;
            g_followedObject = 0;
        }
    }
    switch (mode) {
    case -1:
    case 0:
    case 1:
        // These pages show no message, and -1 is what showObjectPage reads as none. Mode -1 then
        // switches no group on and leaves the panel empty.
        g_messageList.shown = -1;
        if (mode >= 0) routeEventArgs(CMD_SET_ENABLE_BITS, groupOf(mode), 3, 0);
        break;
    case 2:
    case 3:
        showObjectPage(mode, object);
        break;
    case 6:
        routeEventArgs(CMD_SET_ENABLE_BITS, kInfoPageGroup, 3, 0);
        // Modes 6 and 7 use the same control; the paint callback set here decides which of the two
        // pages it draws.
        routeEventArgs(CMD_SET_PAINT_CALLBACK, kInfoPage,
                       reinterpret_cast<uintptr_t>(&drawCompanySummaryPage), 0);
        break;
    case 7:
        // A company's logo goes before a player's portrait. With neither id live there is no
        // picture, and drawLogoTextPage then writes in the dark ink for the bare plate.
        releaseImage(g_infoPanel.pageImage);
        if (g_infoPanel.pageCompany > 0 && isLiveRecord(g_companyTable, uint32_t(g_infoPanel.pageCompany)))
            g_infoPanel.pageImage = loadSet(logoFile(getCompany(uint32_t(g_infoPanel.pageCompany))->logo));
        else if (g_infoPanel.pagePlayer > 0 && isLiveRecord(g_playerTable, uint32_t(g_infoPanel.pagePlayer)))
            g_infoPanel.pageImage =
                loadSet(portraitFileFor(getPlayer(uint32_t(g_infoPanel.pagePlayer))->portrait));
        routeEventArgs(CMD_SET_ENABLE_BITS, kInfoPageGroup, 3, 0);
        routeEventArgs(CMD_SET_PAINT_CALLBACK, kInfoPage, reinterpret_cast<uintptr_t>(&drawLogoTextPage), 0);
        break;
    default:
        break;
    }
    if (redraw) updateScreen();
}

// Does nothing unless the panel shows exactly this object. The lock is opened first because
// updateInfoPanel would refuse otherwise. Mode 5 becomes the default panel there.
void clearInfoPanelOf(int32_t mode, int32_t object) {
    if (g_infoPanel.shownMode != mode || g_infoPanel.shownObject != object) return;
    g_infoPanel.locked = false;
    updateInfoPanel(5, 0, false, false);
}

// With 10 the highest file present, portrait 12 tries 12 and 11 and returns brplyr10.imb. Zero and
// negative numbers start at 1, and the name for 1 is returned even when the pack lacks it, so the
// loader still has to check.
std::string portraitFileFor(int32_t portrait) {
    // A missing portrait falls back to the nearest lower number, never below 1.
    for (int32_t n = std::max(portrait, 1);; --n) {
        char name[32];
        std::snprintf(name, sizeof name, "brplyr%s%d.imb", n < 10 ? "0" : "", n);
        if (packItemExists(name) || n <= 1) return name;
    }
}

// Painted back to front: plate, picture, text. The text keeps 15 pixels free on either side, so a
// page 237 wide leaves 207 for it. The ink follows whether a picture was loaded, not whether one
// was asked for.
void drawLogoTextPage(uint32_t, int32_t, int32_t, int32_t, int32_t x, int32_t y, int32_t w, int32_t h,
                      int32_t) {
    drawPanelBase(x, y, w, h);
    drawFirstImage(g_infoPanel.pageImage, x, y, w, h);
    drawPanelText(g_infoPanel.text, x + 15, y + (g_infoPanel.textCentred ? 14 : 10), w - 30, h - 20,
                  g_infoPanel.textCentred ? 0 : 2, g_infoPanel.pageImage ? kPictureInk : kPlateInk);
}

// The arrival report of the message shown, laid out as a company summary page.
void drawCompanySummaryPage(uint32_t, int32_t, int32_t, int32_t, int32_t x, int32_t y, int32_t w, int32_t h,
                            int32_t) {
    drawPanelBase(x, y, w, h);
    drawFirstImage(g_infoPanel.viewedLogo, x, y, w, h);
    ArrivalReport r;
    // Copied bytewise into a typed local record, so the whole page is built from one copy of the
    // report.
    std::memcpy(&r, g_currentArrivalReport, sizeof r);
    // The names are fixed-size fields. strnlen stops at the field's end, so a name that fills it
    // without a terminator is still read correctly.
    const auto field = [](const char* s, size_t n) { return std::string(s, strnlen(s, n)); };
    char line[512];
    std::string page;
    std::snprintf(line, sizeof line, "{[HJC]%s}\n", getText(kSummaryTitleText));
    std::string title = line;
    // The record counts trains from 0 and the title from 1: trainIndex 0 prints as 1.
    const size_t at = title.find("%1");
    if (at != std::string::npos) title.replace(at, 2, std::to_string(r.trainIndex + 1));
    page += title;
    // The record's two names, as it was filled on arrival: the station reached, then the one worked
    // before (none on a first arrival, when the line stays empty rather than name nothing). The train
    // is the title's number: its name may be empty, and the train may be gone by now.
    std::snprintf(line, sizeof line, "{[HJL]%s}{[HJR]%s}\n", getText(kSummaryFirstText),
                  field(r.station, sizeof r.station).c_str());
    page += line;
    const std::string before = field(r.lastStation, sizeof r.lastStation);
    // A name made only of blanks counts as none. The other branch adds the same two line breaks,
    // so the rows below keep their places.
    if (before.find_first_not_of(' ') != std::string::npos) {
        std::snprintf(line, sizeof line, "{[HJL]%s}{[HJR]%s}\n\n", getText(kSummarySecondText),
                      before.c_str());
        page += line;
    } else {
        page += "\n\n";
    }
    std::snprintf(line, sizeof line, "{[HJL]%s}\n", getText(kSummaryDeliveredText));
    page += line;
    std::snprintf(line, sizeof line, "\n{[HJL]%s}{[HJR][N1]%s}\n\n", getText(kSummaryRevenueText),
                  moneyText(r.grossAmount).c_str());
    page += line;
    const int32_t fees = r.deduction;
    // Widened to 64 bits before the subtraction, so large amounts can't overflow. Takings of 90000
    // with fees of 5000 and running costs of 20000 give a profit of 65000, and the rows show
    // -5000, -20000 and 65000.
    const int64_t profit = int64_t(r.grossAmount) - fees - int64_t(r.runningCosts);
    const std::pair<int, double> rows[] = {{kSummaryFeesText, -double(fees)},
                                           {kSummaryCostText, -double(r.runningCosts)},
                                           {kSummaryProfitText, double(profit)}};
    for (const auto& [text, amount] : rows) {
        // Only an amount below zero gets the colour mark. A fee of 0 turns into -0.0 here, which
        // does not compare as below zero and stays in the normal ink.
        std::snprintf(line, sizeof line, "{[HJL]%s}{[HJR][N1]%s%s}\n", getText(text),
                      amount < 0 ? "[C6]" : "", moneyText(amount).c_str());
        page += line;
    }
    drawPanelText(page, x + 15, y + 10, w - 30, h - 20, 2, g_infoPanel.viewedLogo ? kPictureInk : kPlateInk);
}

// Empty for a cell outside the map; showDefaultHelp then puts its own text in place. The terrain
// type is checked against the table before it is used as an index, and a cell without a live
// territory reads text 244 instead of a name.
std::string describeCellText(int32_t cellX, int32_t cellY) {
    const MapCell* cell = cellAtChecked(cellX, cellY);
    if (!cell) return {};
    std::string text = getText(2325);
    const int32_t type = cellTerrainType(cell);
    const TerrainTables& terrain = terrainTables();
    text += ": " + std::string(type >= 0 && type < kTerrainTypes ? terrain.types[type].name : "");
    const Territory* t = cell->territory && isLiveRecord(g_territoryTable, cell->territory)
                             ? getTerritory(cell->territory)
                             : nullptr;
    text += "\n\n" + std::string(getText(247)) + ": " +
            (t ? std::string(t->name, strnlen(t->name, sizeof t->name)) : std::string(getText(244)));
    if (cell->trackPiece) text += "\n" + std::string(getText(448));
    char coords[64];
    std::snprintf(coords, sizeof coords, "\n\n{[n1]x: %d}\n{[n1]y: %d}", cellX, cellY);
    return text + coords;
}

// x and y are screen coordinates. The cell lookup wants them relative to the map section, so a
// click at 300, 200 on a section placed at 10, 20 becomes 290, 180, while the object pick takes
// them unchanged. A point that hits no cell brings up no help at all.
void describeMapCell(int32_t x, int32_t y) {
    MapView* view = findMainMapView();
    Control* section = findControlInAnyWindow(kMainMapSection);
    if (!view || !section) return;
    int32_t cx = -1, cy = -1;
    if (!screenToCell(view, x - section->screenX(), y - section->screenY(), &cx, &cy, true)) return;
    UiEvent at{};
    at.x = x, at.y = y;
    const MapObjectAtPoint found = findMapCellAtScreenPoint(at, x, y);
    switch (found.kind) {
    case kPickBuilding:
        showBuildingInfo(x, y, found.id, true, "", true);
        return;
    case kPickTrain:
        // The pick reports the train: its first unit stands for it.
        if (isLiveRecord(g_trainTable, found.id))
            showCarInfo(x, y, int32_t(getTrain(found.id)->firstUnit), true, "");
        return;
    case kPickCity:
        drawCityInfo(x, y, found.id, true, "");
        return;
    default:
        break;
    }
    // The temporary string lives until the end of this full expression, so its characters stay
    // valid while the box call runs.
    showDefaultHelp(x, y, describeCellText(cx, cy).c_str());
}

// Reports the request as handled even while a video plays, when no box opens. A null or empty text
// is replaced by the general one.
int32_t showDefaultHelp(int32_t x, int32_t y, const char* text) {
    if (g_video.playing) return 1;
    // The help box beside the pointer, until the right button is let go.
    showMessageBox(text && *text ? text : getText(kNoHelpText), kBoxHelp, x, y, nullptr, 0, -1, nullptr,
                   nullptr, 1, 0);
    return 1;
}

// Looks for a known control id first and reads the control's help topic only when none matches. 1
// means the control was recognised, even if its row or record had nothing to show; 0 means neither
// id nor topic led anywhere.
int32_t showHelpForControl(int32_t x, int32_t y, uint32_t controlId, int32_t row) {
    // A row's data: the object of that row of the list the control shows.
    const auto rowData = [&](uint16_t list) -> int32_t {
        auto* l = dynamic_cast<ListBoxControl*>(findControlInAnyWindow(list));
        return l && row >= 0 && row < l->rowCount() ? l->rowData(row) : 0;
    };
    switch (controlId) {
    case kMainMapSection:
        describeMapCell(x, y);
        return 1;
    case kStationList:
        if (row < 0) return 1;
        if (const int32_t id = rowData(kStationList); id > 0)
            messageBoxWithSound(x, y, uint32_t(id), true, "");
        return 1;
    case kTrainList:
        if (const int32_t id = rowData(kTrainList); id > 0) showTrainInfo(x, y, uint32_t(id), true, "");
        return 1;
    case kCompanyList:
        if (const int32_t id = rowData(kCompanyList); id >= 1) showCompanyInfo(x, y, uint32_t(id), true, "");
        return 1;
    case kPlayerList:
        if (const int32_t id = rowData(kPlayerList); id >= 1) showPlayerInfo(x, y, uint32_t(id), true, "");
        return 1;
    case kPlayerPortraitHelp:
        if (g_shownPlayerId >= 1) showPlayerInfo(x, y, uint32_t(g_shownPlayerId), true, "");
        return 1;
    case kChairmanHelp:
        if (const Company* c = getShownCompany(); c && isLiveRecord(g_playerTable, c->controllingPlayer))
            showPlayerInfo(x, y, c->controllingPlayer, true, "");
        return 1;
    case kManagerHelp:
        // Manager numbers count from 0, unlike the record ids around them, so 0 is a valid manager
        // and a negative number means none.
        if (const Company* c = getShownCompany(); c && c->manager >= 0)
            showManagerInfo(x, y, c->manager, true, "");
        return 1;
    case kStockChairmanHelp:
        if (g_stock.chosenPlayer >= 1) showPlayerInfo(x, y, uint32_t(g_stock.chosenPlayer), true, "");
        return 1;
    default:
        break;
    }
    // A missing control leaves the topic empty. The scan then finds no two numbers and the
    // function returns 0. A topic such as "2 14" shows train 14.
    Control* c = findControlInAnyWindow(controlId);
    const std::string topic = c ? c->helpTopic : std::string();
    // A topic "kind value" names a pop-up: 1 station, 2 train, 3 company, 4 player, 5 a unit's car type,
    // 6 a car type, 7 the car type of a value in use this year, 8 a territory.
    int kind = 0, value = 0;
    if (std::sscanf(topic.c_str(), "%d %d", &kind, &value) != 2) return 0;
    switch (kind) {
    case 1:
        messageBoxWithSound(x, y, uint32_t(value), true, "");
        return 1;
    case 2:
        showTrainInfo(x, y, uint32_t(value), true, "");
        return 1;
    case 3:
        showCompanyInfo(x, y, uint32_t(value), true, "");
        return 1;
    case 4:
        showPlayerInfo(x, y, uint32_t(value), true, "");
        return 1;
    case 5:
        showCarInfo(x, y, value, true, "");
        return 1;
    case 6:
        showCarTypeInfo(x, y, value, true, "");
        return 1;
    case 7:
        showCarTypeInfo(x, y, findEngineModel(value), true, "");
        return 1;
    case 8:
        showTerritoryInfo(x, y, uint32_t(value), true);
        return 1;
    default:
        return 0;
    }
}

// Reads g_currentCompanyId, so the id must be changed before this is called. Without a live
// company viewedLogo stays null and the summary page falls back to the dark ink.
void reloadCompanyLogo() {
    releaseImage(g_infoPanel.viewedLogo);
    if (g_currentCompanyId > 0 && isLiveRecord(g_companyTable, uint32_t(g_currentCompanyId)))
        g_infoPanel.viewedLogo = loadSet(logoFile(getCompany(uint32_t(g_currentCompanyId))->logo));
}

namespace {
// Switches the screen to another company, or to none when the id is 0 or its record is gone. The
// suspension counter goes up only after the early return and comes down at the single exit, so it
// stays balanced and calls may nest. Money, lists, overlay and logo are renewed in between, and
// one updateScreen follows.
void viewCompany(uint32_t companyId) {
    if (int32_t(companyId) == g_currentCompanyId) return;
    ++g_refreshSuspended;
    // The tool goes back to selection while the old company is still the current one.
    selectMapTool(ToolSelect, false, -1, -1, -1, -1);
    if (int32_t(companyId) < 1 || !isLiveRecord(g_companyTable, companyId)) {
        g_currentCompanyId = 0;
        g_infoPanel.locked = false;
        // Unlocked just above, because a locked panel ignores even a forced update. Forced,
        // because the default panel may already be the one shown.
        updateInfoPanel(5, 0, false, true);
    } else {
        g_currentCompanyId = int32_t(companyId);
    }
    drawMoneyDisplay();
    refreshStationListPanel();
    refreshTrainListPanel();
    // The overlay tints the viewed company's territories.
    if (g_options && g_options->territoryOverlay) computeToolOverlay(0);
    reloadCompanyLogo();
    --g_refreshSuspended;
    updateScreen();
}

// The player whose company the screen shows is the world's shown player.
void viewPlayer(uint32_t playerId) {
    if (int32_t(playerId) == g_shownPlayerId || !isLiveRecord(g_playerTable, playerId)) return;
    // Set before viewCompany runs, so whatever that redraws already finds the new player.
    g_shownPlayerId = int32_t(playerId);
    const Player* p = getPlayer(playerId);
    // A player who runs no company leaves the view where it is.
    if (isLiveRecord(g_companyTable, p->company) && int32_t(p->company) != g_currentCompanyId)
        viewCompany(p->company);
}
} // namespace

// Hands this code to the screen, the world and the message windows as callbacks, so those call it
// without knowing the panel.
void installInfoPanelHooks() {
    g_screenHooks.controlHelp = showHelpForControl;
    g_screenHooks.defaultHelp = showDefaultHelp;
    g_worldScreenHooks.selectCompanyView = viewPlayer;
    g_worldScreenHooks.setCurrentCompany = viewCompany;
    // Forced: a new arrival or message replaces the one the page shows in the same mode.
    // A message of no train is the panel's text page: its text is the page's.
    g_messageWindowHooks.showMessagePage = [] {
        // g_infoPanelMode and g_infoPanelObject carry the page asked for; g_infoPanel holds the
        // page shown. The text has to be in place before the update, and zeroing both ids asks for
        // a page without a logo or portrait.
        if (g_infoPanelMode == 7) {
            g_infoPanel.text = g_currentTextMessage.text;
            g_infoPanel.textCentred = false;
            g_infoPanel.pageCompany = g_infoPanel.pagePlayer = 0;
        }
        updateInfoPanel(g_infoPanelMode, int32_t(g_infoPanelObject), false, true);
    };
}

void releaseInfoPanelImages() {
    releaseImage(g_infoPanel.pageImage);
    releaseImage(g_infoPanel.viewedLogo);
}

// The images go back first: overwriting the state would lose the pointers while the cache still
// counts them as held.
void resetInfoPanelState() {
    releaseInfoPanelImages();
    g_infoPanel = InfoPanelState{};
}
