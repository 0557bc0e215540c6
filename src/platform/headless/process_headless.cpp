// A process that a test can watch stop, with the memory the test sets and no cursors to draw.
#include "platform/headless/headless_backend.h"
#include "platform/process_driver.h"

namespace plat {

namespace {
uint64_t g_headlessMemory = UINT64_C(256) << 20;

void endProcess(int code) {
    throw ProcessExit{code};
}
uint64_t physicalMemory() {
    return g_headlessMemory;
}
void applyShowCount(int) {}
void setSystemCursor(SystemCursor) {}
bool createCursor(const uint8_t*, int, int, void** native) {
    *native = nullptr;
    return true;
}
void setCursor(void*) {}
void freeCursor(void*) {}
void reset() {
    g_headlessMemory = UINT64_C(256) << 20;
}
} // namespace

void setHeadlessPhysicalMemory(uint64_t bytes) {
    g_headlessMemory = bytes;
}

const ProcessDriver headless::kProcessDriver{endProcess,   physicalMemory, applyShowCount, setSystemCursor,
                                             createCursor, setCursor,      freeCursor,     reset};

} // namespace plat
