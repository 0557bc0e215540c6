#include "app/layout_catalog.h"
#include "datakit/kit.h"
#include "datakit/texts.h"
#include "engine/color_tables.h"
#include "engine/font.h"
#include "engine/image_set.h"
#include "engine/pack_archive.h"
#include "engine/resource_cache.h"
#include "mapview/sprites.h"
#include "railway/map_effects.h"
#include "support/engine_fixture.h"
#include "support/kit_folder.h"
#include "world/terrain_tables.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <utility>

#include "detail_windows/station_detail.h"
#include "detail_windows/station_screens_ids.h"
#include "editor/pcx_import.h"
#include "mapview/main_window_ids.h"
#include "platform/files.h"
#include "screens/campaign_screen.h"
#include "screens/screen_frames_ids.h"
#include "world/tables/fixed_tables.h"
#include "world/world_file_services.h"
#include <cstring>

namespace {

// Every pack item and text number the program asks for so far: a missing pack item stops the game.
// Grow these lists whenever code starts asking for a new name or number.
std::vector<std::string> requiredPackItems() {
    std::vector<std::string> names;
    for (int n = 0; n < kPaletteNumbers; ++n) {
        names.push_back("defaul" + std::to_string(n) + ".pal");
        names.push_back("rgbto8" + std::to_string(n) + ".dat");
    }
    for (const FontConstants& k : kFontConstants)
        names.push_back(k.glyphSet);
    // The terrain start-up: its sets by both coast options, the templates and the flat colours.
    for (const char* name : {"ground.imb", "territor.imb", "road.imb", "tracks.imb", "trackd.imb",
                             "grbeacha.imb", "FLATC16.DAT", "FLATC81.DAT", "FLATC82.DAT"})
        names.push_back(name);
    for (bool detail : {false, true}) {
        names.push_back(riverSetName(detail));
        names.push_back(oceanSetName(detail));
    }
    for (const char* name : kTemplateSetNames)
        names.push_back(name);
    for (const char* name : kWallStrataSetNames)
        names.push_back(name);
    for (const char* set : {"clogo_56.imb", "clogo_14.imb", "clogom14.imb", "portmang.imb", "statnsym.imb"})
        names.push_back(set);
    for (int logo = 0; logo <= 40; ++logo)
        names.push_back((logo < 10 ? "brlogo0" : "brlogo") + std::to_string(logo) + ".imb");
    for (int32_t set = 0; set < kMapEffectSets; ++set)
        if (const char* name = mapEffectSetName(set)) names.push_back(name);
    names.push_back("port_56.imb");
    names.push_back("port_14.imb");
    for (int chairman = 0; chairman <= 40; ++chairman)
        names.push_back((chairman < 10 ? "brplyr0" : "brplyr") + std::to_string(chairman) + ".imb");
    for (const char* family : kObjectFamilyNames)
        for (int r = 1; family && r <= 4; ++r)
            names.push_back(std::string(family) + std::to_string(r) + ".imb");
    names.push_back(kMainWindowLayout); // the main screen
    for (const char* set : {"side06_5.imb", "bppaint.imb", "bpbackdr.imb", "bpstatn.imb", "bptrack.imb",
                            "bpbuild.imb", "mwfrmm.imb", "mwfrms.imb", "mwfrme.imb"}) // the build panels
        names.push_back(set);
    // The message box, its list choice, switches and sliders.
    for (const char* name : {"eagled.win", "eagled.imb", "helpd.win", "helpd.imb", "trainbuy.imb",
                             "tbbuillb.imb", "eventset.imb", "horsb_2.imb"})
        names.push_back(name);
    // The main screen: the chat window, the side list's and info panel's pictures, the cash sounds.
    for (const char* name :
         {"chat.win", "mwlist.imb", "speed.imb", "mwmisc.imb", "brbase.imb", "chin161m.raw", "chin261m.raw",
          "chin361m.raw", "radio61m.raw", "tab__61m.raw", "LOCKC61m.raw", "LOCKO61m.raw"})
        names.push_back(name);
    names.push_back("compass.imb"); // the main screen's compass
    // The newspaper: its layout, sheet, name plates, strips and pictures.
    for (const char* name :
         {"paper.win", "paperbg.imb", "papern.imb", "paperth.imb", "papertb.imb", "paperp.imb"})
        names.push_back(name);
    for (const char* name : {"filerq.win", "fileopt.win"})
        names.push_back(name);
    // The company book: its layout, pictures and page-turn sound.
    for (const char* name : {"compndtl.win", "cdmisc.imb", "paget61m.raw", "page261m.raw"})
        names.push_back(name);
    for (const char* sound : {"papnw61m.raw", "papfl61m.raw"})
        names.push_back(sound);
    // The set-up screen: its layout, its row marks, the ready sound.
    for (const char* name : {"setup.win", "setupb.imb", "horse61m.raw"})
        names.push_back(name);
    // The map's own sprites: flags, decks, fittings, cargo boxes, city markers.
    for (const char* name :
         {kFlagSetName, kDeckSetNames[0], kDeckSetNames[1], kCargoBoxFrameSet, kCargoBoxBackSet})
        names.push_back(name);
    // The train windows: layouts, cabs, gauges, rows, buttons, engine pictures and loop sounds.
    for (const char* name : {"TRAINBUY.WIN", "TRAINDTL.WIN", "TRAINLST.WIN", "side11_8.imb", "side15_1.imb",
                             "tdmisc.imb", "trainlst.imb", "trndbut.imb", "td_steam.imb", "td_diese.imb",
                             "td_elect.imb", "trdtl61m.raw", "trdtd61m.raw", "trdte61m.raw"})
        names.push_back(name);
    // The route and car editing: switches, car pictures and sounds.
    for (const char* name : {"tdedit.imb", "side08_2.imb", "side10_7.imb", "adds261m.raw", "adds361m.raw",
                             "buttu61m.raw", "cargo61m.raw", "cargr61m.raw", "radio61m.raw"})
        names.push_back(name);
    for (const char* kind : {"tds", "tdd", "tde"})
        for (const char* gauge : {"_oil.imb", "_sand.imb", "_thro.imb", "_thdi.imb"})
            names.push_back(std::string(kind) + gauge);
    for (int32_t r = 0; r < 4; ++r) {
        names.push_back(fittingSetName(false, r));
        names.push_back(fittingSetName(true, r));
        names.push_back(cityMarkerSetName(r));
    }
    // The station screen, the station list and the purchase dialog: every picture a station may show in
    // every art style, the scenes, the dialog's previews for every row with a code, the bars, the sound.
    for (int32_t bit = 0; bit < kStationImprovementBits; ++bit)
        for (int32_t style = 0; style < 6; ++style)
            if (*stationPictureName(bit, style)) names.push_back(stationPictureName(bit, style));
    for (int n = 1; n <= 8; ++n)
        names.push_back("sdmbkg" + std::to_string(n) + ".imb");
    for (const StationImprovementType& t : kStationImprovements)
        if (t.code[0]) names.push_back("bm" + std::string(t.code, strnlen(t.code, sizeof t.code)) + ".imb");
    for (const char* name : {kStationDetailLayout, kStationListLayout, kBuildBuyLayout, "buildbuy.imb",
                             "cargobar.imb", "statnlst.imb", "sdaction.imb", "buybu61m.raw"})
        names.push_back(name);
    // The chairmen's screens, their big portraits and the found-company window's logos.
    for (const char* name :
         {"PLAYRDTL.WIN", "PLAYRLST.WIN", "playrdtl.imb", "plroller.imb", "edextra.imb", "clogo_56.imb"})
        names.push_back(name);
    for (int portrait = 0; portrait <= 40; ++portrait)
        names.push_back((portrait < 10 ? "bigp0" : "bigp") + std::to_string(portrait) + ".imb");
    // The company list and the book's portraits and page heads.
    for (const char* name :
         {"COMPNLST.WIN", "plroller.imb", "clogo_56.imb", "port_56.imb", "portmang.imb", "cdmisc.imb"})
        names.push_back(name);
    // The stock screen, its sounds and the purchase proposal window's list.
    for (const char* name : {"STOCKDTL.WIN", "stockdtl.imb", "port_14.imb", "clogo_14.imb", "STOCS61m.raw",
                             "stock61m.raw", "page261m.raw", "trainbuy.imb", "tbbuillb.imb", "horsb_2.imb"})
        names.push_back(name);
    // The map editor's city settings window and its pages' lists, buttons and sliders; the territory
    // box is a message box.
    for (const char* name :
         {"cityset.win", "listbox.imb", "buttons.imb", "checkbox.imb", "horsb_2.imb", "eagled.imb"})
        names.push_back(name);
    // The event editor: its layout, its switches and choice buttons, its sliders.
    for (const char* name : {"eventset.win", "eventset.imb", "horsb_2.imb"})
        names.push_back(name);
    // The information pop-ups: the building kinds' pictures and the car type's backdrop.
    for (const char* name : {"bpbuildi.imb", "carbkg.imb", "side08_2.imb", "side06_5.imb"})
        names.push_back(name);
    // The credits and the campaign screen: layouts, text, strips, choice boxes and medals, glass, panes,
    // portraits, their fonts' glyphs and sounds.
    for (const char* name : {"credits.win", "credits2.lng", "CAMPAIGN.WIN", "campaign.imb", "campaig2.imb",
                             "campmisc.imb", "campglas.imb", "campbrok.imb", "port_14.imb", "scrol61m.raw",
                             "campg61m.raw", "CMBKG61m.raw", "cmbk261m.raw"})
        names.push_back(name);
    // The scenario's end, the year-end book and the high-score table.
    for (const char* name : {"winlose.win", "winlose.imb", "yearend.win", "yearend.imb", "hiscore.win",
                             "book_61m.raw", "paget61m.raw"})
        names.push_back(name);
    return names;
}

std::vector<int> requiredTexts() {
    std::vector<int> numbers = {6,  7,  10, 11,   12,   13,   28,   29,   51,  52,
                                53, 66, 67, 2840, 2841, 2930, 3316, 3447, 3448};
    for (int n = 1426; n <= 1437; ++n)
        numbers.push_back(n);
    for (int n = 1441; n <= 1452; ++n)
        numbers.push_back(n);
    numbers.push_back(450);
    for (int n = 2247; n <= 2252; ++n)
        numbers.push_back(n);
    for (int n = 2933; n <= 2940; ++n)
        numbers.push_back(n);
    for (int n = 961; n <= 981; ++n) // the company book's captions
        numbers.push_back(n);
    for (int n : {1, 96, 97}) // the track preview's diagonal mark, the cargo box's columns
        numbers.push_back(n);
    // The station screens: the cargo box's groups, the dialog's lines and refusals, the improvements'
    // names and descriptions.
    for (int n : {23, 137, 191, 192, 194, 336, 345, 346, 347, 348, 349, 2260, 2704})
        numbers.push_back(n);
    for (int n = 1043; n <= 1072; ++n)
        numbers.push_back(n);
    for (int n = 1076; n <= 1105; ++n)
        numbers.push_back(n);
    for (int n : {94, 95, 1301, 1302, 1303, 1304}) // first-of-kind messages, default station names
        numbers.push_back(n);
    for (int n : {226, 1034, 1035, 1036, 1037, 1038, 1039, 3392}) // city offer, station names, flooding
        numbers.push_back(n);
    numbers.push_back(2274);
    // The scenario's end, the year-end book and the high-score table.
    for (int n : {1,    2,    34,   37,   62,   215,  389,  401,  1246, 1247, 1388, 1389, 1390,
                  2207, 2690, 2711, 2862, 3028, 3104, 3312, 3326, 3391, 3394, 2797, 2809})
        numbers.push_back(n);
    for (auto [first, last] :
         {std::pair{170, 181}, {1215, 1219}, {1223, 1235}, {1541, 1549}, {2372, 2378}, {2749, 2764}})
        for (int n = first; n <= last; ++n)
            numbers.push_back(n);
    numbers.push_back(2713);
    for (int n : {169, 524, 1269}) // the stock split
        numbers.push_back(n);
    for (int n : {166, 239, 240}) // the computer planner's announcements
        numbers.push_back(n);
    for (int n : {1, 2, 19, 26, 28, 63, 64, 165, 364, 531}) // the shareholders' vote
        numbers.push_back(n);
    // The main screen: side list rows, arrival report, cell description, test keys, city search, chat.
    for (int n : {23,  31,  37,  41,  110, 184, 185, 241, 244,  245,  246,  247,  337,  338,  339,
                  340, 341, 342, 358, 416, 448, 449, 519, 2245, 2342, 2866, 2867, 3325, 3346, 3347})
        numbers.push_back(n);
    for (int n : {130, 131, 132, 133, 134, 135, 136, 2325, 2326, 2327, 2328, 2329, 2330, 2331})
        numbers.push_back(n);
    for (int n = 2720; n <= 2737; ++n)
        numbers.push_back(n);
    for (int n = 1321; n <= 1360; ++n) // default company names
        numbers.push_back(n);
    // The found-company window, the chairman's pages and list, the name and portrait dialog.
    for (int n : {1,   2,   31,  38,  40,  41,   42,   105,  106,  107,  108,  139,  144,  145,
                  146, 212, 227, 228, 229, 230,  298,  299,  301,  302,  303,  304,  336,  348,
                  349, 541, 542, 543, 544, 2243, 2244, 2261, 2317, 2318, 2708, 2863, 2911, 2912})
        numbers.push_back(n);
    for (int n = 1456; n <= 1535; ++n) // managers' names and profiles
        numbers.push_back(n);
    // The stock screen and the purchase proposals.
    for (int n : {1,   2,    19,   23,   24,   25,   31,   41,   42,   43,   44,   45,   46,  63,
                  64,  139,  159,  160,  161,  163,  164,  231,  232,  233,  234,  301,  302, 303,
                  304, 305,  306,  307,  308,  309,  310,  336,  351,  386,  387,  388,  421, 529,
                  530, 1005, 1006, 1007, 1008, 1009, 1010, 2160, 2161, 2261, 2262, 2263, 2864})
        numbers.push_back(n);
    for (int n : {122, 123, 124, 125, 126, 127, 128, 129, 2200, 2201, 2859}) // condition errors
        numbers.push_back(n);
    // Chairmen, rules, margin calls, the year end, names after cities, rights.
    for (int n : {20, 27, 168, 182, 522, 523, 2171, 2842, 2853, 2321, 2322, 2323, 2324})
        numbers.push_back(n);
    for (int n = 1267; n <= 1291; ++n)
        numbers.push_back(n);
    for (int n = 1539; n <= 1620; ++n)
        numbers.push_back(n);
    for (int n = 2270; n <= 2289; ++n)
        if (n != 2274) numbers.push_back(n);
    for (int n = 2714; n <= 2719; ++n)
        numbers.push_back(n);
    for (int n : {1121, 1122, 1123, 1125, 1126, 1127, 1128}) // the bulldozer's refusals
        numbers.push_back(n);
    for (int n : {23, 185, 356, 1109, 1110, 1111, 1112, 200, 203, 205, 235, 236, 237, 238, 2688, 2701, 2702,
                  3411}) // train actions, run settings and information
        numbers.push_back(n);
    for (int n : {138,  140,  141,  142,  143,  422,  423,  424,  425,  426,  1114, 1115, 1116, 2313,
                  2314, 2315, 2868, 2869, 2913, 3305, 3306, 3307, 3308, 3325, 3348, 3349}) // the route and
                                                                                           // car editing
        numbers.push_back(n);
    for (int n = 1169; n <= 1178; ++n) // halt reasons
        numbers.push_back(n);
    for (int n = 2222; n <= 2242; ++n) // incidents and train status
        numbers.push_back(n);
    for (int n : {1, 154, 225, 396, 532, 2266, 2267, 2268, 3320, 3322}) // the track tool
        numbers.push_back(n);
    for (int n : {147,  148,  149,  150,  151,  152,  153,  154, 155, 156, 157, 158,  244,
                  245,  394,  395,  533,  534,  535,  536,  537, 538, 539, 540, 1120, 1124,
                  2264, 2265, 2269, 2908, 2909, 2910, 3321, 337, 338, 339, 340, 341}) // the map tools
        numbers.push_back(n);
    // Events and the newspaper: fill-ins, paging, titles, side column, result and scope lines.
    for (int n : {2,    47,   48,   384,  385,  525,  526,  527,  528,  1239, 1240,
                  1241, 1242, 2112, 2113, 2114, 2115, 2204, 2205, 2206, 3317, 3318})
        numbers.push_back(n);
    for (int n = 1364; n <= 1384; ++n)
        numbers.push_back(n);
    // The message box, tips, hints, the two-value dialog and the screen keys.
    for (int n : {343, 359, 444, 445, 446, 447, 451, 452, 453, 454, 455, 2246, 2892, 3414})
        numbers.push_back(n);
    for (int n = 2404; n <= 2410; ++n)
        numbers.push_back(n);
    for (int n = 2420; n <= 2448; ++n)
        if (n != 2439) numbers.push_back(n);
    // The file chooser and the file options window.
    for (int n : {29, 98, 357, 358, 439, 440, 2343, 2344, 2345, 2346, 2347, 2348, 2690, 3312})
        numbers.push_back(n);
    for (int n = 2738; n <= 2746; ++n)
        numbers.push_back(n);
    for (int n :
         {186,  187,  188,  2208, 2210, 2211, 2212, 2213, 2216, 2692, 2693, 2694, 2695,
          2696, 2698, 373,  374,  375,  376,  377,  379,  380,  381,  517,  518,  2860,
          2861, 3319, 2413, 2217, 2218, 2219, 2220, 2221, 2699, 2700}) // the set-up screen and its protocol
        numbers.push_back(n);
    // The company book: tabs, pages, finance page, offers, refusals, credit ratings; effect names and values.
    for (int n : {1,   2,   23,  57,  58,  59,  60,   61,   111,  113,  119,  120,  121,  162,
                  224, 230, 336, 348, 349, 458, 2341, 2369, 2370, 2705, 2709, 2710, 3350, 3412})
        numbers.push_back(n);
    for (auto [first, last] : std::initializer_list<std::pair<int, int>>{{69, 92},
                                                                         {265, 324},
                                                                         {360, 366},
                                                                         {433, 437},
                                                                         {717, 719},
                                                                         {721, 775},
                                                                         {812, 843},
                                                                         {1020, 1030},
                                                                         {2380, 2389},
                                                                         {2636, 2638},
                                                                         {3046, 3050},
                                                                         {3250, 3261},
                                                                         {3910, 3914}})
        for (int n = first; n <= last; ++n)
            numbers.push_back(n);
    // The train windows: refusals, empty screens, the row's buttons and figure columns, engine names.
    for (int n : {1,   23,  54,  139, 336, 348, 349, 352, 353,  354,  355,  356,  427,  428,
                  429, 430, 431, 432, 984, 985, 986, 987, 2237, 2238, 2239, 2240, 2241, 2242})
        numbers.push_back(n);
    for (int n : {717, 718, 719, 3050, 2636, 2637, 2638, 3046, 3047, 3048, 3049})
        numbers.push_back(n);
    for (int n = 721; n <= 775; ++n)
        numbers.push_back(n);
    // The book's overview, history, statement and territory pages, the rights dialog, the company list.
    for (int n : {1, 2, 19, 109, 139, 172, 190, 203, 275, 298, 300, 452, 453, 2891, 2895, 3390})
        numbers.push_back(n);
    for (auto [first, last] : std::initializer_list<std::pair<int, int>>{{31, 39},
                                                                         {112, 118},
                                                                         {213, 215},
                                                                         {325, 332},
                                                                         {399, 405},
                                                                         {961, 981},
                                                                         {1223, 1235},
                                                                         {2349, 2368},
                                                                         {2452, 2453},
                                                                         {2459, 2462},
                                                                         {2489, 2498},
                                                                         {2516, 2519},
                                                                         {2523, 2525},
                                                                         {3322, 3324},
                                                                         {3326, 3326},
                                                                         {3346, 3347},
                                                                         {3352, 3366}})
        for (int n = first; n <= last; ++n)
            numbers.push_back(n);
    // The information pop-ups.
    for (auto [first, last] : std::initializer_list<std::pair<int, int>>{{31, 33},
                                                                         {102, 109},
                                                                         {113, 114},
                                                                         {201, 224},
                                                                         {2335, 2341},
                                                                         {2349, 2353},
                                                                         {2452, 2462},
                                                                         {2489, 2498}})
        for (int n = first; n <= last; ++n)
            numbers.push_back(n);
    for (int n : {2, 36, 42, 138, 139, 188, 452, 453, 2747, 2748, 2896, 2897, 3300, 3327, 3328, 3346, 3347})
        numbers.push_back(n);
    for (int e = 0; e < 350; ++e) // the effect lines
        if (e < 1 || e > 4) numbers.push_back(e < 50 ? 1624 + e : 1627 + e);
    // The scenario settings window: titles, labels, refusals and the region values.
    for (auto [first, last] : std::initializer_list<std::pair<int, int>>{
             {20, 20},     {139, 139},   {188, 188},   {193, 193},   {227, 227},   {254, 254},   {259, 259},
             {261, 264},   {371, 371},   {464, 464},   {471, 516},   {1138, 1142}, {1146, 1148}, {1267, 1291},
             {1308, 1320}, {2171, 2171}, {2290, 2308}, {2712, 2712}, {2842, 2843}, {2848, 2850}, {2853, 2853},
             {2870, 2890}, {3329, 3342}, {3393, 3393}, {3404, 3409}})
        for (int n = first; n <= last; ++n)
            numbers.push_back(n);
    // The map editor's city settings window and territory settings box.
    for (int n : {147, 148, 189, 190, 227, 370, 397, 459, 460, 461, 462, 545, 2316, 2353, 2411, 2452, 2453})
        numbers.push_back(n);
    for (int n : {1130, 1131, 1132, 1133, 1134, 1146, 1147, 1148, 1152, 1153, 1154,
                  1155, 1156, 1160, 1161, 1162, 1163, 1165, 3040, 3041, 3042, 3043})
        numbers.push_back(n);
    for (int n = 2390; n <= 2403; ++n)
        if (n != 2400) numbers.push_back(n);
    // The event editor: page titles, the option's two labels, refusals, the count and the name suffix.
    for (int n : {61, 93, 333, 334, 335, 1292, 1293, 1294, 1295, 1296, 1297, 2019, 2159, 2204, 2205, 2206,
                  2379, 3351})
        numbers.push_back(n);
    // The campaign screen: labels, help, the note, every scenario's title and choices.
    for (auto [first, last] : std::initializer_list<std::pair<int, int>>{
             {2253, 2258}, {2689, 2689}, {2694, 2694}, {2765, 2836}, {3100, 3171}})
        for (int n = first; n <= last; ++n)
            numbers.push_back(n);
    // The developer commands: the shot names and the multi-screen shot's refusals.
    for (int n : {10, 11, 344, 367})
        numbers.push_back(n);
    return numbers;
}

class Kit : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        ASSERT_TRUE(kit::writeDataFolder(kitOutput(), root.path, &error)) << error;
    }
    void TearDown() override {
        g_isPalettized = false;
        resetColorTables();
        resetPaletteNumberState();
        EngineTest::TearDown();
    }
};

