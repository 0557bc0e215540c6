// The build panels from the kit's layouts on the started toolkit: a tool opens its panel with every
// control its handler and refresh name, the refresh lights the chosen size, a click on a size
// reselects the tool, and tool 0 closes the panel.
#include "datakit/kit.h"
#include "datakit/pack_writer.h"
#include "engine/format.h"
#include "engine/image_set.h"
#include "engine/language.h"
#include "engine/options.h"
#include "engine/pack_archive.h"
#include "engine/resource_cache.h"
#include "mapview/build_panels.h"
#include "mapview/editor_frame.h"
#include "mapview/layout_parts.h"
#include "mapview/main_window_ids.h"
#include "mapview/map_tools.h"
#include "mapview/tool_clicks.h"
#include "railway/building_types.h"
#include "railway/cargo_types.h"
#include "sim/new_world.h"
#include "sim/world_reset.h"
#include "ui/button.h"
#include "ui/control.h"
#include "ui/control_commands.h"
#include "ui/layout_catalog.h"
#include "ui/list_box.h"
#include "ui/picture.h"
#include "ui/text_control.h"
#include "ui/ui_fixture.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "world/game_rules.h"
#include "world/net_session.h"
#include "world/records/blocks.h"
#include "world/rolling_stock.h"
#include "world/tables/fixed_tables.h"
#include "world/terrain_tables.h"
#include "world/world.h"
#include "world/world_create.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Adds to the toolkit fixture a pack of the kit's layouts and pictures, a small world and cleared
// tool state. Tests drive selectMapTool or send control events, then look at the panel that is
// open at that moment.
class BuildPanelsTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // The pack is built once, in the first SetUp, and shared by the later tests. Only the
        // generators named in the list run, so a panel that needs a picture from another one
        // requires its name to be added here.
        static const std::vector<uint8_t> pack = [] {
            kit::Output out;
            for (const kit::NamedGenerator& g : kit::generators())
                for (const char* name : {"layouts", "control images", "main screen images",
                                         "toolbar pictures", "fonts", "palette sets", "screen backdrops"})
                    if (std::string(g.name) == name) g.generator(out);
            return kit::buildPack(out.packs().at(kit::kMainPack));
        }();
        // The file has to be written before openPackFile can read it, and this is repeated for
        // each test because only the bytes are shared.
        ASSERT_TRUE(plat::writeFile("data\\panels.pk2", pack.data(), pack.size()));
        openPackFile("data\\panels.pk2");
        installImageResourceLoaders();
        resetWorldState();
        createNewWorld(24, 24);
        resetMapToolMemory();
        g_mapTool = MapToolState{};
    }
    void TearDown() override {
        // The panel is closed while its tool state and world still exist; both are cleared
        // afterwards so that no choice carries over to the next test.
        closeBuildPanel();
        g_mapTool = MapToolState{};
        resetMapToolMemory();
        resetWorldState();
        UiTest::TearDown();
    }
    // Looks the window up afresh on each call, since choosing a tool can replace the panel. Null
    // means either that no panel is open or that the open one lacks the control.
    static Control* panelControl(uint32_t id) {
        Window* w = buildPanelWindow();
        return w ? w->findControl(id) : nullptr;
    }
};

