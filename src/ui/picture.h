// A picture: one image of its set (optionally animated once), an area effect, or owner painting;
// a press can carry it with the mouse pointer.
#pragma once
#include "ui/control.h"

// Declares the picture control, the record its fields are loaded from, and the factory that builds
// one from a window's control entry.
struct WinControlEntry;

constexpr size_t kPictureRecordSize = 63;
constexpr uint32_t kOptGlowAlways = 0x40;
constexpr uint32_t kPictureAnimated = 0x100;

struct PictureRecord {
    ControlRecord common;
    int16_t image = 0;
    uint32_t fillMode = 0;
    uint32_t drawFlags = 0;
};

using PicturePaintFn = void (*)(uint32_t id, int32_t a, int32_t b, int32_t c, int32_t x, int32_t y, int32_t w,
                                int32_t h, int32_t e);

class PictureControl : public Control {
  public:
    int16_t image = 0;
    uint32_t fillMode = 0;
    uint32_t drawFlags = 0;
    int32_t drawOffsetX = 0, drawOffsetY = 0;
    // Once 1, fitToImage recomputes position and size from the anchor; while 0 it returns at once
    // and the record's rectangle stands.
    uint32_t fitToFrame = 0;
    int16_t anchorX = 0, anchorY = 0;
    // Value of g_animationTick at the last restart; paint subtracts it to get the animation's own
    // age.
    uint32_t animationStart = 0;
    PicturePaintFn paintCb = nullptr;

    PictureControl() = default;
    explicit PictureControl(const PictureRecord* record);
    void setPictureFields(const PictureRecord& r);
    void resetPictureFields();
    void restartAnimation();

    uint32_t handleEvent(UiEvent* event) override;
    void onAttached() override;
    void paint() override;
    void fitToImage() override;
    void drawBody(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g,
                  int32_t h) override;
};

Control* createPictureFromEntry(const WinControlEntry& entry);
