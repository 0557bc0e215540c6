/*
 * Keeps the controls around the main map in step with the game by reading the world or the options
 * afresh and sending commands to controls by id. The map frame setting picks one rectangle, which
 * refreshStatusDisplays gives to the map and drawMapFrame leaves uncleared, so both must use the
 * same table. Code outside reaches the date, compass and speed routines through the hooks that
 * installStatusAreaHooks fills. The only state kept here is whose cash the money display shows.
 */
#include "screens/status_area.h"

#include "economy/economy_records.h"
#include "engine/bitmap.h"
#include "engine/display.h"
#include "engine/format.h"
#include "engine/language.h"
#include "engine/options.h"
#include "engine/settings.h"
#include "mapview/main_window_ids.h"
#include "mapview/map_view.h"
#include "mapview/view_screen_hooks.h"
#include "screens/screen_switch.h"
#include "sim/calendar.h"
#include "sim/commands.h"
#include "ui/control_commands.h"
#include "ui/map_section.h"
#include "ui/screen_update.h"
#include "ui/window_manager.h"
#include "world/net_session.h"
#include "world/records/economy.h"
#include "world/world.h"
#include "world/world_screens.h"
#include "world/world_tables.h"

#include <string>

StatusAreaState g_statusArea;

namespace {
// Edges are inclusive. From setting 1 to 4 each step moves the sides in by 40, the top down by 20
// and the bottom up by 10; the last, empty row answers settings out of range.
constexpr MapFrameRow kMapFrames[6] = {
    {0, 1023, 0, 507},   {73, 950, 20, 447},  {113, 910, 40, 437},
    {153, 870, 60, 427}, {193, 830, 80, 417}, {0, 0, 0, 0},
};
constexpr int32_t kFullWidth = 1024;
constexpr int kDayHelpText = 2892, kSeparatorText = 1;
constexpr double kKnobStep = 2.601;
constexpr int32_t kTopSpeed = 10;
// Whole amounts with thousands separators: the formatter has no style 10 (see docs/decisions.md).
constexpr int kMoneyDisplayStyle = 2;

// The frame rectangles are written for 1024 columns, so at another width neither the sizing nor
// the clearing is done.
bool fullWidthScreen() {
    return int32_t(g_backBuffer.width) == kFullWidth;
}
// A setting the file holds beyond the table's rows counts as no frame.
uint32_t mapFrameSetting() {
    return g_options && g_options->mapFrame <= 4 ? g_options->mapFrame : 0;
}
void setControlText(uint32_t id, const std::string& text) {
    routeEventArgs(CMD_SET_TEXT, id, reinterpret_cast<uintptr_t>(text.c_str()), 0);
}
} // namespace

MapFrameRow mapFrameRow(uint32_t setting) {
    return kMapFrames[setting < 5 ? setting : 5];
}

void refreshStatusDisplays() {
    if (!fullWidthScreen()) return;
    ++g_refreshSuspended;
    const MapFrameRow r = mapFrameRow(mapFrameSetting());
    const int32_t width = r.right - r.left + 1, height = r.bottom - r.top + 1;
    // Half the change in size is taken off the origin, which keeps the view's centre in place:
    // going from 1024 to 878 wide gives (878 - 1024) / 2 = -73, so originX grows by 73.
    if (MapView* view = findMainMapView())
        view->setGeometry(view->originX - (width - view->width) / 2,
                          view->originY - (height - view->height) / 2, width, height);
    routeEventArgs(CMD_SET_X, kMainMapSection, uint32_t(r.left), 0);
    routeEventArgs(CMD_SET_Y, kMainMapSection, uint32_t(r.top), 0);
    routeEventArgs(CMD_SET_WIDTH, kMainMapSection, uint32_t(width), 0);
    routeEventArgs(CMD_SET_HEIGHT, kMainMapSection, uint32_t(height), 0);
    if (g_refreshSuspended > 0) --g_refreshSuspended;
    updateScreen();
}

void drawMapFrame(uint32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
    const uint32_t setting = mapFrameSetting();
    if (setting == 0 || !fullWidthScreen() || drawingSwitchedOff() || g_boundsOnlyMode ||
        !g_backBuffer.pixels)
        return;
    const MapFrameRow r = mapFrameRow(setting);
    const int32_t right = kFullWidth - 1;
    const int32_t bottom = int32_t(g_backBuffer.height) - 1;
    // The top and bottom strips take the full width, the side ones just the rows between. Setting
    // 1 clears rows 0 to 19 and from 448 down, then columns 0 to 72 and 951 to 1023.
    clearRect(&g_backBuffer, 0, 0, right, r.top - 1);
    clearRect(&g_backBuffer, 0, r.bottom + 1, right, bottom);
    clearRect(&g_backBuffer, 0, r.top, r.left - 1, r.bottom);
    clearRect(&g_backBuffer, r.right + 1, r.top, right, r.bottom);
}

