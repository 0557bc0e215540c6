// Control ids of the campaign screen, "CAMPAIGN.WIN": the catalog writes the layout's own, the screen
// makes the rest by code.
#pragma once
#include <cstdint>

enum CampaignControl : uint16_t {
    kCampaignTopStrip = 4701,    // the background strip's upper row of tiles
    kCampaignBottomStrip = 4702, // and its lower row
    kCampaignScrollLeft = 4703,
    kCampaignScrollRight = 4704,
    // Made by code, removed and rebuilt whenever the view scrolls.
    kCampaignFirstMade = 36000,
    kCampaignPreview = 36000,     // + panel
    kCampaignChoiceBox = 36003,   // + panel + 3 x choice
    kCampaignStartLabel = 36012,  // + panel
    kCampaignStartZone = 36015,   // + panel
    kCampaignChoiceGroup = 36018, // + panel: the radio group of its check boxes
    kCampaignGlass = 36021,       // + panel
    kCampaignYear = 36027,        // + panel
    kCampaignBackLabel = 36030,   // + panel
    kCampaignBackZone = 36033,    // + panel
    kCampaignRowZone = 36100,     // + 6 x panel + row
    kCampaignRowPicture = 36120,  // + 6 x panel + row
    kCampaignNote = 36150,
    kCampaignPaneZone = 36160,    // + pane
    kCampaignPanePicture = 36180, // + pane
    kCampaignLastMade = 36299,
};
