// Sound buffers that play on the fake clock, every call recorded and any made to fail.
#include "platform/clock.h"
#include "platform/headless/headless_backend.h"
#include "platform/sound_driver.h"

#include <algorithm>
#include <map>

namespace plat {

namespace {
bool g_headlessDevice = true;
std::vector<SoundCall> g_calls;
struct Failure {
    SoundResult result;
    int times;
};
std::map<std::string, Failure> g_failures;

// Logs the call, then returns the failure armed for exactly this op, or DS_OK. Each failing call
// uses up one of its times, and the last one erases the entry.
SoundResult enter(const char* op, SoundBufferId buffer, int64_t arg) {
    g_calls.push_back({op, buffer, arg});
    auto it = g_failures.find(op);
    if (it == g_failures.end()) return DS_OK;
    SoundResult r = it->second.result;
    if (--it->second.times <= 0) g_failures.erase(it);
    return r;
}

bool deviceAvailable() {
    return g_headlessDevice;
}
bool openDevice() {
    return true;
}
void closeDevice() {}
void detachMixer() {}

// Converts the time since lastMs into frames and moves lastMs up to now, so no interval is counted
// twice. At 22050 Hz, 500 ms gives 11025 frames; the fraction is kept in the double.
double elapsedFrames(uint32_t& lastMs, uint32_t frequency) {
    uint32_t now = tickCount();
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms.
    double frames = double(now - lastMs) * frequency / 1000.0;
    lastMs = now;
    return frames;
}

void reset() {
    g_headlessDevice = true;
    g_calls.clear();
    g_failures.clear();
}
} // namespace

const std::vector<SoundCall>& soundCalls() {
    return g_calls;
}
size_t countSoundCalls(const std::string& op) {
    return size_t(
        std::count_if(g_calls.begin(), g_calls.end(), [&](const SoundCall& c) { return c.op == op; }));
}
void clearSoundCalls() {
    // Failures still armed are kept; only reset clears them.
    g_calls.clear();
}
void setHeadlessSoundDevice(bool available) {
    g_headlessDevice = available;
}
void failSoundCall(const std::string& op, SoundResult result, int times) {
    // One entry for each op: arming it again replaces the earlier result and count.
    g_failures[op] = {result, times};
}

const SoundDriver headless::kSoundDriver{enter,       deviceAvailable, openDevice, closeDevice,
                                         detachMixer, elapsedFrames,   reset};

} // namespace plat
