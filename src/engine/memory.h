// Heap blocks and the idioms around them. Every heap block of the program goes through these.
#pragma once
#include <cstddef>

// malloc: the memory is not cleared, and exhaustion is not checked.
void* memAlloc(size_t size);
void memFree(void* block);

// Frees the block a pointer variable holds (when it holds one) and nulls the variable.
template <typename T> void freeAndNull(T** variable) {
    if (*variable) {
        memFree(const_cast<void*>(static_cast<const void*>(*variable)));
        *variable = nullptr;
    }
}
// The game side's name for freeAndNull.
template <typename T> void freeAndClear(T** variable) {
    freeAndNull(variable);
}

// Frees the string held, then stores a fresh heap copy of source (nothing when source is null).
void assignString(char** variable, const char* source);
