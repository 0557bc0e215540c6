// The territory settings box on the program's own path: KITTERR loaded for editing from KITBENCH's main
// screen, map-editor mode turned on from the menu, the box opened as the territory panel opens it. Inside
// the box the test works as a player would (fields typed, boxes ticked), each change handed to the box's
// handler; the box then ends with OK or Cancel.
#include "app/game_files.h"
#include "economy/economy_records.h"
#include "editor/territory_settings.h"
#include "engine/language.h"
#include "game/detail_windows/box_driver.h"
#include "mapview/editor_frame.h"
#include "railway/railway_records.h"
#include "railway/territory.h"
#include "screens/message_box.h"
#include "ui/check_box.h"
#include "ui/text_control.h"
#include "ui/window.h"
#include "world/message_windows.h"
#include "world/records/economy.h"
#include "world/records/railway.h"
#include "world/world_screens.h"
#include "world/world_tables.h"

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_said;

class TerritorySettingsTest : public DrivenBoxTest {
  protected:
    MessageWindowHooks savedBoxes{};
    uint32_t group = 0, part = 0, lone = 0; // a group with a part, the part, a group without parts

    void SetUp() override {
        DrivenBoxTest::SetUp();
        openDriven();
        ASSERT_TRUE(loadMapForEdit("KITTERR"));
        ASSERT_TRUE(toggleMapEditorFromMenu());
        savedBoxes = g_messageWindowHooks;
        g_said.clear();
        g_messageWindowHooks.showMessageBox = [](const char* text, uint32_t) { g_said.push_back(text); };
        for (int32_t n = 1; nthTerritory(n); ++n) {
            const Territory* t = territoryById(nthTerritory(n));
            if (!t->topLevel && !part) part = t->id, group = t->parent;
        }
        for (int32_t n = 1; nthTerritory(n); ++n) {
            const uint32_t id = nthTerritory(n);
            if (id != 1 && territoryById(id)->topLevel && Territory::countChildren(id) == 0) lone = id;
        }
        ASSERT_TRUE(group && part && lone);
    }
    void TearDown() override {
        g_messageWindowHooks = savedBoxes;
        DrivenBoxTest::TearDown();
    }

    // Opens the box on the territory, runs the steps inside it and ends it with OK (true) or Cancel.
    static bool edit(uint32_t id, const std::function<void(Window*)>& steps, bool ok = true) {
        box_driver::g_inBox = [&](Window* box) {
            steps(box);
            return ok;
        };
        const bool kept = openTerritorySettings(territoryById(id));
        box_driver::g_inBox = nullptr;
        return kept;
    }
    static void activate(Window* box, uint32_t id, uintptr_t state = 0) {
        UiEvent ev{};
        ev.type = EV_CONTROL_ACTIVATED;
        ev.p1 = id;
        ev.p2 = state;
        EXPECT_EQ(handleTerritoryBody(box, &ev), 0u) << id;
    }
    static void type(Window* box, uint32_t id, const char* text) {
        auto* f = dynamic_cast<TextControl*>(box->findControl(id));
        ASSERT_NE(f, nullptr) << id;
        f->text = text;
        activate(box, id);
    }
    static void tick(Window* box, uint32_t id) {
        auto* b = dynamic_cast<CheckBoxControl*>(box->findControl(id));
        ASSERT_NE(b, nullptr) << id;
        b->ticked ^= 1;
        activate(box, id, b->ticked);
    }
    static std::string shown(Window* box, uint32_t id) {
        auto* f = dynamic_cast<TextControl*>(box->findControl(id));
        return f ? f->text : "<none>";
    }
    static bool has(Window* box, uint32_t id) { return box->findControl(id) != nullptr; }
};

// Amounts are typed in money and kept in thousands within 0 to 32000; the percentage is kept × 100 for 1
// to 100 and as 0 otherwise. Each field shows what was kept.
// The map's towns are told apart by their names in the editor's windows: none keeps a new city's name.
TEST_F(TerritorySettingsTest, TheMapsTownsHaveNamesOfTheirOwn) {
    std::set<std::string> names;
    int32_t towns = 0;
    for (uint32_t id = g_cityTable->firstId(); id; id = g_cityTable->nextId(id), ++towns) {
        const City* c = getCity(id);
        const std::string name(c->name, strnlen(c->name, sizeof c->name));
        EXPECT_NE(name, getText(29)) << "town " << id;
        names.insert(name);
    }
    EXPECT_GT(towns, 1);
    EXPECT_EQ(int32_t(names.size()), towns);
}

