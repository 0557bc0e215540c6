/*
 * Joins the layout parts owned by the different windows into one list, built on the first call and
 * kept for the whole run. Parts come either as ready catalogs, added as they are, or as bare
 * control lists, which get a full-screen 1024x768 frame here.
 */
#include "app/layout_catalog.h"

#include "detail_windows/layout_parts.h"
#include "editor/layout_parts.h"
#include "mapview/layout_parts.h"
#include "screens/layout_parts.h"
#include "screens/screen_frames_ids.h"

#include <vector>

std::span<const CatalogLayout> layoutCatalog() {
    // Built once, on the first call, and not changed afterwards. The returned span points into
    // this vector, so it stays valid until the program ends.
    static const std::vector<CatalogLayout> all = [] {
        std::vector<CatalogLayout> v;
        auto add = [&v](std::span<const CatalogLayout> part) { v.insert(v.end(), part.begin(), part.end()); };
        // A full-screen screen whose controls its part gives.
        auto screen = [&v](const char* name, std::span<const CatalogControl> controls, int32_t helpLine = 0) {
            v.push_back({name, 1024, 768, 0, 0, 1024, 768, 0, helpLine, controls});
        };
        // The order is the kit's: its packs and its text rows follow it.
        v.push_back(mainWindowLayout());
        add(toolkitCatalog());
        add(paperCatalog());
        // The one screen here that passes a help line; the others take the default of 0.
        screen(kCompanyDetailLayout, companyBookControls(), kCompanyDetailHelpLine);
        screen(kPlayerDetailLayout, playerDetailControls());
        screen(kCompanyListLayout, companyListControls());
        screen(kPlayerListLayout, playerListControls());
        screen(kStockLayout, stockScreenControls());
        screen(kCampaignLayout, campaignScreenControls());
        add(buildPanelCatalog());
        add(messageBoxCatalog());
        add(fileWindowCatalog());
        add(trainWindowCatalog());
        add(mainScreenCatalog());
        add(setupScreenCatalog());
        add(stationScreensCatalog());
        add(scenarioSettingsCatalog());
        add(peripheryCatalog());
        add(optionsWindowCatalog());
        add(citySettingsCatalog());
        add(eventEditorCatalog());
        add(creditsCatalog());
        add(yearEndCatalog());
        return v;
    }();
    return all;
}
