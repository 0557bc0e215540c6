// A small world with the clock, the command queues and the message lists at their start state.
#pragma once
#include "engine/language.h"
#include "engine/memory.h"
#include "engine/timing.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "sim/calendar.h"
#include "sim/commands.h"
#include "support/temp_dir.h"
#include "world/messages.h"
#include "world_fixture.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

class ClockTest : public WorldTest {
  protected:
    void SetUp() override {
        resetCalendarState();
        resetCommandState();
        resetMessagesState();
        WorldTest::SetUp(); // the new world's main map screen sets the game running
        createCommandQueueTables();
        // What starting a scenario sets.
        g_commands.gameStarted = true;
        g_commands.clockStarted = true;
    }
    void TearDown() override {
        destroyCommandQueueTables();
        g_netPlayerCount = 0;
        resetCalendarState();
        resetCommandState();
        resetMessagesState();
        resetLanguageState();
        WorldTest::TearDown();
    }

    static void setDate(uint32_t year, uint32_t month, uint32_t day, uint32_t hour, uint32_t minute) {
        g_gameState.date = makeGameDate(year, month, day, hour, minute);
        g_gameState.minuteCounter = gameDateRecordToMinutes(g_gameState.date);
    }

    static void queueLocal(const std::vector<uint8_t>& record) { queueCopy(g_localCommandQueue, record); }
    static void appendOutgoing(const std::vector<uint8_t>& record) {
        queueCopy(g_outgoingCommandQueue, record);
    }
    static void queueCopy(RecordTable* queue, const std::vector<uint8_t>& record) {
        void* copy = memAlloc(record.size());
        std::memcpy(copy, record.data(), record.size());
        CommandQueueEntry entry{copy};
        queue->add(&entry);
    }

    // A command of the type's own size, its payload filled with a pattern.
    static std::vector<uint8_t> command(uint32_t type, uint32_t size = 0, uint8_t seed = 1) {
        if (size == 0) size = commandSizeOfType(type);
        std::vector<uint8_t> r(size);
        initGameCommand(r.data(), type, size);
        for (uint32_t i = kCommandHeaderSize; i < size; ++i)
            r[i] = static_cast<uint8_t>(seed + i);
        return r;
    }
};
