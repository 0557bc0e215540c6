/*
 * Builds the boxes that describe a station, building, train, player, company, manager, city or
 * territory, lets the local player's company buy or sell a building, and lets a lone map editor
 * change a building's allowance. For the boxes with drawn content, a show function checks the id,
 * stores it in the shared g_state, holds the picture sets and opens a message box; the build
 * callback adds the controls, and the paint callback takes its subject from g_state. This relies
 * on the box call returning only once the box has closed. The earlier value is then put back, so
 * one pop-up can open over another. Cities and territories need no callbacks: their whole content
 * is the message text.
 */
#include "screens/info_popups.h"

#include "detail_windows/station_cargo_box.h"
#include "detail_windows/territory_pages.h"
#include "economy/company_ai.h"
#include "economy/economy_commands.h"
#include "economy/economy_records.h"
#include "economy/managers.h"
#include "economy/players.h"
#include "economy/territory_rights.h"
#include "editor/effect_names.h"
#include "engine/font.h"
#include "engine/format.h"
#include "engine/image_set.h"
#include "engine/language.h"
#include "engine/pack_archive.h"
#include "engine/resource_cache.h"
#include "railway/building_types.h"
#include "railway/cargo_types.h"
#include "railway/railway_records.h"
#include "railway/territory.h"
#include "screens/car_type_popup.h"
#include "screens/message_box.h"
#include "screens/popup_text.h"
#include "screens/row_drawing.h"
#include "screens/screen_switch.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/control_commands.h"
#include "ui/control_record.h"
#include "ui/picture.h"
#include "ui/text_control.h"
#include "ui/window.h"
#include "world/message_windows.h"
#include "world/production_table.h"
#include "world/records/economy.h"
#include "world/records/railway.h"
#include "world/rolling_stock.h"
#include "world/world.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Control ids inside the boxes. buildingPopupEvents recognises the buttons, the check box and the
// number field by them, so builder and handler must use the same ones.
constexpr uint16_t kContentPicture = 107, kBuyButton = 129, kSellButton = 130;
constexpr uint16_t kAllowanceCheck = 135, kAllowanceField = 136;
// Fixed box heights. A building's height is worked out from its rules by buildingPopupLayout, and
// a player's from the length of the biography.
constexpr int32_t kStationHeight = 360, kTrainHeight = 103, kCompanyHeight = 290, kManagerHeight = 370;
constexpr int32_t kRuleStep = 63, kRulesBase = 167, kBothRulesBase = 210, kTradeBlock = 75;
// Milliseconds for boxes that are not pinned; show passes 0 for a pinned one.
constexpr uint32_t kShortTimeout = 4000, kTrainTimeout = 6000, kBuildingTimeout = 8000;
// Shared images the drawers use: the large and small cargo pictures, the unit pictures, the box's
// frames and buttons, company logos, portraits and manager portraits.
// The message box's own ink, near black on its light paper: the toolkit's default is the pale ink
// of the dark screens.
constexpr int32_t kBoxInk = 3;
constexpr int32_t kLargeCargo = 5, kSmallCargo = 6, kUnitPictures = 4, kBoxImages = 27, kLogos = 11,
                  kPortraits = 13, kManagerPortraits = 22;
constexpr int32_t kTitleFont = 5;
// A cargo stack's geometry: its height at most, how far its first picture rises above it, where its
// name is printed below its top; the rule's arrows (images of the box's set) and the room after them.
constexpr int32_t kStackHeight = 58, kStackRise = 7, kNameOffset = 50;
constexpr int32_t kMakesArrow = 16, kTakesArrow = 17, kArrowGap = 4;
constexpr const char* kBuildingPictures = "bpbuildi.imb";
constexpr const char* kEditorImages = "trainbuy.imb";
// The allowance byte holds two settings: the top bit is the tick, the lower seven bits are a
// number from 0 to 127. Whoever writes one part has to keep the other.
constexpr uint8_t kAllowanceTopBit = 0x80, kAllowanceMask = 0x7f;

// The subject of the open pop-up. The paint callbacks receive only a rectangle, so this is how
// they learn which record to draw.
InfoPopupState g_state;
// Loaded by the first building pop-up and shared by those nested in it; the last one to close
// releases it.
Font* g_titleFont = nullptr;

std::string text(int32_t n) {
    return getText(n);
}
using popup_text::capitalised;
using popup_text::label;
using popup_text::pair;
using popup_text::whole;
// Reads a fixed-size name field that may be full and so lack a terminator.
std::string nameOf(const char* field, size_t size) {
    return std::string(field, strnlen(field, size));
}

// Holds shared images for one pop-up; the drawers reach the sets by name on every repaint, so the
// cache's hold is what keeps them decoded.
struct HeldImages {
    std::vector<int32_t> held;
    // Takes one hold on each set, which the destructor gives back. Declare it in the scope that
    // encloses the box call, so the sets outlast every repaint of that box.
    explicit HeldImages(std::initializer_list<int32_t> images) : held(images) {
        for (int32_t i : held)
            acquireSharedImage(i);
    }
    ~HeldImages() {
        for (int32_t i : held)
            releaseSharedImage(i);
    }
    // A copy would release the same holds a second time.
    HeldImages(const HeldImages&) = delete;
    HeldImages& operator=(const HeldImages&) = delete;
};

