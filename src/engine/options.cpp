/*
 * Fills, loads and saves the game's options together with the interface, tile raster and engine
 * settings, which share one file. Loading first resets the records; a file with the right magic is
 * then read over them and its values are brought into range, while a missing or foreign file leads
 * to defaults chosen by a speed test and the memory size, which are saved at once. The valid marks
 * link the steps: saving does nothing until all four records exist and are marked.
 */
#include "engine/options.h"

#include "engine/hooks.h"
#include "engine/language.h"
#include "engine/log.h"
#include "engine/main_window.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "engine/tile_raster_settings.h"
#include "engine/timing.h"
#include "engine/ui_settings.h"
#include "platform/files.h"
#include "platform/process.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

OptionsRecord* g_options = nullptr;

namespace {

// Row level - 1 is copied whole into detailLevels, so a row must have as many words as that field.
constexpr uint32_t kPresets[5][12] = {
    {2, 1, 0, 1, 3, 4, 3, 1, 0, 4, 0, 5}, {3, 2, 1, 2, 3, 4, 4, 2, 0, 4, 0, 5},
    {3, 2, 2, 3, 3, 5, 4, 2, 0, 4, 0, 5}, {3, 3, 2, 3, 3, 5, 4, 2, 0, 4, 0, 5},
    {4, 3, 3, 3, 3, 5, 4, 2, 0, 4, 0, 5},
};
constexpr int kStatusDetailWord = 10 - 2; // detail word 10: the status displays show it

// -1 means not asked yet; the size is fetched once and then kept.
int64_t g_memoryMb = -1;

// One pass of the fixed workload, timed on the game clock.
uint32_t timeOnePass() {
    // The table and both buffers are made before the clock starts, so neither rand nor allocation
    // counts towards the time.
    static uint8_t table[256];
    for (uint8_t& t : table)
        t = uint8_t(std::rand());
    constexpr size_t kBytes = 500000;
    std::vector<uint8_t> a(kBytes), b(kBytes);
    uint32_t start = getTickMs();
    std::fill(a.begin(), a.end(), 0);
    std::fill(b.begin(), b.end(), 0);
    for (size_t i = 0; i < kBytes; ++i) {
        a[i] = uint8_t(i);
        b[i] = uint8_t(table[b[i]] + table[i % 256]);
    }
    for (size_t i = 0; i < kBytes; ++i) {
        a[i] = uint8_t(a[i] / 3 + 1);
        b[i] = uint8_t(2 * a[i]);
    }
    // Volatile, so the compiler cannot drop the comparisons as work without a result.
    volatile uint32_t same = 0;
    for (size_t i = 0; i < 499000; ++i)
        for (size_t k = i; k < i + 3; ++k) {
            if (a[k] == b[k])
                same = same + 1;
            else
                a[k] = b[k];
        }
    return getTickMs() - start;
}

void copyText(char* field, size_t size, const char* text) {
    // Clearing the whole field ends the text and keeps bytes of an older, longer one out of the
    // saved file.
    std::memset(field, 0, size);
    std::strncpy(field, text, size - 1);
}

// By value: fields of the packed record may sit at odd addresses.
template <class T> T inRange(T v, T lo, T hi, T fallback) {
    // A bad value becomes the fallback, not the nearest limit: a music volume of 150 turns into
    // 40, not 100.
    return (v < lo || v > hi) ? fallback : v;
}

// Outside bytes become settings: texts end inside their fields, and values that pick a table row or
// size an allocation stay in range.
void sanitizeLoadedRecords() {
    OptionsRecord& o = *g_options;
    o.playerName[sizeof o.playerName - 1] = 0;
    o.text161[sizeof o.text161 - 1] = 0;
    o.text412[sizeof o.text412 - 1] = 0;
    o.text471[sizeof o.text471 - 1] = 0;
    o.portrait = inRange<uint8_t>(o.portrait, 1, 40, 1);
    o.simulatedLag = inRange<uint32_t>(o.simulatedLag, 0, 5, 0);
    o.simulatedPacketLoss = inRange<uint32_t>(o.simulatedPacketLoss, 0, 6, 0);
    o.simulatedThroughput = inRange<uint32_t>(o.simulatedThroughput, 0, 4, 0);
    o.bridgeAvailability = inRange<uint8_t>(o.bridgeAvailability, 0, 3, 0);
    EngineSettings& e = *g_engineSettings;
    e.displayMode = inRange<uint32_t>(e.displayMode, 0, 3, 1);
    e.colourKind = inRange<uint32_t>(e.colourKind, 0, 1, 0);
    e.pixelFormatOverride = inRange<uint32_t>(e.pixelFormatOverride, 0, 2, 0);
    e.musicVolume = inRange<uint32_t>(e.musicVolume, 0, 100, 40);
    e.soundVolume = inRange<uint32_t>(e.soundVolume, 0, 100, 100);
    e.clientWidth = inRange<uint32_t>(e.clientWidth, 1, 4096, 1024);
    e.clientHeight = inRange<uint32_t>(e.clientHeight, 1, 4096, 768);
}

void resetRecords() {
    initUiSettings();
    resetTileRasterSettings();
    initEngineSettings();
    // An existing record is kept and only loses its valid mark, so pointers to it stay good.
    if (!g_options) g_options = static_cast<OptionsRecord*>(std::calloc(1, sizeof(OptionsRecord)));
    g_options->valid = 0;
}

uint32_t realPassTimer() {
    return timeOnePass();
}

} // namespace