TEST_F(BuildPanelsTest, EveryToolOpensItsPanelWithTheControlsItNames) {
    g_mapEditorMode = true;
    const struct {
        int32_t tool, kind;
        std::vector<uint32_t> ids;
    } cases[] = {
        {ToolStation, 1, {1804, 1810, 1813, 1815, 1816, 2030, 2038, 2039, 2047, 2001, 2014, 2015}},
        {ToolPlaceBuilding, 2, {2600, 2601, 2605}},
        {ToolPlantTrees, 3, {2100, 2107, 2108, 2115, 2116, 2117, 2118, 2119, 2120}},
        {ToolTerritory, 4, {4301, 2008}},
        {ToolLevelBrush, 5, {2301, 2303, 2304, 2306}},
        {ToolPaintTerrain, 6, {2400, 2417, 2418, 2435, 2436, 2453, 2454, 2455, 2456, 2457}},
        {ToolTrack, 7, {2200, 2201, 2212, 2213}},
        {ToolBulldoze, 8, {2001, 2007, 2008, 2014}},
        {ToolFloodFill, 9, {2500, 2501, 2502, 2503, 2504, 2506, 2507, 2509}},
        {ToolOverview, 11, {3605, 2012}},
    };
    // The -1 arguments name no option, so a panel has to open without the caller choosing a size
    // or style. Each panel must also stand at the same fixed corner.
    for (const auto& c : cases) {
        selectMapTool(c.tool, false, -1, -1, -1, -1);
        ASSERT_EQ(buildPanelKind(), c.kind) << c.tool;
        ASSERT_NE(buildPanelWindow(), nullptr) << buildPanelLayout(c.kind);
        EXPECT_EQ(buildPanelWindow()->x, kBuildPanelX);
        EXPECT_EQ(buildPanelWindow()->y, kBuildPanelY);
        for (uint32_t id : c.ids)
            EXPECT_NE(panelControl(id), nullptr) << buildPanelLayout(c.kind) << " " << id;
    }
    // The select tool has no panel: kind 0 goes together with a null window, and both must change
    // at once.
    selectMapTool(ToolSelect, false, -1, -1, -1, -1);
    EXPECT_EQ(buildPanelKind(), 0);
    EXPECT_EQ(buildPanelWindow(), nullptr);
}

// Every panel but the paint and overview panels (six swatch columns; a cargo filter of up to 44 rows)
// fits between the overview map and the narrow side list at x 520, each control inside it.
TEST_F(BuildPanelsTest, ThePanelsFitBesideTheNarrowSideList) {
    for (const CatalogLayout& l : buildPanelCatalog()) {
        SCOPED_TRACE(l.name);
        const bool wide = std::string(l.name) == "bppaintt.win" || std::string(l.name) == "bpovervw.win";
        if (!wide) {
            // The right edge may reach 516 at most, which keeps 4 pixels free before the side
            // list.
            EXPECT_LE(kBuildPanelX + l.width, 520 - 4);
        }
        for (const CatalogControl& c : l.controls) {
            // Control positions are relative to the panel, so they are compared with 0 and with
            // the panel's own size, without kBuildPanelX.
            EXPECT_GE(c.x, 0) << c.id;
            EXPECT_GE(c.y, 0) << c.id;
            EXPECT_LE(c.x + c.width, l.width) << c.id;
            EXPECT_LE(c.y + c.height, l.height) << c.id;
        }
    }
}

// Two rows of ids share the size as offset: the marks start at 2001 and the buttons at 2008. Size
// 2 lights 2003; a click on 2012 is size 4 and lights 2005.
TEST_F(BuildPanelsTest, TheRefreshMarksTheChosenSizeAndAClickReselects) {
    selectMapTool(ToolBulldoze, false, 2, -1, -1, -1);
    ASSERT_NE(panelControl(2003), nullptr);
    EXPECT_TRUE(panelControl(2003)->state & kStateShown);
    EXPECT_FALSE(panelControl(2004)->state & kStateShown);
    // The handler returns false even though the click took effect, so the result must be read from
    // the tool's option and not from the return value.
    EXPECT_FALSE(handleBuildPanelControl(EV_CONTROL_ACTIVATED, 2012));
    EXPECT_EQ(g_mapTool.optionA, 4);
    EXPECT_TRUE(panelControl(2005)->state & kStateShown);
    EXPECT_FALSE(panelControl(2003)->state & kStateShown);
}