// A pinned pop-up is a help box, the others are boxes with an OK button.
uint32_t kindOf(bool pinned) {
    return pinned ? kBoxHelp : kBoxOk;
}

// The common way into the message box. A null message becomes an empty one, and a pinned box gets
// no timeout whatever the caller asked for.
int32_t show(const char* message, bool pinned, int32_t x, int32_t y, int32_t height, BoxLayoutFn build,
             BoxEventFn events, uint32_t timeoutMs) {
    return showMessageBox(message ? message : "", int32_t(kindOf(pinned)), x, y, nullptr, 0, height, build,
                          events, x != -1, pinned ? 0 : timeoutMs);
}

PictureControl* addContent(Window* w, int32_t x, int32_t y, int32_t width, int32_t height,
                           PicturePaintFn paint) {
    return popup_text::addContent(w, kContentPicture, x, y, width, height, paint);
}
using popup_text::addPicture;

// Text in the pop-ups' font, clipped to the content.
void drawMarkup(Font* font, const std::string& s, int32_t x, int32_t y, int32_t w, int32_t h,
                int32_t justification, int32_t cx, int32_t cy, int32_t cw, int32_t ch) {
    if (font)
        Font::drawText(font, &g_backBuffer, s.c_str(), x, y, w, h, kBoxInk, justification, 1, true, cx, cy,
                       cx + cw - 1, cy + ch - 1, 1);
}

// --- Station cargo box ---

void drawStationPopup(uint32_t, int32_t, int32_t, int32_t, int32_t x, int32_t y, int32_t w, int32_t h,
                      int32_t) {
    const bool compact = g_cargoBox.compact, popup = g_cargoBox.popup;
    g_cargoBox.compact = false;
    g_cargoBox.popup = true;
    drawStationCargoBoxRow(nullptr, g_state.station, x - 10, y - 5, w + 20, h + 10, 0);
    g_cargoBox.compact = compact;
    g_cargoBox.popup = popup;
}
void buildStationCargoBox(Window* w, int32_t x, int32_t y, int32_t width, int32_t height) {
    addContent(w, x, y, width, height, drawStationPopup);
}

// --- Building ---

const Building* liveBuilding(int32_t id) {
    if (id <= 0 || !g_buildingTable || !isLiveRecord(g_buildingTable, uint32_t(id))) return nullptr;
    const Building* b = getBuilding(uint32_t(id));
    return b->deleted ? nullptr : b;
}
// The local player's own company, which need not be the company on view. Null when the player has
// none.
Company* playersCompany() {
    const Player* p = getLocalPlayer();
    return p && p->company && isLiveRecord(g_companyTable, p->company) ? getCompany(p->company) : nullptr;
}
// The kind is checked first because it then indexes the table.
bool ownableKind(int32_t kind) {
    return isBuildingKind(kind) && kBuildingKinds[size_t(kind)].flag != 0;
}
// The editor's allowance byte is a shared record's: only a lone editor may write it.
bool allowanceEditable() {
    return g_mapEditorMode && getSeatCount() <= 1;
}

// The size of a picture of the box's own set, held while a building pop-up is open; 0 x 0 when missing.
void boxImageSize(int32_t n, int32_t* w, int32_t* h) {
    ImageSet* set = sharedImage(kBoxImages);
    // The test for a negative number comes before the cast, which would turn it into a huge index.
    const bool there = set && n >= 0 && uint32_t(n) < set->imageCount;
    *w = there ? frameWidth(ImageSet::image(set, uint32_t(n)), 0) : 0;
    *h = there ? frameHeight(ImageSet::image(set, uint32_t(n)), 0) : 0;
}

// A rule across its row: the stacks of what it takes, the arrow, the stack of what it makes, the
// factor. The arrow takes its own width and stands in the band of the stacks' pictures, clear of the
// cargo names printed under them.
void drawRule(Font* font, const ProductionSlot& rule, int32_t x, int32_t y, int32_t w, int32_t h) {
    // A quarter of the row for each stack, so two inputs and an output take three quarters and
    // leave the last for arrow and factor.
    const int32_t cell = w / 4;
    // The same top that drawCargoStack works out for its large picture. In a row 60 high it lies 6
    // above y, in one 46 high 7 above.
    const int32_t band = y + (h - std::min(h, kStackHeight)) / 2 - kStackRise;
    int32_t at = x;
    // An empty slot takes no room, so whatever follows moves up into its place.
    auto stack = [&](int32_t cargo) {
        if (cargo == kNoCargoSlot) return;
        drawCargoStack(cargo, 1, at, y, cell, h);
        at += cell;
    };
    // Centres the arrow in the 57 pixels between the picture's top and the cargo name: one 21 high
    // starts 18 down. One taller than the band starts at its top. A missing image has width 0, so
    // only the gap is added.
    auto arrow = [&](int32_t image) {
        int32_t aw = 0, ah = 0;
        boxImageSize(image, &aw, &ah);
        drawSetImage(sharedImageName(kBoxImages), image, at,
                     band + std::max(0, (kNameOffset + kStackRise - ah) / 2), x, y, w, h);
        at += aw + kArrowGap;
    };
    stack(rule.input[0].cargo);
    stack(rule.input[1].cargo);
    if (rule.outputCargo != kNoCargoSlot) {
        arrow(kMakesArrow);
        stack(rule.outputCargo);
    } else {
        arrow(kTakesArrow);
    }
    // With a first input the factor is 1 plus its bonus, so a bonus of 0.5 prints as x 1.5. A rule
    // without one shows its rate.
    const double factor = rule.input[0].cargo != kNoCargoSlot ? 1.0 + rule.input[0].bonus : rule.rate;
    char value[32];
    // A factor within 0.1 of a whole number loses its decimals: 1.95 and 2.05 both print as 2,
    // while 1.5 keeps its digit.
    if (std::fabs(factor - std::round(factor)) < 0.1)
        std::snprintf(value, sizeof value, "%.0f", std::round(factor));
    else
        std::snprintf(value, sizeof value, "%.1f", factor);
    drawMarkup(font, std::string("x ") + value, at, y, x + w - at, h, 2, x, y, w, h);
}

