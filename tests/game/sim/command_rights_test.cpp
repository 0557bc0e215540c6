// A scenario's rules and other players' companies hold for every peer: a client's raw command record
// that breaks one, sent through the host's pipeline, changes nothing; the same record where the scenario
// allows it runs. Each case is measured against the same stretch of game time run without the command.
#include "economy/company_proposals.h"
#include "economy/economy_commands.h"
#include "economy/economy_records.h"
#include "railway/building.h"
#include "railway/building_types.h"
#include "railway/railway_commands.h"
#include "railway/train.h"
#include "railway/train_commands.h"
#include "sim/commands.h"
#include "sim/world_file_load.h"
#include "world/core_commands.h"
#include "world/map_grid.h"
#include "world/world_file.h"
#include "world/world_hash.h"

#include "game/coal_world.h"
#include "game/economy/economy_fixture.h"
#include "railway/railway_records.h"
#include "support/loopback_host.h"

#include <functional>

namespace {

constexpr uint32_t kClient = 77;

class CommandRights : public EconomyTest {
  public:
    struct Cell {
        int32_t x = 0, y = 0;
    };

  protected:
    void SetUp() override {
        EconomyTest::SetUp();
        ASSERT_TRUE(writeCoalWorldStream("coal"));
    }
    void TearDown() override {
        loopback::stopHost();
        EconomyTest::TearDown();
    }

    // The coal world with its company chaired by the client's player, one bond, shares held by him, an
    // owned station and train, a second company to buy, a spur of its track that no train uses, open
    // land beside its track for the map tools, and every rule on.
    void build() {
        resetRandomState();
        ASSERT_TRUE(loadWorldFile("coal", true)) << g_worldFileError;
        if (!g_outgoingCommandQueue) createCommandQueueTables(); // the load leaves the world's tables alone
        clearCommandQueues();
        resetCommandState();
        g_commands.gameRunning = g_commands.gameStarted = g_commands.clockStarted = true;
        g_netPlayerCount = 2;
        train = g_trainTable->firstId();
        company = uint32_t(getTrain(train)->owner);
        station = g_stationTable->firstId();
        player = joinPlayer(true, 5000000.0);
        getPlayer(player)->netPlayerId = kClient;
        getPlayer(player)->company = company;
        Company* c = getCompany(company);
        c->controllingPlayer = player;
        c->active = 1;
        if (c->sharesOutstanding < 100000) c->sharesOutstanding = 100000;
        if (Company::activeSlot(c) < 0) addRosterCompany(company);
        Company::moveCash(c, kCashItem, 5000000.0);
        Company::issueBond(c, 500000, 30, 0);
        hold(player, company, 20000);
        other = foundCompany(10000, 50.0f, 1000000.0);
        for (uint32_t id = g_buildingTable->firstId(); id; id = g_buildingTable->nextId(id))
            if (getBuilding(id)->kind != 0 && getBuilding(id)->owner == 0) industry = id;
        const Building* b = getBuilding(industry);
        getCompany(company)->territories[uint8_t(b->territory)].access |= 4;
        std::memset(g_gameState.rules, 1, sizeof g_gameState.rules);
        g_gameState.minimumCreditRating = 0.0f; // a bond at any rating
        g_scenario.improvementsForbidden = g_scenario.trainChangeForbidden = 0;
        g_scenario.runSettingForbidden = g_scenario.companyPurchaseForbidden = g_scenario.routeLock = 0;
        // A human company's new track starts from its own, so each map tool works beside a branch point.
        const std::vector<Cell> points = branchPoints();
        ASSERT_GE(points.size(), 3u) << "the coal world has room for the map tools";
        spurEnd = {points[0].x, points[0].y - 8}, trackStart = points[1];
        stationAt = {points[2].x, points[2].y - 6};
        // The nearest place north of the point where the command lets a small station and its track stand.
        for (int32_t dy = 0; dy >= -12; --dy)
            for (int32_t dx = -3; dx <= 3; ++dx) {
                const Cell at{points[2].x + dx, points[2].y + dy};
                getCompany(company)->territories[cellAt(at.x, at.y)->territory].access |= 2;
                if (!canPlaceBuildingByCommand(stationAt.x, stationAt.y, stationTypeRow(0, 0), company) &&
                    canPlaceBuildingByCommand(at.x, at.y, stationTypeRow(0, 0), company))
                    stationAt = at;
            }
        const LayTrackCommand spur = commandRecord(branch(points[0]));
        executeGameCommand(&spur);
        const uint16_t laid = cellAt(spurEnd.x, spurEnd.y)->trackPiece; // read by value: the record is packed
        ASSERT_NE(laid, 0) << "a spur no train uses";
        ASSERT_TRUE(canPlaceBuildingByCommand(stationAt.x, stationAt.y, stationTypeRow(0, 0), company));
    }

