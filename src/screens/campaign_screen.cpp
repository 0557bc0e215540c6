/*
 * Lets the player browse scenario panels along a strip three windows wide, pick one and start it,
 * while a narrator remarks on what happens. What the panels show comes from one shared state
 * record, so scrolling removes the controls made by code and builds them again from it. Filling
 * the screen must come first: it resets that record, allocates the map headers and loads the font,
 * and closing gives both up. Input events then change the state and repaint, while empty events
 * let timed remarks come due. A chosen row is parked as pending until the intro video's callback
 * loads its map.
 */
#include "screens/campaign_screen.h"

#include "detail_windows/company_book.h"
#include "engine/bitmap.h"
#include "engine/cd_music.h"
#include "engine/color_tables.h"
#include "engine/font.h"
#include "engine/image_set.h"
#include "engine/language.h"
#include "engine/random.h"
#include "engine/resource_cache.h"
#include "engine/sound.h"
#include "engine/timing.h"
#include "engine/ui_event.h"
#include "mapview/help_line.h"
#include "net/setup_protocol.h"
#include "screens/campaign_ids.h"
#include "screens/file_chooser.h"
#include "screens/screen_switch.h"
#include "screens/video_window.h"
#include "sim/commands.h"
#include "ui/check_box.h"
#include "ui/control_commands.h"
#include "ui/control_record.h"
#include "ui/picture.h"
#include "ui/screen_hooks.h"
#include "ui/screen_update.h"
#include "ui/text_control.h"
#include "ui/window.h"
#include "ui/zone.h"
#include "world/net_session.h"
#include "world/tables/fixed_tables.h"
#include "world/world.h"
#include "world/world_file_services.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// clang-format off
constexpr CampaignScenarioRow kSet0[kCampaignRows] = {
    {32, 2765, "#01B&o~1", {2766, 2767, 2768}}, {28, 2769, "#02HAN~1", {2770, 2771, 2772}},
    {19, 2773, "#03BRI~1", {2774, 2775, 2776}}, {17, 2777, "#04SIL~1", {2778, 2779, 2780}},
    {20, 2781, "#05whi~1", {2782, 2783, 2784}}, {25, 2785, "#06cro~1", {2786, 2787, 2788}},
    {3, 2789, "#07BIR~1", {2790, 2791, 2792}},  {31, 2793, "#08ORI~1", {2794, 2795, 2796}},
    {1, 2797, "#09kni~1", {2798, 2799, 2800}},  {31, 2801, "#1020T~1", {2802, 2803, 2804}},
    {6, 2805, "#11bre~1", {2806, 2807, 2808}},  {40, 2809, "#12whe~1", {2810, 2811, 2812}},
    {31, 2813, "#13cro~1", {2814, 2815, 2816}}, {36, 2817, "#14sam~1", {2818, 2819, 2820}},
    {8, 2821, "#15WHI~1", {2822, 2823, 2824}},  {37, 2825, "#16CHI~1", {2826, 2827, 2828}},
    {8, 2829, "#17DIL~1", {2830, 2831, 2832}},  {22, 2833, "#18CAP~1", {2834, 2835, 2836}},
};
// Rows are grouped by six to a panel, so row 7 is the second line of panel 1. Text ids run in
// fours, a title and then its three choices: 3128 is row 7's title and 3129 to 3131 are its
// choices.
constexpr CampaignScenarioRow kSet1[kCampaignRows] = {
    {32, 3100, "#E01CAMP", {3101, 3102, 3103}}, {28, 3104, "#E02CAMP", {3105, 3106, 3107}},
    {19, 3108, "#E03CAMP", {3109, 3110, 3111}}, {17, 3112, "#E04CAMP", {3113, 3114, 3115}},
    {20, 3116, "#E05CAMP", {3117, 3118, 3119}}, {25, 3120, "#E06CAMP", {3121, 3122, 3123}},
    {3, 3124, "#E07CAMP", {3125, 3126, 3127}},  {31, 3128, "#E08CAMP", {3129, 3130, 3131}},
    {1, 3132, "#E09CAMP", {3133, 3134, 3135}},  {31, 3136, "#E10CAMP", {3137, 3138, 3139}},
    {6, 3140, "#E11CAMP", {3141, 3142, 3143}},  {40, 3144, "#E12CAMP", {3145, 3146, 3147}},
    {31, 3148, "#E13CAMP", {3149, 3150, 3151}}, {36, 3152, "#E14CAMP", {3153, 3154, 3155}},
    {8, 3156, "#E15CAMP", {3157, 3158, 3159}},  {37, 3160, "#E16CAMP", {3161, 3162, 3163}},
    {8, 3164, "#E17CAMP", {3165, 3166, 3167}},  {22, 3168, "#E18CAMP", {3169, 3170, 3171}},
};
// Set 2's own rows; its others are set 0's.
constexpr CampaignScenarioRow kSet2[3] = {
    {32, 2765, "#01B&o~1", {2766, 2767, 2768}}, {31, 2793, "#08ORI~1", {2794, 2795, 2796}},
    {22, 2833, "#18CAP~1", {2834, 2835, 2836}},
};
// Set 3's own rows; its others are set 1's.
constexpr CampaignScenarioRow kSet3[6] = {
    {31, 3148, "#E13CAMP", {3149, 3150, 3151}}, {36, 3152, "#E14CAMP", {3153, 3154, 3155}},
    {8, 3156, "#E15CAMP", {3157, 3158, 3159}},  {37, 3160, "#E16CAMP", {3161, 3162, 3163}},
    {8, 3164, "#E17CAMP", {3165, 3166, 3167}},  {22, 3168, "#E18CAMP", {3169, 3170, 3171}},
};
// clang-format on