void drawBuildingPopup(uint32_t, int32_t, int32_t, int32_t, int32_t x, int32_t y, int32_t w, int32_t h,
                       int32_t) {
    const Building* b = liveBuilding(g_state.building);
    // The box stays open with an empty content when its building has gone.
    if (!b) return;
    const BuildingPopupLayout& l = g_state.layout;
    const Drawing d(kBoxInk);
    drawMarkup(g_titleFont, "{[HJC]" + capitalised(text(buildingKindNameText(b->kind))) + "}", x, y, w, 64, 0,
               x, y, w, h);
    int32_t at = y + 64;
    // The layout was settled when the box opened and the painter follows it, so text, button and
    // box height agree for as long as it is open.
    if (l.trade) {
        std::string block;
        const Company* mine = playersCompany();
        if (mine && b->owner == mine->id) block += pair(text(2340), money(double(b->value)));
        if (b->owner && isLiveRecord(g_companyTable, b->owner))
            block += pair(nameOf(getCompany(b->owner)->name, sizeof getCompany(b->owner)->name),
                          whole(g_gameState.date.year - 1));
        block += pair(text(154), money(double(Building::price(b, mine ? mine->id : 0))));
        // With a button the text stops 118 short of the right edge, 16 before the button begins.
        // Without one it is set in by 55 on both sides and so stands in the middle.
        const bool button = l.buy || l.sell;
        const int32_t bx = button ? x : x + 55, bw = w - (button ? 118 : 110);
        d.text(block, bx, at, bw, 70, x, y, w, h);
        at += 70;
    }
    const ProductionEntry& e = productionEntry(b->kind);
    const int32_t shown = l.producing + l.consuming;
    // Rows move closer as their number grows: two take 120 pixels, three 159, four 184. Four rows
    // also start 13 higher to fit.
    const int32_t step = shown <= 2 ? 60 : shown == 3 ? 53 : 46;
    if (shown == 4) at -= 13;
    // Two passes over the same slots, so the rules that make something stand above those that only
    // take. The availability test must match the one in buildingPopupLayout, or the height would
    // be worked out for a different number of rows.
    for (int pass = 0; pass < 2; ++pass)
        for (const ProductionSlot& rule : e.slots) {
            if (!isUnitTypeAvailable(rule) || (rule.outputCargo != kNoCargoSlot) != (pass == 0)) continue;
            drawRule(d.font, rule, x + 10, at, w - 20, step);
            at += step;
        }
}

void buildBuildingPopup(Window* w, int32_t x, int32_t y, int32_t width, int32_t height) {
    const Building* b = liveBuilding(g_state.building);
    if (!b) return;
    // Centres the 176 wide frame; the picture sits 8 in and 7 down inside it. In a content 300
    // wide the frame starts at 62 and the picture at 70.
    const int32_t px = x + (width - 176) / 2 + 8, py = y + 7;
    addPicture(w, px - 8, py - 7, sharedImageName(kBoxImages), 15);
    addPicture(w, px, py, kBuildingPictures, b->kind);
    const BuildingPopupLayout& l = g_state.layout;
    // The editor's layout replaces rules and trade altogether: it adds its controls and returns
    // before the content picture is made.
    if (l.developer) {
        CheckBoxRecord c;
        c.common = commonRecord(kCheckBoxControl, kAllowanceCheck, 2, x + 20, y + 120, width - 40, 24);
        c.common.imageSetName = kEditorImages;
        c.untickedImage = 0, c.tickedImage = 1;
        c.label = getText(3327);
        c.labelX = 24, c.labelWidth = width - 64, c.labelHeight = 24;
        c.ticked = (b->allowance & kAllowanceTopBit) ? 1 : 0;
        w->addControl(new CheckBoxControl(&c));
        TextRecord t;
        t.common = commonRecord(kTextControl, 0, 2, x + 20, y + 160, 200, 24);
        t.text = getText(3328);
        w->addControl(new TextControl(&t));
        addPicture(w, x + 220, y + 156, kEditorImages, 20);
        const std::string number = std::to_string(b->allowance & kAllowanceMask);
        TextRecord f;
        f.common = commonRecord(kTextControl, kAllowanceField, 3, x + 226, y + 160, 60, 24);
        // Three characters are enough for 127, the largest number the lower seven bits hold.
        f.editable = 1, f.maxLength = 3;
        f.text = number.c_str();
        w->addControl(new TextControl(&f));
        return;
    }
    addContent(w, x, y + 105, width, height - 105, drawBuildingPopup);
    if (!l.buy && !l.sell) return;
    ButtonRecord button;
    // One button serves either way, since buildingPopupLayout never sets buy and sell together.
    // Its id tells the event handler which was meant.
    button.common =
        commonRecord(kButtonControl, l.buy ? kBuyButton : kSellButton, 2, x + width - 102, y + 124, 110, 54);
    button.common.options = kOptNoPixelHitTest;
    button.common.imageSetName = sharedImageName(kBoxImages);
    button.common.helpText = getText(l.buy ? 2336 : 2338);
    button.normalImage = 7, button.pressedImage = 8;
    button.caption = getText(l.buy ? 2335 : 2337);
    w->addControl(new ButtonControl(&button));
}