// The track panel's twelve arrangements: era, electric traction and the newer panel each change what
// is shown and where; no bridge choice in era 1, no electrification without traction.
TEST_F(BuildPanelsTest, TheTrackPanelHasTwelveArrangements) {
    OptionsRecord options{};
    OptionsRecord* const savedOptions = g_options;
    // Without an options record the layout would have nothing to read, so a local one stands in.
    // The saved pointer has to go back before the test ends, or g_options would point at a dead
    // local.
    if (!g_options) g_options = &options;
    const auto savedAny = g_options->allowAnyEngine;
    const auto savedEra = g_options->forcedEra;
    std::set<std::string> seen;
    for (bool newer : {false, true})
        for (bool electric : {false, true})
            for (int32_t era = 1; era <= 3; ++era) {
                g_options->forcedEra = uint8_t(era);
                g_options->allowAnyEngine = electric;
                // Confirms that the option really switches traction in each era; otherwise the
                // twelve cases would not be distinct.
                ASSERT_EQ(isElectricTractionAvailable(), electric);
                // A new window for each case, so that positions moved by the previous arrangement
                // cannot leak into this one.
                Window panel;
                ASSERT_NE(
                    panel.loadLayout(kBuildPanelX, kBuildPanelY, newer ? "bpaddtr2.win" : "bpaddtra.win"),
                    nullptr);
                // Starts with electrification on and bridge type 3, so that the layout step has to
                // take back whatever the era or the missing traction forbids.
                g_mapTool.optionB = 1, g_mapTool.optionC = 3;
                layoutTrackPanel(&panel);
                // Collects id and position of the shown controls as text, for example 2200@x,y, so
                // that two arrangements differ in the set if one control is hidden or moved.
                std::string layout;
                auto shown = [&](uint32_t id) { return (panel.findControl(id)->state & kStateShown) != 0; };
                // The two track layouts need not hold the same ids, so the pointer is tested
                // before shown, which dereferences what findControl returns.
                for (uint32_t id = 2200; id <= 2233; ++id)
                    if (const Control* c = panel.findControl(id); c && shown(id))
                        layout += std::to_string(id) + "@" + std::to_string(c->rec.x) + "," +
                                  std::to_string(c->rec.y) + " ";
                seen.insert(layout);
                EXPECT_EQ(shown(2205), electric) << layout;
                EXPECT_EQ(shown(2209), era > 1) << layout;
                EXPECT_EQ(shown(2213), era == 3) << layout;
                EXPECT_EQ(g_mapTool.optionB, electric ? 1 : 0) << "electrify goes off without traction";
                EXPECT_EQ(g_mapTool.optionC, era == 1 ? 1 : 3) << "bridge type 1 in era 1";
                const auto* backdrop = dynamic_cast<const PictureControl*>(panel.findControl(2000));
                ASSERT_NE(backdrop, nullptr);
                // Backdrops are numbered from 2, three eras without traction and then three with
                // it: era 1 without is 2, era 3 with is 7. Both layouts use the same numbers.
                EXPECT_EQ(backdrop->image, (era - 1) + 3 * electric + 2);
                if (newer) {
                    const auto* mode = dynamic_cast<const ButtonControl*>(panel.findControl(2230));
                    ASSERT_NE(mode, nullptr);
                    EXPECT_TRUE(mode->caption.has_value());
                }
            }
    // 2 layouts * 2 traction states * 3 eras give 12, and the set drops duplicates, so a smaller
    // count means two cases look alike.
    EXPECT_EQ(seen.size(), 12u);
    // The last index, counted from 0: 2 for the era, 3 for traction and 6 for the newer panel add
    // up to 11.
    EXPECT_EQ(trackPanelLayoutIndex(3, true, true), 11);
    // The fields are restored through g_options before the pointer itself, which may go back to
    // null.
    g_options->forcedEra = savedEra;
    g_options->allowAnyEngine = savedAny;
    g_options = savedOptions;
}

