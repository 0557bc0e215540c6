// The common part of a control built in code rather than read from a layout.
#pragma once
#include "ui/control.h"

#include <cstdint>

// Its kind, id, layer and rectangle; every other field keeps the record's default until the caller
// sets it. The geometry is narrowed to the record's 16-bit fields, as a layout stores it.
inline ControlRecord commonRecord(uint16_t typeBit, uint16_t id, int32_t layer, int32_t x, int32_t y,
                                  int32_t width = 0, int32_t height = 0) {
    ControlRecord r;
    r.id = id;
    r.typeBit = typeBit;
    r.layer = int8_t(layer);
    r.x = int16_t(x);
    r.y = int16_t(y);
    r.width = int16_t(width);
    r.height = int16_t(height);
    return r;
}