    // Cells of the company's plain track with open land for nine cells north and two cells each side,
    // read from the map, each at least eight columns from the one before, so what one case builds there
    // touches none of the others.
    std::vector<Cell> branchPoints() const {
        auto open = [](int32_t x, int32_t y) {
            const MapCell* cell = cellAt(x, y);
            return cell && !cell->trackPiece && !(cell->content & kCellKindMask) && !buildingAtCell(x, y);
        };
        std::vector<Cell> points;
        for (int32_t y = 0; y < g_mapHeight; ++y)
            for (int32_t x = 0; x < g_mapWidth; ++x) {
                const MapCell* cell = cellAt(x, y);
                const uint16_t id = cell->trackPiece;
                if (!id || getTrackPiece(id)->owner != company || buildingAtCell(x, y)) continue;
                if (!points.empty() && (points.back().y != y || x < points.back().x + 8)) continue;
                bool clear = true;
                for (int32_t j = y - 9; j < y && clear; ++j)
                    for (int32_t i = x - 2; i <= x + 2 && clear; ++i)
                        clear = open(i, j);
                if (clear) points.push_back({x, y});
            }
        return points;
    }

    // The world's hash after the client's record (or none) went through the host and the game ran on.
    uint64_t runWith(const std::function<void()>& forbid, const std::vector<uint8_t>* record) {
        loopback::startHost();
        if (forbid) forbid();
        // A record that changes nothing (the station renamed as it is) goes out either way, so both runs
        // have a batch and the clock the same release to run to.
        RenameStationCommand same{.station = int16_t(station)};
        std::memcpy(same.name, getStation(station)->name, sizeof same.name);
        const std::vector<uint8_t> neutral = bytes(same);
        queueOutgoingCommand(kClient, neutral.data(), uint32_t(neutral.size()));
        if (record) queueOutgoingCommand(kClient, record->data(), uint32_t(record->size()));
        advanceGameClock(100000); // held at the last batch's release
        advanceGameClock(0);      // the records due at the release minute itself
        loopback::stopHost();
        return computeWorldHash();
    }

  public: // the cases' records read them
    template <typename T> std::vector<uint8_t> bytes(T payload) {
        T blank;
        initGameCommand(&blank, T::kId, sizeof blank); // clears the whole record: the header alone is taken
        payload.header = blank.header;
        return recordBytes(payload);
    }
    // Single track from a branch point eight cells north.
    LayTrackCommand branch(Cell from) const {
        return {.company = int8_t(company),
                .x0 = int16_t(from.x),
                .y0 = int16_t(from.y),
                .x1 = int16_t(from.x),
                .y1 = int16_t(from.y - 8),
                .startDir = -1,
                .endDir = -1,
                .flags = 0x02};
    }

