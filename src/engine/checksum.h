#pragma once
#include <cstddef>
#include <cstdint>

// The checksum of saved worlds and network sync reports.
uint32_t checksum(const void* bytes, size_t length);
