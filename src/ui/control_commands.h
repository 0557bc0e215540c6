// The control commands: event types 101 to 165 with which the program sets a control's state,
// geometry, texts, images, font and callbacks. p1 names the control by id (or by group where
// noted); the values ride in p2 and p3. Several numbers mean one thing to one kind and another to
// another kind; each name says which.
#pragma once
#include <cstdint>

enum ControlCommand : uint32_t {
    CMD_SET_STATE = 101,
    CMD_SELECT = 102, // list box: select row p2; scroll bar: position p2
    CMD_SET_STYLE = 103,
    CMD_SET_X = 104,
    CMD_SET_Y = 105,
    CMD_SET_WIDTH = 106,
    CMD_SET_HEIGHT = 107,
    CMD_SET_EDITABLE = 108,    // text control
    CMD_SELECT_BY_DATA = 109,  // list box: the last row whose data word is p2
    CMD_SET_IMAGE = 110,       // picture
    CMD_SET_ENABLE_BITS = 111, // by group
    CMD_SET_HELP_TEXT = 112,
    CMD_SET_TEXT = 113, // caption, text or label; stops at the control
    CMD_SET_IMAGE_SET = 114,
    CMD_MOVE = 115,
    CMD_SET_NORMAL_IMAGE = 116,   // button
    CMD_SET_PRESSED_IMAGE = 118,  // button
    CMD_SET_RANGE = 119,          // scroll bar
    CMD_SELECT_BY_DATA_ALT = 120, // list box: the same as CMD_SELECT_BY_DATA
    CMD_SET_TICKED = 121,         // check box
    CMD_CHANGE_IMAGE_SET = 122,   // as CMD_SET_IMAGE_SET when the name differs; passes on
    CMD_RESIZE = 123,
    CMD_PASS_TEXT = 124,      // as CMD_SET_TEXT, and passes on to later controls
    CMD_PASS_HELP_TEXT = 125, // as CMD_SET_HELP_TEXT, and passes on
    CMD_SET_FONT = 126,
    CMD_SET_SELECTION_CALLBACK = 127, // list box
    CMD_SET_PAINT_CALLBACK = 128,     // picture: paint; list box: paint row; radar: draw
    CMD_SET_NOTIFY_CALLBACK = 129,
    CMD_SET_CARRY_CALLBACK = 130,
    CMD_SET_DROP_CALLBACK = 131,
    CMD_SET_STEP_CALLBACK = 132,       // zone
    CMD_SET_ZONE_PRESS_CALLBACK = 133, // zone
    CMD_SET_PREPARE_CALLBACK = 134,    // list box
    CMD_SET_RELEASE_CALLBACK = 135,    // list box
    CMD_SET_COMPLETION_CALLBACK = 136, // video section
    CMD_SET_DRAW_CALLBACK = 137,
    CMD_SET_PRESS_CALLBACK = 138,
    CMD_SET_HOVER_CALLBACK = 139,
    CMD_SET_TOP_ROW_CALLBACK = 140,  // list box
    CMD_SET_POSITION_CALLBACK = 141, // scroll bar
    CMD_GET_TEXT = 142,              // text control: p2 = its text
    CMD_GET_SELECTION = 143,         // list box: p2 = the selected row
    CMD_CLEAR_ENABLE_BITS = 144,     // by group
    CMD_CLEAR_STATE = 145,
    CMD_ADD_ROW = 146,    // list box: text p2, data p3
    CMD_SET_ROW = 147,    // list box: row p4 gets text p2, data p3
    CMD_REMOVE_ROW = 148, // list box
    CMD_CLEAR_ROWS = 149, // list box
    CMD_REFRESH = 150,
    CMD_OPEN_VIDEO = 151,         // video section
    CMD_ADD_HOT_KEY = 152,        // button
    CMD_SHOW_SELECTION = 153,     // list box
    CMD_REBUILD_COLOURS = 154,    // video section, every one
    CMD_RESCALE_RADAR = 155,      // radar, every one
    CMD_DETACH_GROUP_IDS = 156,   // by group: ids become 0
    CMD_RESTORE_GROUP_IDS = 157,  // by group
    CMD_MOVE_GROUP = 158,         // by group: x += p2, y += p3
    CMD_MOVE_BY_INITIAL_ID = 159, // p1 = the initial id
    CMD_KEEP_OPTIONS = 160,       // options &= p2
    CMD_ADD_OPTIONS = 161,        // options |= p2
    CMD_UNTICK_GROUP = 162,       // check boxes of radio group p2 other than p1
    CMD_ADD_ROW_QUIETLY = 163,    // list box: as CMD_ADD_ROW without rebuild or repaint
    CMD_REFRESH_LISTS = 164,      // every list box
    CMD_GEOMETRY_CHANGED = 165,   // every control
};

inline constexpr uint32_t kFirstControlCommand = CMD_SET_STATE;
inline constexpr uint32_t kLastControlCommand = CMD_GEOMETRY_CHANGED;
