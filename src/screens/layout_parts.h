// The screens' parts of the layout catalog, each defined beside its screen; app/layout_catalog.h joins
// them with the other folders' parts.
#pragma once
#include "ui/layout_catalog.h"

#include <span>

// The newspaper, "PAPER.WIN" (paper_layout.cpp).
std::span<const CatalogLayout> paperCatalog();
// The message box's layouts (message_box_layout.cpp).
std::span<const CatalogLayout> messageBoxCatalog();
// The file chooser and the file options window (file_windows_layout.cpp).
std::span<const CatalogLayout> fileWindowCatalog();
// The game set-up screen, "SETUP.WIN" (setup_window_layout.cpp).
std::span<const CatalogLayout> setupScreenCatalog();
// The video playback windows (video_window_layout.cpp).
std::span<const CatalogLayout> peripheryCatalog();
// The options window, "settings.win" (options_window_layout.cpp).
std::span<const CatalogLayout> optionsWindowCatalog();
// The credits, "credits.win", and the campaign screen's own controls of "CAMPAIGN.WIN"
// (campaign_layout.cpp).
std::span<const CatalogLayout> creditsCatalog();
std::span<const CatalogControl> campaignScreenControls();
