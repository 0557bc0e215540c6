/*
 * Lists the maps or saved games, lets the player pick one or type a name to save under, and gives
 * the file name back. openFileChooser runs a modal loop whose first event fills the controls; the
 * event handler, the selection callback and the preview painter then work together through
 * g_fileChooser. Its mode decides the folder, which files qualify and whether the controls sit in
 * the chooser's own window or on the set-up screen. The two find functions borrow that mode to
 * search without a window and must put it back.
 */
#include "screens/file_chooser.h"
#include "screens/setup_screen.h"

#include "engine/bitmap.h"
#include "engine/checksum.h"
#include "engine/color.h"
#include "engine/format.h"
#include "engine/language.h"
#include "engine/pixel_format.h"
#include "mapview/map_tools.h"
#include "platform/files.h"
#include "screens/file_windows_ids.h"
#include "ui/control.h"
#include "ui/control_commands.h"
#include "ui/screen_hooks.h"
#include "ui/screen_update.h"
#include "ui/text_control.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "world/message_windows.h"
#include "world/screen_mode.h"
#include "world/world.h"
#include "world/world_file.h"
#include "world/world_file_services.h"
#include "world/world_tables.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <optional>

// One shared state, because the selection and paint callbacks are plain function pointers and
// receive no chooser of their own.
FileChooserState g_fileChooser;

namespace {

// An ordinary preview is 117 by 117 pixels of two bytes each; a campaign map is 170 by 170 of one
// byte each. Both are read from the same header field.
constexpr int32_t kPreviewSide = 117;
constexpr int32_t kCampaignMapSide = 170;
// Width times height from which the size text gets its extra remark: 400 by 320 is exactly 128000
// and gets it.
constexpr int32_t kLargeMapCells = 128000;
constexpr int32_t kStateStackDepth = 10;
constexpr int32_t kFirstStartYear = 1800, kLastStartYear = 2100, kStartYearStep = 5;

bool isSaveMode(int32_t mode) {
    return mode == kChooseSaveGame || mode == kChooseSaveMap || mode == kChooseSaveCampaignGame;
}
bool listsMaps(int32_t mode) {
    return mode == kChooseSaveMap || mode == kChooseLoadMap || mode == kChooseSetupMap ||
           mode == kChooseSetupNewGameMap;
}
// A range test: it relies on the set-up modes being numbered without a break between these two.
bool insideSetupScreen(int32_t mode) {
    return mode >= kChooseSetupGame && mode <= kChooseSetupSavedGame;
}
bool setupMapMode(int32_t mode) {
    return mode == kChooseSetupMap || mode == kChooseSetupNewGameMap || mode == kChooseSetupSavedGame;
}

// Controls of the chooser's window, or of the set-up screen's in the modes that run inside it.
void tell(uint32_t command, uint32_t control, uintptr_t value) {
    if (g_fileChooser.window)
        g_fileChooser.window->sendEvent(command, control, value, 0);
    else
        routeEventArgs(command, control, value, 0);
}
// Callers pass temporaries such as std::to_string(year), so the pointer is good only until the
// call returns.
void tellText(uint32_t control, const std::string& text) {
    tell(CMD_SET_TEXT, control, reinterpret_cast<uintptr_t>(text.c_str()));
}

// Compares without regard to case. The loop ends at the first difference or at a shared
// terminator, so a name that is merely the start of the other is not the same.
bool sameName(const char* a, const char* b) {
    for (;; ++a, ++b) {
        const int ca = std::tolower(uint8_t(*a)), cb = std::tolower(uint8_t(*b));
        if (ca != cb || !ca) return ca == cb;
    }
}
// Stops at the end of the array, so a name that fills it without a terminator is not read past.
// Equal names give false both ways, as sorting requires.
bool sortsBefore(const FileListEntry& a, const FileListEntry& b) {
    const char *x = a.header.name, *y = b.header.name;
    for (size_t i = 0; i < sizeof a.header.name; ++i) {
        const int ca = std::tolower(uint8_t(x[i])), cb = std::tolower(uint8_t(y[i]));
        if (ca != cb) return ca < cb;
        if (!ca) return false;
    }
    return false;
}

// nameSum adds up the checksums of the accepted file names, extension included. Being a sum it
// does not depend on the order in which a folder lists its files.
struct FolderWalk {
    std::vector<FileListEntry> entries;
    uint32_t nameSum = 0;
};

// Whether a chosen row, which names its file without the extension, would load this file: a name is
// opened as .MP2 (.GM2) before .MAP (.GAM), so the older form under a name that has both is never it.
bool loadsUnderItsName(const std::string& name, const std::vector<std::string>& folder) {
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) return true;
    const std::string ext = name.substr(dot);
    const char* newExt = sameName(ext.c_str(), ".MAP")   ? ".MP2"
                         : sameName(ext.c_str(), ".GAM") ? ".GM2"
                                                         : nullptr;
    if (!newExt) return true;
    // For "Alps.MAP" this is "Alps.MP2"; if the folder holds that name in any case, the .MAP file
    // gets no row.
    const std::string newer = name.substr(0, dot) + newExt;
    for (const std::string& other : folder)
        if (sameName(other.c_str(), newer.c_str())) return false;
    return true;
}

