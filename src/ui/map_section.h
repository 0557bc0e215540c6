// The map section (a window's view of the game map, drawn by the map view code) and the radar
// section (a mini-map on which a click or a drag moves the main map view).
#pragma once
#include "ui/control.h"
#include "ui/map_section_hooks.h"

#include <cstdint>

struct WinControlEntry;

enum : uint32_t { kOptUnregisterWhenHidden = 0x04, kOptShadeSection = 0x08 };
constexpr uint16_t kNoDragRadarId = 703;

// Scroll directions 0..7, 0 = up, clockwise; shared with zones and scroll bars.
extern const int32_t kScrollDirX[8];
extern const int32_t kScrollDirY[8];

class MapSectionControl : public Control {
  public:
    MapViewRecord view;

    MapSectionControl();
    explicit MapSectionControl(const ControlRecord* record);
    ~MapSectionControl() override;

    void onWindowResized(int32_t, int32_t, int32_t, int32_t) override {}
    void paint() override;
    void onStateChanged() override;
    void scrollStep(int32_t kind, int32_t direction, int32_t repeatCount) override;
    // The scroll step's answer: kind - 1 for kinds other than 1, else 1 once the view scrolled.
    int32_t stepScroll(int32_t kind, int32_t direction, int32_t repeatCount);
    // Redraws the section's rectangle in section pixels; -1 for the whole section.
    void redraw(int32_t left, int32_t top, int32_t right, int32_t bottom);

  private:
    void initView();
    void ensureRegistered();
};

class RadarSectionControl : public Control {
  public:
    float originX = 0, originY = 0; // map cells at the top-left corner
    float spanX = 0, spanY = 0;     // map cells across and down
    int32_t hoveredItem = -1;
    ControlDrawFn radarDraw = nullptr;
    uint32_t xStep = 0, yStep = 0;                   // section pixels per cell, 16.16
    uint32_t cellsPerPixelX = 0, cellsPerPixelY = 0; // 16.16

    RadarSectionControl() = default;
    explicit RadarSectionControl(const ControlRecord* record, const uint8_t* extra16 = nullptr);

    uint32_t handleEvent(UiEvent* event) override;
    void onMouseEnter(int32_t x, int32_t y, bool moving, bool notify) override;
    void paint() override;
    void scrollStep(int32_t kind, int32_t direction, int32_t repeatCount) override;
    // kind - 1 for kinds other than 1; 0 when the origin did not move, else 1.
    int32_t stepScroll(int32_t kind, int32_t direction, int32_t repeatCount);

    void computeScale();
    // The main view's four corners in screen pixels; false without a main view.
    bool viewFrame(int32_t xs[4], int32_t ys[4]);
    void redrawViewFrame();
    // Moves the main view while the left button is held; (x, y) is where the press was.
    void drag(int32_t x, int32_t y);

  private:
    int32_t reportedItem = -1;
    void dragStep(MapViewRecord* view, int32_t x, int32_t y, float fx, float fy);
};

// The main map section's camera record, null when there is none (the map view code's
// findMainMapView gives it as the view).
MapViewRecord* findMainMapViewRecord();

Control* createMapSectionFromEntry(const WinControlEntry& entry);
Control* createRadarSectionFromEntry(const WinControlEntry& entry);
// Plugs both kinds into the layout loader and the screen update's map redraw.
void installSectionKinds();
