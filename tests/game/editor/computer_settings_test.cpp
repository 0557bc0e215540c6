// The computer opponents play by the two settings the scenario's maker chooses in the map editor, and
// the questions wait by the third: the scenario settings opened from the toolbar, a row's radio button
// clicked on the page of three-way choices and the window left by OK.
#include "game/screens/control_census.h"

#include "economy/company_ai.h"
#include "economy/economy_records.h"
#include "economy/route_planner.h"
#include "engine/random.h"
#include "mapview/editor_frame.h"
#include "ui/check_box.h"
#include "world/world_create.h"

#include <functional>
#include <string>

using namespace editor_census;

namespace {

constexpr int32_t kChoicesPage = 13;
constexpr uint32_t kChoiceButtons = 33752; // + 10 x row + choice: row 0 expansion, row 1 finance

class ComputerSettings : public EditorControlCensus {
  protected:
    // The row's choice clicked after another of its group, then what the player looks at (`seen`),
    // then OK.
    void choose(
        int32_t row, int32_t choice, std::function<bool()> seen = [] { return true; }) {
        const uint32_t first = uint32_t(kChoiceButtons + 10 * row);
        const Case c{"three-way choices", kScenarioButton,
                     inSettings({rowStep(kSettingsPageList, kChoicesPage),
                                 clickStep(first + uint32_t((choice + 1) % 3)),
                                 clickStep(first + uint32_t(choice)), seen, clickStep(kSettingsOk)}),
                     [] { return !settings() && !g_missed; }};
        ASSERT_EQ(run({c}), 1);
    }
};

TEST_F(ComputerSettings, EachRowsChoiceIsWhatTheComputerOpponentsPlayBy) {
    for (int32_t row = 0; row < 2; ++row)
        for (int32_t choice : {2, 0, 1}) {
            SCOPED_TRACE("row " + std::to_string(row) + " choice " + std::to_string(choice));
            ASSERT_NO_FATAL_FAILURE(choose(row, choice));
            EXPECT_EQ(row == 0 ? computerExpansionSetting() : computerFinanceSetting(), choice);
        }
}

// The question time-out's row names each choice by how long a question then waits: the words of the
// button clicked give the seconds the world's questions wait once the scenario is applied.
TEST_F(ComputerSettings, TheTimeOutsChoicesNameTheirTimes) {
    constexpr int32_t kTimeOutRow = 2;
    for (int32_t choice : {2, 0, 1}) {
        SCOPED_TRACE("choice " + std::to_string(choice));
        static std::string words;
        static uint32_t button;
        words.clear();
        button = uint32_t(kChoiceButtons + 10 * kTimeOutRow + choice);
        ASSERT_NO_FATAL_FAILURE(choose(kTimeOutRow, choice, [] {
            const auto* box = dynamic_cast<const CheckBoxControl*>(findControlInAnyWindow(button));
            words = box && box->label ? *box->label : "";
            return true;
        }));
        EXPECT_EQ(+g_scenario.timeoutSetting, choice);
        applyScenarioTuning();
        EXPECT_EQ(words, std::to_string(g_scenarioTuning.timeoutMs / 1000) + " seconds");
    }
}

// A company of 18 stations is past the cap at expansion setting 0 (15) and plans nothing; at setting 1
// (20) it goes on to weigh the cities and, with none within its spending limit, marks its cash spare
// for the finance step.
TEST_F(ComputerSettings, TheExpansionChoiceCapsACompanysStations) {
    // The first of the world's computer companies, its record counting 18 stations (it holds 4).
    const uint32_t company = g_companyTable->firstId();
    ASSERT_NE(company, 0u);
    ASSERT_EQ(+getCompany(company)->spareCash, 0u);
    for (const auto& [choice, plans] : {std::pair{0, false}, std::pair{1, true}}) {
        SCOPED_TRACE("choice " + std::to_string(choice));
        if (!g_mapEditorMode) ASSERT_TRUE(toggleMapEditorFromMenu());
        ASSERT_NO_FATAL_FAILURE(choose(0, choice));
        ASSERT_TRUE(toggleMapEditorFromMenu());
        ASSERT_FALSE(g_mapEditorMode);

        getCompany(company)->stationCount = 18;
        const int32_t seed = getRandomSeed();
        g_plannerCompanyId = company;
        EXPECT_EQ(planCompanyConnection(), 0);
        g_plannerCompanyId = 0;
        EXPECT_EQ(getRandomSeed() != seed, plans) << "the cities weighed";
        EXPECT_EQ(getCompany(company)->spareCash != 0, plans);
    }
}

} // namespace
