// Control ids and names of the station screen, the station list and the improvement purchase dialog.
// The catalog writes the layouts; the screens name their controls by these.
#pragma once
#include <cstdint>

constexpr const char* kBuildBuyLayout = "BUILDBUY.WIN";

enum StationDetailControl : uint16_t {
    kStationName = 601,
    kStationBuy = 602,
    kStationBackgroundPicture = 620,
    kStationFirstPicture = 621, // + the improvement bit, up to 650
    kStationTrainButton = 673,
    kStationCompanyButton = 674,
    kStationPlayerButton = 675,
    kStationPrevious = 676,
    kStationNext = 677,
    kStationMainButton = 678,
    kStationListButton = 679,
    kStationCargoBox = 680,
};
// Where the station's picture and its background scene stand, and their size.
constexpr int16_t kStationPictureX = 20, kStationPictureY = 50, kStationPictureW = 580,
                  kStationPictureH = 360;

enum StationListControl : uint16_t {
    kStationListRows = 1201,
    kStationListTrains = 1273,
    kStationListCompanies = 1274,
    kStationListPlayers = 1275,
    kStationListMain = 1278,
    kStationListDetail = 1282,
    kStationFirstRowBackground = 1283, // four, to 1286
};
// A row holds the whole cargo box of a station with up to five kinds supplied and five demanded:
// both groups and the two bars below them. Two rows fit the screen.
constexpr int16_t kStationRowHeight = 318, kStationRowsTop = 60, kStationRowsLeft = 60;
constexpr int16_t kStationRowsShown = 2;
// The station list's scroll bar spans its rows: its own picture set, whose trough is that long.
constexpr const char* kStationListImages = "stnlist.imb";
constexpr int32_t kStationListScrollBar = kStationRowsShown * kStationRowHeight - 2;

enum BuildBuyControl : uint16_t {
    kBuildBuyList = 3301,
    kBuildBuyBuy = 3305,
    kBuildBuyCancel = 3306,
    kBuildBuyText = 3307,
    kBuildBuyPreview = 3308,
    kBuildBuyFirstCheck = 3340, // + the row
};
constexpr int16_t kBuildBuyX = 130, kBuildBuyY = 98, kBuildBuyW = 764, kBuildBuyH = 570;
constexpr int16_t kBuildBuyRowHeight = 24;
