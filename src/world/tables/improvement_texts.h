// The texts of the station improvements: row r of the improvement table is named by text
// kImprovementNameText + r and described by text kImprovementDescriptionText + r.
#pragma once

constexpr int kImprovementNameText = 1043, kImprovementDescriptionText = 1076;