// Returns 1 to pass an event on to the box and 0 once it is dealt with here. Allowance edits go
// straight into the building's record; trades are sent as requests to Company.
uint32_t buildingPopupEvents(Window* w, UiEvent* e) {
    // The lookup gives a const record for the drawers; the handler needs to write the allowance
    // byte.
    Building* b = const_cast<Building*>(liveBuilding(g_state.building));
    if (!b) return 1;
    if (e->type == EV_CONTROL_ACTIVATED && (e->p1 == kAllowanceCheck || e->p1 == kAllowanceField)) {
        // Asked again at each event, since the number of seats may have changed after the box was
        // built.
        if (!allowanceEditable() || !g_state.layout.developer) return 0;
        if (e->p1 == kAllowanceCheck) {
            const auto* c = dynamic_cast<const CheckBoxControl*>(w->findControl(kAllowanceCheck));
            // Replaces the top bit and keeps the number: 0x85 with the tick removed becomes 0x05.
            if (c)
                b->allowance = uint8_t((b->allowance & kAllowanceMask) | (c->ticked ? kAllowanceTopBit : 0));
        } else if (const auto* f = dynamic_cast<const TextControl*>(w->findControl(kAllowanceField))) {
            // Text that is no number reads as 0, and the value is held to the range of its seven
            // bits: 300 becomes 127 and -5 becomes 0.
            const long typed =
                std::clamp(std::strtol(f->text.c_str(), nullptr, 10), 0L, long(kAllowanceMask));
            b->allowance = uint8_t((b->allowance & kAllowanceTopBit) | uint8_t(typed));
        }
        return 0;
    }
    if (e->type != EV_CONTROL_RELEASED || (e->p1 != kBuyButton && e->p1 != kSellButton)) return 1;
    Company* c = playersCompany();
    const bool buy = e->p1 == kBuyButton;
    // Only a trade the layout offered is carried out. A request that is refused returns 0 as well,
    // so the box stays open.
    if (!c || !(buy ? g_state.layout.buy : g_state.layout.sell)) return 0;
    const uint32_t accepted =
        buy ? Company::requestBuyIndustry(c, b->id) : Company::requestSellIndustry(c, b->id);
    if (!accepted) return 0;
    // The click is rewritten into the event that ends the box and passed on with 1, so an accepted
    // trade closes the pop-up.
    e->type = EV_END_MODAL;
    e->p1 = 0;
    return 1;
}

void showBuildingPopup(int32_t x, int32_t y, uint32_t buildingId, bool pinned, const char* message,
                       bool allowTrade) {
    const Building* b = liveBuilding(int32_t(buildingId));
    if (!b) return;
    // A building of kind 0 belongs to a station, so the station's pop-up is shown in its place.
    if (b->kind == 0) return messageBoxWithSound(x, y, b->station, pinned, message);
    // The whole state is saved, not just the id, because layout and pinned also change and a
    // pop-up below this one still needs its own.
    const InfoPopupState saved = g_state;
    g_state.building = int32_t(buildingId);
    g_state.pinned = pinned;
    g_state.layout = buildingPopupLayout(b, pinned, allowTrade);
    if (++g_state.nesting == 1) g_titleFont = loadFont(kTitleFont);
    {
        const HeldImages images({kLargeCargo, kSmallCargo, kBoxImages});
        // Closes by itself only with more than one seat in the game; otherwise it waits for the
        // player.
        show(message, pinned, x, y, g_state.layout.height, buildBuildingPopup, buildingPopupEvents,
             getSeatCount() > 1 ? kBuildingTimeout : 0);
    }
    if (--g_state.nesting == 0 && g_titleFont) {
        releaseResource(g_titleFont);
        g_titleFont = nullptr;
    }
    // The nesting count is carried over by itself, so that restoring the saved copy does not
    // overwrite the live count that decides when the title font is released.
    const int32_t nesting = g_state.nesting;
    g_state = saved;
    g_state.nesting = nesting;
}

// --- Train ---

const Train* liveTrain(int32_t id) {
    return id > 0 && g_trainTable && isLiveRecord(g_trainTable, uint32_t(id)) ? getTrain(uint32_t(id))
                                                                              : nullptr;
}