struct Box {
    // Whether x counts along the strip or in the window depends on the use: the Back tables hold
    // strip positions, which pass through onScreen before a control is made.
    int32_t x, y, w, h;
};
// Indexed by layout variant, then panel. These are strip positions: panel 1 of variant 0 stands at
// 1290, so at scroll 1024 its left edge is at 266 in the window.
constexpr int32_t kPanelX[2][3] = {{309, 1290, 2329}, {85, 1136, 2278}};
constexpr int32_t kPanelY[2] = {193, 228};
// Label and zone are separate tables because in variant 0 the clickable area is larger than the
// text: panel 0's zone spans x 358 to 529 around a label spanning 404 to 511. In variant 1 both
// are the same box.
constexpr Box kBackLabel[2][3] = {{{404, 119, 108, 33}, {1360, 114, 108, 33}, {2413, 119, 108, 33}},
                                  {{137, 622, 68, 30}, {1217, 622, 68, 30}, {2849, 622, 68, 30}}};
constexpr Box kBackZone[2][3] = {{{358, 114, 172, 42}, {1315, 108, 172, 42}, {2373, 113, 172, 42}},
                                 {{137, 622, 68, 30}, {1217, 622, 68, 30}, {2849, 622, 68, 30}}};
constexpr int32_t kPanelWidth = 438, kPanelHeight = 378;
// The strip is 24 x 128 = 3072 pixels wide and the window 1024, so the largest scroll, 2047, still
// fills the whole window.
constexpr int32_t kMaxScroll = 2047, kStep = 128, kTile = 128, kTilesPerRow = 24;
// The leftmost panes start at strip x 2098, so at scroll 1051 they stand at 1047, just beyond the
// right edge. Below that scroll none could be seen and none are made.
constexpr int32_t kPanes = 15, kPaneScroll = 1051;
constexpr uint32_t kDoubleClickMs = 400;
constexpr int32_t kPortraitImages = 14, kCampaignMisc = 46; // shared image cache indexes
constexpr int32_t kBackgroundImage[2] = {45, 49};
constexpr const char* kMiscSet = "campmisc.imb";
constexpr const char* kGlassSet = "campglas.imb";
constexpr const char* kBrokenSet = "campbrok.imb";
constexpr const char* kLoopSounds[2] = {"CMBKG61m.raw", "cmbk261m.raw"};
constexpr const char* kStepSound = "scrol61m.raw";
constexpr const char* kGlassSound = "campg61m.raw";
constexpr int32_t kTitleFont = 5;
constexpr int32_t kReportLinkContext = 6;

// Replaced as a whole by fillCampaignScreen, so the defaults here are the state of a newly opened
// screen.
struct CampaignState {
    int32_t scroll = 0, home = 0;
    // Scenario row per panel, counted over the whole set and not within the panel; -1 means none
    // has been shown yet.
    int32_t shown[3] = {-1, -1, -1};
    int32_t choice[3] = {0, 0, 0};
    std::unique_ptr<ScenarioBlock[]> headers; // one per panel, while the screen lives
    bool headerRead[3] = {false, false, false};
    // Row waiting to be started, or -1. It outlives the intro video because the video's callback
    // takes no arguments.
    int32_t pending = -1;
    uint32_t activity = 0, opened = 0, lastRowClick = 0;
    bool rowClicked = false;
    // The first four and attract each mark a remark as used up, so it comes at most once until the
    // screen is filled again. attractRunning instead tells activity() that the player's return
    // deserves an answer.
    bool greeted = false, lookedAway = false, urged = false, waited = false, attract = false,
         attractRunning = false;
    int32_t reaction = -1;
    bool reactionDue = false;
    uint32_t reactionAt = 0;
    // Id of the Start or Back zone under the pointer, 0 for none. It is kept here so that a
    // rebuild can give the new label its hovered style at once.
    uint32_t hovered = 0;
    Font* font = nullptr;
};
CampaignState g_campaign;

int32_t set() {
    return int32_t(campaignSet());
}
int32_t variant() {
    return campaignLayoutVariant(set());
}
// Sets 2 and 3 have one panel and do not scroll; their rows, 3 and 6, fit in it. Sets 0 and 1
// spread 18 rows over three.
int32_t panelCount() {
    return set() >= 2 ? 1 : 3;
}
int32_t rowsPerPanel() {
    return set() == 2 ? 3 : 6;
}
Window* window() {
    return screenWindow(kCampaignScreen);
}
bool quiet() {
    return g_gameOptions.quietCampaign != 0;
}

// A name without a sound entry plays nothing.
void playNamed(const char* name, int32_t volume) {
    if (const SoundEntry* e = findSoundEntry(name)) playSound(e, 0, uint8_t(volume), -1, 0);
}

// Quiet mode is checked here, so callers can keep their timers and flags going without testing it
// themselves.
void narrate(int32_t video) {
    if (!quiet()) playVideo(video, nullptr);
}

// Clearing attractRunning matters even when no video plays: otherwise the next input would still
// trigger the answer in activity().
void stopNarration() {
    if (isVideoPlaying()) stopVideo();
    g_campaign.attractRunning = false;
}

