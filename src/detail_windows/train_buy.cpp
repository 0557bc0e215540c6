/*
 * Runs the modal window in which the player picks an engine, then posts a command that buys a
 * train or replaces the engine of an existing one. drawEnginePicture is the way in: chooseEngine
 * makes the checks and opens the window, and sendChoice posts the result. The list callback, the
 * event filter and runBuyWindow share g_trainBuy, where selectedEngine is the highlighted row and
 * chosenEngine the answer the window ends with. The engine pictures must stay acquired for as long
 * as the window can paint.
 */
#include "detail_windows/train_buy.h"

#include <algorithm>
#include <string>

#include "detail_windows/train_windows_ids.h"
#include "economy/economy_records.h"
#include "engine/language.h"
#include "engine/options.h"
#include "mapview/map_tools.h"
#include "railway/railway_records.h"
#include "railway/train_commands.h"
#include "screens/car_type_popup.h"
#include "screens/row_drawing.h"
#include "screens/screen_switch.h"
#include "sim/commands.h"
#include "ui/button.h"
#include "ui/control_commands.h"
#include "ui/control_record.h"
#include "ui/list_box.h"
#include "ui/picture.h"
#include "ui/screen_update.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "world/game_rules.h"
#include "world/message_windows.h"
#include "world/rolling_stock.h"
#include "world/world.h"
#include "world/world_tables.h"

TrainBuyState g_trainBuy;