void drawTrainPopup(uint32_t, int32_t, int32_t, int32_t, int32_t x, int32_t y, int32_t w, int32_t h,
                    int32_t) {
    const Train* t = liveTrain(g_state.train);
    if (!t) return;
    const Drawing d(kBoxInk);
    std::string title = nameOf(t->name, sizeof t->name);
    // A name of fewer than two characters counts as unnamed. The title then uses the train's place
    // among its company's trains, counted from 1.
    if (title.size() < 2)
        title = formatMessage(text(200), whole(Train::indexAmongCompanyTrains(t) + 1).c_str());
    std::string status;
    Train::statusText(t, status);
    d.text("{[HJC]" + title + "}\n{[HJC]" + status + "}", x, y, w, 30, x, y, w, h);
    int32_t at = x + 4, cargoCars = 0;
    // Follows the chain from the first unit by its behind links. The walk ends at the last unit,
    // at link 0, at a unit no longer live, or at a car type outside the table, which is tested
    // before it is used as an index.
    for (uint32_t u = t->firstUnit; u && g_trainUnitTable && isLiveRecord(g_trainUnitTable, u);) {
        const TrainUnit* unit = getTrainCar(u);
        if (!isCarTypeRow(unit->carType)) break;
        const CarType& car = g_carTypes[unit->carType];
        // Dining cars and cabooses have a cargo value but do not count as cargo cars. A car of the
        // other kinds is counted even when it has no picture.
        const bool carries =
            car.cargo != kCargoNone && car.cargo != kCargoDining && car.cargo != kCargoCaboose;
        cargoCars += carries;
        if (car.imageIndex != 0xFFFF) {
            // A cargo car with no load is drawn with 7 instead of 3, so empty cars differ from
            // loaded ones.
            drawSetImage(sharedImageName(kUnitPictures), car.imageIndex, at, y + 32, x, y, w, h,
                         carries && unit->load == 0 ? 7 : 3);
            at += setImageWidth(sharedImageName(kUnitPictures), car.imageIndex) + 1;
        }
        // Tested before the link is followed, so nothing coupled beyond this train's last unit is
        // drawn.
        if (u == t->lastUnit) break;
        u = unit->behind;
    }
    // Stands when there is no valid next stop or its station is gone.
    std::string station = text(188);
    if (t->nextStop >= 0 && t->nextStop < t->stopCount) {
        const TrainRouteStop* stop = Train::routeStop(const_cast<Train*>(t), t->nextStop);
        if (stop && g_stationTable && isLiveRecord(g_stationTable, stop->station))
            station = nameOf(getStation(stop->station)->name, sizeof getStation(stop->station)->name);
    }
    std::string lines = "{[HJL]" + text(2339) + "}{[HJR]" + station + "}\n";
    // The speed keeps its whole part in the upper 16 bits: 0x00320000 shows as 50.
    lines += "{[HJL]" + text(202) + "}{[HJR]" +
             formatMessage(text(203), whole(uint32_t(t->speed) >> 16).c_str()) + "}\n";
    lines += "{[HJL]" + text(204) + "}{[HJR]" + whole(cargoCars) + "}\n";
    lines +=
        "{[HJL]" + text(206) + "}{[HJR]" + formatMessage(text(208), whole(t->statistics[0]).c_str()) + "}\n";
    d.text(lines, x, y + 52, w, h - 52, x, y, w, h);
}
void buildTrainPopup(Window* w, int32_t x, int32_t y, int32_t width, int32_t height) {
    addContent(w, x, y, width, height, drawTrainPopup);
}

// --- Player, company, manager ---

const Player* livePlayer(int32_t id) {
    return id > 0 && g_playerTable && isLiveRecord(g_playerTable, uint32_t(id)) ? getPlayer(uint32_t(id))
                                                                                : nullptr;
}
const Company* liveCompany(int32_t id) {
    return id > 0 && g_companyTable && isLiveRecord(g_companyTable, uint32_t(id)) ? getCompany(uint32_t(id))
                                                                                  : nullptr;
}
// The drawer and showPlayerInfo share both numbers. The biography is measured at the width it is
// drawn at, and the base is where it starts, so a change in only one place would cut the text or
// leave a gap.
constexpr int32_t kPlayerTextWidth = 246, kPlayerBase = 265;

std::string playerFigures(const Player* p) {
    // Rounded once and used in both lines, so the sum agrees with what is printed above it: cash
    // of 50000 and a portfolio of 1234.6 show as 1235 and 51235.
    const double portfolio = std::round(Player::portfolioValue(p, 0));
    std::string s = "{[HJC]" + text(105) + "}\n";
    const Company* c = liveCompany(int32_t(p->company));
    s += c ? formatMessage(text(212), nameOf(c->name, sizeof c->name).c_str()) : text(106);
    s += "\n{[HJC]" + text(107) + "}\n";
    s += "{[HJL]" + label(text(31)) + ":}{[HJR]" + money(p->cash) + " }\n";
    s += "{[HJL]" + label(text(42)) + ":}{[U1][HJR]" + money(portfolio) + " }\n";
    s += "{[HJL]" + label(text(139)) + ":}{[HJR]" + money(p->cash + portfolio) + " }\n";
    return s + "{[HJC]" + text(108) + "}\n";
}
void drawPlayerPopup(uint32_t, int32_t, int32_t, int32_t, int32_t x, int32_t y, int32_t w, int32_t h,
                     int32_t) {
    const Player* p = livePlayer(g_state.player);
    if (!p) return;
    const Drawing d(kBoxInk);
    d.text("{[HJC]" + nameOf(p->name, sizeof p->name) + "}", x, y, w, 16, x, y, w, h);
    const char* portraits = sharedImageName(kPortraits);
    // Half of the leftover width goes to the left of the portrait, which centres it whatever its
    // size.
    drawSetImage(portraits, p->portrait, x + (w - setImageWidth(portraits, p->portrait)) / 2, y + 18, x, y, w,
                 h);
    d.text(playerFigures(p), x, y + 90, w, 170, x, y, w, h);
    d.text("{[HJC]" + nameOf(p->biography, sizeof p->biography) + "}", x + (w - kPlayerTextWidth) / 2,
           y + kPlayerBase, kPlayerTextWidth, h - kPlayerBase, x, y, w, h);
}
void buildPlayerPopup(Window* w, int32_t x, int32_t y, int32_t width, int32_t height) {
    addContent(w, x, y, width, height, drawPlayerPopup);
}