// One folder's files that pass the current mode's test, one row for each name a choice loads. A file
// that vanished or no longer reads since the walk found it is left out.
FolderWalk walkFolder(const std::string& dir) {
    FolderWalk walk;
    // The patterns take in both forms of a file: "*.m*" matches .MAP and .MP2, "*.g*" matches .GAM
    // and .GM2.
    const char* pattern = listsMaps(g_fileChooser.mode) ? "*.m*" : "*.g*";
    const std::vector<std::string> names = plat::listFiles(dir, pattern);
    for (const std::string& name : names) {
        if (!isNotDotEntry(name.c_str())) continue;
        FileListEntry entry{};
        if (!loadsUnderItsName(name, names) ||
            !readWorldFileHeaderAt(dir + "\\" + name, &entry.header, nullptr) ||
            !headerFitsChooserMode(entry.header, g_fileChooser.mode))
            continue;
        walk.nameSum += checksum(name.data(), name.size());
        // The row keeps the name without its extension, cut at the last dot; a name without a dot
        // is kept whole. A name too long for the field is shortened.
        std::snprintf(entry.fileName, sizeof entry.fileName, "%s", name.substr(0, name.rfind('.')).c_str());
        walk.entries.push_back(entry);
    }
    return walk;
}

// A list entry as one name across openings: a map and a saved game may share a file name.
std::string entryKey(const FileListEntry& entry) {
    return std::string(listsMaps(g_fileChooser.mode) ? "maps\\" : "games\\") + entry.fileName;
}

// The confirm buttons are active only while there is something to confirm: a selected row or an
// acceptable typed name.
void updateButtons() {
    const bool on = g_fileChooser.selected >= 0 || g_fileChooser.typedIsChoice;
    for (uint32_t id : {kChooserConfirm, kChooserConfirmAlt})
        tell(on ? CMD_SET_STATE : CMD_CLEAR_STATE, id, kStateActive);
}

// The list's callback, also called directly by fillControls. Any call drops the typed name, so a
// row and a typed name are never both the choice. A row outside the entries counts as no
// selection.
void onSelectionChanged(int32_t row, int32_t) {
    g_fileChooser.typedName.reset();
    g_fileChooser.typedIsChoice = false;
    g_fileChooser.selected = row >= 0 && row < int32_t(g_fileChooser.entries.size()) ? row : -1;
    const FileListEntry* entry =
        g_fileChooser.selected >= 0 ? &g_fileChooser.entries[size_t(g_fileChooser.selected)] : nullptr;
    if (entry) tellText(kChooserName, entry->header.name);
    if (entry && setupMapMode(g_fileChooser.mode)) {
        // With two or more seats the set-up name is left as it is; with fewer it follows the
        // chosen map.
        if (getSeatCount() < 2) tellText(kChooserSetupName, entry->header.name);
        tell(CMD_SET_TEXT, kChooserSetupPreview, reinterpret_cast<uintptr_t>(entry->header.preview));
        tell(CMD_REFRESH, kChooserPreview, 0);
        // Filling keeps the year only where the player stepped it: a year left from another map, in
        // this opening or an earlier one, would start this map in another's year.
        if (g_fileChooser.filling == 0 || g_fileChooser.setupStartYear < kFirstStartYear ||
            g_fileChooser.yearSteppedFor != entryKey(*entry)) {
            g_fileChooser.setupStartYear = int32_t(entry->header.startYear);
            g_fileChooser.yearSteppedFor.clear();
        }
        tellText(kChooserStartYear, std::to_string(g_fileChooser.setupStartYear));
    }
    // Stays empty when nothing is selected, which clears the size shown for the earlier row.
    std::string size;
    if (entry) {
        const uint32_t w = entry->header.mapWidth, h = entry->header.mapHeight;
        size = formatMessage(getText(2343), std::to_string(w).c_str(), std::to_string(h).c_str());
        if (w * h >= uint32_t(kLargeMapCells)) size += formatMessage(getText(2344), "24");
    }
    tellText(kChooserMapSize, size);
    updateButtons();
}