namespace {

constexpr int kNoCashText = 354, kTooDearText = 353, kTooFewStationsText = 352, kNoEngineText = 355;
// The price effects: 26 applies to every engine, and 27 is the base to which the engine's power
// kind is added.
constexpr int32_t kAllEnginesEffect = 26, kEngineKindEffect = 27;
constexpr int32_t kClassStep = 5, kLeastClass = 5, kGreatestClass = 100;

Company* playersCompany() {
    return g_currentCompanyId > 0 && isLiveRecord(g_companyTable, uint32_t(g_currentCompanyId))
               ? getCompany(uint32_t(g_currentCompanyId))
               : nullptr;
}

double cash(const Company* c) {
    return c ? Company::balanceItem(c, kCashItem) : 0.0;
}

// In the map editor and the sandbox neither the cash check before the window nor the price check
// in it applies.
bool freeOfCost() {
    return g_mapEditorMode || g_sandboxMode;
}

int32_t liveStationCount() {
    int32_t n = 0;
    // Deleted stations can still be in the table, so the live ones have to be counted one by one.
    for (uint32_t id = g_stationTable ? g_stationTable->firstId() : 0; id != 0;
         id = g_stationTable->nextId(id))
        n += getStation(id)->deleted ? 0 : 1;
    return n;
}

bool offered(int32_t engine, uint32_t company) {
    // Any one of the three switches offers every engine; availability for the company counts only
    // when all are off.
    return g_sandboxMode || (g_options && g_options->allowAnyEngine) ||
           g_hiddenSwitches.allEnginesAvailable || isEngineTypeAvailable(engine, company);
}

int32_t introductionYear(int32_t engine) {
    const int32_t row = g_engineTypes[size_t(engine)].engineCarRow;
    // An engine without a car type row gets year 0 and so sorts ahead of the dated ones.
    return isCarTypeRow(row) ? g_carTypes[size_t(row)].firstYear : 0;
}

void paintEngineRow(const char*, int32_t data, int32_t x, int32_t y, int32_t w, int32_t h, int32_t) {
    if (!isEngineTypeRow(data)) return;
    const int32_t row = g_engineTypes[size_t(data)].engineCarRow;
    if (isCarTypeRow(row))
        drawSetImage(sharedImageName(kEnginePicturesImage), g_carTypes[size_t(row)].imageIndex, x + 7, y - 39,
                     x, y, w, h);
    const Drawing d;
    d.text(getText(engineNameText(data)), x + 10, y + 41, w - 20, 12, x, y, w, h, 0);
}

void engineChosen(int32_t row, int32_t data) {
    if (row < 0 || !isEngineTypeRow(data)) return;
    g_trainBuy.selectedEngine = data;
    // The previous engine's pictures go before the new ones load. An engine without a car row is
    // still selected, but then no pictures are loaded.
    releaseCarTypePictures();
    const int32_t carRow = g_engineTypes[size_t(data)].engineCarRow;
    if (isCarTypeRow(carRow)) loadCarTypePictures(carRow);
    routeEventArgs(CMD_REFRESH, kBuyInfoPanel, 0, 0);
}

void addClassButton(uint16_t id, int32_t y, int16_t normal) {
    ButtonRecord b;
    b.common = commonRecord(kButtonControl, id, 2, 616, y, 17, 9);
    b.common.options = kOptNoPixelHitTest;
    b.common.imageSetName = "trainbuy.imb";
    b.normalImage = normal;
    // The pressed picture follows the normal one in the set, so the two buttons use 25 and 26, and
    // 27 and 28.
    b.pressedImage = int16_t(normal + 1);
    g_trainBuy.window->addControl(new ButtonControl(&b));
}

// The price test; true when the window may end with the selected engine.
bool affordable(int32_t engine) {
    if (freeOfCost()) return true;
    const Company* c = playersCompany();
    // A price equal to the cash passes. Having no company counts as too dear.
    if (c && enginePrice(engine, c->id) <= cash(c)) return true;
    showMessageBox(getText(kTooDearText), 0);
    return false;
}

uint32_t endWith(UiEvent* ev, int32_t engine) {
    // The answer travels in g_trainBuy, not in the event: runBuyWindow reads it once the modal
    // loop has returned.
    g_trainBuy.chosenEngine = engine;
    ev->type = EV_END_MODAL;
    ev->p1 = 0;
    return 0;
}

uint32_t buyWindowFilter(UiEvent* ev) {
    const bool released = ev->type == EV_CONTROL_RELEASED, activated = ev->type == EV_CONTROL_ACTIVATED;
    // Activating a list row does the same as the buy button. If no valid engine is selected or it
    // is too dear, the event is consumed and the window stays open.
    if ((released && ev->p1 == kBuyButton) || (activated && ev->p1 == kBuyEngineList)) {
        if (!isEngineTypeRow(g_trainBuy.selectedEngine) || !affordable(g_trainBuy.selectedEngine)) return 0;
        return endWith(ev, g_trainBuy.selectedEngine);
    }
    if (released && ev->p1 == kBuyCancel) return endWith(ev, -1);
    if (released && (ev->p1 == kBuyClassUp || ev->p1 == kBuyClassDown)) {
        const int32_t step = ev->p1 == kBuyClassUp ? kClassStep : -kClassStep;
        // Classes move by 5 and stop at 5 and 100, so a further press at either end changes
        // nothing.
        selectCarClassForInfo(std::clamp(carClassForInfo() + step, kLeastClass, kGreatestClass));
        routeEventArgs(CMD_REFRESH, kBuyInfoPanel, 0, 0);
        return 0;
    }
    return 1;
}

// Fills and runs the window; the chosen engine, -1 when none.
int32_t runBuyWindow(const std::vector<int32_t>& engines) {
    g_trainBuy.window = new Window;
    if (!g_trainBuy.window->loadLayout(kTrainBuyX, kTrainBuyY, kTrainBuyLayout)) {
        delete g_trainBuy.window;
        g_trainBuy.window = nullptr;
        return -1;
    }
    if (auto* list = dynamic_cast<ListBoxControl*>(g_trainBuy.window->findControl(kBuyEngineList))) {
        list->paintRowCb = paintEngineRow;
        list->selectionCb = engineChosen;
        for (int32_t e : engines)
            list->addRow("", e, false);
        list->select(-1, false);
    }
    if (auto* panel = dynamic_cast<PictureControl*>(g_trainBuy.window->findControl(kBuyInfoPanel)))
        panel->paintCb = drawCarTypeInfo;
    selectCarClassForEra();
    addClassButton(kBuyClassUp, 358, 25);
    addClassButton(kBuyClassDown, 369, 27);
    // Set before the loop runs, so a window that ends without passing through endWith counts as no
    // choice.
    g_trainBuy.chosenEngine = -1;
    runModalWindow(g_trainBuy.window, buyWindowFilter, 0, 0, false, 0);
    const int32_t chosen = g_trainBuy.chosenEngine;
    // Refreshing is held back while the window is taken apart; updateScreen then redraws once the
    // counter is back down. Every path between the two lines must keep the counter balanced.
    ++g_refreshSuspended;
    closeWindow(g_trainBuy.window);
    g_trainBuy.window->freeImages();
    delete g_trainBuy.window;
    // Cleared straight after the delete, because trainBuyWindow hands this pointer out.
    g_trainBuy.window = nullptr;
    --g_refreshSuspended;
    releaseCarTypePictures();
    // The answer was copied to chosen above; both fields are cleared so the next window does not
    // start with this one's engine.
    g_trainBuy.selectedEngine = g_trainBuy.chosenEngine = -1;
    updateScreen();
    return chosen;
}

int32_t sendChoice(Train* train, uint32_t routeSource, int32_t engine) {
    const Company* c = playersCompany();
    // A given train keeps its route and only gets another engine; this path leaves
    // lastBoughtEngineKind alone.
    if (train) {
        postCommand(ReplaceEngineCommand{.train = uint16_t(train->id), .engineType = uint8_t(engine)});
        return 1;
    }
    if (!c) return 0;
    // Without a route source the selected train serves as one, if there is any.
    if (routeSource == 0 && g_selectedTrainId >= 1) routeSource = uint32_t(g_selectedTrainId);
    postCommand(BuyTrainCommand{
        .company = int8_t(c->id), .engineType = uint8_t(engine), .routeSource = uint16_t(routeSource)});
    g_trainBuy.lastBoughtEngineKind = g_engineTypes[size_t(engine)].powerKind;
    return 1;
}

// The checks before the window opens and the window itself; the engine chosen, -1 when none.
int32_t chooseEngine() {
    const Company* c = playersCompany();
    // cash gives 0 for no company, so this also stops a player without one unless costs are off.
    if (!freeOfCost() && cash(c) <= 0) {
        showMessageBox(getText(kNoCashText), 0);
        return -1;
    }
    if (liveStationCount() < 2) {
        showMessageBox(getText(kTooFewStationsText), 0);
        return -1;
    }
    const std::vector<int32_t> engines = offeredEngineTypes(c ? c->id : 0);
    if (engines.empty()) {
        showMessageBox(getText(kNoEngineText), 0);
        return -1;
    }
    return runBuyWindow(engines);
}

} // namespace

