// Layout names and control ids of the game screens whose own layouts are frames so far: a background,
// a title, a button back to where the screen was entered from and the chat text 4900. The catalog
// writes them; the screen switch and the screen dispatcher's frame handler name them.
#pragma once
#include <cstdint>

constexpr const char* kStationDetailLayout = "STATNDTL.WIN";
constexpr const char* kTrainDetailLayout = "TRAINDTL.WIN";
constexpr const char* kCompanyDetailLayout = "COMPNDTL.WIN";
constexpr const char* kPlayerDetailLayout = "PLAYRDTL.WIN";
constexpr const char* kStationListLayout = "STATNLST.WIN";
constexpr const char* kTrainListLayout = "TRAINLST.WIN";
constexpr const char* kCompanyListLayout = "COMPNLST.WIN";
constexpr const char* kPlayerListLayout = "PLAYRLST.WIN";
constexpr const char* kStockLayout = "STOCKDTL.WIN";
constexpr const char* kCampaignLayout = "CAMPAIGN.WIN";

// The chat window's text line, on every screen.
constexpr uint16_t kScreenChatText = 4900;

enum ScreenFrameControl : uint16_t {
    kStationDetailBackground = 698,
    kStationDetailTitle = 699,
    kStationDetailBack = 678,
    kStationDetailAction = 681, // its own group: enabled unless the sandbox restricts it
    kStationDetailActionPicture = 682,
    kTrainDetailBackground = 798,
    kTrainDetailTitle = 799,
    kTrainDetailBack = 778,
    kTrainDetailAction = 781,
    kTrainDetailActionPicture = 782,
    kCompanyDetailBackground = 1698,
    kCompanyDetailTitle = 1699,
    kCompanyDetailBack = 1678,
    kCompanyDetailHelpLine = 1697, // the book's help line: the territory under the mouse, a link's help
    kPlayerDetailBackground = 1098,
    kPlayerDetailTitle = 1099,
    kPlayerDetailBack = 1078,
    kStationListBackground = 1298,
    kStationListTitle = 1299,
    kStationListBack = 1278,
    kStationListAction = 1287,
    kStationListActionPicture = 1288,
    kTrainListBackground = 1398,
    kTrainListTitle = 1399,
    kTrainListBack = 1378,
    kTrainListAction = 1387,
    kTrainListActionPicture = 1388,
    kCompanyListBackground = 1498,
    kCompanyListTitle = 1499,
    kCompanyListBack = 1478,
    kPlayerListBackground = 1598,
    kPlayerListTitle = 1599,
    kPlayerListBack = 1578,
    kStockBackground = 1998,
    kStockTitle = 1999,
    kStockBack = 1978,
    kCampaignBackground = 4798,
    kCampaignTitle = 4799,
    kCampaignBack = 4705, // to the set-up screen
};