// The timer is a variable so that the measurement can be replaced; resetOptionsState puts the real
// one back.
uint32_t (*g_cpuPassTimer)() = realPassTimer;

uint32_t totalMemoryMb() {
    // The added bytes make up for a little memory missing from the total: 500000 bytes short of 28
    // MB still gives 28, where plain shifting would give 27.
    if (g_memoryMb < 0) g_memoryMb = int64_t((plat::physicalMemoryBytes() + 999000) >> 20);
    return uint32_t(g_memoryMb);
}

uint32_t speedRatingForPassMs(uint32_t ms) {
    // A pass of 65 ms rates 300 and one of 130 ms rates 150. The lower limit of 1 ms avoids a
    // division by zero when the clock did not advance.
    return uint32_t(65.0 / double(std::max<uint32_t>(ms, 1)) * 300.0);
}

// Each limit belongs to the higher preset: 70 already gives 2. A pass of 130 ms rates 150 and gets
// preset 3.
uint32_t detailPresetForRating(uint32_t rating) {
    if (rating < 70) return 1;
    if (rating < 120) return 2;
    if (rating < 220) return 3;
    if (rating < 350) return 4;
    return 5;
}

// Takes the shortest of three passes, the one least slowed by other work on the machine. Window
// messages are handled between passes so that the window keeps responding. Either output may be
// null.
void measureCpuSpeedAndMemory(uint32_t* rating, uint32_t* memoryMb) {
    uint32_t best = UINT32_MAX;
    for (int pass = 0; pass < 3; ++pass) {
        if (g_engineHooks.idle) g_engineHooks.idle();
        pumpWindowMessages();
        best = std::min(best, g_cpuPassTimer());
    }
    if (g_engineHooks.idle) g_engineHooks.idle();
    if (rating) *rating = speedRatingForPassMs(best);
    if (memoryMb) *memoryMb = totalMemoryMb();
}

void applyDetailPreset(uint32_t level) {
    if (!g_options) return;
    OptionsRecord& o = *g_options;
    uint32_t oldStatusWord = o.detailLevels[kStatusDetailWord];
    // A level outside 1 to 5 leaves the detail values as they are but is still stored as
    // detailPreset.
    if (level >= 1 && level <= 5) std::memcpy(o.detailLevels, kPresets[level - 1], sizeof o.detailLevels);
    o.detailPreset = level;
    // The hook learns whether the status word changed. Every preset row holds 0 there, so that
    // happens only when a preset replaces another value.
    if (g_engineHooks.detailPresetApplied)
        g_engineHooks.detailPresetApplied(o.detailLevels[kStatusDetailWord] != oldStatusWord);
}

