// The information pop-ups: a message box about one object of the world (a station's cargo, a
// building with industry trading, a train, a player, a company, a manager, a city, a territory),
// closing by itself after its time-out unless pinned. The car-type pop-up is screens/car_type_popup.
#pragma once
#include <cstdint>
#include <string>

struct Building;
struct City;

void messageBoxWithSound(int32_t x, int32_t y, uint32_t stationId, bool pinned, const char* text);
void showTrainInfo(int32_t x, int32_t y, uint32_t trainId, bool pinned, const char* text);
void showPlayerInfo(int32_t x, int32_t y, uint32_t playerId, bool pinned, const char* text);
void showCompanyInfo(int32_t x, int32_t y, uint32_t companyId, bool pinned, const char* text);
void showManagerInfo(int32_t x, int32_t y, int32_t managerIndex, bool pinned, const char* text);
void drawCityInfo(int32_t x, int32_t y, uint32_t cityId, bool pinned, const char* text);
// The message box's result; 0 when the territory is not live.
int32_t showTerritoryInfo(int32_t x, int32_t y, uint32_t territoryId, bool pinned);

// A cargo's pictures: the first from the large set, count - 1 more from the small one stacked in
// pairs behind it, the cargo's name under them.
void drawCargoStack(int32_t cargo, int32_t count, int32_t x, int32_t y, int32_t w, int32_t h);

// What a building's pop-up offers and how tall its content is.
struct BuildingPopupLayout {
    bool trade = false; // the owner and price block is shown
    bool buy = false, sell = false;
    bool developer = false; // the editor's allowance controls replace the content
    int32_t producing = 0;  // rules in force with a first cargo
    int32_t consuming = 0;  // rules in force without one
    int32_t height = 0;
};
BuildingPopupLayout buildingPopupLayout(const Building* building, bool pinned, bool allowTrade);
// The texts of the text-only pop-ups, after the caller's text.
std::string cityInfoText(const City* city);
std::string territoryInfoText(uint32_t territoryId);
// The goodwill level's text: 2489 + goodwill / 1000, held within the ten levels.
int32_t goodwillLevelText(int32_t goodwill);

// The object each kind shows (-1 none), and the building pop-up's nesting and trade state.
struct InfoPopupState {
    int32_t station = -1, building = -1, train = -1, player = -1, company = -1, manager = -1;
    int32_t nesting = 0;
    bool pinned = false;
    BuildingPopupLayout layout;
};
const InfoPopupState& infoPopupState();

// Fills the message windows' building member (world/message_windows.h) and the car type's.
void installInfoPopupHooks();
void resetInfoPopupState();
