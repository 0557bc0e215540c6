// A scenario's start: the roster seated from the set-up, then the world begun with the railway's
// cities, the economy's companies and the clock started at the scenario's minute.
#pragma once

void setUpScenarioRoster();
void beginScenario();