void drawCompanyPopup(uint32_t, int32_t, int32_t, int32_t, int32_t x, int32_t y, int32_t w, int32_t h,
                      int32_t) {
    const Company* c = liveCompany(g_state.company);
    if (!c) return;
    const Drawing d(kBoxInk);
    d.text("{[HJC]" + nameOf(c->name, sizeof c->name) + "}", x, y, w, 16, x, y, w, h);
    const char* logos = sharedImageName(kLogos);
    drawSetImage(logos, c->logo, x + (w - setImageWidth(logos, c->logo)) / 2, y + 18, x, y, w, h);
    const Player* chairman = livePlayer(int32_t(c->controllingPlayer));
    // The year heads the figures below it. A company without a live controlling player shows text
    // 114 where the name would stand.
    std::string s = "{[HJC]" + whole(g_gameState.date.year) + "}\n";
    s += "{[HJC]" + (chairman ? nameOf(chairman->name, sizeof chairman->name) : text(114)) + "}\n";
    s += pair(text(33), money(Company::currentYearLine(c, 14)));
    s += pair(text(36), money(Company::currentYearLine(c, 13)));
    s += pair(text(31), money(Company::balanceItem(c, kCashItem)));
    s += pair(text(32), money(Company::balanceItem(c, kBondsItem)));
    s += pair(text(214), whole(Company::statisticForYear(c, g_gameState.date.year, 10)));
    s += pair(
        text(215),
        formatMessage(text(203), whole(Company::statisticForYear(c, g_gameState.date.year, 11)).c_str()));
    d.text(s, x, y + 80, w, h - 80, x, y, w, h);
}
void buildCompanyPopup(Window* w, int32_t x, int32_t y, int32_t width, int32_t height) {
    addContent(w, x, y, width, height, drawCompanyPopup);
}

void drawManagerPopup(uint32_t, int32_t, int32_t, int32_t, int32_t x, int32_t y, int32_t w, int32_t h,
                      int32_t) {
    const ManagerRecord* m = managerRecord(g_state.manager);
    if (!m) return;
    const Drawing d(kBoxInk);
    const char* portraits = sharedImageName(kManagerPortraits);
    // Clipped to 90 pixels, where the text begins, so a tall portrait cannot run into it.
    drawSetImage(portraits, m->picture, x + (w - setImageWidth(portraits, m->picture)) / 2, y, x, y, w, 90);
    std::string s = "{[HJC]" + text(m->nameText) + "}\n";
    s += formatMessage(text(113), money(m->salary).c_str()) + "\n";
    // Half the salary, cut down to full thousands by whole-number division: 75500 gives 37750 and
    // then 37000.
    s += formatMessage(text(224), money(m->salary / 2 / 1000 * 1000).c_str()) + "\n";
    s += text(m->descriptionText) + "\n{[HJC]" + text(109) + "}\n";
    for (const ManagerEffect& effect : m->effects) {
        // An effect number of 0 marks an unused slot.
        if (effect.effect == 0) continue;
        const std::string name = effectName(effect.effect);
        std::string value;
        formatEffectValue(value, effect.effect, effect.percent);
        const std::string together = formatMessage("%1:  %2", name.c_str(), value.c_str());
        // Measures name and value as one line. If they would wrap, the value goes on a line of its
        // own so the two do not overlap. Without a font there is nothing to measure and they stay
        // together.
        const bool fits = !d.font || Font::lineCount(d.font, together.c_str(), w, nullptr) < 2;
        s += "{[HJL]" + name + ":}" + (fits ? "" : "\n") + "{[HJR]" + value + "}\n";
    }
    d.text(s, x, y + 90, w, h - 90, x, y, w, h);
}
void buildManagerPopup(Window* w, int32_t x, int32_t y, int32_t width, int32_t height) {
    addContent(w, x, y, width, height, drawManagerPopup);
}

} // namespace

// --- Shared ---

void drawCargoStack(int32_t cargo, int32_t count, int32_t x, int32_t y, int32_t w, int32_t h) {
    const int32_t row = findEngineModel(cargo);
    if (!isCarTypeRow(row) || !isCargoTypeRow(cargo)) return;
    const int32_t image = g_carTypes[size_t(row)].imageIndex;
    const char* large = sharedImageName(kLargeCargo);
    const char* small = sharedImageName(kSmallCargo);
    // Centres the stack when the row is taller than 58; a lower row starts it at the top. Height
    // 60 gives y + 1, height 46 gives y.
    const int32_t top = y + (h - std::min(h, kStackHeight)) / 2;
    const int32_t cx = x - 5, cy = y, cw = w + 10, ch = h;
    // A count of 0 skips the picture and still prints the name.
    if (count >= 1)
        drawSetImage(large, image, x + (w - setImageWidth(large, image)) / 2, top - kStackRise, cx, cy - 10,
                     cw, ch + 10);
    const int32_t sw = setImageWidth(small, image);
    for (int32_t i = 1; i < count; ++i) {
        // Odd numbers go left of the middle and even ones right, and each pair stands 9 higher
        // than the one before: 1 and 2 at y + 11, 3 and 4 at y + 2, 5 at y - 7. The clip reaches
        // 60 above the row to leave room for that.
        const int32_t px = i % 2 ? x + w / 2 - 3 - sw / 2 : x + w / 2 + 3;
        drawSetImage(small, image, px, y + 11 - 9 * ((i - 1) / 2), cx, cy - 60, cw, ch + 60);
    }
    const Drawing d(kBoxInk);
    d.text("{[HJC]" + capitalised(text(cargoNameText(cargo))) + "}", x - 5, top + kNameOffset, w + 10, 12, cx,
           cy, cw, ch + 20);
}