bool playRestricted() {
    return g_sandboxMode || g_gameState.secondRestriction;
}

void drawDateDisplay() {
    std::string date, days;
    if (g_gameState.detailedTime) {
        // The day of the year mapped onto one day, and the time of that day under it.
        std::string clock;
        formatTimeOfDay(date, int32_t(g_gameState.startDate.year), 1, g_gameState.date, 3, 0);
        formatTimeOfDay(clock, int32_t(g_gameState.startDate.year), 1, g_gameState.date, 4, 0);
        setControlText(kDateDisplay, date + "\n[n1]" + clock);
        // Emptied because the plain date below may have left its day count as this control's help.
        routeEventArgs(CMD_SET_HELP_TEXT, kDateDisplay, reinterpret_cast<uintptr_t>(""), 0);
        return;
    }
    formatDate(date, g_gameState.date, 1);
    formatNumber(days, 7, double(g_gameState.minuteCounter / kMinutesPerDay), 20, false);
    setControlText(kDateDisplay, date);
    const std::string help = formatMessage(getText(kDayHelpText), days.c_str());
    routeEventArgs(CMD_SET_HELP_TEXT, kDateDisplay, reinterpret_cast<uintptr_t>(help.c_str()), 0);
}

// The text is sent even when empty, so restricted play wipes an amount shown earlier. In mode 1 a
// missing local player also leaves it empty, with no fallback to the company.
void drawMoneyDisplay() {
    std::string text;
    if (!playRestricted()) {
        if (g_statusArea.moneyDisplayMode == 1) {
            if (const Player* p = getLocalPlayer()) {
                std::string cash;
                formatMoney(cash, kMoneyDisplayStyle, p->cash, 40);
                text = "[C4]" + cash;
            }
        } else if (const Company* c = getCurrentCompany()) {
            formatMoney(text, kMoneyDisplayStyle, Company::balanceItem(c, 0), 40);
        }
        if (getSeatCount() >= 2 && g_engineSettings && g_engineSettings->networkDebugMode) {
            std::string minute, release;
            // Tens of minutes cut to their last four digits: a counter of 1234567 becomes 123456,
            // then 3456.
            formatNumber(minute, 1, double(g_gameState.minuteCounter / 10 % 10000), 20, false);
            formatNumber(release, 1, double(getCommandTime() / 10 % 10000), 20, false);
            text += "[n1]" + minute + getText(kSeparatorText) + release;
        }
    }
    setControlText(kMoneyDisplay, text);
}

// Each rotation has five pictures in a row: button 3 at rotation 2 gets image 3 + 2 x 5 = 13.
// Without a main map view the buttons show rotation 0.
void drawCompassButtons() {
    const MapView* view = findMainMapView();
    const int32_t rotation = view ? view->rotation & 3 : 0;
    for (int32_t i = 0; i < 5; ++i)
        routeEventArgs(CMD_SET_IMAGE, kCompassFirst + uint32_t(i), uint32_t(i + rotation * 5), 0);
}

int32_t speedSliderTop() {
    return g_mapEditorMode ? 80 : g_sandboxMode ? 222 : 370;
}

namespace {
// The knob stands (10 - speed) x 2.601 below the slider's top, plus 2.
void placeSpeedControls() {
    const int32_t top = speedSliderTop();
    const int32_t speed = int32_t(g_gameState.speed > uint32_t(kTopSpeed) ? kTopSpeed : g_gameState.speed);
    // The product is cut to whole pixels: speed 4 with the top at 370 gives 15.606, so 15, and the
    // knob stands at 387. The clamp above keeps it from rising past top + 2.
    const int32_t knob = int32_t((kTopSpeed - speed) * kKnobStep) + top + 2;
    routeEventArgs(CMD_REFRESH, kSpeedKnob, 0, 0);
    routeEventArgs(CMD_SET_Y, kSpeedKnob, uint32_t(knob), 0);
    routeEventArgs(CMD_SET_Y, kSpeedSlider, uint32_t(top), 0);
}
} // namespace

void installStatusAreaHooks() {
    g_worldScreenHooks.layoutSpeedControls = placeSpeedControls;
    g_worldScreenHooks.drawCompassButtons = drawCompassButtons;
    g_viewScreenHooks.drawDateDisplay = drawDateDisplay;
}

void resetStatusAreaState() {
    g_statusArea = StatusAreaState{};
}