// The station panel's captions carry the prices; the paint swatches show the tool's pictures and names.
TEST_F(BuildPanelsTest, TheRefreshSetsPricesAndSwatches) {
    g_mapEditorMode = true;
    selectMapTool(ToolStation, false, 8, 0, 8, -1);
    const auto* small = dynamic_cast<const TextControl*>(panelControl(1804));
    ASSERT_NE(small, nullptr);
    std::string price;
    // Builds the expected price the way the game does, base price times the effect factor, and
    // then searches for it inside the caption, which may hold other words too.
    formatMoney(price, 2, double(kBuildingTypes[0].basePrice) * getEffectFactor(8, 0, 0, 0), 40);
    EXPECT_NE(small->text.find(price), std::string::npos) << small->text;
    const auto* picture = dynamic_cast<const PictureControl*>(panelControl(1816));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->image, 1) << "any style: the ghost's size + 1";
    // A named style is shown by its own number, 3 here, in place of the size-based picture used
    // when the style is 0.
    selectMapTool(ToolStation, false, -1, 3, -1, -1);
    EXPECT_EQ(dynamic_cast<const PictureControl*>(panelControl(1816))->image, 3);

    for (int32_t tool : {ToolPaintTerrain, ToolPaintMix}) {
        selectMapTool(tool, false, -1, -1, -1, -1);
        const bool mix = tool == ToolPaintMix;
        // Swatch 10 is the sample. Pictures, marker frames and captions are blocks of 18 ids
        // starting at 2400, 2418 and 2436, so the same offset finds all three parts.
        const auto* swatch = dynamic_cast<const PictureControl*>(panelControl(2400 + 10));
        ASSERT_NE(swatch, nullptr);
        // Picture numbers run 2 ahead of the swatch, giving 12; the mix tool's set follows 18
        // later, giving 30.
        EXPECT_EQ(swatch->image, 12 + (mix ? 18 : 0));
        const auto* caption = dynamic_cast<const ButtonControl*>(panelControl(2436 + 10));
        ASSERT_TRUE(caption && caption->caption);
        EXPECT_EQ(*caption->caption, mix ? getText(158) : terrainTables().types[13].name);
        // Swatches fill the six columns downwards, three to a column: 10 / 3 is column 3, and
        // columns are 54 pixels apart, so x is 1 + 162 = 163.
        EXPECT_EQ(panelControl(2418 + 10)->rec.x, 1 + 54 * 3) << "the marker frames the swatch";
    }
    g_mapEditorMode = false;
}