// Settles once what a building's box contains, so that builder, painter and event handler agree. A
// null building gives the default layout.
BuildingPopupLayout buildingPopupLayout(const Building* b, bool pinned, bool allowTrade) {
    BuildingPopupLayout l;
    if (!b) return l;
    // Industries change hands only in a running game whose scenario lets companies buy them.
    l.trade = allowTrade && !g_mapEditorMode && industryTradeAllowed() && ownableKind(b->kind);
    // A pinned help box shows the trade figures but gets no button. Otherwise the player's company
    // may sell what it owns and buy what nobody owns; another company's building offers neither.
    if (const Company* c = playersCompany(); l.trade && !pinned && c) {
        l.sell = b->owner == c->id;
        l.buy = b->owner == 0;
    }
    // Counts only the rules available at present, sorted by whether they have an output.
    for (const ProductionSlot& rule : productionEntry(b->kind).slots)
        if (isUnitTypeAvailable(rule)) ++(rule.outputCargo == kNoCargoSlot ? l.consuming : l.producing);
    const int32_t n = l.consuming + l.producing;
    // One rule of each sort with the trade block gives 2 * 63 + 210 + 75 = 411; a single producing
    // rule without it gives 63 + 167 = 230.
    l.height = kRuleStep * n + (l.consuming && l.producing ? kBothRulesBase : kRulesBase) +
               (l.trade ? kTradeBlock : 0);
    l.developer = g_mapEditorMode && g_scenario.noExpiry != 0;
    return l;
}

std::string cityInfoText(const City* city) {
    if (!city) return {};
    const std::string name = nameOf(city->name, sizeof city->name);
    // Kind 2 has no figures beyond its name, and higher kinds give an empty text. The rest handles
    // kinds 0 and 1, which differ only in their heading.
    if (city->kind == 2) return formatMessage("%1\n\n", text(149).c_str()) + pair(text(223), name);
    if (city->kind > 1) return {};
    // The summary counts on a copy: counting refreshes figures of the record, which a pop-up must not write.
    City copy = *city;
    int32_t houses = 0, others = 0, weight = 0;
    City::countBuildings(&copy, &houses, &others, &weight);
    auto line = [](int32_t name, const std::string& value) {
        return "{[HJL]" + label(text(name)) + ":}{[HJR]" + value + "}\n\n";
    };
    std::string s = formatMessage("%1\n\n", text(city->kind == 0 ? 147 : 148).c_str());
    s += line(216, name);
    s += line(2341, whole(city->id));
    s += line(217, whole(city->attraction));
    s += line(218, whole(houses));
    s += line(219, whole(others));
    s += line(220, whole(weight));
    s += line(221, whole(city->arrivals));
    s += line(222, whole(city->departures));
    return s;
}

// Ten consecutive texts, one for each thousand: 3500 gives 2492. Values below 1000, negative ones
// included, give the first, 2489, and 9000 or more the last, 2498.
int32_t goodwillLevelText(int32_t goodwill) {
    return 2489 + std::clamp(goodwill / 1000, 0, 9);
}

std::string territoryInfoText(uint32_t territoryId) {
    const Territory* t = territoryById(territoryId);
    // An unknown or unused territory gives an empty text, which showTerritoryInfo takes as nothing
    // to show.
    if (!t || !t->inUse) return {};
    // Goodwill and prices are a company's: a player without one reads the name and the rights alone.
    const Company* c = playersCompany();
    std::string s =
        formatMessage("%1\n\n%2\n\n", text(2351).c_str(), nameOf(t->name, sizeof t->name).c_str());
    if (c)
        s += formatMessage("{[HJL]%1:}{[HJR]%2}\n\n", text(2352).c_str(),
                           text(goodwillLevelText(Company::territoryGoodwill(c, territoryId))).c_str());
    // A mask with one bit for each right. Without a company it is 0, so the rights read as not
    // held.
    const uint8_t held = c ? c->territories[territoryId].access : 0;
    // Rights sold as one package show as one line under one name and price.
    const bool single = t->sellsRightsSingly != 0;
    const int32_t rights = single ? 4 : 1;
    for (int32_t r = 0; r < rights; ++r)
        s += formatMessage("{[HJL]%1:}{[HJR]%2}\n", text(single ? 2452 + r : 2353).c_str(),
                           text(held & (1u << r) ? 452 : 453).c_str());
    // Lists the prices of what the company could still buy. Only the first two rights can be on
    // offer. Sold singly, a right is left out when its own bit is held: with access 1, right 0 is
    // skipped and right 1 is listed if its setting is on. Sold as a package, any bit held hides
    // the offer.
    for (uint32_t r = 0; c && r < uint32_t(rights); ++r) {
        const bool offered = r < 2 && t->settingFlags[r] != 0;
        if ((single ? (held & (1u << r)) : held) || !offered) continue;
        std::string price;
        formatMoney(price, 2, territoryRightsPrice(c->id, territoryId, r), 40);
        s += text(2) + formatMessage(text(single ? 2459 + int32_t(r) : 2349), price.c_str());
    }
    if (g_scenario.specialCargo)
        s += formatMessage("\n{[HJL]%1:}{[HJR]%2}\n{[HJL]%3:}{[HJR]%4}\n\n", text(3346).c_str(),
                           whole(territoryScore(t, 0)).c_str(), text(3347).c_str(),
                           whole(territoryScore(t, 1)).c_str());
    return s;
}