std::vector<int32_t> offeredEngineTypes(uint32_t company) {
    std::vector<int32_t> engines;
    for (int32_t e = 0; e < kEngineTypes; ++e)
        if (offered(e, company)) engines.push_back(e);
    // A stable sort keeps engines of the same year in table order.
    std::stable_sort(engines.begin(), engines.end(),
                     [](int32_t a, int32_t b) { return introductionYear(a) < introductionYear(b); });
    return engines;
}

double enginePrice(int32_t engine, uint32_t company) {
    if (!isEngineTypeRow(engine)) return 0.0;
    const EngineType& type = g_engineTypes[size_t(engine)];
    // The two factors multiply: a base of 40000 with factors 1.1 and 0.5 gives 22000.
    return double(type.price) * double(getEffectFactor(kEngineKindEffect + type.powerKind, company, 0, 0)) *
           double(getEffectFactor(kAllEnginesEffect, company, 0, 0));
}

int32_t drawEnginePicture(Train* train, uint32_t routeSource) {
    // Held until the command is sent, since paintEngineRow draws from this set. The single way out
    // keeps acquire and release paired.
    acquireSharedImage(kEnginePicturesImage);
    if (g_screenMode == kMainMapScreen) selectMapTool(0, false, -1, -1, -1, -1);
    const int32_t engine = chooseEngine();
    const int32_t sent = isEngineTypeRow(engine) ? sendChoice(train, routeSource, engine) : 0;
    releaseSharedImage(kEnginePicturesImage);
    return sent;
}

bool runTrainPurchase(int32_t* state) {
    const bool bought = drawEnginePicture(nullptr, 0) == 1;
    // Filled in even when nothing was bought, and then holds the kind from the last purchase.
    if (state) *state = g_trainBuy.lastBoughtEngineKind;
    return bought;
}

Window* trainBuyWindow() {
    return g_trainBuy.window;
}

int32_t trainBuyCarClass() {
    return carClassForInfo();
}

void resetTrainBuyState() {
    g_trainBuy = TrainBuyState{};
}
