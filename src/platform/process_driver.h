// The process service's backend calls (platform/drivers.h).
#pragma once
#include "platform/process.h"

namespace plat {

struct ProcessDriver {
    void (*exit)(int code); // never returns
    uint64_t (*physicalMemory)();
    // Shows or hides the system cursor by its display count.
    void (*applyShowCount)(int count);
    void (*setSystemCursor)(SystemCursor c);
    // A cursor of the backend's own from the mask, or null where the backend draws none; false when
    // it could not be made.
    bool (*createCursor)(const uint8_t mask[256], int hotX, int hotY, void** native);
    void (*setCursor)(void* native);
    void (*freeCursor)(void* native);
    void (*reset)();
};

} // namespace plat
