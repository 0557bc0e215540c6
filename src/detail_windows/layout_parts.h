// The detail and list windows' parts of the layout catalog, each defined beside its window;
// app/layout_catalog.h joins them with the other folders' parts.
#pragma once
#include "ui/layout_catalog.h"

#include <span>

// The train buy window, the train detail screen and the train list screen (train_windows_layout.cpp).
std::span<const CatalogLayout> trainWindowCatalog();
// The company book's controls of "COMPNDTL.WIN" (company_book_layout.cpp).
std::span<const CatalogControl> companyBookControls();
// The station screen, the station list and the improvement purchase dialog (station_screens_layout.cpp).
std::span<const CatalogLayout> stationScreensCatalog();
// The chairman's screen and the chairmen's list, "PLAYRDTL.WIN" and "PLAYRLST.WIN" (players_layout.cpp).
std::span<const CatalogControl> playerDetailControls();
std::span<const CatalogControl> playerListControls();
// The company list screen, "COMPNLST.WIN" (company_list_layout.cpp).
std::span<const CatalogControl> companyListControls();
// The stock screen, "STOCKDTL.WIN" (stock_screen_layout.cpp).
std::span<const CatalogControl> stockScreenControls();
// The scenario's result dialog, the year-end book and the high-score table (year_end_layout.cpp).
std::span<const CatalogLayout> yearEndCatalog();