// The building panel lists its rows, and a chosen row selects its tool; the panel's clicks reach it
// through the main screen's rows; the picture's cargos are the kind's production of this year.
TEST_F(BuildPanelsTest, TheBuildingListAndThePanelClicks) {
    g_mapEditorMode = true;
    selectMapTool(ToolPlaceBuilding, false, 25, -1, -1, -1);
    auto* list = dynamic_cast<ListBoxControl*>(panelControl(2601));
    ASSERT_NE(list, nullptr);
    const std::vector<int32_t> rows = buildingListRows();
    ASSERT_EQ(list->rowCount(), int32_t(rows.size()));
    // Row data is a separate numbering from building types, so a selected row has to be translated
    // before it is used as a type.
    EXPECT_EQ(list->rowData(list->selectedRow), 1) << "type 25 is row data 1";
    // A farm's turns and the town buildings' sizes share their kind's name; no two rows read alike.
    std::set<std::string> texts(list->rowTexts.begin(), list->rowTexts.end());
    // The set drops repeated texts, so equal sizes mean that no text occurs twice.
    EXPECT_EQ(texts.size(), list->rowTexts.size());
    const std::string airfield = getText(buildingKindNameText(48));
    // A kind with two types gets numbered rows, and the bare name must not remain beside them.
    EXPECT_TRUE(texts.count(airfield + " 1") && texts.count(airfield + " 2") && !texts.count(airfield))
        << airfield;
    // Special rows carry negative data. The cast sends -4 through an unsigned parameter, and the
    // receiver has to read it back as signed.
    buildPanelWindow()->sendEvent(CMD_SELECT_BY_DATA, 2601, uintptr_t(-4), 0);
    EXPECT_EQ(g_mapTool.currentTool, ToolRiver) << "the river row";
    // The river tool shares panel kind 2 with the building tool, so moving between them leaves the
    // list filled.
    EXPECT_EQ(buildPanelKind(), 2);
    EXPECT_EQ(dynamic_cast<ListBoxControl*>(panelControl(2601))->rowCount(), int32_t(rows.size()))
        << "the same panel keeps its list";

    selectMapTool(ToolBulldoze, false, 1, -1, -1, -1);
    UiEvent press{};
    press.type = EV_CONTROL_RELEASED; // a button's click
    press.p1 = 2011;
    // The event goes in through the main screen's handler, which must pass it on to the panel; 0
    // is returned for a click that was dealt with. Button 2011 is 2008 + 3, hence size 3.
    EXPECT_EQ(handleMapToolScreenEvent(&press), 0u);
    EXPECT_EQ(g_mapTool.optionA, 3);
    UiEvent close{};
    close.type = EV_CONTROL_RELEASED;
    close.p1 = 2015;
    EXPECT_EQ(handleMapToolScreenEvent(&close), 0u);
    // Closing the panel by its button also gives up the tool, so no tool stays active without its
    // panel.
    EXPECT_EQ(g_mapTool.currentTool, ToolSelect);

    int32_t producer = -1;
    // Takes the first type from 24 on whose kind has output now, since what a kind makes depends
    // on the year and a fixed type could have none.
    for (int32_t t = 24; t < kBuildingTypeRows && producer < 0; ++t)
        if (!buildingKindCargos(kBuildingTypes[size_t(t)].kind, true).empty()) producer = t;
    ASSERT_GE(producer, 0) << "some kind produces in this year";
    selectMapTool(ToolPlaceBuilding, false, producer, -1, -1, -1);
    EXPECT_EQ(buildingPictureKind(), kBuildingTypes[size_t(producer)].kind);
    const std::vector<int32_t> made = buildingKindCargos(buildingPictureKind(), true);
    EXPECT_EQ(std::set<int32_t>(made.begin(), made.end()).size(), made.size()) << "each cargo once";

    // The overview's cargo filter: a toggle per offered cargo in mode 0 only; a click flips it.
    std::fill(std::begin(g_gameState.cargoAvailable), std::end(g_gameState.cargoAvailable), uint8_t(1));
    selectMapTool(ToolOverview, false, 0, -1, -1, -1);
    const std::vector<int32_t> offered = offeredCargoFilter();
    ASSERT_FALSE(offered.empty());
    ASSERT_NE(panelControl(kCargoToggleBase), nullptr);
    // Toggle ids run without gaps from the base: the last offered cargo has one and the id after
    // it has none.
    EXPECT_NE(panelControl(kCargoToggleBase + uint32_t(offered.size()) - 1), nullptr);
    EXPECT_EQ(panelControl(kCargoToggleBase + uint32_t(offered.size())), nullptr);
    EXPECT_TRUE(panelControl(kCargoToggleBase)->state & kStateHighlighted) << "shown";
    UiEvent toggle{};
    toggle.type = EV_CONTROL_RELEASED;
    toggle.p1 = kCargoToggleBase;
    EXPECT_EQ(handleMapToolScreenEvent(&toggle), 0u);
    // Bit 0 of the flags says whether the cargo is shown. It was set, so one click clears it and
    // takes the highlight off the toggle.
    EXPECT_EQ(overviewCargoFlags(offered[0]) & 1, 0);
    EXPECT_FALSE(panelControl(kCargoToggleBase)->state & kStateHighlighted);
    // A press on the cargo's picture flips it back; its name stands in its own label.
    int32_t row = 0;
    // A cargo without a car has no picture control, so the first row that has one is searched for.
    while (row < int32_t(offered.size()) && !panelControl(kCargoPictureBase + uint32_t(row)))
        ++row;
    ASSERT_LT(row, int32_t(offered.size())) << "some offered cargo has a car";
    // The row may be the one switched off above, so the loop compares with the state before each
    // press. Two presses bring the flag back to where it began.
    for (int32_t k = 0; k < 2; ++k) {
        UiEvent press{};
        press.type = EV_CONTROL_RELEASED;
        press.p1 = kCargoPictureBase + uint32_t(row);
        const uint8_t was = overviewCargoFlags(offered[size_t(row)]) & 1;
        EXPECT_EQ(handleMapToolScreenEvent(&press), 0u);
        EXPECT_NE(overviewCargoFlags(offered[size_t(row)]) & 1, was);
        EXPECT_EQ(bool(panelControl(kCargoToggleBase + uint32_t(row))->state & kStateHighlighted), !was);
    }
    auto* name = dynamic_cast<TextControl*>(panelControl(kCargoLabelBase + uint32_t(row)));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text, getText(cargoNameText(offered[size_t(row)])));
    // Pointing at the name or the picture highlights the cargo, lights its picture and shades its name.
    for (Control* pointed : {static_cast<Control*>(name), panelControl(kCargoPictureBase + uint32_t(row))}) {
        ASSERT_NE(pointed->notifyCb, nullptr);
        // Calls the control's callback directly, as the toolkit would: third argument 1 when the
        // pointer comes on, 0 when it leaves.
        pointed->notifyCb(pointed->rec.id, 1, 1, 0, 0, -1, -1);
        // Bit 1 marks the cargo under the pointer and is separate from the shown bit, so pointing
        // must not be tested by comparing the whole flag byte.
        EXPECT_EQ(overviewCargoFlags(offered[size_t(row)]) & 2, 2);
        EXPECT_TRUE(panelControl(kCargoPictureBase + uint32_t(row))->state & kStateHighlighted);
        EXPECT_TRUE(name->rec.options & kOptTextShaded);
        pointed->notifyCb(pointed->rec.id, 1, 0, -1, -1, -1, -1);
        EXPECT_EQ(overviewCargoFlags(offered[size_t(row)]) & 2, 0);
        EXPECT_FALSE(panelControl(kCargoPictureBase + uint32_t(row))->state & kStateHighlighted);
        EXPECT_FALSE(name->rec.options & kOptTextShaded);
    }
    selectMapTool(ToolOverview, false, 1, -1, -1, -1);
    EXPECT_EQ(panelControl(kCargoToggleBase), nullptr) << "other modes have no filter rows";
    // The flags live outside the panel and outlast it, so the filter is reset here.
    resetOverviewCargoFilter();
    g_mapEditorMode = false;
}