// Restarts the idle clock that idle() measures against. If the attract remark was started, it is
// cut off and answered with video 61; stopNarration drops the flag, so the answer comes once.
void activity() {
    g_campaign.activity = getTickMs();
    if (g_campaign.attractRunning) {
        stopNarration();
        narrate(61);
    }
}

// The strip's controls: their strip positions less the scroll.
int32_t onScreen(int32_t stripX) {
    return stripX - g_campaign.scroll;
}

// The upper row uses images 0 to 23 and the lower row 24 to 47. At scroll 1024 with x = 0, tile 7
// would start at -128 and end at the edge, so it is skipped; tiles 8 to 15 cover 0 to 1023, and
// tile 16 is skipped again.
void drawBackground(uint32_t id, int32_t, int32_t, int32_t, int32_t x, int32_t y, int32_t w, int32_t h,
                    int32_t) {
    ImageSet* set = sharedImage(kBackgroundImage[variant()]);
    if (!set) return;
    const int32_t first = id == kCampaignTopStrip ? 0 : kTilesPerRow;
    for (int32_t i = 0; i < kTilesPerRow; ++i) {
        const int32_t tx = x + i * kTile - g_campaign.scroll;
        if (tx + kTile <= x || tx >= x + w || first + i >= int32_t(set->imageCount)) continue;
        drawImage(ImageSet::image(set, first + i), &g_backBuffer, tx, y, true, x, y, x + w - 1, y + h - 1, 16,
                  0, 3, kNoTint);
    }
}

// Paints nothing until the panel's map header has been read, which also covers a map that failed
// to load and a closed screen.
void drawPreview(uint32_t id, int32_t, int32_t, int32_t, int32_t x, int32_t y, int32_t w, int32_t h,
                 int32_t) {
    const int32_t p = int32_t(id) - kCampaignPreview;
    if (p < 0 || p > 2 || !g_campaign.headers || !g_campaign.headerRead[p]) return;
    const ScenarioBlock& header = g_campaign.headers[size_t(p)];
    drawScaledFilePreview(&header, x, y, w, h, header.previewKindCopy != 0);
}

// The id alone tells panel and row: 36127 gives k = 7, so panel 1 and row 7. Numbering keeps six
// places per panel even in set 2, which uses three of them.
void drawRow(uint32_t id, int32_t, int32_t, int32_t, int32_t x, int32_t y, int32_t w, int32_t h, int32_t) {
    const int32_t k = int32_t(id) - kCampaignRowPicture;
    const int32_t p = k / 6, row = 6 * p + k % 6;
    const CampaignScenarioRow& r = campaignScenarioRow(set(), row);
    const bool first = variant() == 0;
    if (first) {
        ImageSet* portraits = sharedImage(kPortraitImages);
        // The profile number is capped at the last table row before it is used as an index.
        const uint32_t profile = std::min<uint32_t>(r.chairmanProfile, kChairmanProfileRows - 1);
        const int32_t image = kChairmanProfiles[profile].portrait;
        if (portraits && image < int32_t(portraits->imageCount))
            drawImage(ImageSet::image(portraits, image), &g_backBuffer, x + 2, y + 2, true, x, y, x + w - 1,
                      y + h - 1, 16, 0, 3, kNoTint);
    }
    if (g_campaign.font) {
        // Variant 0 leaves 37 pixels on the left for the portrait. Both variants narrow the title
        // on the right, variant 0 by more.
        const int32_t tx = first ? x + 37 : x + 9, tw = first ? w - 69 : w - 23;
        Font::drawText(g_campaign.font, &g_backBuffer, getText(int32_t(r.titleText)), tx, y + 2, tw, h - 1, 0,
                       2, 0, true, x, y, x + w - 1, y + h - 1, 0);
    }
    // Results 1 to 4 pick images 2 to 5 of the set; 0 draws no medal.
    if (const int32_t result = campaignBestResult(row); result > 0) {
        ImageSet* medals = sharedImage(kCampaignMisc);
        if (medals && result + 1 < int32_t(medals->imageCount))
            drawImage(ImageSet::image(medals, result + 1), &g_backBuffer, x + w - 35, y + (h - 35) / 2, true,
                      x, y, x + w - 1, y + h - 1, 16, 0, 3, kNoTint);
    }
    // The shown row is marked by shading its whole rectangle, so this has to come after portrait,
    // title and medal for them to be shaded too.
    if (g_campaign.shown[p] == row && g_shadeTables[0])
        remapRect(&g_backBuffer, g_shadeTables[0], x, y, x + w - 1, y + h - 1);
}

ControlRecord common(uint16_t id, uint16_t type, int32_t x, int32_t y, int32_t w, int32_t h, int help) {
    ControlRecord c = commonRecord(type, id, 2, x, y, w, h);
    if (help) c.helpText = getText(help);
    return c;
}

// The picture takes no presses; where one must react to the mouse, a zone is laid over the same
// box. Pictures drawn by a paint callback pass a null set name.
void addPicture(Window* w, uint16_t id, int32_t x, int32_t y, int32_t width, int32_t height, const char* set,
                int16_t image, PicturePaintFn paint) {
    PictureRecord p;
    p.common = common(id, kPictureControl, x, y, width, height, 0);
    p.common.options = kOptNoPress;
    p.common.imageSetName = set;
    p.image = image;
    auto* picture = new PictureControl(&p);
    picture->paintCb = paint;
    w->addControl(picture);
}

