// English texts of default2.lng, by number. Add a text here when code starts asking for it; the
// kit's coverage test lists the numbers the code uses. Texts 28 and 67 decide the detected
// language, so they must never hold another language's detection words.
#include "datakit/texts.h"

#include "app/layout_catalog.h"
#include "datakit/kit.h"
#include "datakit/railway_kit.h"
#include "engine/language.h"

#include <algorithm>
#include <map>
#include <string>

namespace kit {

namespace {

// The texts no other table gives.
const std::vector<KitText>& generalTexts() {
    static const std::vector<KitText> texts = {
        // Appended to the last line of a text that overflows its box.
        {6, "..."},
        {7, "File error opening '%1'"},
        // A save that failed (%1: the file's name and why); the file saved before under that name stays.
        {3470, "The game was not saved (%1)."},
        {3471, "The map was not saved (%1)."},
        // Screen shot file names (%1: three digits): 24-bit pictures, then 8-bit ones.
        {10, "kdx24_%1.pcx"},
        {11, "kdx%1.pcx"},
        {12, "No display mode the game can use was found."},
        {13, "KDX"},
        // Detection texts: English, with none of the other languages' detection words. 28 reports a
        // shareholders' motion that failed.
        {28, "The motion fails: the shareholders keep the present chairman."},
        {29, "Unnamed"},
        {51, "Player"},
        {52, "A self-made railway entrepreneur with an eye for a good route."},
        {53, "KDX Session"},
        // Frame rate line: frames per second, then game milliseconds per real second.
        {66, "FPS %1  Rate %2"},
        // An improvement on sale from September on, worded clear of the languages' detection words.
        {67, "A new station improvement is available."},
        // The train-naming prompt (%1: the delivery's revenue), then the five name suffixes. Return
        // takes the name typed; the box closes itself only where message boxes time out.
        {68, "A record delivery worth %1! Name this train (Return takes the name. With message time-outs "
             "on, or with two or more seats, the box closes itself after 15 seconds and keeps the name "
             "shown):"},
        {3910, "Express"},
        {3911, "Flyer"},
        {3912, "Limited"},
        {3913, "Mail"},
        {3914, "Special"},
        // The first building of a kind: near a city (%1 its name), or where no city is.
        {94, "The first of its kind has been built near %1."},
        {95, "The first of its kind has been built."},
        // The cargo box's revenue columns, each heading within the overview box's 34-pixel column.
        {96, "Sent"},
        {97, "Recd."},
        // A game-speed change in the status line: paused, or text 100 with the speed's name (991 + speed).
        // The map a new game starts from when the player has chosen none.
        {98, "KITBENCH"},
        {99, "Game paused"},
        {100, "Game speed: %1"},
        // The company book: ledger line captions (961-973), balance item captions (974-981).
        {961, "Passenger revenue"},
        {962, "Freight revenue"},
        {963, "Station revenue"},
        {964, "Other revenue"},
        {965, "Track maintenance"},
        {966, "Engine maintenance"},
        {967, "Car maintenance"},
        {968, "Running costs"},
        {969, "Interest"},
        {970, "General overhead"},
        {971, "Industry income"},
        {972, "Salaries"},
        {973, "Financing fees"},
        {974, "Cash"},
        {975, "Stations"},
        {976, "Territory rights"},
        {977, "Track"},
        {978, "Trains"},
        {979, "Bonds"},
        {980, "Book value"},
        {981, "Industries"},
        {992, "very slow"},
        {993, "slow"},
        {994, "normal"},
        {995, "fast"},
        {996, "faster"},
        {997, "very fast"},
        {998, "rapid"},
        {999, "racing"},
        {1000, "flying"},
        {1001, "fastest"},
        // Help for a control without a help topic.
        {450, "No help is available here."},
        // The file options window: its questions, the map editor's captions, and its refusals.
        {357, "Leave this game for the start screen?"},
        {358, "Quit KDX?"},
        {439, "Load map"},
        {440, "Save map"},
        {2738, "Games cannot be loaded while other players are in the network game."},
        {2739, "Load campaign game"},
        {2740, "Save campaign game"},
        {2741, "Back to the campaign"},
        {2742, "The scenario is decided: return to the campaign."},
        {2743, "Give up"},
        {2744, "Give up this scenario and return to the campaign."},
        {2745, "A network game cannot be restarted."},
        {2746, "There is no map to restart this scenario from."},
        // Campaign saves are named by these and the scenario's two digits (3312 for the second set).
        {2690, "Campaign"},
        {3312, "CampaignB"},
        // The file chooser: the map size (%1 x %2 cells), the large-map note (%1 MB), the name field's
        // help in the save modes, and the start year's bounds.
        {2343, "Map size: %1 x %2"},
        {2344, " (large: best with %1 MB of memory)"},
        {2345, "Type a name for the saved game."},
        {2346, "Type a name for the map."},
        {2347, "The start year cannot be later than %1."},
        {2348, "The start year cannot be earlier than %1."},
        // Why the bulldozer refuses (1120 + its code).
        {1121, "A station stands on that track."},
        {1122, "That track belongs to another company."},
        {1123, "A train is on that track."},
        {1125, "Removing that track would leave a piece no train could use."},
        {1126, "Not enough cash to clear this area."},
        {1127, "A building here belongs to someone else."},
        {1128, "Another company's station serves a building here."},
        // Short month names by month (1452 also stands for month 0), then the full names.
        // Default station names, taken in turn where no city names the station.
        // Station names a city gives out in turn, the first only near its centre; the last for the rest.
        {1034, "%1"},
        {1035, "%1 Central"},
        {1036, "%1 North"},
        {1037, "%1 South"},
        {1038, "%1 Junction"},
        {1039, "%1 Halt"},
        // A city's standing offer (%1 city, %2 amount), and the offer paid to the railway that took it.
        {226, "The people of %1 offer %2 to the first railway to link a station in their town by track to "
              "another town."},
        {253, "The people of %1 pay you %2 for linking their town by rail to another town."},
        {3392, "Flooding the territory..."},
        {1301, "Junction"},
        {1302, "Crossing"},
        {1303, "Halt"},
        {1304, "Depot"},
        {1426, "Jan"},
        {1427, "Feb"},
        {1428, "Mar"},
        {1429, "Apr"},
        {1430, "May"},
        {1431, "Jun"},
        {1432, "Jul"},
        {1433, "Aug"},
        {1434, "Sep"},
        {1435, "Oct"},
        {1436, "Nov"},
        {1437, "Dec"},
        {1441, "January"},
        {1442, "February"},
        {1443, "March"},
        {1444, "April"},
        {1445, "May"},
        {1446, "June"},
        {1447, "July"},
        {1448, "August"},
        {1449, "September"},
        {1450, "October"},
        {1451, "November"},
        {1452, "December"},
        // The line break every composed text puts between its lines (the offers, the finance pages, a
        // train's information, a diagonal preview label's second line).
        {1, "\n"},
        // The track tool: the price on the help line while dragging, and why a track cannot be laid.
        {154, "Cost"},
        // The car-type pop-up's engine figures (154 labels the engine's price there).
        {155, "Top speed"},
        {156, "Reliability"},
        {157, "Pulls"},
        {225, "release the button to build"},
        {396, "Your company cannot afford this track."},
        {532, "Track cannot be laid along here."},
        {2266, "Your company has no right to build track in"},
        {2267, "New track must start or end at your company's own track."},
        {2268, "New track must start or end at track or a station your company may use."},
        {3320, "This track would exceed your company's track allowance."},
        {3322, "Track allowance left"},
        // The map tools: what the pointer is over, prices and refusals, the build panels' captions.
        {147, "City"},
        {148, "Open district"},
        {149, "Other place"},
        {150, "Clearing cost: %1"},
        {151, "Produces"},
        {152, "Needs"},
        {153, "Station"},
        {158, "Mix"},
        {244, "No owner"},
        {245, "Owner: %1"},
        {394, "Your company cannot afford this building."},
        {395, "A city already stands here."},
        {533, "That train belongs to another company."},
        {534, "The building does not fit here."},
        {535, "The station does not fit here."},
        {536, "New city"},
        {537, "New open district"},
        {538, "New other place"},
        {539, "River"},
        {540, "Flatten for platforms"},
        {1120, "Cannot clear this area."},
        {1124, "Cannot clear this area."},
        {2264, "New territory..."},
        {2265, "Station: %1"},
        {2269, "There can be no more than %1 territories."},
        {2908, "Free"},
        {2909, "Straight"},
        {2910, "One step"},
        {3321, "Cell mark"},
        // Why a toolbar tool cannot be taken.
        {337, "You need a company to lay track."},
        {338, "Your company has no cash to lay track."},
        {339, "You need a company to bulldoze."},
        {340, "You need a company to build stations."},
        {341, "Your company has no cash to build stations."},
        // The colour-kind and window/full-screen keys: refusals and status lines.
        {2247, "This display mode is not offered in 16-bit colour."},
        {2248, "16-bit colour"},
        {2249, "This display mode is not offered in 256 colours."},
        {2250, "256 colours"},
        {2251, "Full screen is not offered in this colour depth."},
        {2252, "Playing in a window is not offered on this desktop."},
        // Warnings to the chairman from the quarterly dividend check (%1: the new dividend per share).
        {2274, "The company cannot afford its dividend: the board has suspended it."},
        {2713, "The board has cut the dividend to %1 per share, what the company can afford."},
        {2840, "am"},
        {2841, "pm"},
        {2930, builtInStopText(2930)},
        {2933, builtInStopText(2933)},
        {2934, "Music error %1: %2 (command: %3)"},
        {2935, builtInStopText(2935)},
        {2936, builtInStopText(2936)},
        {2937, builtInStopText(2937)},
        {2938, builtInStopText(2938)},
        {2939, builtInStopText(2939)},
        {2940, builtInStopText(2940)},
        {3316, "find the music tracks"},
        {3445, "KDX"},
        {3446, ""},
        {3448, "In Sandbox mode there is no competition and no money at stake. Just start building!\n\nYou "
               "also get some extra tools to play with."},
    };
    return texts;
}

} // namespace

std::vector<GivenText> givenTexts() {
    std::vector<GivenText> given;
    const auto add = [&given](const char* table, const std::vector<KitText>& texts) {
        for (const KitText& t : texts)
            given.push_back({t, table});
    };
    add("texts.cpp", generalTexts());
    // Control captions and help texts come with their layouts from the toolkit's layout catalog.
    for (const CatalogLayout& layout : layoutCatalog())
        for (const CatalogControl& c : layout.controls)
            for (const CatalogText& t : {c.caption, c.help})
                if (t.number) given.push_back({{t.number, t.english}, layout.name});
    add("gen_railway.cpp", railwayTexts());
    add("texts_company.cpp", companyTexts());
    add("texts_players.cpp", playerTexts());
    add("texts_events.cpp", eventTexts());
    add("texts_trains.cpp", trainTexts());
    add("texts_screens.cpp", screenTexts());
    add("texts_screens.cpp", mainScreenTexts());
    add("texts_setup.cpp", setupTexts());
    add("texts_book.cpp", bookTexts());
    add("texts_stations.cpp", stationTexts());
    add("texts_players_screens.cpp", playerScreenTexts());
    add("texts_company_pages.cpp", companyPageTexts());
    add("texts_stock.cpp", stockTexts());
    add("texts_scenario.cpp", scenarioTexts());
    add("texts_periphery.cpp", peripheryTexts());
    add("texts_city.cpp", cityEditorTexts());
    add("texts_editor.cpp", editorTexts());
    add("texts_event_editor.cpp", eventEditorTexts());
    add("texts_info_popups.cpp", infoPopupTexts());
    add("texts_campaign.cpp", campaignTexts());
    add("texts_year_end.cpp", yearEndTexts());
    add("texts_developer.cpp", developerTexts());
    return given;
}

namespace {

// The texts in number order; where a number is given twice the first stays.
std::vector<KitText> inNumberOrder(const std::vector<GivenText>& given) {
    std::vector<KitText> all;
    for (const GivenText& g : given)
        all.push_back(g.text);
    std::stable_sort(all.begin(), all.end(),
                     [](const KitText& a, const KitText& b) { return a.number < b.number; });
    all.erase(std::unique(all.begin(), all.end(),
                          [](const KitText& a, const KitText& b) { return a.number == b.number; }),
              all.end());
    return all;
}

// One line for each number given more than once, naming the tables and their words; empty when none is.
std::string numbersGivenTwice(const std::vector<GivenText>& given) {
    std::map<int, std::vector<const GivenText*>> byNumber;
    for (const GivenText& g : given)
        byNumber[g.text.number].push_back(&g);
    std::string lines;
    for (const auto& [number, all] : byNumber) {
        if (all.size() < 2) continue;
        lines += std::string(lines.empty() ? "" : "\n") + "text " + std::to_string(number) + " is given by";
        for (const GivenText* g : all)
            lines += std::string(g == all.front() ? " " : " and ") + g->table + " (\"" + g->text.text + "\")";
    }
    return lines;
}

// One entry line; false when the format cannot hold the text.
bool entryLine(const KitText& t, std::string& out) {
    out = std::to_string(t.number) + " \"";
    for (const char* p = t.text; *p; ++p) {
        char c = *p;
        if (c == '"' || c == '{' || c == '}' || c == '[' || c == ']' || c == '\r') return false;
        if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    out += "\"\r\n";
    return true;
}

void writeEnglish(Output& out) {
    writeEnglishTexts(out, givenTexts());
}

} // namespace

const std::vector<KitText>& englishTexts() {
    static const std::vector<KitText> texts = inNumberOrder(givenTexts());
    return texts;
}

void writeEnglishTexts(Output& out, const std::vector<GivenText>& given) {
    // Which of two texts a number shows would be an accident of the tables' order.
    if (const std::string twice = numbersGivenTwice(given); !twice.empty()) out.fail(twice);
    std::string file = "; KDX English texts, written by kdx-datakit\r\n";
    for (const KitText& t : inNumberOrder(given)) {
        std::string line;
        if (!entryLine(t, line))
            out.fail("text " + std::to_string(t.number) + " holds a character .lng cannot");
        file += line;
    }
    out.addFile("default2.lng", Bytes(file.begin(), file.end()));
}

KIT_GENERATOR("texts", writeEnglish);

} // namespace kit
