// The railway's pictures and texts, named from the fixed tables' rows so that names never drift:
// car sets "cr<rotation><code>.imb" (eight headings each), building sets "bl<rotation><code>.imb"
// (station rows once per art style, the style letter as the name's sixth character), and the names
// of cargo kinds, building kinds and engine types.
#include "datakit/gen_building_art.h"
#include "datakit/gen_images.h"
#include "datakit/gen_train_art.h"
#include "datakit/railway_kit.h"
#include "railway/building_types.h"
#include "railway/cargo_types.h"
#include "world/rolling_stock.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace kit {

namespace {
// As the production table numbers them (coal mine 18, steel mill 6 from 18 and 27, ...).
constexpr const char* kCargoNames[kCargoTypeRows] = {
    "Passengers", "Mail",      "Lumber",     "Logs",     "Milk",           "Cattle",      "Steel",
    "Goods",      "Autos",     "Cement",     "Food",     "Cotton",         "Wool",        "Paper",
    "Oil",        "Chemicals", "Fertilizer", "Waste",    "Coal",           "Grain",       "Aluminium",
    "Coffee",     "Tires",     "Sugar",      "Uranium",  "Pulpwood",       "Gravel",      "Iron Ore",
    "Produce",    "Bauxite",   "Diesel",     "Rubber",   "Troops",         "Munitions",   "Weapons",
    "Alcohol",    "Customers", "Workers",    "Products", "Air Passengers", "Air Freight", "Business Mail",
    "Freight",    "Empty Load"};

// The index is the building kind that railwayTexts passes to buildingKindNameText, so the order is
// fixed: inserting a name in the middle would shift every later kind to the wrong text. Index 0 is
// the station, the same kind 0 that writeBuildingImages tests for. The last four entries are
// fillers that keep their rows from being null pointers.
constexpr const char* kKindNames[kRegionRows] = {"Station",
                                                 "Aluminium Mill",
                                                 "Auto Plant",
                                                 "Bakery",
                                                 "Bauxite Mine",
                                                 "Cannery",
                                                 "Cattle Ranch",
                                                 "Cement Plant",
                                                 "Chemical Plant",
                                                 "Coal Mine",
                                                 "Coffee Plantation",
                                                 "Cotton Plantation",
                                                 "Dairy Farm",
                                                 "Dairy",
                                                 "Power Station",
                                                 "Fertilizer Plant",
                                                 "Grain Farm",
                                                 "Gravel Pit",
                                                 "House",
                                                 "Iron Mine",
                                                 "Landfill",
                                                 "Logging Camp",
                                                 "Lumber Mill",
                                                 "Meat Packing Plant",
                                                 "Nuclear Plant",
                                                 "Oil Refinery",
                                                 "Oil Well",
                                                 "Paper Mill",
                                                 "Port",
                                                 "Produce Farm",
                                                 "Rubber Plantation",
                                                 "Sheep Ranch",
                                                 "Steel Mill",
                                                 "Sugar Plantation",
                                                 "Textile Mill",
                                                 "Tire Factory",
                                                 "Tool and Die Works",
                                                 "Uranium Mine",
                                                 "Geothermal Plant",
                                                 "Town House",
                                                 "Office Block",
                                                 "Shop",
                                                 "Distillery",
                                                 "Barracks",
                                                 "Supply Depot",
                                                 "Munitions Factory",
                                                 "Weapons Factory",
                                                 "Airport",
                                                 "Airfield",
                                                 "Unused Kind",
                                                 "Unused Kind",
                                                 "Unused Kind",
                                                 "Unused Kind"};

// Indexed by engine type, as railwayTexts pairs entry e with engineNameText(e). A new engine type
// needs its name at its own index; a list shorter than kEngineTypes still compiles and leaves null
// pointers at the end.
constexpr const char* kEngineNames[kEngineTypes] = {"C-55",
                                                    "Trevithick",
                                                    "Rocket",
                                                    "Vulcan",
                                                    "John Bull",
                                                    "DeWitt Clinton",
                                                    "Planet 0-4-0",
                                                    "Shay",
                                                    "American 4-4-0",
                                                    "Prussian 2-4-0",
                                                    "Goods 0-6-0",
                                                    "Express 4-4-0",
                                                    "Mogul 2-6-0",
                                                    "Camelback 2-6-0",
                                                    "Switcher 0-8-0",
                                                    "Consolidation 2-8-0",
                                                    "Ten-Wheeler 4-6-0",
                                                    "Dean Goods",
                                                    "Class B 4-4-0",
                                                    "Single 4-2-2",
                                                    "Atlantic 4-4-2",
                                                    "Baltimore No. 3",
                                                    "Prairie 2-6-2",
                                                    "Mastodon 4-8-0",
                                                    "Steeple Cab",
                                                    "Pacific 4-6-2",
                                                    "Mikado 2-8-2",
                                                    "B12",
                                                    "C57",
                                                    "Be 4/6",
                                                    "C13",
                                                    "Box Cab",
                                                    "S-Bahn Unit",
                                                    "Hudson 4-6-4",
                                                    "Class 1170",
                                                    "Northern 4-8-4",
                                                    "Ae 8/14",
                                                    "E44",
                                                    "GG1",
                                                    "Mallard",
                                                    "E18",
                                                    "Streamliner 4-6-4",
                                                    "Duplex 4-4-4-4",
                                                    "Class 1020",
                                                    "Big Boy 4-8-8-4",
                                                    "F3",
                                                    "PA-1",
                                                    "F7",
                                                    "V200",
                                                    "GP9",
                                                    "GP18",
                                                    "Shinkansen",
                                                    "SD40",
                                                    "SD45",
                                                    "FP45",
                                                    "Class 232",
                                                    "E60C",
                                                    "Class 111",
                                                    "E.656",
                                                    "TGV",
                                                    "AMD-103",
                                                    "Eurostar",
                                                    "Thalys",
                                                    "E.412",
                                                    "Maglev",
                                                    "TGV Record"};

Bytes imageSetOf(std::vector<ImageSource> images) {
    return encodeImageSet(images);
}

// Works backwards from the names: each one is taken apart again to find which car and which
// rotation to draw. This ties the function to the exact layout that carImageSetName builds. As the
// list holds no name twice, each pack item is added once.
void writeCarImages(Output& out) {
    for (const std::string& name : carImageSetNames()) {
        // A name is two letters, one digit, the code and the four characters of ".imb", so the
        // code starts at 3 and is 7 shorter than the whole. For "cr1FPAS1.imb", 12 characters
        // long, this takes 5 characters from position 3: "FPAS1".
        const std::string code = name.substr(3, name.size() - 7);
        // The digit in the name counts from 1 while the drawing code counts from 0, so '1' gives 0
        // and '4' gives 3.
        const int rotation = name[2] - '1';
        // The search has no early exit, so when several rows share a code the last of them is the
        // one drawn. The pointer is used below without a test, which relies on every name having
        // been built from a code in this same table.
        const CarType* car = nullptr;
        for (const CarType& c : kCarTypes)
            if (code == c.code) car = &c;
        // Image n shows the car heading (n + 2 rotation - 1) mod 8, as the map picks it.
        std::vector<ImageSource> images;
        // Adding 7 stands for subtracting 1, which keeps the sum from going negative before the
        // mask wraps it to 0 to 7. With rotation 0, image 0 gets heading 7 and image 1 heading 0;
        // with rotation 3, image 7 gets 7 + 6 + 7 = 20, which wraps to 4.
        for (int n = 0; n < 8; ++n)
            images.push_back(carImage(*car, (n + 2 * rotation + 7) & 7, rotation));
        out.addPackItem(kMainPack, name, imageSetOf(std::move(images)));
    }
}

// Draws one building type for one rotation as a single image with separately drawn levels. Callers
// that want the whole building leave onlyI and onlyJ at -1; the large stations pass one cell of
// the 10 by 10 footprint instead.
ImageSource buildingImage(const BuildingType& type, int rotation, int onlyI = -1, int onlyJ = -1) {
    // Zooms 4 and 3 get the scene drawn at their own scale: reduced from zoom 5 it reads as mush.
    const BuildingPicture p = buildingPicture(type, rotation, onlyI, onlyJ);
    // The last argument here and the number beside the canvas in the list below must agree: 3 goes
    // with near and 4 with far. The cell choice is repeated in all three calls so that each level
    // shows the same part of the building.
    const BuildingPicture near = buildingPicture(type, rotation, onlyI, onlyJ, 3);
    const BuildingPicture far = buildingPicture(type, rotation, onlyI, onlyJ, 4);
    // Each level carries its own ox and oy, since a scene drawn at another scale has another
    // origin. The list holds the addresses of canvases local to this function, so they are valid
    // only until it returns.
    return levelledImage(p.canvas, p.ox, p.oy, kInterfacePalette,
                         {{3, &near.canvas, near.ox, near.oy}, {4, &far.canvas, far.ox, far.oy}});
}

// Stations and other buildings take different paths. A station row makes a set of its own, stored
// under six style names; the remaining rows are gathered by code, so that one set holds every row
// with that code.
void writeBuildingImages(Output& out) {
    for (int r = 0; r < 4; ++r) {
        // Holds bare codes without the rotation, so it has to start empty for each rotation. Kept
        // across rotations, it would let only the first one write the sets of the non-station
        // buildings.
        std::set<std::string> done;
        for (int row = 0; row < kBuildingTypeRows; ++row) {
            const BuildingType& type = kBuildingTypes[row];
            // Station rows never enter the set of finished codes, so two station rows are not
            // merged even if their codes match.
            if (type.kind == 0) {
                std::vector<ImageSource> images;
                // The picture number is the cell's place among the cells with land or platform,
                // counted along i first and then j. Swapping the two loops would renumber the
                // pictures.
                if (type.stationSize == 2) {
                    // The four platform pieces of a large station, one picture each.
                    for (int j = 0; j < 10; ++j)
                        for (int i = 0; i < 10; ++i)
                            if (type.mask(i, j) & (kFootLand | kFootPlatform))
                                images.push_back(buildingImage(type, r, i, j));
                } else {
                    // Any other station size gets a set with one picture of the whole building.
                    images.push_back(buildingImage(type, r));
                }
                // Encoded once and stored six times: the style changes only the item's name, and
                // the pictures' bytes are the same for all six.
                const Bytes set = imageSetOf(std::move(images));
                for (int style = 0; style < 6; ++style)
                    out.addPackItem(kMainPack, buildingImageSetName(row, r, style), set);
                // Leaves before the grouping by code below, which would otherwise write the
                // station a second time.
                continue;
            }
            // The insertion fails when an earlier row had this code. That row already stored the
            // full set, and going on would add the same name again with only the later rows in it.
            if (!done.insert(type.code).second) continue;
            // An image per orientation: the rows sharing the code, in order.
            std::vector<ImageSource> images;
            // Starting at the current row is enough, because no earlier non-station row has this
            // code. If rows 5 and 9 shared one, they would become images 0 and 1. The code is
            // wrapped in a string so that the text is compared and not the address.
            for (int other = row; other < kBuildingTypeRows; ++other)
                if (std::string(kBuildingTypes[other].code) == type.code)
                    images.push_back(buildingImage(kBuildingTypes[other], r));
            // The style argument 0 has no effect here, as the name function reads it only for kind
            // 0.
            out.addPackItem(kMainPack, buildingImageSetName(row, r, 0), imageSetOf(std::move(images)));
        }
    }
}
} // namespace