void applyMachineDefaults() {
    if (!g_options) g_options = static_cast<OptionsRecord*>(std::calloc(1, sizeof(OptionsRecord)));
    uint32_t rating = 0, memoryMb = 0;
    measureCpuSpeedAndMemory(&rating, &memoryMb);
    OptionsRecord& o = *g_options;
    // Must be set before loadOptionsFileWithDefaults saves, because saveOptionsFile skips an
    // invalid record.
    o.valid = 1;
    applyDetailPreset(detailPresetForRating(rating));
    o.enoughMemory = memoryMb >= 28;
    o.devSwitch42002 = o.drawPolygonLines = o.highlightObjectSquares = o.frameRateMonitor = 0;
    o.showMultiplayerStats = o.option80 = 0;
    o.dimForeignTrack = 1;
    o.option88 = 1;
    o.allowAnyEngine = o.allowAnyBuilding = o.alwaysAllowElectricTrack = 0;
    o.showInGameVideos = 1;
    o.editorUndo = 1;
    o.option112 = o.enoughMemory;
    o.disableBuildingFizzle = o.oneStartFlag = 0;
    o.playOpeningVideo = 1;
    copyText(o.playerName, sizeof o.playerName, getText(51));
    // The + 1 makes portraits start at 1, the lowest number sanitizeLoadedRecords accepts.
    o.portrait = uint8_t(randomRangeUnseeded(0, 39) + 1);
    copyText(o.text161, sizeof o.text161, getText(52));
    copyText(o.text412, sizeof o.text412, getText(53));
    std::memset(o.reserved444, 0, sizeof o.reserved444);
    o.simulatedLag = o.option451 = 0;
    o.tipsOn = 1;
    o.tipCounter = 0;
    o.tutorialFlag = 1;
    o.option467 = -1;
    copyText(o.text471, sizeof o.text471, "");
    std::memset(o.tutorialProgress, 0, sizeof o.tutorialProgress);
    o.hintsOn = 1;
    o.yearEndReport = o.coinSound = o.mapFrame = o.firstMapDisplay = o.secondMapDisplay = 0;
    o.centreOnSelection = 1;
    o.territoryOverlay = o.quietCash = o.byte530 = 0;
    o.tutorialStarted = 0;
    o.speedRating = rating;
    // With the rating formula this means a pass of 109 ms or more: 108 ms still rates 180.
    o.slowMachine = rating < 180;
    o.simulatedPacketLoss = o.simulatedThroughput = o.option548 = o.option552 = 0;
    o.allowOutOfOrderCampaign = o.devSwitch42410 = o.option564 = o.option568 = o.option572 = 0;
    o.demolishOnFailure = o.lateTutorial = o.byte579 = 0;
    o.use800x600 = o.panIn800x600 = o.byte582 = o.use800x600FromCommandLine = 0;
    o.economyNewsAlone = o.reportFrequency = 0;
    o.forcedEra = o.allImprovements = o.computerInvestment = 0;
    std::memset(o.bytes589, 0, sizeof o.bytes589);
    o.bridgeAvailability = 0;
}

void saveOptionsFile() {
    if (!g_options || !g_uiSettings || !g_tileRasterSettings || !g_engineSettings) return;
    if (!g_options->valid || !g_uiSettings->valid || !g_tileRasterSettings->version ||
        !g_engineSettings->valid)
        return;
    // The magic and the four records are copied as raw bytes and together must fill this buffer
    // exactly. Changing a record's size or the order here makes existing files unreadable.
    uint8_t file[kOptionsFileSize];
    uint8_t* p = file;
    auto put = [&p](const void* src, size_t n) {
        std::memcpy(p, src, n);
        p += n;
    };
    uint32_t magic = kOptionsMagic;
    put(&magic, 4);
    put(g_options, sizeof(OptionsRecord));
    put(g_uiSettings, sizeof(UiSettings));
    put(g_tileRasterSettings, sizeof(TileRasterSettings));
    put(g_engineSettings, sizeof(EngineSettings));
    plat::writeFileAtomic(kOptionsFileName, file, sizeof file); // a failed write keeps the old file
}

void loadOptionsFileWithDefaults() {
    resetRecords();
    // Only the first 719 bytes are ever read; a file far larger is not an options file.
    std::optional<std::vector<uint8_t>> data = plat::readWholeFile(kOptionsFileName, 1u << 20);
    uint32_t magic = 0;
    // A missing file or one under 4 bytes leaves the magic at 0 and is treated like a foreign
    // file.
    if (data && data->size() >= 4) std::memcpy(&magic, data->data(), 4);
    if (magic != kOptionsMagic) {
        applyMachineDefaults();
        saveOptionsFile();
    } else {
        // A short file leaves the rest of each record as reset.
        size_t at = 4;
        // The position moves on by the full record size even when fewer bytes were left, so once
        // the file has run out, later records take nothing.
        auto take = [&](void* dst, size_t n) {
            size_t avail = at < data->size() ? std::min(n, data->size() - at) : 0;
            std::memcpy(dst, data->data() + at, avail);
            at += n;
        };
        take(g_options, sizeof(OptionsRecord));
        take(g_uiSettings, sizeof(UiSettings));
        take(g_tileRasterSettings, sizeof(TileRasterSettings));
        take(g_engineSettings, sizeof(EngineSettings));
        sanitizeLoadedRecords();
        if (!g_options->valid) resetRecords();
        logMessage("ForceWin", 0);
    }
    // Cleared on both paths, so a value from the file never lasts into this run.
    g_options->oneStartFlag = 0;
}

void freeOptionsRecord() {
    // Matches the calloc that made the record. With the pointer nulled, the next load allocates a
    // new one.
    std::free(g_options);
    g_options = nullptr;
}

void resetOptionsState() {
    freeOptionsRecord();
    freeUiSettings();
    freeTileRasterSettings();
    g_memoryMb = -1;
    g_cpuPassTimer = realPassTimer;
    g_engineHooks.detailPresetApplied = nullptr;
}