// Runs on the first event of each opening. The filling counter is raised throughout, so that
// onSelectionChanged can tell this selection from one made by the player and keep a year stepped
// earlier for the same entry.
void fillControls() {
    ++g_fileChooser.filling;
    g_fileChooser.typedIsChoice = false;
    // Replaced before the list control is filled, because rows are looked up by number: row i of
    // the list must be entries[i].
    g_fileChooser.entries = buildFileList();
    g_fileChooser.listBuilt = true;
    g_fileChooser.selected = -1;
    tell(CMD_SET_PAINT_CALLBACK, kChooserPreview, reinterpret_cast<uintptr_t>(&drawFilePreview));
    tell(CMD_CLEAR_ROWS, kChooserList, 0);
    int32_t chosen = -1;
    for (size_t i = 0; i < g_fileChooser.entries.size(); ++i) {
        const FileListEntry& e = g_fileChooser.entries[i];
        tell(CMD_ADD_ROW, kChooserList, reinterpret_cast<uintptr_t>(e.header.name));
        if (sameName(e.header.name, g_scenario.name)) chosen = int32_t(i);
    }
    // Without an entry named like the current scenario, the first row is chosen for loading. In
    // the save modes nothing is chosen, so that confirming does not pick some unrelated file's
    // name.
    if (chosen < 0 && !g_fileChooser.entries.empty() && !isSaveMode(g_fileChooser.mode)) chosen = 0;
    tell(CMD_SET_SELECTION_CALLBACK, kChooserList, reinterpret_cast<uintptr_t>(&onSelectionChanged));
    const bool typing = isSaveMode(g_fileChooser.mode);
    tell(CMD_SET_EDITABLE, kChooserName, typing ? 1 : 0);
    if (typing)
        tell(CMD_SET_HELP_TEXT, kChooserName,
             reinterpret_cast<uintptr_t>(getText(g_fileChooser.mode == kChooseSaveMap ? 2346 : 2345)));
    tell(CMD_SELECT, kChooserList, uintptr_t(chosen));
    // The set-up screen's list may not be there to call back, nor a list selecting row -1 again.
    onSelectionChanged(chosen, 0);
    if (chosen < 0 && typing) {
        // Offers text 29 as the name to save under. This must follow onSelectionChanged, which
        // clears the typed name.
        g_fileChooser.typedName = getText(29);
        tellText(kChooserName, *g_fileChooser.typedName);
        g_fileChooser.typedIsChoice = isSafeFileName(g_fileChooser.typedName->c_str());
        updateButtons();
    }
    --g_fileChooser.filling;
}

// Makes the text of the name field the choice in place of any selected row. The field is copied
// before anything else changes.
void takeTypedName() {
    auto* field = g_fileChooser.window
                      ? dynamic_cast<TextControl*>(g_fileChooser.window->findControl(kChooserName))
                      : nullptr;
    const std::string typed = field ? field->text : std::string();
    ++g_refreshSuspended;
    // Deselecting may call onSelectionChanged, which clears the typed name and its flag, so both
    // are set only after this.
    tell(CMD_SELECT, kChooserList, uintptr_t(-1));
    g_fileChooser.selected = -1;
    g_fileChooser.typedName = typed;
    // A typed name becomes a path under games\ or maps\: only a plain file name may be chosen.
    g_fileChooser.typedIsChoice = isSafeFileName(typed.c_str());
    updateButtons();
    --g_refreshSuspended;
    updateScreen();
}