// Takes a rotation from 0 to 3 and writes it as 1 to 4. writeCarImages cuts the code and the digit
// back out by position, so a change to the prefix, the digit or the ending must be made there too.
std::string carImageSetName(int carRow, int rotation) {
    return "cr" + std::to_string(rotation + 1) + kCarTypes[size_t(carRow)].code + ".imb";
}

// Lists all names of the first rotation in table order, then those of the next. Rows sharing a
// code give the same name, and only its first appearance is kept. One set serves all four
// rotations because the digit is part of the name.
std::vector<std::string> carImageSetNames() {
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (int r = 0; r < 4; ++r)
        for (int row = 0; row < kCarTypeRows; ++row)
            if (seen.insert(carImageSetName(row, r)).second) names.push_back(carImageSetName(row, r));
    return names;
}

// The row must lie within kBuildingTypes. For a station, artStyle must also be a valid index into
// kArtStyleLetters; the writer above uses 0 to 5.
std::string buildingImageSetName(int row, int rotation, int artStyle) {
    std::string name = "bl" + std::to_string(rotation + 1) + kBuildingTypes[size_t(row)].code;
    // Index 5 is the third character of the code, after "bl" and the digit. The style letter
    // replaces it and does not lengthen the name, so a station's code needs at least three
    // characters.
    if (kBuildingTypes[size_t(row)].kind == 0) name[5] = kArtStyleLetters[artStyle];
    return name + ".imb";
}

