// The sounds that follow the main view: building loops by distance and zoom, the four places, the
// hold-off after a move, the landscape survey and the train loop's rate.
#include "mapview_fixture.h"

#include <cstring>

#include "engine/pack_archive.h"
#include "engine/sound.h"
#include "engine/timing.h"
#include "mapview/ambient_sound.h"
#include "mapview/map_camera.h"
#include "platform/clock.h"
#include "platform/sound.h"
#include "railway/railway_records.h"
#include "railway/train.h"
#include "screens/screen_switch.h"
#include "sim/new_world.h"
#include "sim/world_reset.h"
#include "support/kit_folder.h"
#include "world/messages.h"
#include "world/rolling_stock.h"
#include "world/tables/fixed_tables.h"
#include "world/world_tables.h"

namespace {

// The first steam and diesel engine types, and the two stations a train needs to run between.
void engineTypesAndTwoStations(int32_t* steam, int32_t* diesel) {
    // An output is written only while it is still negative, so callers pass -1 in and read -1 back
    // when no engine type of that kind exists. Later matches leave the first index alone.
    for (int32_t t = 0; t < kEngineTypes; ++t) {
        const int32_t kind = g_engineTypes[size_t(t)].powerKind;
        if (kind == 0 && *steam < 0) *steam = t;
        if (kind == 1 && *diesel < 0) *diesel = t;
    }
    for (int i = 0; i < 2; ++i) {
        Station station{};
        g_stationTable->add(&station);
    }
}

// Tests place buildings and trains by offsets from ear, run a sound pass on the fake clock and
// read the outcome from the voices in g_soundList. What they check is therefore the volume handed
// to the sound system, not the output of a device.
class AmbientSoundTest : public MapViewTest {
  protected:
    MapView* view = nullptr;
    AmbientListener ear{};

