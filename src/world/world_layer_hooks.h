// What the world asks of the layers above it: the railway's rules, the economy's records and news, the
// clock's state, the screens' mode and the view's caches. The simulation fills its members at
// compile time (sim/world_layer_hooks.cpp), so every program that links it, headless ones and tests
// included, has them before anything runs; the screens and the view fill theirs as they start. A member
// left null answers as a world without that layer: nothing done, no record made (0), no route, no reason
// to refuse.
#pragma once
#include <cstdint>

struct BuildingRecord;
struct CompanyRecord;
struct RecordTable;
struct TrainRecord;
struct TrainUnitRecord;
enum LedgerLine : uint32_t;

struct WorldLayerHooks {
    // The simulation's command pipeline, which every layer sends its records into (submitGameCommand).
    void (*submitCommand)(const void* record) = nullptr;

    // The railway.
    // Whether track joins the two cells.
    bool (*findRoute)(int32_t x1, int32_t y1, int32_t x2, int32_t y2) = nullptr;
    // A train's run state, halt detail and reason (Train::setState): the right of way halts the holder
    // of a slot that a train of higher priority takes.
    void (*setTrainState)(TrainRecord* train, int32_t state, int32_t detail, int32_t reason) = nullptr;
    // Id of the ordinary city nearest the cell; 0 when there is none.
    uint32_t (*nearestCity)(int32_t x, int32_t y) = nullptr;
    // The railway records of a world read from a file or a peer: null when they are sound, else why not.
    const char* (*checkSavedRailwayRecords)(const RecordTable& stations, const RecordTable& buildings,
                                            const RecordTable& links, const RecordTable& loads,
                                            const RecordTable& groundCells) = nullptr;
    // The economy.
    // Income booked to a company's ledger line (and cash) (Company::bookIncome).
    void (*bookIncome)(CompanyRecord* company, LedgerLine line, double amount) = nullptr;
    // Scenario events at their triggers.
    void (*runEventsForTrigger)(int32_t kind) = nullptr;
    uint32_t (*addNewsItem)(const char* headline, const char* body, int32_t kind) = nullptr;
    void (*answerShareholderVote)(const char* question, uint32_t ballot, uint32_t player, uint32_t company,
                                  uint32_t proposer) = nullptr;
    uint32_t (*findOldestNewsItem)(int32_t unreadOnly) = nullptr;
    void (*openNewspaper)(uint32_t newsId) = nullptr;
    // A world just read: a manager candidate for a company of an older file (start -1: a random start;
    // -1 when none suits).
    int32_t (*pickManagerCandidate)(CompanyRecord* company, int32_t start) = nullptr;

    // The clock and the command pipeline.
    // The station groups are renumbered at the clock's next pass.
    void (*stationGroupsDue)() = nullptr;

    // The screens.
    // A new world is shown on the main map screen. Without screens (the simulation's own answer) a lone
    // seat's game runs, as it does once the main map shows.
    void (*showMainMap)() = nullptr;
    // The speed controls after a world is loaded or begun (and the paused notice).
    void (*showSpeedAfterLoad)() = nullptr;

    // The view.
    // Back to the state before any world: the view's dirty regions, camera, tools and panels.
    void (*resetView)() = nullptr;
};
extern WorldLayerHooks g_worldLayerHooks;