// Returns the zone so that Start and Back can attach their hover callback. Clicks arrive in
// activated() under the zone's id.
ZoneControl* addZone(Window* w, uint16_t id, Box b, int help) {
    ZoneRecord z;
    z.common = common(id, kZoneControl, b.x, b.y, b.w, b.h, help);
    z.common.layer = 3;
    z.common.options = kOptNoPixelHitTest;
    auto* zone = new ZoneControl(&z);
    w->addControl(zone);
    return zone;
}

void addText(Window* w, uint16_t id, Box b, const char* text, uint8_t style) {
    TextRecord t;
    t.common = common(id, kTextControl, b.x, b.y, b.w, b.h, 0);
    t.common.style = style;
    t.common.options = kOptNoPress;
    t.text = text;
    w->addControl(new TextControl(&t));
}

// In variant 1 Start and Back share style 3, or 12 when hovered. In variant 0 Start rests at 12
// and Back at 7, and both turn to 8.
uint8_t labelStyle(bool back, bool hovered) {
    if (variant() == 1) return hovered ? 12 : 3;
    return hovered ? 8 : back ? 7 : 12;
}

// Hover reports come as (id, already hovered, entering, ...).
void zoneHover(uint32_t id, int32_t, int32_t entering, int32_t, int32_t, int32_t, int32_t);

// Empty while no row is shown or its map could not be read, so a stale year from the previous map
// never stays on the panel.
std::string yearText(int32_t p) {
    if (g_campaign.shown[p] < 0 || !g_campaign.headerRead[p]) return "";
    return std::to_string(g_campaign.headers[size_t(p)].startYear);
}

// Takes row, tick and hover from g_campaign alone, so a panel that scrolled out of view comes back
// as the player left it. The caller checks that the panel overlaps the window.
void addPanel(Window* w, int32_t p) {
    const int32_t v = variant();
    const int32_t px = onScreen(kPanelX[v][p]), py = kPanelY[v];
    const int32_t row = g_campaign.shown[p];
    const CampaignScenarioRow* r = row >= 0 ? &campaignScenarioRow(set(), row) : nullptr;
    if (v == 0)
        addPicture(w, uint16_t(kCampaignGlass + p), px, py, kPanelWidth, kPanelHeight, kGlassSet, int16_t(p),
                   nullptr);
    addPicture(w, uint16_t(kCampaignPreview + p), px + 14, py + 34, 170, 170, nullptr, 0, drawPreview);
    // Rows are 34 apart but 36 high, so neighbours overlap by two pixels. Picture and zone carry
    // the same 6 x panel + row offset, which drawRow and rowClicked decode.
    for (int32_t k = 0; k < rowsPerPanel(); ++k) {
        const Box b{px + 193, py + 15 + 34 * k, 230, 36};
        addPicture(w, uint16_t(kCampaignRowPicture + 6 * p + k), b.x, b.y, b.w, b.h, nullptr, 0, drawRow);
        addZone(w, uint16_t(kCampaignRowZone + 6 * p + k), b, 2253);
    }
    addText(w, uint16_t(kCampaignYear + p), {px + 14, py + 207, 170, 12}, yearText(p).c_str(), 0);
    for (int32_t k = 0; k < 3; ++k) {
        CheckBoxRecord c;
        // Ids count panels first and choices second: panel 1, choice 2 is 36003 + 1 + 6 = 36010.
        // activated() undoes this with % 3 and / 3, so both must change together.
        c.common = common(uint16_t(kCampaignChoiceBox + p + 3 * k), kCheckBoxControl, px + 20,
                          py + 233 + 29 * k, 403, 31, 2254);
        c.common.imageSetName = kMiscSet;
        c.untickedImage = 0, c.tickedImage = 1;
        c.label = r ? getText(int32_t(r->choiceTexts[k])) : "";
        c.labelX = 34, c.labelWidth = 403 - 34, c.labelHeight = 31;
        // One group per panel keeps a tick in one panel from clearing those of the others.
        c.radioGroup = uint32_t(kCampaignChoiceGroup + p);
        c.ticked = g_campaign.choice[p] == k ? 1 : 0;
        w->addControl(new CheckBoxControl(&c));
    }
    const bool startHovered = g_campaign.hovered == uint32_t(kCampaignStartZone + p);
    addText(w, uint16_t(kCampaignStartLabel + p), {px, py + 327, 439, 40}, getText(2255),
            labelStyle(false, startHovered));
    addZone(w, uint16_t(kCampaignStartZone + p), {px, py + 327, 439, 40}, 2256)->notifyCb = zoneHover;
    const Box label = kBackLabel[v][p], zone = kBackZone[v][p];
    const bool backHovered = g_campaign.hovered == uint32_t(kCampaignBackZone + p);
    addText(w, uint16_t(kCampaignBackLabel + p), {onScreen(label.x), label.y, label.w, label.h},
            getText(2257), labelStyle(true, backHovered));
    addZone(w, uint16_t(kCampaignBackZone + p), {onScreen(zone.x), zone.y, zone.w, zone.h}, 2258)->notifyCb =
        zoneHover;
}

