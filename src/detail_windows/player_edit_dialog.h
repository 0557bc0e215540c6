// The chairman's name, biography and portrait dialog: for a player of a one-seat game (written straight
// into his record), or with player 0 for the new game's defaults kept in the options file.
#pragma once
#include <cstdint>

enum PlayerEditControl : uint16_t {
    kPlayerNameField = 5008,
    kPlayerBiographyField = 5009,
    kPlayerPortraitPicture = 5010,
    kPreviousPortraitButton = 5011,
    kNextPortraitButton = 5012,
};
constexpr int32_t kPortraitChoices = 40;

// 1 when the changes were stored, 0 when cancelled.
uint32_t loadPlayerEditFields(uint32_t playerId);
// The portrait a step from portrait (1..40), wrapping at either end.
int32_t steppedPortrait(int32_t portrait, bool forward);

void resetPlayerEditState();
