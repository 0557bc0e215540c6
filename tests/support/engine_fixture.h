// Puts the engine's globals back to their start-of-process values around each test.
#pragma once
#include "engine/alloc_tracker.h"
#include "engine/bitmap.h"
#include "engine/cd_music.h"
#include "engine/color.h"
#include "engine/color_tables.h"
#include "engine/display.h"
#include "engine/fatal.h"
#include "engine/hooks.h"
#include "engine/input_queue.h"
#include "engine/language.h"
#include "engine/log.h"
#include "engine/main_window.h"
#include "engine/pack_archive.h"
#include "engine/pixel_format.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "engine/sound.h"
#include "engine/startup.h"
#include "engine/stream.h"
#include "engine/timing.h"
#include "platform/platform.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

// Base for tests that touch engine globals. A derived fixture with its own SetUp or TearDown must
// call these as well, as DrawingTest does: the base SetUp before its own resets, the base TearDown
// after its own clean-up.
class EngineTest : public ::testing::Test {
  protected:
    TempRoot root;
    void SetUp() override {
        plat::init(plat::Backend::Headless);
        // File names resolve under this test's temporary directory, so tests do not see each
        // other's files.
        plat::setFileRoot(root.path);
        resetEngineCoreState();
        resetLogState();
        resetTickBase();
        resetPixelFormatState();
        resetMainWindowState();
        resetDisplayState();
        resetDrawingState();
        resetColorTables(); // no palette loaded, as at the process's start
        resetPaletteNumberState();
        shutdownStreamTable(); // named in-memory files are gone, as at the process's start
        resetInputQueue();
        freeEngineSettings();
        resetPackArchives();
        resetLanguageState();
        resetRandomState();
        resetAllocTracker();
        resetSoundState();
        resetCdMusicState();
    }
    // Undoes only part of SetUp: log, tick base, pixel format, window, display and input state
    // stay as the test left them until the next SetUp.
    void TearDown() override {
        resetSoundState();
        resetCdMusicState();
        resetEngineCoreState();
        freeEngineSettings();
        resetPackArchives();
        resetLanguageState();
        resetAllocTracker();
    }
    std::string readFile(const std::string& name) {
        auto d = plat::readWholeFile(name);
        // The marker text keeps an absent file distinct from an empty one in comparisons.
        return d ? std::string(d->begin(), d->end()) : std::string("<missing>");
    }
};