    void SetUp() override {
        MapViewTest::SetUp();
        // Order matters here: the kit folder is written before the archives are opened, and the
        // headless device is chosen before initSound, so that g_sound.running can become true
        // without audio hardware.
        ASSERT_TRUE(writeKitFolder(root.path));
        openPackArchives();
        resetSoundState();
        plat::setHeadlessSoundDevice(true);
        initSound();
        ASSERT_TRUE(g_sound.running);
        createNewWorld(96, 96);
        // The main map shows the kit's main window; these tests listen through a view of their own.
        closeScreenWindows();
        ASSERT_EQ(g_screenMode, kMainMapScreenMode);
        view = mapViewOf(addMap(kMainId, 400, 300));
        view->setZoom(7);
        int32_t px = 0, py = 0;
        cellPointToWorldPixel(view, 48, 48, 32, 32, &px, &py);
        // Centres cell 48,48. For a view 300 high, 150 / 2 + 300 / 4 is 150, half the height, just
        // as width / 2 is half the width.
        view->scrollTo(px - view->width / 2, py - 150 / 2 - view->height / 4);
        getTickMs();
        // A camera move holds the ambient sounds back for a while. Five seconds put that behind
        // the clock, so a test's first pass is not held off.
        plat::advanceFakeTime(5000);
        ear = ambientListener();
        ASSERT_TRUE(ear.valid);
        // On a map of 96 by 96 cells this leaves at least 20 cells on each side of the listener,
        // so the offsets used for buildings, water rings and one-shots stay on the map.
        ASSERT_TRUE(ear.x >= 20 && ear.x < 76 && ear.y >= 20 && ear.y < 76) << ear.x << ", " << ear.y;
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the loops stop while the sound system still runs, and the base
        // fixture goes last.
        stopAmbientSounds();
        shutdownSound();
        resetSoundState();
        MapViewTest::TearDown();
    }
    // A building of a sounding kind (kind 1, an aluminium works) anchored at the cell.
    uint32_t building(int32_t x, int32_t y, uint8_t kind = 1) {
        Building b{};
        b.kind = kind;
        b.anchorX = int16_t(x), b.anchorY = int16_t(y);
        // The id is known only once the table has taken the record, so it is written afterwards
        // through getBuilding and not into the local b.
        const uint32_t id = g_buildingTable->add(&b);
        getBuilding(id)->id = uint16_t(id);
        return id;
    }
    // Searches the voices of all loaded sounds by id. A voice that has ended counts as missing, so
    // -1 differs from a voice playing at volume 0.
    static int32_t volumeOf(int32_t voiceId) {
        for (Sound* s = g_soundList; s; s = s->next)
            for (SoundVoice* v = s->voices; v; v = v->next)
                if (int32_t(v->id) == voiceId && v->playing) return v->volume;
        return -1; // not playing
    }
    // A voice id of 0 means the building has no loop; it is mapped to the same -1 as a stopped
    // voice.
    static int32_t loopVolume(uint32_t buildingId) {
        const int32_t voice = objectSoundVoice(getBuilding(buildingId));
        return voice ? volumeOf(voice) : -1;
    }
    // The second added to the clock outlasts the hold-off left by a camera move, so the update
    // really does its work.
    void pass() {
        plat::advanceFakeTime(1000);
        updateAmbientSounds(1, 0);
    }
};

// Building distance is the sum of the two offsets, and the reach at zoom 7 is 8 cells. Offset 3,1
// is 4 cells, (1 - 4 / 8) * 100 = 50; offset -4,4 is 8 cells and falls to nothing, though the
// straight line is under 6.
TEST_F(AmbientSoundTest, AtZoomSevenABuildingFourCellsOffPlaysAtFiftyAndEightCellsOffIsSilent) {
    EXPECT_EQ(ear.radius, 10);
    EXPECT_EQ(ear.loudest, 100);
    const uint32_t near = building(ear.x + 3, ear.y + 1);
    const uint32_t far = building(ear.x - 4, ear.y + 4);
    const uint32_t quiet = building(ear.x, ear.y - 2, 18); // houses have no loop
    const uint32_t silenced = building(ear.x + 1, ear.y);
    getBuilding(silenced)->silent = 1;
    pass();
    EXPECT_EQ(loopVolume(near), 50);
    EXPECT_EQ(loopVolume(far), -1);
    EXPECT_EQ(loopVolume(quiet), -1);
    EXPECT_EQ(loopVolume(silenced), -1) << "its silence byte keeps it off";
    // Zoomed out the hearing reaches further but is quieter: radius 20, loudest 70, reach 16.
    view->setZoom(6);
    plat::advanceFakeTime(1000);
    ear = ambientListener();
    updateAmbientSounds(1, 0);
    EXPECT_EQ(ambientRadius(6), 20);
    EXPECT_EQ(ambientLoudest(6), 70);
    EXPECT_GT(loopVolume(far), 0);
}

// Four places exist. Buildings at 2 to 5 cells fill them; the newcomer at 1 cell takes the place
// of the one at 5, and the other three keep playing.
TEST_F(AmbientSoundTest, AFifthNearerBuildingPushesTheFarthestOut) {
    std::vector<uint32_t> four;
    for (int32_t d = 2; d <= 5; ++d)
        four.push_back(building(ear.x + d, ear.y));
    pass();
    for (uint32_t id : four)
        EXPECT_GT(loopVolume(id), 0);
    const uint32_t nearer = building(ear.x, ear.y + 1);
    pass();
    // 7 / 8 of 100 is 87.5, and the conversion to an integer cuts it to 87.
    EXPECT_EQ(loopVolume(nearer), int32_t((1 - 1.0 / 8) * 100));
    EXPECT_EQ(loopVolume(four.back()), -1) << "the farthest lost its place";
    for (size_t i = 0; i + 1 < four.size(); ++i)
        EXPECT_GT(loopVolume(four[i]), 0);
    // Leaving the map screen stops them at once, without waiting for a pass.
    setScreenMode(kSetupScreenMode);
    EXPECT_EQ(loopVolume(nearer), -1);
    EXPECT_EQ(loopVolume(four[0]), -1);
}

TEST_F(AmbientSoundTest, NothingChangesUntilTheHoldOffAfterAMoveHasPassed) {
    view->scrollBy(16, 0); // a camera move sets the hold-off
    ear = ambientListener();
    const uint32_t id = building(ear.x + 1, ear.y);
    // Taking the difference first and reading it as signed keeps the comparison right when the
    // tick counter wraps round.
    ASSERT_GT(int32_t(g_nextAmbientUpdateTime - getTickMs()), 0);
    updateAmbientSounds(1, 0);
    EXPECT_EQ(loopVolume(id), -1);
    EXPECT_EQ(g_ambientRestartPending, 1u);
    plat::advanceFakeTime(1000);
    // This call passes 0 where the held-off one passed 1, and the loop still starts. The pending
    // mark set by the held-off call is cleared once the restart is done.
    updateAmbientSounds(0, 0);
    EXPECT_GT(loopVolume(id), 0);
    EXPECT_EQ(g_ambientRestartPending, 0u);
}

TEST_F(AmbientSoundTest, WavesGrowLouderTheMoreOfTheRingsAreWater) {
    // Rings at 2, 4 and 6 cells at zoom 7 (step (k + 1) << 1).
    auto flood = [&](int32_t ring) {
        const int32_t s = (ring + 1) << 1;
        for (auto [dx, dy] : {std::pair{-s, 0}, {0, s}, {s, 0}, {0, -s}}) {
            // A failing ASSERT inside the lambda leaves the lambda, not the test, so the rest of
            // the test would still run.
            ASSERT_TRUE(cellAt(ear.x + dx, ear.y + dy)) << ear.x << "," << ear.y << " " << dx << "," << dy;
            // The tile number sits above the low six bits of the field, hence the shift.
            cellAt(ear.x + dx, ear.y + dy)->tile = uint16_t(firstPlainTile(kWaterTerrainKind) << 6);
        }
    };
    const SoundEntry* waves = findSoundEntry("waves61m.raw");
    pass();
    EXPECT_EQ(g_ambientVoices[1], 0);
    std::vector<int32_t> heard;
    // Flooded rings stay flooded, so the passes find 4, 8 and then 12 water cells. With all 12
    // under water the volume reaches 100.
    for (int32_t ring = 0; ring < 3; ++ring) {
        flood(ring);
        pass();
        heard.push_back(g_ambientVoices[1] ? volumeOf(g_ambientVoices[1]) : 0);
    }
    EXPECT_GT(heard[0], 0);
    EXPECT_GT(heard[1], heard[0]);
    EXPECT_GT(heard[2], heard[1]);
    EXPECT_EQ(heard[2], 100);
    EXPECT_NE(waves, nullptr);
    // Leaving the map screen stops every loop.
    g_screenMode = kSetupScreenMode;
    // The mode was set directly, without setScreenMode, so here the pass itself has to notice the
    // change and stop the loop.
    pass();
    EXPECT_EQ(g_ambientVoices[1], 0);
}

TEST(AmbientTrainRate, KeepsTheBaseRateInsideTheDeadBandAndScalesOutsideIt) {
    struct Case {
        double pace;
        int32_t rate;
    } cases[] = {{0.5, 11025}, {0.475, 11025}, {0.525, 11025}, {0.45, 10473},
                 {0.0, 5512},  {0.6, 12127},   {1.0, 16537}};
    // The first argument is the current pace times 65536, the second the engine's full pace.
    // Outside the dead band the rate is base * (0.5 + share), cut to an integer: 0.6 gives 11025 *
    // 1.1 = 12127, and standing still gives 5512.
    for (const Case& c : cases)
        EXPECT_EQ(runningRateFor(int32_t(c.pace * 80 * 65536), 80, 11025), c.rate) << c.pace;
    EXPECT_EQ(runningRateFor(123456, 0, 11025), 11025) << "an engine of pace 0 keeps the base rate";
}

// Unlike the building loops, this takes the straight-line distance against the full radius of 10:
// offset 3,4 is 5 cells and gives 50, while 8,8 is over 11 cells and gives 0.
TEST_F(AmbientSoundTest, OneShotVolumeFallsWithTheRealDistance) {
    EXPECT_EQ(ambientVolumeAt(ear.x, ear.y), 100);
    EXPECT_EQ(ambientVolumeAt(ear.x + 3, ear.y + 4), 50);
    EXPECT_EQ(ambientVolumeAt(ear.x + 8, ear.y + 8), 0);
}

// One-shot sounds at a cell: the listener's volume, none at 5 or below, and an arriving train's brakes
// are heard only while its engine stands within reach of the view.
TEST_F(AmbientSoundTest, OneShotsAtACellPlayAboveFiveAndATrainBrakesWhereTheViewHearsIt) {
    EXPECT_EQ(volumeOf(playSoundAtCell(25, ear.x + 3, ear.y + 4)), 50);
    // The root of 85 is about 9.22, which leaves 7.8 of 100, cut to 7. One row further down, the
    // root of 90 leaves 5, which is not above the limit, so no voice starts and 0 comes back.
    EXPECT_EQ(volumeOf(playSoundAtCell(25, ear.x + 9, ear.y + 2)), 7);
    EXPECT_EQ(ambientVolumeAt(ear.x + 9, ear.y + 3), 5);
    EXPECT_EQ(playSoundAtCell(25, ear.x + 9, ear.y + 3), 0);
    EXPECT_EQ(playSoundAtCell(0, ear.x, ear.y), 0) << "row 0 is unused";
    EXPECT_EQ(playSoundAtCell(kSoundTableRows, ear.x, ear.y), 0);

    // Counts by the start of the file name, so it holds for whichever brake recording is played.
    auto brakes = [] {
        int32_t n = 0;
        for (Sound* s = g_soundList; s; s = s->next)
            for (SoundVoice* v = s->voices; v; v = v->next)
                n += v->playing && std::strncmp(s->entry.name, "brak", 4) == 0;
        return n;
    };
    for (int i = 0; i < 2; ++i) {
        Station station{};
        g_stationTable->add(&station);
    }
    const int32_t id = createTrain(0, 0);
    ASSERT_GT(id, 0);
    Train* train = getTrain(uint32_t(id));
    TrainUnit* engine = leadUnit(train);
    ASSERT_NE(engine, nullptr);
    // The engine is set on the map by hand, 20 cells away and so beyond the radius of 10; moving
    // it to 1 cell makes the same arrival audible.
    engine->onMap = 1, engine->x = uint16_t(ear.x + 20), engine->y = uint16_t(ear.y);
    Train::arriveAtStation(train);
    EXPECT_EQ(brakes(), 0) << "out of reach";
    engine->x = uint16_t(ear.x + 1);
    Train::arriveAtStation(train);
    EXPECT_EQ(brakes(), 1);
}

// The train the view follows is heard as if under the view's centre while its incident lasts, until the
// view is moved by hand; the incident loop of the train the information panel shows is louder.
TEST_F(AmbientSoundTest, AFollowedTrainsIncidentIsHeardAtTheCentreAndThePanelsTrainLouder) {
    int32_t steam = -1, diesel = -1;
    engineTypesAndTwoStations(&steam, &diesel);
    ASSERT_GE(steam, 0);
    ASSERT_GE(diesel, 0);
    const int32_t id = createTrain(steam, 0);
    ASSERT_GT(id, 0);
    auto place = [&](int32_t x) {
        Train* train = getTrain(uint32_t(id));
        TrainUnit* engine = leadUnit(train);
        train->onMap = 1, engine->onMap = 1, engine->x = uint16_t(x), engine->y = uint16_t(ear.y);
    };
    auto heard = [&] {
        plat::advanceFakeTime(1000);
        updateTrainRunningSounds(1, 0);
        const int32_t voice = trainSoundVoice(getTrain(uint32_t(id)));
        return voice ? volumeOf(voice) : -1;
    };
    place(ear.x + 30);
    getTrain(uint32_t(id))->brokenDown = 1;
    EXPECT_EQ(heard(), -1) << "out of reach";
    g_followMode = kFollowTrain;
    g_followedObject = uint32_t(id);
    EXPECT_EQ(heard(), 100) << "followed: as loud as at the centre";
    // The follow is still set here, so the silence comes from the ended incident: the engine
    // really stands 30 cells off.
    getTrain(uint32_t(id))->brokenDown = 0;
    EXPECT_EQ(heard(), -1) << "only while the incident lasts";
    getTrain(uint32_t(id))->brokenDown = 1;
    view->scrollBy(0, 2);
    EXPECT_EQ(g_followedObject, 0u) << "a move by hand ends the follow";
    // The scroll may have moved the listener, and place reads ear by reference, so the later
    // offsets need the fresh position.
    ear = ambientListener();
    EXPECT_EQ(heard(), -1);

    place(ear.x + 5); // 50 by distance
    EXPECT_EQ(heard(), 50);
    g_infoPanelMode = 2;
    g_infoPanelObject = uint32_t(id);
    EXPECT_EQ(heard(), 78) << "a steam breakdown shown in the panel";
    // The breakdown flag is still set, so this also shows that a crash outranks a breakdown.
    getTrain(uint32_t(id))->crashed = 1;
    EXPECT_EQ(heard(), 100);
    Train* train = getTrain(uint32_t(id));
    train->crashed = 0;
    Train::replaceEngine(train, diesel, true);
    // The record is fetched again by id after the engine change instead of trusting the pointer
    // from before it.
    train = getTrain(uint32_t(id));
    train->brokenDown = 1;
    EXPECT_EQ(incidentLoopVolume(train, 40), 85) << "a diesel breakdown";
    g_infoPanelObject = 0;
    EXPECT_EQ(incidentLoopVolume(train, 40), 40);
    // These are globals, so they are put back for the tests that follow.
    g_followMode = 0, g_followedObject = 0, g_infoPanelMode = 0;
}

// Stopping every train's running sound silences each train heard, and the next train pass brings
// back those within reach.
TEST_F(AmbientSoundTest, StoppingAllTrainSoundsSilencesEveryTrainUntilTheNextPass) {
    int32_t steam = -1, diesel = -1;
    engineTypesAndTwoStations(&steam, &diesel);
    ASSERT_GE(steam, 0);
    std::vector<int32_t> trains;
    for (int32_t k = 0; k < 3; ++k) {
        const int32_t id = createTrain(k == 1 ? diesel : steam, 0);
        ASSERT_GT(id, 0);
        Train* train = getTrain(uint32_t(id));
        TrainUnit* engine = leadUnit(train);
        train->onMap = 1, engine->onMap = 1;
        engine->x = uint16_t(ear.x + 2 * k), engine->y = uint16_t(ear.y);
        trains.push_back(id);
    }
    auto heard = [&] {
        int32_t n = 0;
        for (int32_t id : trains) {
            const int32_t voice = trainSoundVoice(getTrain(uint32_t(id)));
            n += voice && volumeOf(voice) > 0;
        }
        return n;
    };
    // The second round shows that stopping leaves no train marked as handled: the next pass starts
    // all three again.
    for (int32_t round = 0; round < 2; ++round) {
        plat::advanceFakeTime(1000);
        updateTrainRunningSounds(1, 0);
        EXPECT_EQ(heard(), 3) << round;
        stopAllTrainSounds();
        EXPECT_EQ(heard(), 0) << round;
    }
}

// Only the choice of table row is tested, so no sound device or view is set up, and the test
// resets the world itself before and after.
TEST(AmbientTrainLoop, AnIncidentReplacesTheRunningLoopBySteamOrNot) {
    resetWorldState();
    createNewWorld(16, 12);
    int32_t steam = -1, diesel = -1;
    engineTypesAndTwoStations(&steam, &diesel);
    ASSERT_GE(steam, 0);
    ASSERT_GE(diesel, 0);
    for (int32_t type : {steam, diesel}) {
        const int32_t id = createTrain(type, 0);
        ASSERT_GT(id, 0);
        Train* train = getTrain(uint32_t(id));
        const int32_t running = trainLoopRow(train);
        EXPECT_TRUE(running >= 19 && running <= 24) << running;
        train->brokenDown = 1;
        EXPECT_EQ(trainLoopRow(train), type == steam ? 107 : 112);
        // brokenDown stays 1, so row 109 shows that the crash wins over the breakdown, for steam
        // and diesel alike.
        train->crashed = 1;
        EXPECT_EQ(trainLoopRow(train), 109);
    }
    resetWorldState();
}

} // namespace
