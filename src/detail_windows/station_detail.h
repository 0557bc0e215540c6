// The station screen (screen mode 2): one station of the player's company, its name, a picture of its
// building with every improvement it owns over a background scene, and its cargo box. It buys
// improvements through the purchase dialog and moves to the neighbouring screens.
//
// The screen draws from its own copy of the station's improvement mask: the bits it derives from the
// track and from other bits, the sizes and partners a larger purchase hides, and a new station's size
// bit held back for its reveal live there. The station's own mask changes only through commands.
#pragma once
#include "engine/ui_event.h"

#include <cstdint>

constexpr int32_t kStationImprovementBits = 30;

// The screen's routines, registered with the screen switch, and the world's calls into it.
void installStationScreens();
void removeStationScreens();

void openStationDetailWindow();
uint32_t stationDetailWindowHandler(UiEvent* event);
// A purchase applied to the shown station: its bits join the picture, revealed over a second unless the
// options turn building fizzle off.
void buyStationImprovement(uint32_t bits);
void refreshStationDerivedBits();
void rebuildStationPicture();
void rebuildStationBackground();

// The developer menu's editing aids, each on the shown station and its picture only.
void addStationBuildingForEdit(int32_t bit);
void removeStationBuildingForEdit(int32_t bit);
void setStationArtStyle(int32_t style);
void setStationBackground(int32_t background);

// What the screen shows: the station (0 none), its mask, art style 0-5 and background 0-7.
uint32_t shownStationId();
uint32_t shownStationMask();
int32_t shownStationArtStyle();
int32_t shownStationBackground();
// The new station's size bit still to be revealed (0 none).
uint32_t pendingNewStationBit();

// The derived bits, in their order, of a mask on track with those flags.
uint32_t deriveStationBits(uint32_t mask, uint8_t trackFlags);
// The mask as the screen first shows it: the track's own bits set from its flags, then derived.
uint32_t stationDisplayBits(uint32_t mask, uint8_t trackFlags);
// A station's stored background, held to 0-7; its building's art style, held to 0-5.
int32_t stationBackgroundOf(uint32_t stationId);
int32_t stationArtStyleOf(uint32_t stationId);
// "SD<style letter><name>.imb" for an owned bit, empty for a bit without a picture.
const char* stationPictureName(int32_t bit, int32_t artStyle);

// The company the player plays (0 none).
uint32_t playerCompanyId();

// Shut-down: forgets the shown station, the pending reveal, the dialog's state and the cargo box's
// layout switches.
void resetStationScreensState();
