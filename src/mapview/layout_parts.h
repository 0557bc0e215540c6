// The map view's parts of the layout catalog; app/layout_catalog.h joins them with the other folders'
// parts.
#pragma once
#include "ui/layout_catalog.h"

#include <span>

// The main screen, "MAINWIN.WIN", with every control of its map, toolbar, side list and info panel
// (main_window_layout.cpp).
const CatalogLayout& mainWindowLayout();
// The main screen's chat window, "CHAT.WIN" (main_window_layout.cpp).
std::span<const CatalogLayout> mainScreenCatalog();
// The map tools' build panels (build_panels_layout.cpp).
std::span<const CatalogLayout> buildPanelCatalog();
