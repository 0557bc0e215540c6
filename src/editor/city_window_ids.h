// Control ids of the map editor's city settings window ("cityset.win"): the catalog writes the frame's,
// the editor adds each page's controls at run time.
#pragma once
#include <cstdint>

constexpr const char* kCitySettingsLayout = "cityset.win";
// The weights page's list: six rows of two lines, and a scroll bar of its own picture set as long.
constexpr int32_t kWeightRowStep = 40; // a weight row's two lines and the gap under them
constexpr int32_t kWeightListHeight = 6 * kWeightRowStep + 4;
constexpr const char* kWeightListImages = "weightlb.imb";

enum CitySettingsControl : uint16_t {
    kCityPageList = 3401,
    kCityOk = 3405,
    kCityCancel = 3406,
    kCityPageArea = 3407,
};
// A page switch removes every control in this range: the page's own controls and the weight rows'
// texts and sliders (33200 + 4k, 33201 + 4k for the 53 kinds).
constexpr uint16_t kFirstCityPageControl = 33101;
constexpr uint16_t kLastCityPageControl = 33409;