// Moves the start year by five and holds it within the scenario's limits, where 0 means no limit,
// and then within 1800 to 2100. With 1828 as earliest year, a step down from 1830 gives 1828;
// another changes nothing and shows the message naming 1828.
void stepStartYear(bool up) {
    if (g_fileChooser.selected < 0) return;
    const FileListEntry& entry = g_fileChooser.entries[size_t(g_fileChooser.selected)];
    const ScenarioBlock& h = entry.header;
    int32_t year = g_fileChooser.setupStartYear + (up ? kStartYearStep : -kStartYearStep);
    const int32_t earliest = int32_t(h.earliestYear), latest = int32_t(h.latestYear);
    if (earliest && year <= earliest) year = earliest;
    if (latest && year >= latest) year = latest;
    year = std::clamp(year, kFirstStartYear, kLastStartYear);
    if (year != g_fileChooser.setupStartYear) {
        g_fileChooser.setupStartYear = year;
        // Remembers which entry the year was stepped for, so that a later filling keeps the year
        // for that entry alone.
        g_fileChooser.yearSteppedFor = entryKey(entry);
        tellText(kChooserStartYear, std::to_string(year));
        return;
    }
    showMessageBox(formatMessage(getText(up ? 2347 : 2348), std::to_string(year).c_str()).c_str(), 0);
}

// Turns the event into the end of the modal loop. openFileChooser compares the result with the
// confirm buttons' ids.
void endLoop(UiEvent* ev, uint32_t result) {
    ev->type = EV_END_MODAL;
    ev->p1 = result;
}

uint16_t blackPixel() {
    return g_backBuffer.isEightBit() ? g_blackIndex : uint16_t(packColor(0, 0, 0));
}

// A 5-5-5 colour in the back buffer's format.
uint32_t fromRgb555(uint16_t v) {
    // The mask drops the top bit, which is no part of a 5-5-5 colour, and keeps the index within 0
    // to 32767.
    if (g_backBuffer.isEightBit()) return g_rgbto8[v & 0x7FFF];
    return g_pixelFormat == 1 ? v : convert555ToNative(v);
}

// x and y must lie in 0 to 116. The pixel at x 1, y 2 starts at byte (2 * 117 + 1) * 2 = 470. It
// is copied out bytewise because the preview need not be aligned for 16-bit reads.
uint16_t previewPixel(const ScenarioBlock& h, int32_t x, int32_t y) {
    uint16_t v;
    std::memcpy(&v, h.preview + (size_t(y) * kPreviewSide + size_t(x)) * 2, 2);
    return v;
}

} // namespace

// Two tests: the number of seats must lie between tallies 2 and 3 of the header, except in the
// three map modes named first, and campaign files show only in campaign modes, other saved games
// only in theirs.
bool headerFitsChooserMode(const ScenarioBlock& header, int32_t mode) {
    const bool anySeats = mode == kChooseSaveMap || mode == kChooseLoadMap || mode == kChooseSetupMap;
    if (!anySeats) {
        const int64_t seats = getSeatCount();
        const int32_t least = int32_t(header.playerTallies[2]), greatest = int32_t(header.playerTallies[3]);
        if (seats < least || seats > greatest) return false;
    }
    const bool campaign = header.previewKind != 0;
    switch (mode) {
    case kChooseSaveGame:
    case kChooseLoadGame:
    case kChooseSetupGame:
    case kChooseSetupNewGameMap:
    case kChooseSetupSavedGame:
        return !campaign;
    case kChooseSetupCampaignGame:
    case kChooseSaveCampaignGame:
    case kChooseLoadCampaignGame:
        return campaign;
    default:
        return true;
    }
}

// Judges by the mode in g_fileChooser, so a caller outside an open chooser must set that first, as
// findDefaultMapName does.
bool isFileEligible(const char* fileName) {
    ScenarioBlock header;
    return readGameFileHeader(fileName, &header, nullptr) &&
           headerFitsChooserMode(header, g_fileChooser.mode);
}