TEST_F(TerritorySettingsTest, TypedNumbersAreKeptInTheirUnits) {
    struct Case {
        uint32_t field;
        const char* typed;
        int32_t stored;
        const char* shown;
    };
    const Case cases[] = {
        {4418, "12345", 12, "12000"}, {4418, "-5000", 0, "0"}, {4418, "99999999999", 32000, "32000000"},
        {4432, "0", 0, "0"},          {4432, "101", 0, "0"},   {4432, "37", 3700, "37"},
        {4432, "100", 10000, "100"},  {4432, "seven", 0, "0"},
    };
    for (const Case& k : cases) {
        std::string after;
        EXPECT_TRUE(edit(lone, [&](Window* box) {
            type(box, k.field, k.typed);
            after = shown(box, k.field);
        }));
        const Territory* t = territoryById(lone);
        const int32_t stored = k.field == 4418 ? t->settings[0] : t->counters[kTerritoryGoodwillCounter];
        EXPECT_EQ(stored, k.stored) << k.typed;
        EXPECT_EQ(after, k.shown) << k.typed;
    }
}

// The percentage is the territory's goodwill setting, which play reads: it stays with the map saved and
// opened again (opening a map clears the territory's other counters).
TEST_F(TerritorySettingsTest, ThePercentageStaysWithTheMapOpenedAgain) {
    EXPECT_TRUE(edit(lone, [&](Window* box) { type(box, 4432, "90"); }));
    ASSERT_TRUE(saveMap("TERRKEPT"));
    ASSERT_TRUE(loadMapForEdit("TERRKEPT"));
    ASSERT_NE(territoryById(lone), nullptr);
    std::string after;
    EXPECT_TRUE(edit(lone, [&](Window* box) { after = shown(box, 4432); }));
    EXPECT_EQ(after, "90");
}

TEST_F(TerritorySettingsTest, UngroupingIsRefusedForTheFirstTerritoryAndForAGroupWithParts) {
    struct Case {
        uint32_t id;
        int32_t said; // 0: ungrouped
    };
    for (const Case& k : {Case{1, 2392}, Case{group, 2393}, Case{lone, 0}}) {
        g_said.clear();
        bool parentField = false, rowBoxes = true;
        edit(k.id, [&](Window* box) {
            tick(box, 4402);
            parentField = has(box, 4429) && has(box, 4403);
            rowBoxes = has(box, 4404) || has(box, 4408) || has(box, 4418);
        });
        const Territory* t = territoryById(k.id);
        if (k.said) {
            EXPECT_EQ(g_said, std::vector<std::string>{getText(k.said)}) << k.id;
            EXPECT_EQ(+t->topLevel, 1) << k.id;
            EXPECT_FALSE(parentField) << "the box shows the group again";
        } else {
            EXPECT_TRUE(g_said.empty());
            EXPECT_EQ(+t->topLevel, 0);
            EXPECT_TRUE(parentField) << "a territory that is no group shows its parent";
            EXPECT_FALSE(rowBoxes) << "and no rows";
        }
    }
}

// The parent must be a live group other than the territory itself; a refused one leaves it unchanged.
TEST_F(TerritorySettingsTest, TheParentMustBeAnotherLiveGroup) {
    territoryById(lone)->inUse = 0;
    struct Case {
        std::string typed;
        int32_t said; // 0: stored
    };
    const Case cases[] = {
        {"0", 2390},
        {"40", 2390},
        {"99999999999", 2390},
        {"x", 2390},
        {std::to_string(lone), 2390},
        {std::to_string(part), 2391},
        {std::to_string(group), 0},
        {"1", 0},
    };
    for (const Case& k : cases) {
        g_said.clear();
        const uint8_t before = territoryById(part)->parent;
        std::string after;
        edit(part, [&](Window* box) {
            type(box, 4429, k.typed.c_str());
            after = shown(box, 4429);
        });
        const uint8_t now = territoryById(part)->parent;
        if (k.said) {
            EXPECT_EQ(g_said, std::vector<std::string>{getText(k.said)}) << k.typed;
            EXPECT_EQ(now, before) << k.typed;
        } else {
            EXPECT_TRUE(g_said.empty()) << k.typed;
            EXPECT_EQ(std::to_string(now), k.typed);
        }
        EXPECT_EQ(after, std::to_string(now)) << k.typed;
    }
}

