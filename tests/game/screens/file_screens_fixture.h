// The file chooser and file options window on the program's own start path: the kit's folder, the
// set-up screen, and world files of our own written into games\ and maps\. The modal loops are driven
// by a script: one step a pass of the loop once the input queue is empty; with the steps used up the
// loop is cancelled.
#pragma once
#include "engine/input_queue.h"
#include "engine/language.h"
#include "game/screens/main_screen_fixture.h"
#include "screens/file_chooser.h"
#include "screens/file_options.h"
#include "screens/file_windows_ids.h"
#include "ui/control.h"
#include "ui/control_commands.h"
#include "ui/text_control.h"
#include "ui/window.h"
#include "world/message_windows.h"
#include "world/world_file.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

// A header-only world file: what the chooser reads of a world.
struct HeaderFile {
    const char* gameName = "World";
    uint32_t least = 1, greatest = 1;
    bool campaign = false;
    uint16_t width = 64, height = 64;
    uint32_t startYear = 1900, earliest = 0, latest = 0;
    uint32_t version = kWorldFileVersion;
    int32_t campaignRunning = 0;
};

inline ScenarioBlock headerOf(const HeaderFile& f) {
    ScenarioBlock h{};
    h.version = f.version;
    std::snprintf(h.name, sizeof h.name, "%s", f.gameName);
    h.playerTallies[2] = f.least;
    h.playerTallies[3] = f.greatest;
    h.previewKind = f.campaign;
    h.previewKindCopy = f.campaign;
    h.mapWidth = f.width;
    h.mapHeight = f.height;
    h.startYear = f.startYear;
    h.earliestYear = f.earliest;
    h.latestYear = f.latest;
    return h;
}

inline void writeHeaderFile(const std::string& path, const HeaderFile& f) {
    const ScenarioBlock h = headerOf(f);
    std::vector<uint8_t> bytes(reinterpret_cast<const uint8_t*>(&h),
                               reinterpret_cast<const uint8_t*>(&h) + sizeof h);
    GameOptionsBlock options{};
    options.campaignRunning = f.campaignRunning;
    bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(&options),
                 reinterpret_cast<const uint8_t*>(&options) + sizeof options);
    ASSERT_TRUE(plat::writeFile(path, bytes.data(), bytes.size())) << path;
}

class FileScreensTest : public MainScreenTest {
  protected:
    static inline std::vector<std::function<void()>> s_steps;
    static inline int s_passes = 0;
    static inline std::vector<std::string> s_messages;
    // The game frame a handler runs reaches the idle hook too: no step runs inside it.
    static inline void (*s_frame)() = nullptr;
    static inline int s_inFrame = 0;
    static inline bool s_inStep = false; // a step that updates the screen reaches the idle hook too
    MessageWindowHooks savedBoxes{};

    void SetUp() override {
        MainScreenTest::SetUp();
        resetFileChooserState();
        startAtSetUpScreen();
        // The kit's own saved games are not ours: the tests' files are all the folder holds.
        ASSERT_TRUE(plat::makeDir("games"));
        for (const std::string& name : plat::listFiles("games", "*"))
            ASSERT_TRUE(plat::removeFile("games\\" + name));
        s_frame = g_screenHooks.runGameFrame;
        g_screenHooks.runGameFrame = [] {
            ++s_inFrame;
            if (s_frame) s_frame();
            --s_inFrame;
        };
        s_steps.clear();
        s_passes = 0;
        s_messages.clear();
        // The loops' passes run the script; a box the screens show is recorded, not run modally.
        g_engineHooks.idle = scriptedPass;
        savedBoxes = g_messageWindowHooks;
        g_messageWindowHooks.showMessageBox = [](const char* text, uint32_t) { s_messages.push_back(text); };
    }
    void TearDown() override {
        g_screenHooks.runGameFrame = s_frame;
        g_messageWindowHooks = savedBoxes;
        g_scriptedChoices.clear();
        resetFileChooserState();
        MainScreenTest::TearDown();
    }

    static void release(uint32_t control, uint32_t type = EV_CONTROL_RELEASED) {
        UiEvent ev{};
        ev.type = type;
        ev.p1 = control;
        pushInputEvent(ev);
    }
    static void scriptedPass() {
        UiEvent waiting{};
        peekInputEvent(waiting);
        // A chooser holds the refresh at 99 until its list is filled.
        if (g_modalDepth == 0 || s_inFrame || s_inStep || g_refreshSuspended >= 99 || waiting.type != EV_NULL)
            return;
        if (++s_passes > 500 || s_steps.empty()) return release(kChooserCancel);
        const std::function<void()> step = s_steps.front();
        s_steps.erase(s_steps.begin());
        s_inStep = true;
        step();
        s_inStep = false;
    }
    static void script(std::vector<std::function<void()>> steps) { s_steps = std::move(steps); }

    // What the open chooser's window shows.
    static Control* control(uint32_t id) {
        Window* w = fileChooserWindow();
        return w ? w->findControl(id) : nullptr;
    }
    static std::string textOf(uint32_t id) {
        auto* t = dynamic_cast<TextControl*>(control(id));
        return t ? t->text : std::string("<none>");
    }
    static bool confirmOn() {
        Control* a = control(kChooserConfirm);
        return a && (a->state & kStateActive);
    }
    // Types a name into the name field and ends the typing.
    static void type(const char* name) {
        fileChooserWindow()->sendEvent(CMD_SET_TEXT, kChooserName, reinterpret_cast<uintptr_t>(name), 0);
        release(kChooserName, EV_CONTROL_ACTIVATED);
    }
    static void selectRow(int32_t row) {
        fileChooserWindow()->sendEvent(CMD_SELECT, kChooserList, uintptr_t(row), 0);
    }
    static int32_t rowOf(const char* fileName) {
        const std::vector<FileListEntry>& e = fileChooserEntries();
        for (size_t i = 0; i < e.size(); ++i)
            if (std::strcmp(e[i].fileName, fileName) == 0) return int32_t(i);
        return -1;
    }
};
