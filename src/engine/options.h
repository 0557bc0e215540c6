// The player's and developer's persistent choices, and the options file "kdx_tsc.CFG" that stores
// them with the toolkit, tile-rasteriser and engine settings.
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
// Stored raw in the options file: the layout is a file format. Fields named by offset belong to the
// screens that read them.
struct OptionsRecord {
    uint32_t valid;            // 0: not initialised, and the file is not written
    uint32_t detailPreset;     // preset last applied, 0 (custom) .. 5
    uint32_t detailLevels[12]; // detail words 2..13
    uint32_t enoughMemory;     // at least 28 MB
    uint32_t devSwitch42002;
    uint32_t drawPolygonLines;       // 42003
    uint32_t highlightObjectSquares; // 42004
    uint32_t frameRateMonitor;       // 42021
    uint32_t showMultiplayerStats;   // 42011
    uint32_t option80;               // 42022 and the options screen
    uint32_t dimForeignTrack;        // 42012
    uint32_t option88;
    uint32_t allowAnyEngine;           // 42014
    uint32_t allowAnyBuilding;         // 42019
    uint32_t alwaysAllowElectricTrack; // 42020
    uint32_t showInGameVideos;         // 42007
    uint32_t editorUndo;               // 42015: the map editor keeps undo and redo snapshots
    uint32_t option112;                // 42017, defaults to enoughMemory
    uint32_t disableBuildingFizzle;    // 42018
    uint32_t oneStartFlag;             // cleared by every load
    uint32_t playOpeningVideo;         // 42001 toggles it
    char playerName[31];
    uint8_t portrait; // 1..40
    uint8_t unset160;
    char text161[251];
    char text412[32];
    uint8_t reserved444[3];
    uint32_t simulatedLag; // 42380-42385
    uint32_t option451;    // message boxes and the newspaper close themselves when timed
    uint32_t tipsOn;
    uint32_t tipCounter;   // the next tip is this modulo the tip count
    uint32_t tutorialFlag; // 44100 sets it again
    int32_t option467;     // the company logo the found-company window chose last, -1 = none
    char text471[31];      // the company name typed there last
    uint8_t tutorialProgress[19];
    // Bytes the defaults leave 0, each one of the screens' choices.
    uint8_t hintsOn;           // the one-time hints; off by itself once all have been shown
    uint8_t yearEndReport;     // 2: the year-end report does not open by itself
    uint8_t coinSound;         // 0: a coin per 25,000 delivered, 1: per 50,000, 2: none
    uint8_t mapFrame;          // 0..4: the frame around the main map
    uint8_t firstMapDisplay;   // the G key's map display switch
    uint8_t secondMapDisplay;  // the P key's
    uint8_t centreOnSelection; // the main view centres on what is selected
    uint8_t territoryOverlay;
    uint8_t quietCash;       // the cash sound at volume 75
    uint8_t byte530;         // unused: an older installation kept the tutorial-started flag here
    uint8_t tutorialStarted; // started on this installation; the tutorial's reset clears it
    uint32_t speedRating;
    uint32_t slowMachine;         // rating below 180
    uint32_t simulatedPacketLoss; // 42390-42396
    uint32_t simulatedThroughput; // 42400-42404
    uint32_t option548;
    uint32_t option552;
    uint32_t allowOutOfOrderCampaign; // 42028
    uint32_t devSwitch42410;
    uint32_t option564;
    uint32_t option568;
    uint32_t option572;
    uint8_t demolishOnFailure;
    uint8_t byte577;
    uint8_t lateTutorial; // set once, ten minutes into the tutorial
    uint8_t byte579;
    uint8_t use800x600;   // full screen uses display mode 2 instead of 1
    uint8_t panIn800x600; // mode 2 pans over the 1024x768 picture instead of shrinking it
    uint8_t byte582;
    uint8_t use800x600FromCommandLine;
    // Bytes the defaults leave 0, each a choice of this machine's player only.
    uint8_t economyNewsAlone; // playing alone, economy changes go to the status line, not the newspaper
    uint8_t reportFrequency;  // 1: quarterly, 2: odd years, 3: even years, 4: every fifth year, else never
    // Switches of the world's rules: this machine's file, so the world counts them only alone (world.h).
    uint8_t forcedEra;          // 1..3 fixes the era; 0, or a value above 3, leaves it to the year
    uint8_t allImprovements;    // every station improvement is offered whatever the date
    uint8_t computerInvestment; // the computer players invest
    uint8_t bytes589[21];
    uint8_t bridgeAvailability; // 42370-42373: 0 default, 1 wood only, 2 wood and stone, 3 all types
};
#pragma pack(pop)
static_assert(sizeof(OptionsRecord) == 611);
static_assert(offsetof(OptionsRecord, enoughMemory) == 56);
static_assert(offsetof(OptionsRecord, oneStartFlag) == 120);
static_assert(offsetof(OptionsRecord, playerName) == 128);
static_assert(offsetof(OptionsRecord, portrait) == 159);
static_assert(offsetof(OptionsRecord, text161) == 161);
static_assert(offsetof(OptionsRecord, text412) == 412);
static_assert(offsetof(OptionsRecord, simulatedLag) == 447);
static_assert(offsetof(OptionsRecord, option467) == 467);
static_assert(offsetof(OptionsRecord, text471) == 471);
static_assert(offsetof(OptionsRecord, tutorialProgress) == 502);
static_assert(offsetof(OptionsRecord, hintsOn) == 521 && offsetof(OptionsRecord, tutorialStarted) == 531);
static_assert(offsetof(OptionsRecord, lateTutorial) == 578);
static_assert(offsetof(OptionsRecord, speedRating) == 532);
static_assert(offsetof(OptionsRecord, devSwitch42410) == 560);
static_assert(offsetof(OptionsRecord, use800x600) == 580);
static_assert(offsetof(OptionsRecord, tipsOn) == 455);
static_assert(offsetof(OptionsRecord, bridgeAvailability) == 610);
static_assert(offsetof(OptionsRecord, economyNewsAlone) == 584 &&
              offsetof(OptionsRecord, reportFrequency) == 585);
static_assert(offsetof(OptionsRecord, forcedEra) == 586 &&
              offsetof(OptionsRecord, computerInvestment) == 588);

constexpr const char* kOptionsFileName = "kdx_tsc.CFG";
constexpr uint32_t kOptionsMagic = 9072;
constexpr size_t kOptionsFileSize = 719;

extern OptionsRecord* g_options;

// Reads the options file; a missing or foreign file gets the machine defaults and is written anew.
void loadOptionsFileWithDefaults();
// Writes the whole file, only while all four records exist and are valid.
void saveOptionsFile();
void applyMachineDefaults();
// Levels 1..5 set the detail words; any other level is only recorded.
void applyDetailPreset(uint32_t level);
void freeOptionsRecord();

// The machine's speed rating from a fixed workload (best of three passes), and its memory in MB.
void measureCpuSpeedAndMemory(uint32_t* rating, uint32_t* memoryMb);
uint32_t totalMemoryMb();
// Rating for the best pass time: 65 / t * 300, t at least 1 ms.
uint32_t speedRatingForPassMs(uint32_t ms);
uint32_t detailPresetForRating(uint32_t rating);

// The time in ms of one pass of the workload; tests install a fixed answer.
extern uint32_t (*g_cpuPassTimer)();

void resetOptionsState();