// Pairs each text's identifier with its English wording. The short names are built on the first
// call and kept in a static list, so the character pointers taken from them stay valid after the
// function returns.
std::vector<KitText> railwayTexts() {
    std::vector<KitText> texts;
    // The short forms: the first four letters, with a stop when the name is longer. Spaces are not
    // letters: "Air Passengers" and "Air Freight" would both read "Air .".
    static const std::vector<std::string> shortNames = [] {
        std::vector<std::string> out;
        // Every cargo row must have a name, since a string cannot be built from a null pointer.
        for (const char* name : kCargoNames) {
            const std::string s = name;
            std::string letters = s;
            std::erase(letters, ' ');
            // The length test counts spaces, the cut does not. "Steel" has five characters and
            // stays whole, as a cut form would be just as long; "Cattle" becomes "Catt.", "Air
            // Passengers" becomes "AirP." and "Air Freight" becomes "AirF.".
            out.push_back(s.size() > 5 ? letters.substr(0, 4) + "." : s);
        }
        return out;
    }();
    // One index serves both lists, which works because the short list gets exactly one entry per
    // cargo name, in the same order.
    for (int c = 0; c < kCargoTypeRows; ++c) {
        texts.push_back({cargoNameText(c), kCargoNames[c]});
        texts.push_back({cargoShortNameText(c), shortNames[size_t(c)].c_str()});
    }
    // The two cars that carry no cargo, named as the car panel offers them beside the cargos' cars.
    texts.push_back({cargoNameText(kCargoDining), "Dining Car"});
    // Written out by hand to the same rule of four letters and a stop, because these two cars are
    // not in kCargoNames; a change to the rule above does not reach them.
    texts.push_back({cargoShortNameText(kCargoDining), "Dini."});
    texts.push_back({cargoNameText(kCargoCaboose), "Caboose"});
    texts.push_back({cargoShortNameText(kCargoCaboose), "Cabo."});
    for (int k = 0; k < kRegionRows; ++k)
        texts.push_back({buildingKindNameText(k), kKindNames[k]});
    for (int e = 0; e < kEngineTypes; ++e)
        texts.push_back({engineNameText(e), kEngineNames[e]});
    return texts;
}

KIT_GENERATOR("car images", writeCarImages);
KIT_GENERATOR("building images", writeBuildingImages);

} // namespace kit
