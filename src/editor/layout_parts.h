// The map editor's parts of the layout catalog, each defined beside its window; app/layout_catalog.h
// joins them with the other folders' parts.
#pragma once
#include "ui/layout_catalog.h"

#include <span>

// The scenario settings window, "mapset.win" (scenario_window_layout.cpp).
std::span<const CatalogLayout> scenarioSettingsCatalog();
// The city settings window, "cityset.win" (city_window_layout.cpp).
std::span<const CatalogLayout> citySettingsCatalog();
// The event editor, "eventset.win" (event_window_layout.cpp).
std::span<const CatalogLayout> eventEditorCatalog();