std::vector<FileListEntry> buildFileList() {
    const std::string folder = listsMaps(g_fileChooser.mode) ? "maps" : "games";
    FolderWalk here = walkFolder(folder);
    const std::string base = alternateWorldPath(folder);
    // A base folder whose names add up as ours holds the same files: each is listed once.
    if (!base.empty()) {
        FolderWalk there = walkFolder(base);
        // When the sums differ, the rows of both folders are listed in full.
        if (there.nameSum != here.nameSum)
            here.entries.insert(here.entries.end(), there.entries.begin(), there.entries.end());
    }
    // The sort is stable, so of two entries with the same name the one from our own folder stays
    // ahead of the base folder's.
    std::stable_sort(here.entries.begin(), here.entries.end(), sortsBefore);
    return std::move(here.entries);
}

// Returns 1 with the name filled in when a choice was confirmed, else 0 with both strings
// untouched. A selected row comes before a typed name.
int32_t openFileChooser(int32_t mode, std::string* nameOut, std::string* gameNameOut) {
    // Nothing is drawn while the chooser is set up; the counter is given back as it was.
    const int32_t refresh = g_refreshSuspended;
    // The count stays this high until the first event has filled the controls;
    // handleFileChooserEvent then sets it to 0 and draws everything at once.
    g_refreshSuspended = 99;
    g_fileChooser.listBuilt = false;
    if (g_screenMode == kMainMapScreenMode) selectMapTool(0, false, -1, -1, -1, -1);
    g_fileChooser.mode = mode;
    uint32_t result = 0;
    if (insideSetupScreen(mode)) {
        // The set-up screen already has the controls, so the loop runs without a window, and tell
        // routes to whichever window owns them.
        result = runModalWindow(nullptr, handleFileChooserEvent, 0, 0, true, 0);
    } else {
        auto* window = new Window;
        // Centres a 562 by 572 area and then shifts it left by 16 and up by 20: a 1024 by 768
        // buffer gives x 215 and y 78.
        const int32_t x = (int32_t(g_backBuffer.width) - 562) / 2 - 16;
        const int32_t y = (int32_t(g_backBuffer.height) - 572) / 2 - 20;
        if (window->loadLayout(x, y, kFileChooserLayout)) {
            g_fileChooser.window = window;
            result = runModalWindow(window, handleFileChooserEvent, 0, 0, true, 0);
        } else {
            delete window;
        }
    }
    int32_t confirmed = 0;
    if (result == kChooserConfirm || result == kChooserConfirmAlt) {
        const int32_t row = g_fileChooser.selected;
        if (row >= 0 && row < int32_t(g_fileChooser.entries.size())) {
            const FileListEntry& e = g_fileChooser.entries[size_t(row)];
            *nameOut = e.fileName;
            // The scenario's own name is wanted only in the modes from kChooseLoadMap to
            // kChooseSetupSavedGame; for saving, the file name is enough.
            if (gameNameOut && mode >= kChooseLoadMap && mode <= kChooseSetupSavedGame)
                *gameNameOut = e.header.name;
            confirmed = 1;
        } else if (g_fileChooser.typedIsChoice && g_fileChooser.typedName) {
            *nameOut = *g_fileChooser.typedName;
            confirmed = 1;
        }
    }
    g_fileChooser.typedName.reset();
    g_fileChooser.typedIsChoice = false;
    g_fileChooser.entries.clear();
    g_fileChooser.selected = -1;
    if (Window* window = g_fileChooser.window) {
        // Cleared before the window is closed and deleted, so that nothing running meanwhile can
        // reach it through the shared state.
        g_fileChooser.window = nullptr;
        closeWindow(window);
        delete window;
    }
    g_refreshSuspended = refresh;
    // If the caller had refreshing suspended, the update is left to the caller.
    if (refresh == 0) updateScreen();
    return confirmed;
}

