// The desync check: each machine sums a few figures of its world once a game month and the host
// compares the sums of the same day; on a difference it says so and every machine takes a new seed.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

struct NetMachine;

#pragma pack(push, 1)
struct SyncSummary {
    uint16_t seed; // low 16 bits of the synchronised random seed
    double companies;
    double players;
    uint32_t trains;
    uint32_t buildings;
};
// Message 15's body.
struct SyncReport {
    uint32_t day;
    SyncSummary summary;
};
struct SyncReportEntry {
    uint8_t inUse;
    uint8_t rosterIndex; // 255 when unknown
    uint32_t day;
    SyncSummary summary;
};
#pragma pack(pop)
static_assert(sizeof(SyncSummary) == 26 && offsetof(SyncSummary, trains) == 18);
static_assert(sizeof(SyncReport) == 30 && sizeof(SyncReportEntry) == 32);

constexpr size_t kSyncReportEntries = 100;
struct SyncReportTable {
    bool inUse = false;
    std::array<SyncReportEntry, kSyncReportEntries> entries{};
};

enum SyncMismatchBit : uint32_t {
    kSyncSeedBit = 1,
    kSyncCompanyBit = 2,
    kSyncPlayerBit = 4,
    kSyncTrainBit = 8,
    kSyncBuildingBit = 16,
};
constexpr int32_t kSyncMismatchText = 2320;

void computeSyncSummary(SyncSummary& out);
// The day counter the reports are compared by: whole game days since the clock's start.
uint32_t syncDayCounter();
// From the clock's day change: on the first of a month (every day in network-debug mode) the report
// goes to the host, whose own goes straight to its comparison.
void sendSyncCheck(NetMachine& m);
// The host's comparison; returns the mismatch bits it reported (0: none).
uint32_t checkSyncReport(NetMachine& m, uint32_t reporter, const uint8_t* report);