// Removes the whole range of made ids and builds again what the current scroll brings into view.
// Refreshing is suspended meanwhile, and the caller must repaint afterwards.
void rebuildControls() {
    Window* w = window();
    if (!w) return;
    ++g_refreshSuspended;
    w->removeControls(kCampaignFirstMade, kCampaignLastMade, nullptr);
    for (int32_t p = 0; p < panelCount(); ++p) {
        const int32_t offset = onScreen(kPanelX[variant()][p]);
        // A panel is 438 wide and the window ends at 1023. In variant 0 at scroll 640 the offsets
        // are -331, 650 and 1689, so panels 0 and 1 are built and panel 2 is left out.
        if (offset >= -438 && offset <= 1023) addPanel(w, p);
    }
    if (variant() == 0) addText(w, kCampaignNote, {onScreen(2640), 27, 317, 61}, getText(2689), 0);
    if (variant() == 0 && g_campaign.scroll >= kPaneScroll)
        for (int32_t i = 0; i < kPanes; ++i) {
            // Fifteen panes in three columns and five rows: pane 4 is column 1, row 1, at strip x
            // 2147 and y 249.
            const Box b{onScreen(2098 + 49 * (i % 3)), 178 + 71 * (i / 3), 49, 71};
            addPicture(w, uint16_t(kCampaignPanePicture + i), b.x, b.y, b.w, b.h, kBrokenSet, int16_t(i),
                       nullptr);
            // The picture shows the broken pane, so it stays hidden while the pane is whole. The
            // zone is made in either case and takes the click.
            if (!g_gameOptions.brokenPanes[i])
                w->sendEvent(CMD_CLEAR_STATE, kCampaignPanePicture + i, kStateShown, 0);
            addZone(w, uint16_t(kCampaignPaneZone + i), b, 0);
        }
    if (g_refreshSuspended > 0) --g_refreshSuspended;
}

// Moves the view without repainting or counting as player activity; fillCampaignScreen uses it and
// repaints once at its end.
void setScroll(int32_t scroll) {
    g_campaign.scroll = std::clamp(scroll, 0, kMaxScroll);
    rebuildControls();
}

// Serves the Start and Back zones, whose labels lie exactly three ids below them: 36016 leads to
// 36013, 36034 to 36031. Moving either id block breaks this. The existing label is restyled in
// place, without a rebuild.
void zoneHover(uint32_t id, int32_t, int32_t entering, int32_t, int32_t, int32_t, int32_t) {
    activity();
    g_campaign.hovered = entering ? id : 0;
    const bool back = id >= kCampaignBackZone;
    const uint32_t label = id - 3;
    if (Window* w = window()) w->sendEvent(CMD_SET_STYLE, label, labelStyle(back, entering != 0), 0);
}

void scrollPress(uint32_t id, int32_t, int32_t) {
    scrollCampaignView(id == kCampaignScrollLeft ? -1 : 1);
}

// Which panel the view stands over.
int32_t panelUnderView() {
    // The limits lie about halfway between the resting scrolls 0, 1024 and 2047 that
    // fillCampaignScreen uses.
    return g_campaign.scroll < 512 ? 0 : g_campaign.scroll < 1536 ? 1 : 2;
}

// Sets 2 and 3 reuse the videos of the sets their rows come from. Set 2's rows are rows 0, 7 and
// 17 of set 0, hence 13, 20 and 30; set 3's row 0 is set 1's row 12, and both give 76.
int32_t introVideo(int32_t row) {
    switch (set()) {
    case 1:
        return row + 64;
    case 2:
        return row <= 0 ? 13 : row == 1 ? 20 : 30;
    case 3:
        return row + 76;
    default:
        return row + 13;
    }
}

// A row of -1, from a panel that shows nothing, is ignored. pending must be set before anything
// plays, since startCampaignScenario reads it, either at once in quiet mode or later as the
// video's callback.
void chooseScenario(int32_t row) {
    if (row < 0 || row >= campaignRowCount(set())) return;
    g_campaign.pending = row;
    stopNarration();
    if (const SoundEntry* e = findSoundEntry(kLoopSounds[variant()])) stopSound(e);
    if (quiet())
        startCampaignScenario();
    else
        playVideo(introVideo(row), startCampaignScenario);
    setMusicMood(1);
}

// Has a side effect: after campaign result 4 it switches the stored failure video between 59 and
// 60, so call it only when the video will really play. Otherwise the last started row picks the
// video: in set 0, -1 gives 32 and row 4 gives 37.
int32_t greetingVideo() {
    const int32_t s = g_gameOptions.v22;
    if (g_gameOptions.campaignResult == 4) {
        g_gameOptions.failureVideo = g_gameOptions.failureVideo == 59 ? 60 : 59;
        return g_gameOptions.failureVideo;
    }
    switch (set()) {
    case 1:
        return s < 0 ? 83 : s + 84;
    case 2:
        return s < 0 ? 32 : s == 0 ? 33 : 40;
    case 3:
        return s < 0 ? 83 : s + 96;
    default:
        return s < 0 ? 32 : s + 33;
    }
}