// Serves the chooser's window and the set-up screen alike. Closing events are rewritten by
// endLoop; in the set-up modes whatever is left over goes on to the set-up screen's own handler.
uint32_t handleFileChooserEvent(UiEvent* ev) {
    if (!g_fileChooser.listBuilt) {
        fillControls();
        g_refreshSuspended = 0;
        updateScreen(true, true);
    }
    if (g_screenHooks.runGameFrame) g_screenHooks.runGameFrame();
    const uint32_t control = uint32_t(ev->p1);
    if (ev->type == EV_CONTROL_ACTIVATED && control == kChooserList) {
        // Activating the list counts as pressing confirm. With no row selected this still confirms
        // nothing unless a typed name stands, since openFileChooser checks again.
        endLoop(ev, kChooserConfirm);
        return 0;
    }
    if (ev->type == EV_CONTROL_ACTIVATED && control == kChooserName && isSaveMode(g_fileChooser.mode)) {
        takeTypedName();
        return 0;
    }
    if (ev->type == EV_CONTROL_RELEASED) {
        switch (control) {
        case kChooserConfirm:
        case kChooserCancel:
        case kChooserConfirmAlt:
        case kChooserCancelAlt:
            endLoop(ev, control);
            return 0;
        case kChooserYearUp:
        case kChooserYearDown:
            stepStartYear(control == kChooserYearUp);
            return 0;
        default:
            break;
        }
    }
    return insideSetupScreen(g_fileChooser.mode) ? gameSetupWindowHandler(ev) : 1;
}

// Paints the selected entry's preview at its own size of 117 by 117 from the control's corner,
// without scaling. The area is blacked out when nothing is selected or when the header marks
// another kind of preview.
void drawFilePreview(uint32_t, int32_t, int32_t, int32_t, int32_t x, int32_t y, int32_t w, int32_t h,
                     int32_t) {
    const FileListEntry* entry =
        g_fileChooser.selected >= 0 && g_fileChooser.selected < int32_t(g_fileChooser.entries.size())
            ? &g_fileChooser.entries[size_t(g_fileChooser.selected)]
            : nullptr;
    if (!entry || entry->header.previewKindCopy) {
        if (w > 0 && h > 0) fillRect(&g_backBuffer, x, y, w, h, blackPixel(), false, 0, 0, 0, 0);
        return;
    }
    for (int32_t py = 0; py < kPreviewSide; ++py)
        for (int32_t px = 0; px < kPreviewSide; ++px)
            setBackBufferPixel(x + px, y + py, fromRgb555(previewPixel(entry->header, px, py)));
}

// Draws a header's preview stretched to the given size, or the campaign map at its fixed size of
// 170. Edges are inclusive and cut to the clip rectangle when one is in force.
void drawScaledFilePreview(const ScenarioBlock* header, int32_t x, int32_t y, int32_t width, int32_t height,
                           bool campaignMap) {
    if (g_animationOnlyMode || width <= 0 || height <= 0) return;
    int32_t left = x, top = y, right = x + width - 1, bottom = y + height - 1;
    if (g_clipToDrawRect) {
        left = std::max(left, g_drawRect.left);
        top = std::max(top, g_drawRect.top);
        right = std::min(right, g_drawRect.right);
        bottom = std::min(bottom, g_drawRect.bottom);
        if (right < left || bottom < top) return;
    }
    // Without a header an ordinary preview becomes black, while a campaign map leaves the
    // background as it is.
    if (!header) {
        if (!campaignMap)
            fillRect(&g_backBuffer, left, top, right - left + 1, bottom - top + 1, blackPixel(), false, 0, 0,
                     0, 0);
        return;
    }
    if (campaignMap) {
        const uint32_t colours[4] = {0, packColor(5, 4, 2), packColor(18, 20, 23), packColor(21, 20, 17)};
        for (int32_t py = top; py <= std::min(bottom, y + kCampaignMapSide - 1); ++py)
            for (int32_t px = left; px <= std::min(right, x + kCampaignMapSide - 1); ++px) {
                const uint8_t v = header->preview[size_t(py - y) * kCampaignMapSide + size_t(px - x)];
                // Only the values 1 to 3 have a colour; any other leaves what lies beneath, so
                // entry 0 of the table is never drawn.
                if (v >= 1 && v <= 3) setBackBufferPixel(px, py, colours[v]);
            }
        return;
    }
    // 16.16 steps over the 117 source pixels, sampled from the unclipped corner.
    const uint32_t stepX = uint32_t(kPreviewSide << 16) / uint32_t(width);
    const uint32_t stepY = uint32_t(kPreviewSide << 16) / uint32_t(height);
    for (int32_t py = top; py <= bottom; ++py) {
        // Drawn 234 high, the step is 32768, half a source row, so row 5 samples source row 2. The
        // step is rounded down, so the last row cannot pass source row 116; the product is taken
        // in 64 bits so it cannot overflow.
        const int32_t sy = int32_t((uint64_t(py - y) * stepY) >> 16);
        for (int32_t px = left; px <= right; ++px) {
            const uint16_t v = previewPixel(*header, int32_t((uint64_t(px - x) * stepX) >> 16), sy);
            // 0xFFFF marks a pixel to leave out, so the background shows through; on an eight-bit
            // buffer it is drawn as a colour.
            if (v == 0xFFFF && !g_backBuffer.isEightBit()) continue;
            setBackBufferPixel(px, py, fromRgb555(v));
        }
    }
}

