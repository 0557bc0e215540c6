// Screen mode 1, the main map screen: its handler, view bookmarks and the calls the rest of the
// game makes into it; and the install step that hands the screens' answers to the lower layers.
#pragma once
#include "engine/ui_event.h"

#include <cstdint>
#include <string>
#include <vector>

struct RecordMark;

// The main screen's state for the run: bookmarks, the tutorial's timers, the overview kind, the
// last city search.
struct ViewBookmark {
    uint8_t used;
    int32_t x, y, rotation, zoom;
};
constexpr int32_t kViewBookmarks = 12;
struct MainScreenState {
    ViewBookmark viewBookmarks[kViewBookmarks] = {};
    int32_t overviewKind = 0, overviewKindShown = 0;
    bool bookmarksCleared = false;
    std::string lastSearch;
    int32_t selectionViewKind = 0;
};
extern MainScreenState g_mainScreen;

// 0 when the event was taken, 1 otherwise.
uint32_t handleMainScreenCommand(UiEvent* event);
void storeViewBookmark(int32_t slot);
bool recallViewBookmark(int32_t slot);
int32_t clearMapHighlights();
void askGameYear();
// The info panel's selection view for `kind` (7-9 a train bought by its state, else a tool's hint
// kind), when centring on the selection is switched on.
void showSelectionView(int32_t kind);
// 7, 8 or 9 by the engine kind of the train last bought (0, 1, any other).
int32_t boughtTrainSelectionKind();
// The info panel leaves the selection view when it shows `id`.
void closeSelectionView(int32_t id);
// The selection view's film ended: the default panel comes back.
void endSelectionView();
void playCashChime(int32_t count);
// Keeps the followed train or station in the info panel's small map and returns the panel to the
// default after a while. The frame runs it.
void autoFollowStep();
// Builds the main window's callbacks, side list and info panel once "mainwin.win" is on screen.
void prepareMainWindow();

// The frame's record marks the main screen answers: the company list refilled when the companies
// changed, the speed controls laid out when the speed did, the station and train tabs when the shown
// company's stations or trains did, and the info panel cleared of a train or station gone; each once
// however often marked.
void refreshMarkedMainScreen(const std::vector<RecordMark>& marks);

// Fills the world's, the message windows', the network's and the toolkit's hooks with the main
// screen's side list, info panel, help and chat. Run on every start path.
void installMainScreenHooks();
// Empties those members again, as a process starts.
void uninstallMainScreenHooks();
void resetMainScreenState();