// Shows the station's cargo box. An id of 0 or a dead record returns before g_state is touched.
// The inner block gives the images back before the earlier station id is restored.
void messageBoxWithSound(int32_t x, int32_t y, uint32_t stationId, bool pinned, const char* message) {
    if (!stationId || !g_stationTable || !isLiveRecord(g_stationTable, stationId)) return;
    const int32_t saved = g_state.station;
    g_state.station = int32_t(stationId);
    {
        const HeldImages images({kSmallCargo, kLargeCargo});
        show(message, pinned, x, y, kStationHeight, buildStationCargoBox, nullptr, kShortTimeout);
    }
    g_state.station = saved;
}

void showTrainInfo(int32_t x, int32_t y, uint32_t trainId, bool pinned, const char* message) {
    if (!liveTrain(int32_t(trainId))) return;
    const int32_t saved = g_state.train;
    g_state.train = int32_t(trainId);
    {
        const HeldImages images({kUnitPictures});
        show(message, pinned, x, y, kTrainHeight, buildTrainPopup, nullptr, kTrainTimeout);
    }
    g_state.train = saved;
}

// The only box here whose height depends on a measured text: the biography is laid out once before
// opening, and its height is added to the 265 above it. Without a font the height is 265 alone.
void showPlayerInfo(int32_t x, int32_t y, uint32_t playerId, bool pinned, const char* message) {
    const Player* p = livePlayer(int32_t(playerId));
    if (!p) return;
    const int32_t saved = g_state.player;
    g_state.player = int32_t(playerId);
    {
        const HeldImages images({kPortraits});
        const Drawing d(kBoxInk);
        const std::string bio = "{[HJC]" + nameOf(p->biography, sizeof p->biography) + "}";
        const int32_t textHeight =
            d.font ? Font::textHeight(d.font, bio.c_str(), kPlayerTextWidth, nullptr) : 0;
        show(message, pinned, x, y, textHeight + kPlayerBase, buildPlayerPopup, nullptr, kShortTimeout);
    }
    g_state.player = saved;
}

void showCompanyInfo(int32_t x, int32_t y, uint32_t companyId, bool pinned, const char* message) {
    if (!liveCompany(int32_t(companyId))) return;
    const int32_t saved = g_state.company;
    g_state.company = int32_t(companyId);
    {
        const HeldImages images({kLogos});
        show(message, pinned, x, y, kCompanyHeight, buildCompanyPopup, nullptr, kShortTimeout);
    }
    g_state.company = saved;
}

void showManagerInfo(int32_t x, int32_t y, int32_t managerIndex, bool pinned, const char* message) {
    // Checked through the manager table because 0 is a valid manager number here, unlike the
    // record ids.
    if (!managerRecord(managerIndex)) return;
    const int32_t saved = g_state.manager;
    g_state.manager = managerIndex;
    {
        const HeldImages images({kManagerPortraits});
        show(message, pinned, x, y, kManagerHeight, buildManagerPopup, nullptr, kShortTimeout);
    }
    g_state.manager = saved;
}

void drawCityInfo(int32_t x, int32_t y, uint32_t cityId, bool pinned, const char* message) {
    if (!cityId || !g_cityTable || !isLiveRecord(g_cityTable, cityId)) return;
    // The caller's message comes first, followed by the city's lines. With no build callback and a
    // height of -1, the box has just this text to show.
    const std::string all = std::string(message ? message : "") + cityInfoText(getCity(cityId));
    show(all.c_str(), pinned, x, y, -1, nullptr, nullptr, kShortTimeout);
}

int32_t showTerritoryInfo(int32_t x, int32_t y, uint32_t territoryId, bool pinned) {
    const std::string all = territoryInfoText(territoryId);
    // 0 tells the caller that no box was opened; otherwise the box's own result is returned.
    if (all.empty()) return 0;
    return show(all.c_str(), pinned, x, y, -1, nullptr, nullptr, kShortTimeout);
}

const InfoPopupState& infoPopupState() {
    return g_state;
}

// Buildings are reached through a hook of the message windows; the car type pop-ups install their
// own.
void installInfoPopupHooks() {
    g_messageWindowHooks.showBuildingInfo = showBuildingPopup;
    installCarTypePopupHooks();
}

// The font is released before its pointer is cleared. The nesting count goes back to 0 with the
// state, so the next building pop-up loads the font again.
void resetInfoPopupState() {
    if (g_titleFont) releaseResource(g_titleFont);
    g_titleFont = nullptr;
    g_state = InfoPopupState{};
    resetCarTypePopupState();
}
