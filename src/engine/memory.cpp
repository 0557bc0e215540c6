#include "engine/memory.h"

#include <cstdlib>
#include <cstring>

void* memAlloc(size_t size) {
    return std::malloc(size);
}

void memFree(void* block) {
    std::free(block);
}

void assignString(char** variable, const char* source) {
    char* copy = nullptr;
    // Copied before the old text is freed, so a source inside the held text stays readable.
    if (source) {
        size_t n = std::strlen(source) + 1;
        copy = static_cast<char*>(memAlloc(n));
        std::memcpy(copy, source, n);
    }
    freeAndNull(variable);
    *variable = copy;
}
