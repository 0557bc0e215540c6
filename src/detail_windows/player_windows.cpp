/*
 * Connects the chairman's detail and list screens to the screen switch through their slots in
 * g_screenRoutines, and passes a state reset on to the windows behind them.
 */
#include "detail_windows/player_windows.h"

#include "detail_windows/found_company.h"
#include "detail_windows/player_detail.h"
#include "detail_windows/player_edit_dialog.h"
#include "detail_windows/player_list.h"
#include "screens/screen_switch.h"

void installPlayerWindowHooks() {
    g_screenRoutines[kPlayerDetailScreen] = {playerDetailScreenHandler, openPlayerDetailScreen,
                                             freeBigPortrait, nullptr};
    // Unlike the detail screen, the list has no big portrait to free, so its third slot stays
    // null.
    g_screenRoutines[kPlayerListScreen] = {playerListScreenHandler, openPlayerListScreen, nullptr, nullptr};
}

void removePlayerWindowHooks() {
    g_screenRoutines[kPlayerDetailScreen] = {};
    g_screenRoutines[kPlayerListScreen] = {};
}

void resetPlayerWindowsState() {
    resetFoundCompanyState();
    resetPlayerDetailState();
    resetPlayerEditState();
}