// Cargos show as the pictures of the cars that carry them: the building picture draws each produced
// and needed cargo's car, and the overview's filter puts each offered cargo's car beside its toggle.
TEST_F(BuildPanelsTest, CargosShowAsTheirCarsPictures) {
    g_mapEditorMode = true;
    int32_t producer = -1;
    for (int32_t t = 24; t < kBuildingTypeRows && producer < 0; ++t) {
        const int32_t kind = kBuildingTypes[size_t(t)].kind;
        // Needs a kind with both output and input, because the picture has a half for each and an
        // empty half would go unchecked.
        if (!buildingKindCargos(kind, true).empty() && !buildingKindCargos(kind, false).empty()) producer = t;
    }
    ASSERT_GE(producer, 0) << "some kind converts cargo in this year";
    selectMapTool(ToolPlaceBuilding, false, producer, -1, -1, -1);
    const int32_t kind = buildingPictureKind();

    // This reference is held for the whole test, for use by drawnWithin, and given back with
    // releaseResource at the end.
    ImageSet* cars = loadImageSet(kUnitPictureSet);
    ASSERT_NE(cars, nullptr);
    // Reads a pixel at either colour depth, so the same comparison works for 8-bit and 16-bit
    // buffers.
    auto pixel = [](const Bitmap& b, int32_t x, int32_t y) -> uint32_t {
        return b.isEightBit() ? b.pixels[size_t(y) * b.width + size_t(x)]
                              : reinterpret_cast<const uint16_t*>(b.pixels)[size_t(y) * b.width + size_t(x)];
    };
    // Whether the car picture n stands somewhere in the rectangle of the back buffer.
    auto drawnWithin = [&](int32_t n, int32_t left, int32_t top, int32_t right, int32_t bottom) {
        const ImageRecord* image = ImageSet::image(cars, uint32_t(n));
        const int32_t w = frameWidth(image, 0), h = frameHeight(image, 0);
        Bitmap alone;
        alone.init(Bitmap::kPlain, uint32_t(w), uint32_t(h), g_backBuffer.isEightBit());
        std::fill(alone.pixels, alone.pixels + size_t(alone.stride()) * alone.height, 0);
        drawImage(image, &alone, 0, 0, false, 0, 0, 0, 0, 16, 0, 1, kNoTint);
        bool found = false;
        for (int32_t y = top; y + h - 1 <= bottom && !found; ++y)
            for (int32_t x = left; x + w - 1 <= right && !found; ++x) {
                bool same = true;
                for (int32_t j = 0; j < h && same; ++j)
                    for (int32_t i = 0; i < w && same; ++i)
                        same = pixel(alone, i, j) == pixel(g_backBuffer, x + i, y + j);
                found = same;
            }
        // The bitmap's pixels are freed by hand, so this has to be reached on both outcomes; the
        // loops therefore end through found and do not return early.
        alone.freePixels();
        return found;
    };

    // Clears the back buffer first, both for the background comparison in drawnWithin and for the
    // check that nothing lands above the picture.
    std::fill(g_backBuffer.pixels, g_backBuffer.pixels + size_t(g_backBuffer.stride()) * g_backBuffer.height,
              0);
    // The rectangle starts at 100,100 and is 300 by 120, so it covers x 100 to 399 and y 100 to
    // 219.
    drawBuildingPicture(2605, 0, 0, 0, 100, 100, 300, 120, 0);
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t cargo : buildingKindCargos(kind, side == 0)) {
            const int32_t n = cargoPictureIndex(cargo);
            ASSERT_GE(n, 0) << "cargo " << cargo << " has a car this year";
            EXPECT_EQ(n, int32_t(g_carTypes[size_t(findEngineModel(cargo))].imageIndex));
            // Produced cargos belong in the left half, x 100 to 249, and needed ones in the right
            // half, x 250 to 399.
            EXPECT_TRUE(drawnWithin(n, 100 + side * 150, 100, 249 + side * 150, 219))
                << "cargo " << cargo << (side == 0 ? " produced" : " needed") << " shows its car";
        }
    // Joins the pixels of the 100 rows above the picture with OR, so a single nonzero one shows in
    // the result.
    uint32_t outside = 0;
    for (int32_t y = 0; y < 100; ++y)
        for (int32_t x = 0; x < 500; ++x)
            outside |= pixel(g_backBuffer, x, y);
    EXPECT_EQ(outside, 0u) << "nothing drawn above the picture's rectangle";

    std::fill(std::begin(g_gameState.cargoAvailable), std::end(g_gameState.cargoAvailable), uint8_t(1));
    selectMapTool(ToolOverview, false, 0, -1, -1, -1);
    const std::vector<int32_t> offered = offeredCargoFilter();
    ASSERT_FALSE(offered.empty());
    for (size_t i = 0; i < offered.size(); ++i) {
        auto* picture = dynamic_cast<ButtonControl*>(panelControl(kCargoPictureBase + uint32_t(i)));
        const int32_t n = cargoPictureIndex(offered[i]);
        // A cargo without a car yields a negative index and no picture, but it keeps its row, so
        // picture ids can have gaps while the toggles have none.
        if (n < 0) {
            EXPECT_EQ(picture, nullptr);
            continue;
        }
        ASSERT_NE(picture, nullptr) << "cargo " << offered[i];
        EXPECT_EQ(picture->normalImage, n);
    }
    selectMapTool(ToolOverview, false, 1, -1, -1, -1);
    EXPECT_EQ(panelControl(kCargoPictureBase), nullptr) << "other modes have no filter rows";
    releaseResource(cars);
    resetOverviewCargoFilter();
    g_mapEditorMode = false;
}