// Runs on every empty event. The pane reaction and the greeting come before the isVideoPlaying
// check, so a running video does not hold them back; the idle remarks below wait for silence.
void idle() {
    const uint32_t now = getTickMs();
    CampaignState& c = g_campaign;
    // Unsigned subtraction wraps: 50 ms too early the difference is 0xFFFFFFCE, far above the
    // limit, so the reaction stays due.
    if (c.reactionDue && now - c.reactionAt < 0x80000000u && now >= c.reactionAt) {
        c.reactionDue = false;
        narrate(50 + c.reaction);
    }
    if (!c.greeted && now - c.opened >= (g_gameOptions.v22 < 0 ? 1200u : 500u)) {
        c.greeted = true;
        // Quiet mode is tested here as well as in narrate, because greetingVideo would otherwise
        // switch the failure video without playing it.
        if (!quiet()) narrate(greetingVideo());
    }
    if (isVideoPlaying()) return;
    // At most one remark is started per call, in the order tested. Input restarts the clock but
    // leaves the flags set, so a later pause goes on to the remarks not yet used.
    const uint32_t idleFor = now - c.activity;
    // Four scroll steps (512) away from home are enough. 57 is for a view to the right of home, 58
    // for one to the left.
    if (!c.lookedAway && std::abs(c.scroll - c.home) > 500 && idleFor >= 3000) {
        c.lookedAway = true;
        narrate(c.scroll <= c.home ? 58 : 57);
    } else if (!c.urged && g_gameOptions.v22 < 1 && idleFor >= 11500) {
        c.urged = true;
        narrate(56);
    } else if (!c.waited && idleFor >= 20500) {
        c.waited = true;
        narrate(101 + std::rand() % 4);
    } else if (!c.attract && idleFor >= 45001) {
        c.attract = true;
        narrate(62);
        c.attractRunning = !quiet();
    }
}

// The break is stored in g_gameOptions, so it outlasts the screen and later rebuilds show the pane
// broken.
void breakPane(int32_t i) {
    if (g_gameOptions.brokenPanes[i]) return;
    g_gameOptions.brokenPanes[i] = 1;
    if (Window* w = window()) w->sendEvent(CMD_SET_STATE, kCampaignPanePicture + i, kStateShown, 0);
    playNamed(kGlassSound, 100);
    updateScreen();
    // Runs from 1 to 5 and then starts over, giving videos 51 to 55. Another break within the 700
    // ms delay advances the number and moves the time, so just the later reaction is heard.
    g_campaign.reaction = g_campaign.reaction >= 1 && g_campaign.reaction < 5 ? g_campaign.reaction + 1 : 1;
    g_campaign.reactionDue = true;
    g_campaign.reactionAt = getTickMs() + 700;
}

// The first click shows the row; a second one on it in under 400 ms starts it. Clearing rowClicked
// then keeps a third click from counting as another double click.
void rowClicked(uint32_t id) {
    const int32_t k = int32_t(id) - kCampaignRowZone;
    const int32_t p = k / 6, row = 6 * p + k % 6;
    if (k % 6 >= rowsPerPanel() || p >= panelCount()) return;
    const uint32_t now = getTickMs();
    if (g_campaign.shown[p] == row && g_campaign.rowClicked &&
        now - g_campaign.lastRowClick < kDoubleClickMs) {
        g_campaign.rowClicked = false;
        chooseScenario(row);
        return;
    }
    playNamed(kStepSound, 100);
    showCampaignScenario(p, row);
    g_campaign.lastRowClick = now;
    g_campaign.rowClicked = true;
}

void leaveToStartScreen() {
    stopNarration();
    showStartScreen();
}

// Ids outside these ranges still count as activity. For the choice boxes, 36010 gives k = 7, so
// panel 1 takes choice 2.
uint32_t activated(uint32_t id) {
    activity();
    if (id >= kCampaignRowZone && id < kCampaignRowZone + 18) {
        rowClicked(id);
    } else if (id >= kCampaignPaneZone && id < kCampaignPaneZone + kPanes) {
        breakPane(int32_t(id) - kCampaignPaneZone);
    } else if (id >= kCampaignChoiceBox && id < kCampaignChoiceBox + 9) {
        const int32_t k = int32_t(id) - kCampaignChoiceBox;
        g_campaign.choice[k % 3] = k / 3;
    } else if (id >= kCampaignStartZone && id < kCampaignStartZone + 3) {
        chooseScenario(g_campaign.shown[id - kCampaignStartZone]);
    } else if (id >= kCampaignBackZone && id < kCampaignBackZone + 3) {
        leaveToStartScreen();
    }
    return 1;
}

// The codes are the Windows virtual keys: 27 Escape, 37 left, 38 up, 39 right, 40 down.
uint32_t key(uint32_t code) {
    activity();
    switch (code) {
    case 27:
        leaveToStartScreen();
        break;
    case 37:
    case 39:
        scrollCampaignView(code == 37 ? -1 : 1);
        break;
    case 38:
    case 40: {
        // Up and down act on the panel the view stands over and stop at its first and last row
        // instead of crossing to the next panel. With nothing shown yet, either key takes the
        // first row.
        const int32_t p = std::min(panelUnderView(), panelCount() - 1);
        const int32_t first = 6 * p, last = first + rowsPerPanel() - 1;
        const int32_t now = g_campaign.shown[p];
        const int32_t row = now < 0 ? first : std::clamp(now + (code == 38 ? -1 : 1), first, last);
        playNamed(kStepSound, 100);
        showCampaignScenario(p, row);
        break;
    }
    default:
        break;
    }
    return 1;
}

} // namespace

