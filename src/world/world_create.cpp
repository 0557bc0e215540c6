#include "world/world_create.h"
#include "world/production_table.h"

#include "world/game_rules.h"
#include "world/view_marks.h"
#include "world/world.h"

#include <algorithm>
#include <cmath>
#include <cstring>

void resetGameOptions(uint32_t first, uint8_t campaignByte) {
    fillBytes(g_gameOptions, 0);
    g_gameOptions.first = first;
    g_gameOptions.v22 = -1;
    // Five of the campaign screen's panes start broken.
    for (int pane : {0, 5, 9, 12, 14})
        g_gameOptions.brokenPanes[pane] = 1;
    g_gameOptions.campaignSet = campaignByte;
}

void applyScenarioTuning() {
    if (g_scenario.cargoSet == 0) {
        ScenarioTuning& t = g_scenarioTuning;
        if (g_scenario.factorSetting != 0) {
            t.factors[0] = 0.5f;
            t.factors[1] = 0.4f;
            t.factors[2] = g_scenario.factorSetting != 1 ? 0.2f : 0.3f;
        } else {
            t.factors[0] = 0.6f;
            t.factors[1] = 0.5f;
            t.factors[2] = 0.4f;
        }
        static constexpr int32_t kTimeouts[] = {8000, 6000, 5000};
        t.timeoutMs = kTimeouts[g_scenario.timeoutSetting < 3 ? g_scenario.timeoutSetting : 1];
        for (int r = 0; r < 4; ++r) {
            const CargoSettingSlot& slot = g_scenario.cargoSlots[r];
            TunedCargo& row = t.rows[r];
            row.mode = slot.mode;
            row.firstCargo = slot.firstCargo;
            row.secondCargo = slot.secondCargo;
            row.factor = slot.factor;
            // The second cargo counts only in mode 0, where it is the setting's one cargo.
            int32_t first = 1800;
            for (const uint8_t cargo : {slot.firstCargo, slot.mode == 0 ? slot.secondCargo : kNoCargoChoice})
                if (cargo < kCargoTypeRows)
                    first = std::max(first, static_cast<int32_t>(kCargoTypes[cargo].firstYear));
            row.firstYear = first;
            row.lastYear = 9999;
        }
    }
    updateRegionAvailability(28);
}

// The accepted-cargo lists follow the date.
void updateRegionAvailability(int32_t region) {
    rebuildAcceptedCargoList(region);
}

// Era 0 uses every cargo a slot of an enabled kind makes, besides passengers, mail and the dining car
// and caboose codes; era 1 exactly the alternative kinds 36 to 42.
void rebuildAvailableCargoKinds() {
    uint8_t* available = g_gameState.cargoAvailable;
    std::memset(available, 0, kCargoKinds);
    if (currentEra() != 0) {
        for (int k = 36; k <= 42; ++k)
            available[k] = 1;
        return;
    }
    // The special cargo set is a scenario of its three kinds alone.
    if (g_scenario.specialCargo != 0) {
        for (int k = 32; k <= 34; ++k)
            available[k] = 1;
        return;
    }
    for (int k : {0, 1, 44, 45})
        available[k] = 1;
    for (int r = 0; r < kRegionRows; ++r) {
        if (g_scenario.regions[r].disabled) continue;
        for (const ProductionSlot& slot : g_productionTable[0][r].slots)
            if (slot.outputCargo < kCargoKinds) available[slot.outputCargo] = 1;
    }
}

void refreshAfterWorldChange() {
    // The main screen sets its list tab, build panel, lists and info panel when it draws the marks.
    ViewHold hold;
    markWholeMap();
    markNewWorld();
}
