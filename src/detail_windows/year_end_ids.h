// Control ids and places of the windows of a scenario's end and a year's end: the result dialog
// "winlose.win", the year-end book "yearend.win" and the high-score table "hiscore.win".
#pragma once
#include <cstdint>

constexpr const char* kWinLoseLayout = "winlose.win";
constexpr int32_t kWinLoseX = 198, kWinLoseY = 11;
enum WinLoseControl : uint16_t {
    kWinLoseDone = 4801,    // button: ends the dialog
    kWinLoseVideo = 4802,   // video section: entry 10 (won) or 11 (lost)
    kWinLoseText = 4803,    // the deciding event's end text
    kWinLosePicture = 4804, // picture: the result level's
};
// The result pictures, image n for result level n.
constexpr const char* kWinLoseImages = "winlose.imb";

constexpr const char* kYearEndLayout = "yearend.win";
constexpr int32_t kYearEndX = 232, kYearEndY = 31;
enum YearEndControl : uint16_t {
    kYearEndChapterPicture = 34701, // image = the chapter
    kYearEndPage = 34702,           // drawing area: the page
    kYearEndClose = 34706,
    kYearEndCorner = 34710,     // image = (chapter mod 2) + 6
    kYearEndCover = 34711,      // shown on every chapter but the cover
    kYearEndTabLabels = 34730,  // + tab 0..3
    kYearEndTabButtons = 34740, // + tab 0..3: chapters 1..4
    // Made by the page drawer and removed on every page change.
    kYearEndNextPage = 34800,
    kYearEndPreviousPage = 34801,
    kYearEndLastDrawn = 34899,
};
constexpr const char* kYearEndImages = "yearend.imb";

constexpr const char* kHighScoreLayout = "hiscore.win";
constexpr uint16_t kHighScoreTable = 5101; // drawing area: the two tables