// An out-of-range row yields row 0, so the reference is valid for any input. Sets 2 and 3 fall
// back on sets 0 and 1 beyond their own rows.
const CampaignScenarioRow& campaignScenarioRow(int32_t set, int32_t row) {
    if (row < 0 || row >= kCampaignRows) row = 0;
    switch (set) {
    case 1:
        return kSet1[row];
    case 2:
        return row < 3 ? kSet2[row] : kSet0[row];
    case 3:
        return row < 6 ? kSet3[row] : kSet1[row];
    default:
        return kSet0[row];
    }
}

// Set 2 shares map names with set 0, and the extension alone tells the files apart.
const char* campaignMapExtension(int32_t set) {
    return set == 0 ? ".MAP" : ".MP2";
}

int32_t campaignLayoutVariant(int32_t set) {
    return set == 1 || set == 3 ? 1 : 0;
}

int32_t campaignRowCount(int32_t set) {
    return set == 2 ? 3 : set == 3 ? 6 : kCampaignRows;
}

// Does nothing for a row already shown, or while no headers are allocated, which is the case
// before filling and after closing. Otherwise it updates the existing controls in place and
// repaints once refreshing is allowed again.
void showCampaignScenario(int32_t p, int32_t row) {
    if (p < 0 || p >= panelCount() || row < 0 || row >= campaignRowCount(set())) return;
    if (g_campaign.shown[p] == row || !g_campaign.headers) return;
    ++g_refreshSuspended;
    const int32_t px = onScreen(kPanelX[variant()][p]), py = kPanelY[variant()];
    addScreenDirtyRect(px, py, px + kPanelWidth - 1, py + kPanelHeight - 1, false);
    g_campaign.shown[p] = row;
    const CampaignScenarioRow& r = campaignScenarioRow(set(), row);
    const std::string file = std::string(r.mapName) + campaignMapExtension(set());
    // A map that cannot be read leaves the panel without preview or year; the screen goes on.
    g_campaign.headerRead[p] = readGameFileHeader(file.c_str(), &g_campaign.headers[size_t(p)], nullptr);
    if (Window* w = window()) {
        for (int32_t k = 0; k < 3; ++k)
            w->sendEvent(CMD_SET_TEXT, kCampaignChoiceBox + p + 3 * k,
                         reinterpret_cast<uintptr_t>(getText(int32_t(r.choiceTexts[k]))), 0);
        const std::string year = yearText(p);
        w->sendEvent(CMD_SET_TEXT, kCampaignYear + p, reinterpret_cast<uintptr_t>(year.c_str()), 0);
        // The old and the new row both change their shading, so the panel's six row pictures are
        // refreshed together.
        for (int32_t k = 0; k < 6; ++k)
            w->sendEvent(CMD_REFRESH, kCampaignRowPicture + 6 * p + k, 0, 0);
    }
    if (g_refreshSuspended > 0) --g_refreshSuspended;
    updateScreen();
}

// At either end nothing moves, so the call returns before it counts as activity. The last step
// right is shortened from 1920 to 2047, and the first step back then lands on 1919.
void scrollCampaignView(int32_t direction) {
    if (set() >= 2) return;
    const int32_t to = std::clamp(g_campaign.scroll + (direction < 0 ? -kStep : kStep), 0, kMaxScroll);
    if (to == g_campaign.scroll) return;
    activity();
    if (g_screenHooks.runGameFrame) g_screenHooks.runGameFrame();
    g_campaign.scroll = to;
    rebuildControls();
    invalidateWholeScreen();
    updateScreen();
    if (g_screenHooks.runGameFrame) g_screenHooks.runGameFrame();
}

void fillCampaignScreen() {
    CampaignState& c = g_campaign;
    // This overwrites the font pointer without releasing it, so the screen must have been closed
    // or reset before it is filled again.
    c = CampaignState{};
    c.headers = std::make_unique<ScenarioBlock[]>(3);
    c.font = loadFont(kTitleFont);
    ++g_refreshSuspended;
    c.activity = c.opened = getTickMs();
    setReportLinkContext(kReportLinkContext, window(), nullptr);
    if (Window* w = window()) {
        for (uint32_t id : {uint32_t(kCampaignTopStrip), uint32_t(kCampaignBottomStrip)})
            w->sendEvent(CMD_SET_PAINT_CALLBACK, id, reinterpret_cast<uintptr_t>(&drawBackground), 0);
        for (uint32_t id : {uint32_t(kCampaignScrollLeft), uint32_t(kCampaignScrollRight)})
            w->sendEvent(CMD_SET_PRESS_CALLBACK, id, reinterpret_cast<uintptr_t>(&scrollPress), 0);
    }
    // Needed for sets 2 and 3, which skip setScroll below and get their controls here.
    rebuildControls();
    // Opens on the row after the last started one: -1 gives row 0, 6 gives 7, and 17 stays at 17.
    // In set 2 the result is held to 2.
    const int32_t n =
        std::min(std::clamp(g_gameOptions.v22 + 1, 0, kCampaignRows - 1), campaignRowCount(set()) - 1);
    const bool scrolls = set() < 2;
    // The view goes to the panel holding row n; panels before it show their last row and panels
    // after it their first. For n = 7 the rows are 5, 7 and 12. With a single panel, the calls for
    // panels 1 and 2 return at once.
    if (n < 6) {
        if (scrolls) setScroll(0);
        showCampaignScenario(0, n);
        showCampaignScenario(1, 6);
        showCampaignScenario(2, 12);
    } else if (n < 12) {
        setScroll(1024);
        showCampaignScenario(0, 5);
        showCampaignScenario(1, n);
        showCampaignScenario(2, 12);
    } else {
        setScroll(kMaxScroll);
        showCampaignScenario(0, 5);
        showCampaignScenario(1, 11);
        showCampaignScenario(2, n);
    }
    // Taken after the view is placed, as idle() measures from here how far the player has looked
    // away.
    c.home = c.scroll;
    if (g_refreshSuspended > 0) --g_refreshSuspended;
    invalidateWholeScreen();
    updateScreen();
}