TEST_F(Kit, FolderHoldsEverythingTheProgramAsksFor) {
    EXPECT_TRUE(plat::fileExists(".\\DATA\\kdx.PK2"));
    openPackArchives();
    for (const std::string& name : requiredPackItems())
        EXPECT_TRUE(packItemExists(name)) << name;
    loadLanguageTables();
    for (int n : requiredTexts())
        EXPECT_STRNE(getText(n), "") << n;
    // Every map effect set has its eight frames: an effect ends when its frame reaches the count.
    installImageResourceLoaders();
    for (int32_t set = 0; set < kMapEffectSets; ++set)
        if (const char* name = mapEffectSetName(set)) {
            const ImageSet* images = loadImageSet(name);
            ASSERT_NE(images, nullptr) << name;
            EXPECT_EQ(images->imageCount, 8) << name;
            releaseResource(images);
        }
    // The set-up screen's row marks reach image 28, and its layout holds every panel.
    const ImageSet* marks = loadImageSet("setupb.imb");
    ASSERT_NE(marks, nullptr);
    EXPECT_GE(marks->imageCount, 29);
    // Image 0 is the title picture over the whole screen, opaque; image 1 the panels' backdrop, which
    // tiles: only a plain 128 x 128 block does.
    const Bitmap* title = pieceAt(ImageSet::image(const_cast<ImageSet*>(marks), 0), 0, 0, 0);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->kind, Bitmap::kPlain);
    EXPECT_EQ(title->width, 1024u);
    EXPECT_EQ(title->height, 768u);
    const Bitmap* backdrop = pieceAt(ImageSet::image(const_cast<ImageSet*>(marks), 1), 0, 0, 0);
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->kind, Bitmap::kPlain);
    EXPECT_EQ(backdrop->width, 128u);
    EXPECT_EQ(backdrop->height, 128u);
    // The own seat's highlight spans the player list's row.
    EXPECT_EQ(pieceAt(ImageSet::image(const_cast<ImageSet*>(marks), 14), 0, 0, 0)->width, 440u);
    releaseResource(marks);
    const auto setup =
        std::find_if(layoutCatalog().begin(), layoutCatalog().end(),
                     [](const CatalogLayout& l) { return std::string(l.name) == "SETUP.WIN"; });
    ASSERT_NE(setup, layoutCatalog().end());
    for (uint16_t id = 3100; id <= 3126; ++id)
        EXPECT_TRUE(std::any_of(setup->controls.begin(), setup->controls.end(),
                                [id](const CatalogControl& c) { return c.id == id; }))
            << id;
    // The event editor's choice buttons show frames 6 and 7 of the switches' set.
    const ImageSet* switches = loadImageSet("eventset.imb");
    ASSERT_NE(switches, nullptr);
    EXPECT_GE(switches->imageCount, 8);
    releaseResource(switches);
    // The kit's language file is clean: language.log holds only its separator line.
    EXPECT_EQ(readFile("language.log"), "------------------\r\n");
    g_isPalettized = true;
    for (int n = 0; n < kPaletteNumbers; ++n) {
        setPaletteNumber(n);
        ASSERT_EQ(g_loadedColorTables, n);
        EXPECT_EQ(g_rgbto8[0], 0);        // black
        EXPECT_EQ(g_rgbto8[0x7FFF], 225); // white: the corner of the colour cube, before the reserved white
        uint8_t red = g_rgbto8[31 << 10];
        EXPECT_EQ(g_gamePalette[red * 3u], 255);
        EXPECT_EQ(g_gamePalette[red * 3u + 1], 0);
    }
    std::string names = readFile("DATA/kdx.PK2.names");
    EXPECT_NE(names.find("defaul0.pal\t768\n"), std::string::npos);
}

