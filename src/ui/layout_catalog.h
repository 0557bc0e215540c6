// The one source of the layouts the data kit writes, of the program's control-text rows and of the
// English texts those rows name, so that layouts, rows and texts never drift apart.
#pragma once
#include "ui/win_layout.h"

#include <cstdint>
#include <span>

struct CatalogText {
    uint16_t number; // language text number; 0 = none
    const char* english;
};

struct CatalogControl {
    uint16_t typeBit;
    uint16_t id;
    int8_t layer;
    uint16_t group;
    int16_t x, y, width, height;
    uint32_t options;
    CatalogText caption; // a control-text row of kind 0
    CatalogText help;    // a control-text row of kind 1
};

struct CatalogLayout {
    const char* name;
    int32_t width, height;
    int32_t frameX, frameY, frameW, frameH;
    int32_t movable;
    int32_t helpLineControlId;
    std::span<const CatalogControl> controls;
};

std::span<const CatalogLayout> layoutCatalog();
// The layout as the kit writes it (no texts inside: they come from the control-text rows).
WinLayout catalogWinLayout(const CatalogLayout& layout);