// The main window's toolbar follows the look: the game places the track tool second and hides the
// editing tools; the editor shows them and moves the track tool down.
TEST_F(BuildPanelsTest, TheEditorFrameArrangesTheToolbar) {
    Window main;
    ASSERT_NE(main.loadLayout(0, 0, "mainwin.win"), nullptr);
    addWindowToStack(&main, 0, true, 0);
    // A missing control gives -1,-1, which fails the comparison with a readable value instead of
    // dereferencing null.
    auto at = [&](uint32_t id) {
        const Control* c = main.findControl(id);
        return c ? std::pair<int, int>(c->rec.x, c->rec.y) : std::pair<int, int>(-1, -1);
    };
    // A tool is active on purpose: changing the frame must drop it, as its button may be hidden in
    // the new look.
    selectMapTool(ToolBulldoze, false, -1, -1, -1, -1);
    setEditorFrame(false);
    EXPECT_EQ(g_mapTool.currentTool, ToolSelect);
    EXPECT_EQ(at(kTrackButton), std::make_pair(16, 85));
    EXPECT_EQ(at(kOverviewButton), std::make_pair(16, 220));
    EXPECT_FALSE(main.findControl(kPaintButton)->enable & kEnableVisible) << "editing tools hidden in a game";
    setEditorFrame(true);
    // The track button moves from y 85 to 272, and the territory button takes y 220, where the
    // overview button stands in a game.
    EXPECT_EQ(at(kTrackButton), std::make_pair(16, 272));
    EXPECT_EQ(at(kTerritoryButton), std::make_pair(16, 220));
    EXPECT_EQ(at(kStockButton), std::make_pair(964, 273));
    EXPECT_TRUE(main.findControl(kPaintButton)->enable & kEnableVisible);
    // Reads the name of the left frame's image set, or an empty text if there is none, as the sign
    // of which look is in use.
    auto frame = [&] {
        const Control* c = main.findControl(kMapFrameLeft);
        return c && c->imageSetName ? *c->imageSetName : std::string();
    };
    EXPECT_EQ(frame(), "mwfrme.imb");
    const std::vector<uint8_t> editorFlags(std::begin(g_gameState.difficulty),
                                           std::end(g_gameState.difficulty));
    EXPECT_EQ(editorFlags, (std::vector<uint8_t>{1, 1, 1, 1, 1, 0, 2}));
    // Outside the editor the rule flags follow the set-up's difficulty byte: bits 3-5, then bits 0-2.
    const struct {
        uint8_t setup;
        std::vector<uint8_t> flags;
    } cases[] = {{0, {0, 0, 0, 0, 0, 1, 0}},
                 {(1 << 3) | 2, {0, 0, 1, 1, 1, 0, 2}},
                 {(2 << 3) | 1, {1, 1, 1, 1, 0, 0, 1}}};
    // Byte 10 is 1 in the upper bits and 2 in the lower: level 1 gives the first six flags
    // 0,0,1,1,1,0 and the 2 becomes the seventh. Byte 17 is level 2 with a seventh flag of 1.
    for (const auto& c : cases) {
        g_gameSetup.difficulty = c.setup;
        // The flags are worked out when the frame is set, so the set-up byte has to be in place
        // before this call.
        setEditorFrame(false);
        EXPECT_EQ(std::vector<uint8_t>(std::begin(g_gameState.difficulty), std::end(g_gameState.difficulty)),
                  c.flags)
            << int(c.setup);
    }
    EXPECT_EQ(frame(), "mwfrmm.imb");
    g_gameSetup.difficulty = 0;
    // The window is a local that was put on the window stack, so it is taken off before it goes
    // out of scope.
    closeWindow(&main);
    g_mapEditorMode = false;
}

} // namespace