// Every campaign row has its map under the table's name and extension, its header carrying the row's
// title and a start year; the screen's picture sets hold what it draws from them; the credits have
// several CRLF pages.
TEST_F(Kit, CampaignMapsAndPicturesAreComplete) {
    loadLanguageTables();
    for (int32_t set = 0; set < kCampaignSets; ++set)
        for (int32_t row = 0; row < campaignRowCount(set); ++row) {
            const CampaignScenarioRow& r = campaignScenarioRow(set, row);
            const std::string file = std::string(r.mapName) + campaignMapExtension(set);
            ScenarioBlock header;
            ASSERT_TRUE(readGameFileHeader(file.c_str(), &header, nullptr)) << file;
            EXPECT_STREQ(header.name, getText(int32_t(r.titleText))) << file;
            EXPECT_GE(uint32_t(header.startYear), 1800u) << file;
            EXPECT_EQ(int(header.previewKind), 1) << file << " is a campaign scenario";
        }
    openPackArchives();
    installImageResourceLoaders();
    for (auto [name, least] : std::initializer_list<std::pair<const char*, uint32_t>>{{"campaign.imb", 48},
                                                                                      {"campaig2.imb", 48},
                                                                                      {"campmisc.imb", 23},
                                                                                      {"campglas.imb", 3},
                                                                                      {"campbrok.imb", 15}}) {
        const ImageSet* set = loadImageSet(name);
        ASSERT_NE(set, nullptr) << name;
        EXPECT_GE(set->imageCount, least) << name;
        releaseResource(set);
    }
    const auto credits = readWholePackItem("credits2.lng");
    ASSERT_TRUE(credits.has_value());
    const std::string text(credits->begin(), credits->end());
    EXPECT_GE(std::count(text.begin(), text.end(), '\n'), 8);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), std::count(text.begin(), text.end(), '\r'));
    EXPECT_NE(text.find("[pagebreak]\r\n"), std::string::npos);
}

