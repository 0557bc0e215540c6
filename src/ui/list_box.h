// A scrollable list of text rows with a data word each: selection by mouse and keys, re-clicks and
// double clicks, owner-drawn or owner-prepared rows, and a child scroll bar kept in step.
#pragma once
#include "ui/control.h"

#include <string>
#include <vector>

struct WinControlEntry;
class ScrollBarControl;
class ButtonControl;

constexpr size_t kListBoxRecordSize = 145;
constexpr uint32_t kOptListEnterConfirms = 0x80;
constexpr uint32_t kOptListFollowsNewest = 0x100;

struct ListBoxRecord {
    ControlRecord common;
    int32_t visibleRows = 0, rowsLeft = 0, rowsTop = 0, rowWidth = 0, rowHeight = 0, rowGap = 0;
    uint32_t scrollWords[3] = {};
    int32_t scrollBarX = 0, scrollBarY = 0;
    uint32_t textJustifyH = 0, textJustifyV = 0, keysEnabled = 0, rowBackdrop = 0, rowBackdropImage = 0;
    const char* rowImageSetName = nullptr;
    int32_t rowBackdropExtra = 0;
    uint32_t selectionInverted = 0, rowSeparators = 0, scrollBarAuto = 0, dropDown = 0, isPopup = 0;
};

class ListBoxControl;
using ListRowFn = void (*)(int32_t row, int32_t data);
using ListPrepareFn = void (*)(ListBoxControl* list, int32_t row, int32_t data, int32_t x, int32_t y,
                               int32_t w, int32_t h);
using ListReleaseFn = void (*)(ListBoxControl* list, int32_t row, int32_t data);
using ListPaintRowFn = void (*)(const char* text, int32_t data, int32_t x, int32_t y, int32_t w, int32_t h,
                                int32_t isSelected);

class ListBoxControl : public Control {
  public:
    ListBoxRecord cfg; // the kind's fields as recorded
    void* rowImageSet = nullptr;
    std::vector<std::string> rowTexts;
    std::vector<int32_t> rowDataWords;
    int32_t topRow = 0, maxTopRow = 0, shownRows = 0, selectedRow = -1;
    bool tracking = false;
    int32_t lastClickRow = -1;
    uint32_t lastClickTime = 0, lastAutoScroll = 0;
    int32_t preparedFirst = 0;
    std::vector<int32_t> preparedData;
    int32_t rebuildSuppressed = 0;
    ScrollBarControl* scrollBar = nullptr;
    uint16_t scrollBarId = 0;
    // A drop-down's button and open pop-up; a pop-up's drop-down.
    ButtonControl* dropButton = nullptr;
    uint16_t dropButtonId = 0;
    ListBoxControl* popup = nullptr;
    uint16_t popupId = 0;
    std::vector<Control*> popupFrame; // the pictures around the open pop-up
    ListBoxControl* dropDownOwner = nullptr;
    // Measured from the drop-down's images: the button's x, the pop-up's top, row and bottom
    // heights and the x of its scroll strip.
    int32_t buttonX = 0, popupTopHeight = 0, popupRowHeight = 0, popupBottomHeight = 0, popupStripX = 0;
    bool scrollBarShown = true;
    int32_t hoverSlot = -1, hoverLowerHalf = -1; // the page slot and half last told to the notify callback
    ListRowFn selectionCb = nullptr, topRowCb = nullptr;
    ListPrepareFn prepareCb = nullptr;
    ListReleaseFn releaseCb = nullptr;
    ListPaintRowFn paintRowCb = nullptr;

    ListBoxControl() = default;
    explicit ListBoxControl(const ListBoxRecord* record);
    ~ListBoxControl() override;
    void setListFields(const ListBoxRecord& r);
    bool hitTest(int32_t x, int32_t y, bool forPress) override;

    int32_t rowCount() const { return int32_t(rowTexts.size()); }
    int32_t findRow(int32_t data) const;
    int32_t findLastRow(int32_t data) const;
    int32_t rowData(int32_t i) const;
    void scrollTo(int32_t row, bool withSound);
    void select(int32_t row, bool updateScreenNow);
    void selectWithSound(int32_t row) { select(row, true); }
    void addRow(const char* text, int32_t data, bool quietly);
    void removeRow(int32_t i);
    void clear();
    void rebuildRows();
    void updateScrollBarState();
    void toggleDropDown();
    bool dropDownOpen() const { return popup != nullptr; }

    uint32_t handleEvent(UiEvent* event) override;
    void onMouseEnter(int32_t x, int32_t y, bool callHover, bool callNotify) override;
    void onAttached() override;
    void paint() override;
    void showHelp(int32_t x, int32_t y, int32_t item) override;

  private:
    int32_t pitch() const { return cfg.rowHeight + cfg.rowGap; }
    void recount();
    void refreshShown();
    uint32_t mouse(UiEvent* event);
    uint32_t keys(UiEvent* event);
    void autoScroll();
    void measureDropDown();
    void makeChildren();
    void openPopup();
    void closePopup(bool updateNow);
    uint32_t offerToDropDown(UiEvent* event);
    int32_t slotAt(int32_t x, int32_t y) const;
};

Control* createListBoxFromEntry(const WinControlEntry& entry);
