// The screens as a player sees them: every shown control lies inside its window, every caption fits its
// control in its font, and no control drawn later covers a caption. One row per screen and state.
#include "game/screens/main_screen_fixture.h"

#include "engine/font.h"
#include "mapview/build_panels.h"
#include "mapview/main_window_ids.h"
#include "screens/screen_switch.h"
#include "screens/setup_window_ids.h"
#include "screens/side_list.h"
#include "ui/button.h"
#include "ui/control.h"
#include "ui/text_control.h"
#include "ui/window.h"
#include "ui/window_manager.h"

#include <functional>
#include <sstream>

namespace {

struct Box {
    int32_t x, y, w, h;
    bool meets(const Box& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};

Box screenBox(const Control* c) {
    return {c->screenX(), c->screenY(), c->rec.width, c->rec.height};
}

// The caption a control shows and the box it is drawn in; false for controls without one.
bool captionOf(const Control* c, std::string& text, Box& box) {
    if (const auto* b = dynamic_cast<const ButtonControl*>(c)) {
        if (!b->caption || b->caption->empty()) return false;
        text = *b->caption;
        box = {c->screenX() + b->marginX, c->screenY() + b->marginY,
               b->captionWidth ? b->captionWidth : c->rec.width - 2 * b->marginX,
               b->captionHeight ? b->captionHeight : c->rec.height - 2 * b->marginY};
        return true;
    }
    if (const auto* t = dynamic_cast<const TextControl*>(c)) {
        if (t->text.find_first_not_of(' ') == std::string::npos) return false;
        text = t->text;
        box = screenBox(c);
        return true;
    }
    return false;
}

// What is wrong with the shown window's layout, one line per fault.
std::vector<std::string> layoutFaults(const Window* w) {
    std::vector<std::string> faults;
    const auto say = [&](const Control* c, const std::string& what) {
        std::ostringstream s;
        s << "control " << c->rec.id << ": " << what;
        faults.push_back(s.str());
    };
    for (const Control* c = w->firstControl; c; c = c->next) {
        if (!c->isShown() || c->rec.width <= 0 || c->rec.height <= 0) continue;
        const Box b = screenBox(c);
        if (b.x < w->x || b.y < w->y || b.x + b.w > w->x + w->w || b.y + b.h > w->y + w->h)
            say(c, "outside its window");
        std::string text;
        Box cap{};
        if (!captionOf(c, text, cap) || !c->font) continue;
        auto* font = static_cast<Font*>(c->font);
        int32_t widest = 0;
        const int32_t high = Font::textHeight(font, text.c_str(), cap.w, &widest);
        const int32_t lineHigh = Font::textHeight(font, "A", 1000, nullptr);
        // A button's caption is one line; a text may wrap within its height.
        if (dynamic_cast<const ButtonControl*>(c)
                ? Font::textWidth(font, text.c_str()) > cap.w || lineHigh > cap.h
                : high > cap.h || widest > cap.w)
            say(c, "caption \"" + text + "\" does not fit");
        for (const Control* o = c->next; o; o = o->next)
            if (o->isShown() && o->rec.typeBit != kZoneControl && screenBox(o).meets(cap))
                say(c, "caption \"" + text + "\" covered by control " + std::to_string(o->rec.id));
    }
    return faults;
}

class LayoutFit : public MainScreenTest {};

TEST_F(LayoutFit, EveryControlAndCaptionFitsAndShows) {
    struct Row {
        const char* name;
        std::function<void()> show;
    };
    const auto clickId = [](uint16_t id) {
        const Control* c = findControlInAnyWindow(id);
        ASSERT_NE(c, nullptr) << id;
        click(c->screenX() + c->rec.width / 2, c->screenY() + c->rec.height / 2);
    };
    const Row rows[] = {
        {"set-up screen", [] {}},
        {"set-up screen, campaign panel", [&] { clickId(kSetupCampaign); }},
        {"main screen, narrow side list", [&] { startKitMapFromSetUpScreen(); }},
        {"main screen, train tab", [&] { clickId(kTrainTabButton); }},
        {"main screen, wide side list", [&] { clickId(kSidePanelButton); }},
        {"main screen, the track tool's panel", [&] { clickId(kTrackButton); }},
    };
    startAtSetUpScreen();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        r.show();
        pass();
        for (const Window* w = g_bottomWindow; w; w = w->above)
            if (w->shown)
                for (const std::string& f : layoutFaults(w))
                    ADD_FAILURE() << f;
    }
}

// A build panel opens beside the side list, never over it: from the narrow list and from the wide one
// (which narrows as the panel opens and stays narrow while it shows), the game's tools each open their
// panel clear of the list's tabs and rows, whole inside its window.
TEST_F(LayoutFit, EveryBuildPanelStandsBesideTheSideList) {
    const auto clickId = [](uint16_t id) {
        const Control* c = findControlInAnyWindow(id);
        ASSERT_NE(c, nullptr) << id;
        click(c->screenX() + c->rec.width / 2, c->screenY() + c->rec.height / 2);
    };
    startAtSetUpScreen();
    startKitMapFromSetUpScreen();
    for (bool wide : {false, true}) {
        if (wide) clickId(kSidePanelButton);
        ASSERT_EQ(g_sideList.mainPanelMode, wide ? 1 : 0);
        for (uint16_t tool : {kTrackButton, kStationButton, kBulldozeButton}) {
            SCOPED_TRACE(std::string(wide ? "wide" : "narrow") + " list, tool " + std::to_string(tool));
            clickId(tool);
            pass();
            const Window* panel = buildPanelWindow();
            ASSERT_NE(panel, nullptr);
            EXPECT_EQ(g_sideList.mainPanelMode, 0) << "the list narrows beside the panel";
            EXPECT_FALSE(findControlInAnyWindow(kSidePanelButton)->isActive())
                << "and stays narrow while the panel shows";
            const Box at{panel->x, panel->y, panel->w, panel->h};
            for (uint16_t id : {kStationTabButton, kTrainTabButton, kCompanyTabButton, kPlayerTabButton,
                                kStationList, kTrainList, kCompanyList, kPlayerList}) {
                const Control* c = findControlInAnyWindow(id);
                ASSERT_NE(c, nullptr) << id;
                if (c->isShown()) {
                    EXPECT_FALSE(at.meets(screenBox(c))) << "the panel covers control " << id;
                }
            }
            for (const std::string& f : layoutFaults(panel))
                ADD_FAILURE() << f;
            clickId(2015); // the panel's close
            ASSERT_EQ(buildPanelWindow(), nullptr);
        }
    }
}

} // namespace