TEST(KitTexts, NumberedInOrderAndFreeOfOtherLanguagesDetectionWords) {
    const char* words[] = {"echec",   "ce nouveau",       "vorsitzenden",
                           "neues",   "fallimento",       "disponsibile una nuova",
                           "fracaso", "un nuevo edificio"};
    int last = 0;
    for (const kit::KitText& t : kit::englishTexts()) {
        EXPECT_GT(t.number, last);
        last = t.number;
        if (t.number != 28 && t.number != 67) continue;
        std::string lower = t.text;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        for (const char* w : words)
            EXPECT_EQ(lower.find(w), std::string::npos) << t.number << " holds " << w;
    }
}

// The map editor's undo button images, its texts, the picture the terrain import offers and the map
// with its prepared translation.
TEST_F(Kit, HoldsTheEditorsFileToolsPieces) {
    openPackArchives();
    loadLanguageTables();
    for (int n : {49, 50, 248, 249, 250, 251, 252, 368, 369})
        EXPECT_STRNE(getText(n), "") << n;
    EXPECT_NE(std::string(getText(252)).find("%1"), std::string::npos);
    installImageResourceLoaders();
    const ImageSet* buttons = loadImageSet("buttons.imb");
    ASSERT_NE(buttons, nullptr);
    for (int32_t image : {28, 29, 40, 41})
        EXPECT_NE(pieceAt(ImageSet::image(const_cast<ImageSet*>(buttons), image), 0, 0, 0), nullptr) << image;
    releaseResource(buttons);

    const auto picture = plat::readWholeFile("EXAMPLE.PCX");
    ASSERT_TRUE(picture);
    std::vector<std::vector<uint8_t>> planes;
    std::vector<uint8_t> palette;
    uint32_t w = 0, h = 0, n = 0;
    ASSERT_TRUE(decodePcx(picture->data(), picture->size(), planes, w, h, n, palette));
    EXPECT_EQ(n, 1u);
    EXPECT_GT(*std::max_element(planes[0].begin(), planes[0].end()),
              *std::min_element(planes[0].begin(), planes[0].end()) + 100);

    EXPECT_TRUE(plat::fileExists("maps\\KITTEXT.MP2"));
    const std::string lng = readFile("KITTEXT.lng");
    EXPECT_EQ(lng.rfind("; KITTEXT; \r\n", 0), 0u);
    EXPECT_NE(lng.find("3000010   \"Eschenfurt\"\r\n"), std::string::npos);
}

TEST(KitOutput, NamesGivenTwiceFailTheKit) {
    kit::Output out;
    out.addPackItem(kit::kMainPack, "a.dat", {1});
    out.addPackItem(kit::kMainPack, "a.dat", {2});
    std::string error;
    EXPECT_FALSE(kit::writeDataFolder(out, "/nonexistent", &error));
    EXPECT_EQ(error, "item given twice: kdx.PK2 a.dat");
}

} // namespace
