// The seam between the world and whatever shows it: the simulation marks what it changed, and the view
// drains the marks once a frame, before the frame's screen update, and draws them. Nothing here draws,
// and with no view watching a mark records nothing, so a headless run pays for none of it.
#pragma once
#include <cstdint>
#include <vector>

// An inclusive box of map cells; empty while x0 > x1.
struct CellBox {
    int32_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    bool empty() const { return x0 > x1 || y0 > y1; }
    // Grows to cover `other` too.
    void merge(const CellBox& other);
    bool operator==(const CellBox&) const = default;
};

struct ViewMarks {
    CellBox track;               // cells whose track pictures changed
    CellBox trackPreview;        // cells whose track preview changed
    CellBox ground;              // cells whose ground blends changed
    CellBox rivers;              // cells whose river pieces changed
    CellBox cellMarks;           // cells whose mark pieces changed
    CellBox cells;               // cells whose objects changed: drawn again as they are
    CellBox sections;            // cells the map sections draw again
    bool wholeMap = false;       // every map view drawn again
    bool overviews = false;      // every overview map drawn again
    bool statusDisplays = false; // the date and money displays
    bool wholeScreen = false;    // every window drawn again
    bool newWorld = false;       // a world just set up: the main screen's panels start as for one
    bool any() const {
        return !track.empty() || !trackPreview.empty() || !ground.empty() || !rivers.empty() ||
               !cellMarks.empty() || !cells.empty() || !sections.empty() || wholeMap || overviews ||
               statusDisplays || wholeScreen || newWorld;
    }
};

void markTrackCells(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void markTrackPreviewCells(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void markGroundCells(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void markRiverCells(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void markCellMarkCells(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void markCells(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void markMapSections(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void markWholeMap();
void markOverviewMaps();
void markStatusDisplays();
void markWholeScreen();
void markNewWorld();

// While the world is mid-change (a command, a clock pass, a company merging) a view must not show it
// half done, whatever draws in between (a message box, the newspaper). Holds nest.
void holdView();
void releaseView();
struct ViewHold {
    ViewHold() { holdView(); }
    ~ViewHold() { releaseView(); }
    ViewHold(const ViewHold&) = delete;
    ViewHold& operator=(const ViewHold&) = delete;
};

// Filled by the view when it starts; null members answer as a world nobody shows.
struct ViewMarkHooks {
    void (*held)() = nullptr;     // a hold began
    void (*released)() = nullptr; // a hold ended
    // A new world replaced the old one (of another size when told): the view's caches of the old go now,
    // before anything of the new is drawn or asked.
    void (*worldReplaced)(bool sizeChanged) = nullptr;
    // The main view's rotation 0..3, which the cells' turning pieces are set for.
    int32_t (*mainViewRotation)() = nullptr;
};
extern ViewMarkHooks g_viewMarkHooks;

// The rotation 1 while the view left its member null, as without a main view.
int32_t mainViewRotation();

// Moves on every change to what the cells' pictures are drawn from: what was drawn of the map before
// may differ now.
extern uint64_t g_mapMarkGeneration;

// The view starts and stops watching; marks made while nobody watches are dropped.
void watchViewMarks(bool on);
bool viewMarksWatched();
// Takes the marks made since the last drain and forgets them.
ViewMarks drainViewMarks();
// Takes only the changed cells: what a view draws or picks from them must not wait for the frame's drain.
CellBox drainMarkedCells();
// Takes only the cells whose pictures changed (track, its preview, ground, rivers, mark pieces): a view
// that draws before the frame's drain builds them first.
ViewMarks drainPictureMarks();

// Records the simulation changed in a way a window shows, by kind and id. The screens drain them once a
// frame, before the view's marks, and refresh whatever shows the record; like the view's marks they are
// dropped while nobody watches.
enum class RecordKind : uint8_t {
    Train,            // a train bought, its engine replaced or the train removed: what shows it, whole
    TrainRunSetting,  // a train's run setting: its row and gauges
    TrainCars,        // a car added to a train: the rows that draw its consist
    Station,          // a station built or removed: the lists of the company's stations
    TrainFigures,     // a train's yearly figures: the list of the company's trains
    Holdings,         // a player's share holdings (by player)
    DissolvedCompany, // a company dissolved: its shares left the market
    CompanyFigures,   // a company's figures or books (by company): the pages that show them
    GameSpeed,        // the game's speed setting: the speed controls
    Companies,        // a company founded, gone or dissolved, or a world of them read: the company list
};
struct RecordMark {
    RecordKind kind;
    uint32_t id;
    bool operator==(const RecordMark&) const = default;
};
// Marked once however often it changes within a frame.
void markRecord(RecordKind kind, uint32_t id);
void watchRecordMarks(bool on);
// Takes the record marks made since the last drain, in the order first made, and forgets them.
std::vector<RecordMark> drainRecordMarks();
// Moves on with every record mark made while watched, even one already waiting: a screen that drew
// after the last one has nothing of them left to show.
uint64_t recordMarkSerial();

void resetViewMarks();