// Finds the file whose header carries the given name, ignoring case. It can run while a chooser is
// open: mode, flag and entries are put on a stack and restored, and the selected row is left alone
// because it fits again once the entries are back. At ten saved states it returns false and leaves
// nameOut unchanged.
bool findGameFileByName(const char* gameName, std::string* nameOut, bool savedGames) {
    if (int32_t(g_fileChooser.stack.size()) >= kStateStackDepth) return false;
    g_fileChooser.stack.push_back(
        {g_fileChooser.mode, g_fileChooser.typedIsChoice, std::move(g_fileChooser.entries)});
    g_fileChooser.entries.clear();
    g_fileChooser.mode = savedGames ? kChooseSetupGame : kChooseSetupMap;
    nameOut->clear();
    bool found = false;
    // The first match in sorted order wins, so for equal names our own folder comes before the
    // base folder.
    for (const FileListEntry& e : buildFileList())
        if (sameName(e.header.name, gameName)) {
            *nameOut = e.fileName;
            found = true;
            break;
        }
    FileChooserState::Saved& saved = g_fileChooser.stack.back();
    g_fileChooser.mode = saved.mode;
    g_fileChooser.typedIsChoice = saved.typedIsChoice;
    g_fileChooser.entries = std::move(saved.entries);
    g_fileChooser.stack.pop_back();
    return found;
}

void findDefaultMapName(std::string* nameOut) {
    nameOut->clear();
    const int32_t mode = g_fileChooser.mode;
    // isFileEligible reads the mode from the shared state, so it is set for the search and put
    // back on both ways out.
    g_fileChooser.mode = kChooseSetupNewGameMap;
    const std::string named = std::string(getText(98)) + ".MP2";
    const std::string patterns[3] = {
        gameFileExists(named.c_str(), true, true) ? named : std::string(getText(98)) + ".MAP", "*.MP2",
        "*.MAP"};
    // Tries the map named by text 98 first, then any .MP2, then any .MAP, each in our own folder
    // before the base one. If none is eligible, the name stays empty.
    for (const std::string& pattern : patterns) {
        for (const std::string& dir : {std::string("maps"), alternateWorldPath("maps")}) {
            if (dir.empty()) continue;
            for (const std::string& name : plat::listFiles(dir, pattern)) {
                if (!isNotDotEntry(name.c_str()) || !isFileEligible(name.c_str())) continue;
                *nameOut = name.substr(0, name.find('.'));
                g_fileChooser.mode = mode;
                return;
            }
        }
    }
    g_fileChooser.mode = mode;
}

// Filled only while a chooser is open: openFileChooser clears the entries and the selection before
// it returns.
const std::vector<FileListEntry>& fileChooserEntries() {
    return g_fileChooser.entries;
}
int32_t fileChooserSelection() {
    return g_fileChooser.selected;
}
Window* fileChooserWindow() {
    return g_fileChooser.window;
}

// Forgets the window pointer without closing or deleting the window, so it must not be called
// while a chooser is open.
void resetFileChooserState() {
    g_fileChooser = FileChooserState{};
}
