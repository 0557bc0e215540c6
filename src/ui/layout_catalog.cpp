#include "ui/layout_catalog.h"

namespace {

// The set-up screen: only its controls that take texts so far; the set-up screen adds the rest.
constexpr CatalogControl kSetupControls[] = {
    {kButtonControl,
     3135,
     0,
     0,
     700,
     690,
     140,
     40,
     0,
     {1674, "Start"},
     {1675, "Start the game with these settings"}},
    {kButtonControl, 3136, 0, 0, 860, 690, 140, 40, 0, {1676, "Back"}, {}},
};

// The kit's test dialog: a movable window dragged by its title picture, two buttons over a zone
// (layer order; the buttons are hit by their rectangles), a text control named as the help line.
constexpr CatalogControl kKitTestControls[] = {
    {kPictureControl, 1, 0, 0, 0, 0, 240, 20, 0, {}, {}},
    {kZoneControl, 2, 0, 5, 10, 30, 220, 60, 0, {}, {}},
    {kButtonControl, 3, 1, 5, 20, 40, 90, 30, kOptNoPixelHitTest, {}, {}},
    {kButtonControl, 4, 1, 5, 130, 40, 90, 30, kOptNoPixelHitTest, {}, {}},
    {kTextControl, 5, 2, 0, 10, 100, 220, 16, 0, {}, {}},
};

constexpr CatalogLayout kCatalog[] = {
    {"SETUP.WIN", 1024, 768, 0, 0, 1024, 768, 0, 0, kSetupControls},
    {"KITTEST.WIN", 240, 120, 0, 0, 240, 120, 1, 5, kKitTestControls},
};

} // namespace

std::span<const CatalogLayout> layoutCatalog() {
    return kCatalog;
}

WinLayout catalogWinLayout(const CatalogLayout& c) {
    WinLayout l;
    l.header.w = l.header.w2 = c.width;
    l.header.h = l.header.h2 = c.height;
    l.header.frameX = c.frameX;
    l.header.frameY = c.frameY;
    l.header.frameW = c.frameW;
    l.header.frameH = c.frameH;
    l.header.movable = c.movable;
    l.header.helpLineControlId = c.helpLineControlId;
    for (const CatalogControl& k : c.controls) {
        WinControlEntry e;
        e.typeBit = k.typeBit;
        e.common.id = k.id;
        e.common.typeBit = k.typeBit;
        e.common.layer = k.layer;
        e.common.group = k.group;
        e.common.x = k.x;
        e.common.y = k.y;
        e.common.width = k.width;
        e.common.height = k.height;
        e.common.options = k.options;
        e.record.assign(controlRecordSize(k.typeBit), 0);
        l.controls.push_back(std::move(e));
    }
    return l;
}
