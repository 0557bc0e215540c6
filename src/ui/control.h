// The base of the ten control kinds: the common record, enable/state/option bits, callbacks, the
// mouse behaviour shared by all kinds and the control command protocol 101-165.
#pragma once
#include "engine/ui_event.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

class Window;
class Control;

// The common control record as code builds it. On disk it is 53 bytes (see win_layout.h) and the
// four text and parent slots are ignored; here they are real pointers.
struct ControlRecord {
    uint16_t id = 0;
    uint16_t typeBit = 0;
    int8_t layer = 0; // compared signed
    uint16_t group = 0;
    int16_t x = 0, y = 0, width = 0, height = 0;
    uint8_t byte15 = 0;
    uint8_t hJustify = 0, vJustify = 0; // read by the kinds that draw a text
    uint16_t tint = 253;                // RGB 5-5-5; 253 = none
    uint8_t byte20 = 0;
    uint8_t pressSound = 0, releaseSound = 0, enterSound = 0, leaveSound = 0;
    uint8_t bytes25[6] = {};
    uint32_t options = 0;
    uint8_t font = 0; // 0 means font 2
    uint8_t style = 0;
    const char* helpText = nullptr;
    const char* helpTopic = nullptr;
    const char* imageSetName = nullptr;
    Control* parent = nullptr;
};

// Type bits of the ten kinds.
enum : uint16_t {
    kButtonControl = 0x1,
    kTextControl = 0x2,
    kPictureControl = 0x4,
    kListBoxControl = 0x8,
    kMapSectionControl = 0x10,
    kRadarSectionControl = 0x20,
    kSmackSectionControl = 0x40,
    kZoneControl = 0x80,
    kCheckBoxControl = 0x100,
    kScrollBarControl = 0x200,
};

// Enable bits (the program's) and state bits (the control's life).
enum : uint16_t { kEnableVisible = 1, kEnableInput = 2 };
enum : uint16_t {
    kStateShown = 1,
    kStateActive = 2,
    kStateInside = 4,
    kStateAcceptsDrop = 8,
    kStatePressed = 0x10,
    kStateHighlighted = 0x20,
};
enum : uint32_t {
    kOptRepaintOnHover = 1,
    kOptNoPixelHitTest = 2,
    kOptNoPress = 0x10,
    kOptNoHover = 0x20,
    kOptEditTimed = 0x200,
    kOptNoWindowDrag = 0x800,
};

// The six callbacks; each gets the control's id first.
using ControlNotifyFn = void (*)(uint32_t id, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e,
                                 int32_t f);
using ControlCarryFn = void (*)(uint32_t id, int32_t a);
using ControlDropFn = void (*)(uint32_t id);
using ControlDrawFn = void (*)(uint32_t id, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f,
                               int32_t g, int32_t h);
using ControlPointFn = void (*)(uint32_t id, int32_t x, int32_t y);

// The help pop-ups on a right press come from the game's screens (ui/screen_hooks.h).

class Control {
  public:
    ControlRecord rec;    // the pointer slots are not used once created
    std::string helpText; // owned copies
    std::string helpTopic;
    std::optional<std::string> imageSetName;
    Control* parent = nullptr;
    void* font = nullptr;
    uint16_t enable = kEnableVisible | kEnableInput;
    uint16_t state = kStateShown | kStateActive;
    int16_t initialX = 0, initialY = 0, initialWidth = 0, initialHeight = 0;
    uint16_t initialId = 0;
    Window* window = nullptr;
    Control* prev = nullptr;
    Control* next = nullptr;
    void* imageSet = nullptr;
    uint32_t kindWord = 0;
    ControlNotifyFn notifyCb = nullptr;
    ControlCarryFn carryCb = nullptr;
    ControlDropFn dropCb = nullptr;
    ControlPointFn pressCb = nullptr;
    ControlPointFn hoverCb = nullptr;
    ControlDrawFn drawCb = nullptr;

    // An empty control: the file constructors start here, then initFromRecord.
    Control();
    // Created by code: texts are copied, the image set and font loaded.
    explicit Control(const ControlRecord* record);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    void initFromRecord(const ControlRecord* record);
    void attachToWindow(Window* w);
    void detach();

    // The virtual operations, in slot order (slot 0, destroy, is the destructor).
    virtual uint32_t handleEvent(UiEvent* event);
    virtual void refresh();
    virtual void onWindowResized(int32_t layoutW, int32_t layoutH, int32_t newW, int32_t newH);
    virtual void onMouseEnter(int32_t x, int32_t y, bool callHover, bool callNotify);
    virtual void onMouseLeave();
    virtual void onAttached();
    virtual void paint();
    virtual void onStateChanged();
    virtual bool hitTest(int32_t x, int32_t y, bool forPress);
    virtual void scrollStep(int32_t kind, int32_t direction, int32_t repeatCount);
    virtual void zonePressed(int32_t kind, int32_t direction);
    virtual bool acceptsHover();
    virtual bool acceptsPress();
    virtual void fitToImage();
    virtual void drawBody(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g,
                          int32_t h);
    virtual void showHelp(int32_t x, int32_t y, int32_t item);
    virtual void onAttachedHook();
    virtual void onDetachedHook();
    virtual void onGeometryChanged();
    virtual void onStateChangedHook(int32_t a, int32_t b);
    virtual void onMouseEnterHook();
    virtual int32_t x();
    virtual int32_t y();
    virtual int32_t width();
    virtual int32_t height();

    void setState(uint16_t bits, int32_t x = 0, int32_t y = 0);
    void clearState(uint16_t bits);
    void setEnableBits(uint16_t bits);
    void setStyle(uint8_t style);
    bool isShown() const;
    bool isActive() const;
    void invalidate();
    void repaintDirty();
    bool isWhollyInDirtyList();
    bool isCoveredByWindowAbove();
    // True when a shown window higher in the stack lies over any part of the control.
    bool isOverlappedByWindowAbove() const;
    bool pixelHitTest(int32_t x, int32_t y);
    void beginCarriedImage(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e);
    void endCarriedImage();

    // Screen position of the control's corner.
    int32_t screenX() const;
    int32_t screenY() const;

  protected:
    void setImageSetName(const char* name);
    void loadFontFromRecord();
    void setHelpText(const char* text);
};

// Creates the control of a type bit from a layout entry; kinds not built yet make a plain control.
struct WinControlEntry;
using ControlFactory = Control* (*)(const WinControlEntry& entry);
// One slot per type bit, in bit order (0x1 .. 0x200).
extern ControlFactory g_controlFactories[10];
Control* createControlFromEntry(const WinControlEntry& entry);
int controlKindIndex(uint32_t typeBit); // -1 when not one of the ten
