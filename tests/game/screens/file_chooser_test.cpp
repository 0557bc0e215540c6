// The file chooser: which files each mode lists, the list's names and order, the two folders, files
// that cannot be read, the name typed in the save modes, the map size, the start year, the preview, and
// the services on world files by name.
#include "game/screens/file_screens_fixture.h"

#include "app/game_files.h"
#include "engine/color.h"
#include "engine/format.h"
#include "mapview/editor_frame.h"
#include "mapview/overview_map.h"
#include "net/dispatch.h"
#include "ui/list_box.h"
#include "ui/screen_update.h"
#include "ui/window_manager.h"
#include "world/world_file_services.h"
#include "world/world_preview.h"

#include <set>

namespace {

class FileChooserTest : public FileScreensTest {};

std::set<int32_t> modesListing(const char* fileName) {
    std::set<int32_t> listed;
    for (int32_t mode = 0; mode <= 10; ++mode) {
        g_fileChooser.mode = mode;
        if (isFileEligible(fileName)) listed.insert(mode);
    }
    return listed;
}

// A world for two to four players, as a campaign game or not, with one seat or two: the map modes 2,
// 3 and 5 take it whatever the seats; the game lists want the seats inside the limits and the campaign
// flag as they list it.
TEST_F(FileChooserTest, EachModeListsTheFilesItsSeatsAndCampaignFlagAllow) {
    ASSERT_TRUE(plat::makeDir("maps"));
    const struct {
        int32_t seats;
        bool campaign;
        std::set<int32_t> modes;
    } cases[] = {
        {1, false, {2, 3, 5}},
        {1, true, {2, 3, 5}},
        {2, false, {0, 1, 2, 3, 4, 5, 7, 8}},
        {2, true, {2, 3, 5, 6, 9, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seats << " seats, campaign " << c.campaign);
        HeaderFile f;
        f.least = 2;
        f.greatest = 4;
        f.campaign = c.campaign;
        writeHeaderFile("games\\F.GM2", f);
        writeHeaderFile("maps\\F.MP2", f);
        g_netPlayerCount = c.seats;
        std::set<int32_t> listed;
        for (int32_t mode : modesListing("F.GM2"))
            if (mode != 2 && mode != 3 && mode != 5 && mode != 7) listed.insert(mode);
        for (int32_t mode : modesListing("F.MP2"))
            if (mode == 2 || mode == 3 || mode == 5 || mode == 7) listed.insert(mode);
        EXPECT_EQ(listed, c.modes);
    }
    g_netPlayerCount = 0;
}

// With no files a load mode offers nothing to confirm; a save mode offers text 29 as the typed name.
TEST_F(FileChooserTest, AnEmptyFolderOffersTheDefaultNameOnlyToSave) {
    bool loadConfirm = true;
    script({[&] {
        loadConfirm = confirmOn();
        EXPECT_TRUE(fileChooserEntries().empty());
        EXPECT_EQ(fileChooserSelection(), -1);
        release(kChooserConfirm);
    }});
    std::string name = "untouched";
    EXPECT_EQ(openFileChooser(kChooseLoadGame, &name, nullptr), 0);
    EXPECT_FALSE(loadConfirm);
    EXPECT_EQ(name, "untouched");

    bool saveConfirm = false;
    std::string shown;
    script({[&] {
        saveConfirm = confirmOn();
        shown = textOf(kChooserName);
        release(kChooserConfirm);
    }});
    // Opened with the refresh held, the chooser gives it back held.
    g_refreshSuspended = 1;
    EXPECT_EQ(openFileChooser(kChooseSaveGame, &name, nullptr), 1);
    EXPECT_EQ(g_refreshSuspended, 1);
    g_refreshSuspended = 0;
    EXPECT_TRUE(saveConfirm);
    EXPECT_EQ(shown, getText(29));
    EXPECT_EQ(name, getText(29));
}

// Names are cut at the last "."; rows sort by game name ignoring case, equal names in folder order;
// a base folder with the same names adds nothing, one with other names adds its files; files that
// are short, of a version the loader refuses or gone are left out without stopping the program.
TEST_F(FileChooserTest, TheListNamesSortsAndJoinsTheFoldersAndLeavesOutUnreadableFiles) {
    const struct {
        const char* file;
        const char* game;
    } files[] = {{"a.b.GM2", "beta"}, {"c.GM2", "Alpha"}, {"d.GAM", "ALPHA"}, {"e.GM2", "alpha"}};
    for (const auto& f : files) {
        HeaderFile h;
        h.gameName = f.game;
        writeHeaderFile(std::string("games\\") + f.file, h);
    }
    HeaderFile old, young;
    old.version = 9011;
    young.version = kNewestReadableVersion + 1; // newer than this program reads
    writeHeaderFile("games\\old.GM2", old);
    writeHeaderFile("games\\young.GM2", young);
    ASSERT_TRUE(plat::writeFile("games\\short.GM2", "\x28\x23\0\0abc", 7));
    HeaderFile dot;
    writeHeaderFile("games\\.hidden.GM2", dot);

    g_fileChooser.mode = kChooseLoadGame;
    auto listed = [] {
        std::vector<std::string> rows;
        for (const FileListEntry& e : buildFileList())
            rows.push_back(std::string(e.fileName) + "=" + e.header.name);
        return rows;
    };
    const std::vector<std::string> expected = {"c=Alpha", "d=ALPHA", "e=alpha", "a.b=beta"};
    EXPECT_EQ(listed(), expected);

    // The base game's folder holding the same names: each listed once.
    g_secondDataFound = 1;
    g_secondDataFolder = "base";
    ASSERT_TRUE(plat::makeDir("base") && plat::makeDir("base\\games"));
    for (const auto& f : files) {
        HeaderFile h;
        h.gameName = f.game;
        writeHeaderFile(std::string("base\\games\\") + f.file, h);
    }
    EXPECT_EQ(listed(), expected);
    HeaderFile extra;
    extra.gameName = "Gamma";
    writeHeaderFile("base\\games\\g.GM2", extra);
    const std::vector<std::string> joined = {"c=Alpha", "d=ALPHA",  "e=alpha",  "c=Alpha", "d=ALPHA",
                                             "e=alpha", "a.b=beta", "a.b=beta", "g=Gamma"};
    EXPECT_EQ(listed(), joined);

    ScenarioBlock header;
    EXPECT_FALSE(readGameFileHeader("gone.GM2", &header, nullptr)) << "a missing file is reported";
    EXPECT_FALSE(readGameFileHeader("short.GM2", &header, nullptr));
}

// listGameFiles finds a file by its header checksum, its name cut at the first "."; the network's
// question whether a file exists finds one in the base game's folder.
TEST_F(FileChooserTest, FilesAreFoundByChecksumAndInTheBaseFolder) {
    HeaderFile h;
    writeHeaderFile("games\\a.b.GM2", h);
    ScenarioBlock read;
    ASSERT_TRUE(readGameFileHeader("a.b.GM2", &read, nullptr));
    std::string name;
    EXPECT_TRUE(listGameFiles(read.checksum, true, &name));
    EXPECT_EQ(name, "a");
    EXPECT_FALSE(listGameFiles(read.checksum + 1, true, &name));

    g_secondDataFound = 1;
    g_secondDataFolder = "base";
    ASSERT_TRUE(plat::makeDir("base") && plat::makeDir("base\\games"));
    writeHeaderFile("base\\games\\Far.GM2", h);
    EXPECT_TRUE(g_netDispatchHooks.gameFileExists("games\\Far.GM2"));
    EXPECT_EQ(receivedFilePath("Far", true), "games\\Far.GM2");
    EXPECT_TRUE(gameFileExists("Far.GM2", true, true));
    EXPECT_FALSE(gameFileExists("Far.GM2", true, false));
}

// A typed name is a file name: a path is never offered for confirming.
TEST_F(FileChooserTest, ATypedNameThatIsAPathIsNeverChosen) {
    const struct {
        const char* typed;
        int32_t result;
    } cases[] = {{"../x", 0}, {"a\\b", 0}, {".", 0}, {"..", 0}, {"Good Name", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        bool on = !c.result;
        script({[&] { type(c.typed); },
                [&] {
                    on = confirmOn();
                    release(kChooserConfirm);
                }});
        std::string name = "untouched";
        EXPECT_EQ(openFileChooser(kChooseSaveGame, &name, nullptr), c.result);
        EXPECT_EQ(on, c.result == 1);
        EXPECT_EQ(name, c.result ? c.typed : "untouched");
    }
}

// The map size line, with the large-map note from 128000 cells on; chosen rows give file and game name.
TEST_F(FileChooserTest, TheMapSizeLineNotesLargeMapsAndTheChoiceNamesTheFile) {
    ASSERT_TRUE(plat::makeDir("maps"));
    HeaderFile below, at;
    below.gameName = "Below";
    below.width = 63999;
    below.height = 2;
    at.gameName = "At";
    at.width = 64000;
    at.height = 2;
    writeHeaderFile("maps\\below.MP2", below);
    writeHeaderFile("maps\\at.MP2", at);
    const std::string note = formatMessage(getText(2344), "24");
    std::string belowLine, atLine;
    script({[&] {
        selectRow(rowOf("below"));
        belowLine = textOf(kChooserMapSize);
        selectRow(rowOf("at"));
        atLine = textOf(kChooserMapSize);
        release(kChooserConfirm);
    }});
    std::string name, game;
    EXPECT_EQ(openFileChooser(kChooseLoadMap, &name, &game), 1);
    EXPECT_EQ(belowLine, formatMessage(getText(2343), "63999", "2"));
    EXPECT_EQ(atLine, formatMessage(getText(2343), "64000", "2") + note);
    EXPECT_EQ(name, "at");
    EXPECT_EQ(game, "At");
}

// The start year moves in fives inside the entry's bounds and 1800 to 2100; where it cannot move the
// player is told.
TEST_F(FileChooserTest, TheStartYearStepsWithinItsBounds) {
    HeaderFile late, early;
    late.gameName = "Late";
    late.startYear = 2098;
    early.gameName = "Early";
    early.startYear = 1852;
    early.earliest = 1850;
    writeHeaderFile("games\\late.GM2", late);
    writeHeaderFile("games\\early.GM2", early);
    std::vector<int32_t> years;
    script({[&] {
                // Filling takes the first row's default year, as the year was still unset.
                years.push_back(g_fileChooser.setupStartYear);
                release(kChooserYearDown);
            },
            [&] {
                years.push_back(g_fileChooser.setupStartYear);
                release(kChooserYearDown);
            },
            [&] { years.push_back(g_fileChooser.setupStartYear); }});
    std::string name;
    g_fileChooser.setupStartYear = 0;
    EXPECT_EQ(openFileChooser(kChooseSetupSavedGame, &name, nullptr), 0);
    EXPECT_EQ(years, (std::vector<int32_t>{1852, 1850, 1850}));
    ASSERT_EQ(s_messages.size(), 1u);
    EXPECT_EQ(s_messages[0], formatMessage(getText(2348), "1850"));

    // The late map alone: up to 2100, then refused with text 2347.
    ASSERT_TRUE(plat::removeFile("games\\early.GM2"));
    s_messages.clear();
    years.clear();
    g_fileChooser.setupStartYear = 0;
    script({[&] { release(kChooserYearUp); },
            [&] {
                years.push_back(g_fileChooser.setupStartYear);
                release(kChooserYearUp);
            },
            [&] { years.push_back(g_fileChooser.setupStartYear); }});
    EXPECT_EQ(openFileChooser(kChooseSetupSavedGame, &name, nullptr), 0);
    EXPECT_EQ(years, (std::vector<int32_t>{2100, 2100}));
    ASSERT_EQ(s_messages.size(), 1u);
    EXPECT_EQ(s_messages[0], formatMessage(getText(2347), "2100"));
}

// A saved world's preview, drawn by the chooser, is the overview picture it was made from, row for row.
TEST_F(FileChooserTest, TheChooserDrawsASavedWorldsPreviewUnsheared) {
    // Saved as a map: the lists of saved games want a seated player, whom the set-up screen seats.
    ASSERT_TRUE(startScenarioFromMap("KITVALE"));
    ASSERT_TRUE(saveMap("Shown"));
    std::vector<uint8_t> picture(116 * 116 * 2);
    drawWorldPreview(picture.data(), 116, 116);
    int32_t differing = -1, drawn = 0;
    script({[&] {
        ASSERT_GE(rowOf("Shown"), 0);
        selectRow(rowOf("Shown"));
        // Drawn into a buffer of our own: the display's is locked only while the screen is drawn.
        const Bitmap screen = g_backBuffer;
        g_backBuffer.init(Bitmap::kPlain, 200, 200, screen.isEightBit());
        drawFilePreview(kChooserPreview, 0, 0, 0, 10, 20, 117, 117, 0);
        differing = 0;
        for (int32_t y = 0; y < 116; ++y)
            for (int32_t x = 0; x < 116; ++x) {
                const uint16_t v = uint16_t(picture[2 * (y * 116 + x)] | picture[2 * (y * 116 + x) + 1] << 8);
                differing += backBufferPixel(10 + x, 20 + y) != convert555ToNative(v);
                drawn += v != 0;
            }
        g_backBuffer.freePixels();
        g_backBuffer = screen;
    }});
    std::string name;
    openFileChooser(kChooseLoadMap, &name, nullptr);
    EXPECT_GT(drawn, 116 * 116 / 2) << "the world has a picture";
    EXPECT_EQ(differing, 0);

    // A rectangle of no width or height draws nothing; drawn one to one, the scaled preview is the same
    // picture.
    ScenarioBlock header;
    ASSERT_TRUE(readGameFileHeader("Shown.MP2", &header, nullptr));
    const Bitmap screen = g_backBuffer;
    g_backBuffer.init(Bitmap::kPlain, 200, 200, false);
    setBackBufferPixel(0, 0, 0x1234);
    drawScaledFilePreview(&header, 0, 0, 0, 50, false);
    drawScaledFilePreview(nullptr, 0, 0, 50, 0, false);
    const uint32_t untouched = backBufferPixel(0, 0);
    drawScaledFilePreview(&header, 0, 0, 117, 117, false);
    const uint32_t middle = backBufferPixel(60, 60);
    g_backBuffer.freePixels();
    g_backBuffer = screen;
    EXPECT_EQ(untouched, 0x1234u);
    const uint16_t v = uint16_t(picture[2 * (60 * 116 + 60)] | picture[2 * (60 * 116 + 60) + 1] << 8);
    EXPECT_EQ(middle, convert555ToNative(v));
}

// A map's preview shows in both choosers that list maps, as the screen is drawn: the picture's pixels
// stand where the preview is. The set-up screen's, opened as a player opens it (single player, new
// game, the map chooser's button), on a kit map; the file window's on a map saved in the map editor.
TEST_F(FileChooserTest, BothMapChoosersShowTheMapsPreview) {
    const auto previewShown = [](const char* fileName, const ScenarioBlock& header) {
        return [fileName, &header](int32_t* shown) {
            ASSERT_GE(rowOf(fileName), 0);
            if (fileChooserWindow())
                selectRow(rowOf(fileName));
            else
                routeEventArgs(CMD_SELECT, kChooserList, uintptr_t(rowOf(fileName)), 0);
            const Control* preview =
                fileChooserWindow() ? control(kChooserPreview) : findControlInAnyWindow(kChooserPreview);
            ASSERT_TRUE(preview && preview->isShown());
            invalidateWholeScreen();
            updateScreen(true, true);
            *shown = 0;
            for (int32_t y = 0; y < 116; ++y)
                for (int32_t x = 0; x < 116; ++x) {
                    uint16_t v;
                    std::memcpy(&v, header.preview + 2 * (y * 117 + x), 2);
                    *shown += v != 0 && backBufferPixel(preview->screenX() + x, preview->screenY() + y) ==
                                            convert555ToNative(v);
                }
        };
    };
    ScenarioBlock kitMap, edited;
    ASSERT_TRUE(readGameFileHeader("KITVALE.MP2", &kitMap, nullptr));
    int32_t shown = -1;
    script({[&] { previewShown("KITVALE", kitMap)(&shown); }});
    click(770, 710);
    click(620, 488);
    click(90, 145);
    EXPECT_GT(shown, 116 * 116 / 2) << "the set-up screen's chooser";

    ASSERT_TRUE(startScenarioFromMap("KITVALE"));
    ASSERT_TRUE(toggleMapEditorFromMenu());
    ASSERT_TRUE(saveMap("Edited"));
    ASSERT_TRUE(toggleMapEditorFromMenu()); // back to the set-up screen's own mode
    ASSERT_TRUE(readGameFileHeader("Edited.MP2", &edited, nullptr));
    shown = -1;
    script({[&] { previewShown("Edited", edited)(&shown); }});
    std::string name;
    openFileChooser(kChooseLoadMap, &name, nullptr);
    EXPECT_GT(shown, 116 * 116 / 2) << "the file window's chooser";
}

// Finding a file by its game name keeps an open chooser's list; the default map is text 98's.
TEST_F(FileChooserTest, FilesAreFoundByGameNameAndTheDefaultMapIsTheNamedOne) {
    HeaderFile h;
    h.gameName = "Kept";
    writeHeaderFile("games\\kept.GM2", h);
    std::string found, map;
    size_t before = 0, after = 0;
    script({[&] {
        before = fileChooserEntries().size();
        EXPECT_TRUE(findGameFileByName("kitvale", &found, false));
        after = fileChooserEntries().size();
        EXPECT_EQ(g_fileChooser.mode, kChooseLoadGame);
    }});
    std::string name;
    openFileChooser(kChooseLoadGame, &name, nullptr);
    EXPECT_EQ(before, 1u);
    EXPECT_EQ(after, 1u);
    EXPECT_EQ(found, "KITVALE");
    EXPECT_FALSE(findGameFileByName("nowhere", &found, true));
    findDefaultMapName(&map);
    EXPECT_EQ(map, getText(98));
}

// The kit's maps, as a new game lists them: a name, room for its least seats, a start year, and a picture in
// the header's rows of 117 whose last column and row stay blank.
TEST_F(FileChooserTest, TheKitsMapsCarryNamesLimitsYearsAndPictures) {
    g_fileChooser.mode = kChooseSetupMap;
    const std::vector<FileListEntry> maps = buildFileList();
    ASSERT_GE(maps.size(), 5u);
    for (const FileListEntry& e : maps) {
        SCOPED_TRACE(e.fileName);
        // The campaign's maps carry their scenario's title and the campaign map's picture, and only the
        // campaign starts them.
        if (e.header.previewKind) {
            EXPECT_FALSE(headerFitsChooserMode(e.header, kChooseSetupNewGameMap));
            continue;
        }
        EXPECT_STREQ(e.header.name, e.fileName);
        EXPECT_GE(+e.header.startYear, 1800u);
        // A map for several humans is offered to a session of as many seats as it wants at least.
        const uint32_t least = e.header.playerTallies[2];
        g_netPlayerCount = least > 1 ? int32_t(least) : 0;
        EXPECT_TRUE(headerFitsChooserMode(e.header, kChooseSetupNewGameMap))
            << "a new game of " << std::max(least, 1u) << " seats may use it";
        g_netPlayerCount = 0;
        int32_t coloured = 0, edge = 0;
        for (int32_t y = 0; y < 117; ++y)
            for (int32_t x = 0; x < 117; ++x) {
                const bool set =
                    e.header.preview[2 * (y * 117 + x)] | e.header.preview[2 * (y * 117 + x) + 1];
                (x == 116 || y == 116 ? edge : coloured) += set;
            }
        EXPECT_GT(coloured, 116 * 116 / 2);
        EXPECT_EQ(edge, 0);
    }
}

// A row names its file without the extension and a name opens as .MP2 (.GM2) before .MAP (.GAM): no
// mode lists one game twice over the kit, whose campaign ships some chapters in both forms, and a name
// with both forms is listed once, by the form it loads.
TEST_F(FileChooserTest, NoModeListsOneGameTwice) {
    for (int32_t mode = 0; mode <= 10; ++mode) {
        SCOPED_TRACE(mode);
        g_fileChooser.mode = mode;
        std::set<std::string> names;
        for (const FileListEntry& e : buildFileList()) {
            std::string name = e.header.name;
            for (char& c : name)
                c = char(std::tolower(uint8_t(c)));
            EXPECT_TRUE(names.insert(name).second) << name << " (" << e.fileName << ")";
        }
    }
    ASSERT_TRUE(plat::makeDir("maps"));
    HeaderFile older, newer;
    older.least = newer.least = 1;
    older.startYear = 1850;
    newer.startYear = 1900;
    writeHeaderFile("maps\\TWICE.MAP", older);
    writeHeaderFile("maps\\TWICE.MP2", newer);
    g_fileChooser.mode = kChooseLoadMap;
    int32_t rows = 0;
    for (const FileListEntry& e : buildFileList())
        if (std::string(e.fileName) == "TWICE") {
            ++rows;
            EXPECT_EQ(+e.header.startYear, 1900u);
        }
    EXPECT_EQ(rows, 1);
}

// In a save list with no row chosen, a key that moves nothing (Shift, Print Screen) leaves no row
// shown as chosen, so the typed name the player sees is the one saved; Home chooses row 0 and the
// chooser shows it.
TEST_F(FileChooserTest, AKeyThatMovesNothingLeavesTheSaveListWithoutAChosenRow) {
    writeHeaderFile("games\\other.GM2", HeaderFile{.gameName = "Other"});
    auto key = [](uint32_t code) {
        UiEvent ev{};
        ev.type = EV_KEY_DOWN;
        ev.p2 = code;
        pushInputEvent(ev);
    };
    auto shownRow = [] {
        auto* list = dynamic_cast<ListBoxControl*>(control(kChooserList));
        return list ? list->selectedRow : -2;
    };
    int32_t afterShift = -2, afterShot = -2, afterHome = -2, chosen = -2;
    std::string field;
    script({[&] { key(16); },
            [&] {
                afterShift = shownRow();
                key(44);
            },
            [&] {
                afterShot = shownRow();
                key(36);
            },
            [&] {
                afterHome = shownRow();
                chosen = fileChooserSelection();
                field = textOf(kChooserName);
                release(kChooserCancel);
            }});
    std::string name;
    EXPECT_EQ(openFileChooser(kChooseSaveGame, &name, nullptr), 0);
    EXPECT_EQ(afterShift, -1);
    EXPECT_EQ(afterShot, -1);
    EXPECT_EQ(afterHome, 0);
    EXPECT_EQ(chosen, 0);
    EXPECT_EQ(field, "Other");
}

} // namespace
