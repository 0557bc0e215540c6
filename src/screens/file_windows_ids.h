// Control ids of the file chooser ("filerq.win") and the file options window ("fileopt.win"): the
// catalog writes them, the screens name them.
#pragma once
#include <cstdint>

constexpr const char* kFileChooserLayout = "filerq.win";
constexpr const char* kFileOptionsLayout = "fileopt.win";
// The chooser's list: its rows and their pitch (16 high, 4 apart), which its scroll bar's picture spans.
constexpr const char* kFileListImages = "filelist.imb";
constexpr int32_t kFileListRows = 20, kFileListRowHeight = 16, kFileListRowGap = 4;
constexpr int32_t kFileListScrollBar = kFileListRows * (kFileListRowHeight + kFileListRowGap);
// The set-up screen's chooser list: twelve rows at the same pitch, its scroll bar's picture as long.
constexpr const char* kSetupFileListImages = "setupfl.imb";
constexpr int32_t kSetupFileListRows = 12;
constexpr int32_t kSetupFileListScrollBar = kSetupFileListRows * (kFileListRowHeight + kFileListRowGap);

enum FileChooserControl : uint16_t {
    kChooserList = 401,
    kChooserName = 405,
    kChooserConfirm = 406,
    kChooserCancel = 407,
    kChooserPreview = 408,
    kChooserSetupPreview = 409, // the set-up screen's
    kChooserConfirmAlt = 410,
    kChooserCancelAlt = 411,
    kChooserMapSize = 412,
    kChooserSetupName = 3234, // the set-up screen's
    kChooserStartYear = 3238,
    kChooserYearUp = 3239,
    kChooserYearDown = 3240,
};

enum FileOptionsControl : uint16_t {
    kFileOptionsLoad = 501,
    kFileOptionsSave = 502,
    kFileOptionsStartScreen = 503,
    kFileOptionsQuit = 504,
    kFileOptionsClose = 505,
    kFileOptionsRestart = 506,
    kFileOptionsTutorial = 507,
};
