// Control ids of the event editor ("eventset.win"): the catalog writes them, the editor names them.
// Each page's controls share a group, which a page switch enables or disables as one.
#pragma once
#include <cstdint>

constexpr const char* kEventEditorLayout = "eventset.win";

enum EventEditorControl : uint16_t {
    kEvPageList = 33801,
    kEvOk = 33805,
    kEvCancel = 33806,
    // Groups.
    kEvConditionGroup = 33810,
    kEvMessageGroup = 33811,
    kEvEffectGroup = 33812,
    kEvTriggerGroup = 33813,
    kEvModeZeroGroup = 33819,
    kEvModeOneGroup = 33820,
    kEvDurationGroup = 33845,
    kEvModeTwoGroup = 33850,
    kEvMessageFourGroup = 33887,
    // Page 0: the condition and its scopes.
    kEvModeOneFirst = 33821,
    kEvModeOneSecond = 33822,
    kEvModeZeroMessage = 33823,
    kEvCondition = 33824,
    kEvOption = 33829,
    kEvCompanyScope = 33830,
    kEvPlayerScope = 33831,
    kEvPlayerOptionA = 33832,
    kEvPlayerOptionB = 33833,
    kEvCompanyOptionA = 33834,
    kEvCompanyOptionB = 33835,
    // The effect pages.
    kEvEffectList = 33836,
    kEvClearEffects = 33837,
    kEvEffectCount = 33838,
    kEvPermanentOn = 33841,
    kEvPermanentOff = 33842,
    kEvYears = 33843,
    kEvMonths = 33844,
    // Page 1: the message mode.
    kEvModeFirst = 33847, // to 33849
    kEvModeTwoFirst = 33851,
    kEvModeTwoSecond = 33852,
    kEvModeTwoThird = 33853,
    kEvTerritoryScope = 33884,
    kEvMessageFour = 33886,
    kEvTriggerFirst = 33890, // to 33897, kinds 0 to 7
    kEvTerritoryCount = 33901,
    kEvTerritoryCountLabel = 33902,
    kEvTerritoryCountNote = 33903,
    kEvPlayerSwitch = 33904,
    kEvCompanySwitch = 33905,
    kEvGameTypeFirst = 33907, // to 33909
};
constexpr int32_t kEvTriggerKinds = 8;
constexpr uint16_t kEvModes = 3;

// The effect rows' controls, one set per effect number e (0 to 349), made while the row shows. Three
// disjoint ranges, clear of every id the layout holds.
constexpr uint16_t kEvEffectNameBase = 37000;
constexpr uint16_t kEvEffectValueBase = 37400;
constexpr uint16_t kEvEffectSliderBase = 37800;
// The frames of "eventset.imb" the trigger and permanence buttons show: chosen and not.
constexpr int16_t kEvFrameChosen = 7;
constexpr int16_t kEvFrameOther = 6;