// A group shows one row of row controls, or two with its own labels on; the handler still takes the
// switches of rows it does not show.
TEST_F(TerritorySettingsTest, TheRowsFollowTheLabelSwitch) {
    territoryById(lone)->sellsRightsSingly = 0;
    edit(lone, [&](Window* box) {
        EXPECT_TRUE(has(box, 4404) && has(box, 4418) && has(box, 4424) && has(box, 4410) && has(box, 4414));
        EXPECT_FALSE(has(box, 4405) || has(box, 4419) || has(box, 4425) || has(box, 4411) || has(box, 4415));
        EXPECT_FALSE(has(box, 4429)) << "a group has no parent field";
        tick(box, 4408);
        EXPECT_TRUE(has(box, 4405) && has(box, 4419) && has(box, 4425));
        activate(box, 4427);
    });
    EXPECT_EQ(+territoryById(lone)->sellsRightsSingly, 1);
    EXPECT_EQ(+territoryById(lone)->settingFlags[3], 0) << "set at creation, toggled off";
}

TEST_F(TerritorySettingsTest, CancelPutsTheWholeRecordBack) {
    Territory before;
    std::memcpy(&before, territoryById(lone), sizeof before);
    EXPECT_FALSE(edit(
        lone,
        [&](Window* box) {
            type(box, 4401, "A name far longer than its thirty characters");
            EXPECT_EQ(std::string(territoryById(lone)->name), "A name far longer than its thi");
            type(box, 4418, "5000");
            tick(box, 4408);
            tick(box, 4402);
        },
        false));
    EXPECT_EQ(std::memcmp(&before, territoryById(lone), sizeof before), 0);
}

// An access switch kept with OK goes the railway's way: to the group's parts and to every company's
// rights there. Cancel leaves all of it as it was.
TEST_F(TerritorySettingsTest, AnAccessSwitchReachesThePartsAndTheCompanies) {
    ASSERT_NE(g_companyTable->firstId(), 0u);
    Company* company = getCompany(g_companyTable->firstId());
    const uint8_t was = territoryById(group)->access[0];
    const uint8_t partWas = territoryById(part)->access[0];
    const uint8_t rightsWas = company->territories[part].access;
    edit(
        group, [&](Window* box) { tick(box, 4404); }, false);
    EXPECT_EQ(territoryById(group)->access[0], was);
    EXPECT_EQ(territoryById(part)->access[0], partWas);
    EXPECT_EQ(company->territories[part].access, rightsWas);

    edit(group, [&](Window* box) { tick(box, 4404); });
    const uint8_t now = was ? 0 : 1;
    EXPECT_EQ(territoryById(group)->access[0], now);
    EXPECT_EQ(territoryById(part)->access[0], now);
    EXPECT_EQ(company->territories[part].access & 1, now);
    EXPECT_EQ(company->territories[group].access & 1, now);
}

// Golden pictures of the box for a group with its rows and for a part of a group with its parent:
// a change here is a change in what the editor sees.
TEST_F(TerritorySettingsTest, BothFormsLookAsBefore) {
    static int32_t s_passes = 0;
    static std::string s_shot;
    static const char* s_name = "";
    const struct {
        uint32_t territory;
        const char* name;
        const char* hash;
    } golden[] = {{group, "territory-group", "7fc31081dd2f9ef9"},
                  {part, "territory-part", "34950fe3a069d046"}};
    for (const auto& g : golden) {
        s_passes = 0;
        s_shot.clear();
        s_name = g.name;
        g_engineHooks.idle = [] {
            plat::advanceFakeTime(10);
            if (!openMessageBox() || !s_shot.empty() || !box_driver::screenSettled() || ++s_passes < 3)
                return;
            s_shot = box_driver::goldenShot(s_name);
            box_driver::push(EV_CONTROL_RELEASED, kBoxSecondButton);
        };
        EXPECT_FALSE(openTerritorySettings(territoryById(g.territory)));
        EXPECT_EQ(s_shot, g.hash) << g.name;
    }
}

} // namespace