    uint32_t train = 0, company = 0, station = 0, player = 0, other = 0, industry = 0;
    Cell spurEnd, trackStart, stationAt;
};

TEST_F(CommandRights, ACommandTheScenarioOrOwnershipForbidsChangesNothingAndRunsWhereAllowed) {
    auto rule = [](int n) { return [n] { g_gameState.rules[n] = 0; }; };
    struct Case {
        const char* what;
        std::function<void()> forbid; // null: the record names another player's company
        std::function<std::vector<uint8_t>(CommandRights&)> record;
    };
    const Case cases[] = {
        {"sell shares", rule(0),
         [](CommandRights& t) {
             return t.bytes(TradeSharesCommand{
                 .player = int8_t(t.player), .company = uint8_t(t.company), .direction = -1});
         }},
        {"resign", rule(10),
         [](CommandRights& t) {
             return t.bytes(ResignChairmanCommand{.player = int8_t(t.player), .company = int8_t(t.company)});
         }},
        {"issue shares", rule(4),
         [](CommandRights& t) {
             return t.bytes(ChangeSharesCommand{.company = int8_t(t.company), .count = 1000});
         }},
        {"buy back shares", rule(5),
         [](CommandRights& t) {
             return t.bytes(ChangeSharesCommand{.company = int8_t(t.company), .count = -1000});
         }},
        {"dividend", rule(8),
         [](CommandRights& t) {
             return t.bytes(SetDividendCommand{.company = int8_t(t.company), .dividend = 2.0f});
         }},
        {"bankruptcy", rule(3),
         [](CommandRights& t) { return t.bytes(DeclareBankruptcyCommand{.company = int8_t(t.company)}); }},
        {"issue a bond", rule(6),
         [](CommandRights& t) {
             return t.bytes(IssueBondCommand{.company = int8_t(t.company), .principal = 500000, .term = 30});
         }},
        {"repay a bond", rule(7),
         [](CommandRights& t) {
             return t.bytes(RepayBondCommand{.company = int8_t(t.company), .bondIndex = 0});
         }},
        {"buy an industry", rule(16),
         [](CommandRights& t) {
             return t.bytes(
                 IndustryTradeCommand{.company = int8_t(t.company), .building = t.industry, .buySell = 1});
         }},
        {"shareholder vote", rule(9),
         [](CommandRights& t) {
             return t.bytes(
                 OpenShareholderVoteCommand{.company = uint8_t(t.other), .player = uint8_t(t.player)});
         }},
        {"buy a train", rule(11),
         [](CommandRights& t) {
             return t.bytes(BuyTrainCommand{.company = int8_t(t.company),
                                            .engineType = uint8_t(trainEngineType(getTrain(t.train)))});
         }},
        {"improve a station", [] { g_scenario.improvementsForbidden = 1; },
         [](CommandRights& t) {
             return t.bytes(ImproveStationCommand{.station = int16_t(t.station), .improvements = 1u << 5});
         }},
        {"delete a train", [] { g_scenario.trainChangeForbidden = 1; },
         [](CommandRights& t) { return t.bytes(DeleteTrainCommand{.train = uint16_t(t.train)}); }},
        {"run-setting gate", [] { g_scenario.runSettingForbidden = 1; },
         [](CommandRights& t) {
             return t.bytes(SetRunSettingGateCommand{.train = uint16_t(t.train), .value = 40});
         }},
        {"stop's high option", [] { g_scenario.routeLock = 1; },
         [](CommandRights& t) {
             return t.bytes(SetStopOptionHighCommand{.train = uint16_t(t.train), .stop = 0, .value = 2});
         }},
        {"stop's cars", [] { g_scenario.routeLock = 1; },
         [](CommandRights& t) {
             return t.bytes(SetStopCargoCommand{
                 .train = uint16_t(t.train), .stop = 0, .cargo = {45, 255, 255, 255, 255, 255}});
         }},
        {"buy a company", [] { g_scenario.companyPurchaseForbidden = 1; },
         [](CommandRights& t) {
             return t.bytes(ProposeToCompanyCommand{
                 .company = uint8_t(t.company), .otherCompany = uint8_t(t.other), .amount = 90});
         }},
        {"bulldoze", rule(kRuleBulldoze),
         [](CommandRights& t) {
             return t.bytes(BulldozeCommand{.company = int8_t(t.company),
                                            .x = int16_t(t.spurEnd.x),
                                            .y = int16_t(t.spurEnd.y),
                                            .radius = 1});
         }},
        {"lay track", rule(kRuleLayTrack), [](CommandRights& t) { return t.bytes(t.branch(t.trackStart)); }},
        {"build a station", rule(kRuleBuildStations),
         [](CommandRights& t) {
             return t.bytes(PlaceBuildingCommand{.company = int8_t(t.company),
                                                 .x = int16_t(t.stationAt.x),
                                                 .y = int16_t(t.stationAt.y),
                                                 .buildingType = uint8_t(stationTypeRow(0, 0)),
                                                 .artStyle = 0xFF});
         }},
        {"another player's company", nullptr,
         [](CommandRights& t) {
             return t.bytes(IssueBondCommand{.company = int8_t(t.other), .principal = 500000, .term = 30});
         }},
    };
    build();
    const uint64_t idleAllowed = runWith(nullptr, nullptr);
    for (const Case& k : cases) {
        build();
        const std::vector<uint8_t> record = k.record(*this);
        const uint64_t idle = k.forbid ? runWith(k.forbid, nullptr) : idleAllowed;
        build();
        EXPECT_EQ(runWith(k.forbid, &record), idle) << k.what << " is refused";
        if (!k.forbid) continue;
        build();
        EXPECT_NE(runWith(nullptr, &record), idleAllowed) << k.what << " runs where the scenario allows it";
    }
}

} // namespace