// Every event of the screen counts as handled (1), whatever it did.
uint32_t runCampaignScreen(UiEvent* ev) {
    switch (ev->type) {
    case EV_NULL:
        idle();
        return 1;
    case EV_KEY_DOWN:
        return key(uint32_t(ev->p2));
    case EV_CONTROL_ACTIVATED:
        return activated(uint32_t(ev->p1));
    case EV_CONTROL_RELEASED:
        activity();
        return 1;
    default:
        return 1;
    }
}

// Controls go first because their painting uses the font and headers. pending and the choices
// stay, and they are all startCampaignScenario needs from the state.
void closeCampaignScreen() {
    if (Window* w = window()) w->removeControls(kCampaignFirstMade, kCampaignLastMade, nullptr);
    setReportLinkContext(kReportLinkContext, nullptr, nullptr);
    g_campaign.headers.reset();
    if (g_campaign.font) releaseResource(g_campaign.font);
    g_campaign.font = nullptr;
}

// Reads the map header afresh instead of using the panel's copy, so it does not depend on the
// screen still being open. The setup record is cleared first, then filled from the map, then given
// the campaign's own values.
void startCampaignScenario() {
    const int32_t row = g_campaign.pending;
    if (row < 0) return;
    stopVideo();
    setPaletteNumber(1);
    setHelpLine(getText(2694), 1);
    const CampaignScenarioRow& r = campaignScenarioRow(set(), row);
    const std::string name = r.mapName;
    g_gameSetup = GameSetupRecord{};
    ScenarioBlock header{};
    readGameFileHeader((name + campaignMapExtension(set())).c_str(), &header, nullptr);
    g_scenario = header;
    uint8_t entry[kScenarioEntrySize];
    loadScenarioSummary(entry, name.c_str(), false);
    std::memcpy(reinterpret_cast<uint8_t*>(&g_gameSetup) + kScenarioEntryOffset, entry, kScenarioEntrySize);
    loadScenarioForSetup(name.c_str(), false, false);
    g_gameSetup.startYear = uint16_t(header.startYear);
    // Bit 6 is the sandbox switch the map loader reads: a campaign part is never a sandbox, quiet or
    // not (quiet only silences the narrator), or none of its events would decide it.
    g_gameSetup.difficulty = uint8_t((g_gameSetup.difficulty & 0xD2 & ~0x40) | 0x12);
    g_gameSetup.percentages[0] = g_gameSetup.percentages[1] = 5;
    g_gameSetup.computerPlayers = uint8_t(std::min<uint32_t>(header.playerTallies[5], kMaxSetupPlayers));
    g_gameSetup.seed = uint32_t(std::rand() % 32000 + 1) + getTickMs();
    // The panel is found from the row: row 13 belongs to panel 2, so that panel's ticked choice is
    // handed on.
    g_gameOptions.campaignChoice = g_campaign.choice[std::clamp(row / 6, 0, 2)];
    assignPlayerSlots(true);
    setRandomSeed(int32_t(uint32_t(std::rand() % 32000 + 1) + getTickMs()));
    // Set before the hook runs and taken back if it fails. A hook that is not installed counts as
    // a failure.
    g_commands.gameRunning = true;
    const bool started = g_setupHooks.startScenarioFromMap && g_setupHooks.startScenarioFromMap(name.c_str());
    if (started) {
        // Recorded only after a successful start, so a failed one leaves the row the screen opens
        // on and the greeting unchanged.
        g_gameOptions.v22 = row;
        g_gameOptions.campaignRunning = 1;
        g_scenario.previewKind = 1;
    } else {
        g_commands.gameRunning = false;
    }
    clearHelpLine(1);
    // Cleared after success and failure alike, so a repeated call returns at once.
    g_campaign.pending = -1;
}

int32_t campaignScroll() {
    return g_campaign.scroll;
}
int32_t campaignShownRow(int32_t panel) {
    return panel >= 0 && panel < 3 ? g_campaign.shown[panel] : -1;
}
int32_t campaignPanelChoice(int32_t panel) {
    return panel >= 0 && panel < 3 ? g_campaign.choice[panel] : 0;
}
int32_t campaignBestResult(int32_t row) {
    // A byte read from a file may hold anything.
    const uint8_t r = row >= 0 && row < kCampaignRows ? g_gameOptions.bestResults[row] : 0;
    return r <= 4 ? r : 0;
}
bool campaignPanelHasHeader(int32_t panel) {
    return panel >= 0 && panel < 3 && g_campaign.headerRead[panel];
}

void installCampaignScreen() {
    g_screenRoutines[kCampaignScreen] = {runCampaignScreen, fillCampaignScreen, closeCampaignScreen, nullptr};
}

// The font is released by hand because the record holds a plain pointer to it; the headers are
// freed by the assignment.
void resetCampaignScreenState() {
    if (g_campaign.font) releaseResource(g_campaign.font);
    g_campaign = CampaignState{};
}
