// Control ids of the game set-up screen ("SETUP.WIN"): the catalog writes them, the screen names them.
#pragma once
#include <cstdint>

enum SetupControl : uint16_t {
    kSetupFirstPanel = 3100,
    kSetupLastPanel = 3126,
    kSetupStartPanel = 3100,
    kSetupScenarioPanel = 3105,
    kSetupFirstConnectionPanel = 3113, // 3113 + type - 1 for the open connection type 2 to 5
    kSetupStart = 3130,
    kSetupLeaveGame = 3131,
    kSetupJoinSession = 3132,
    kSetupHostSession = 3133,
    kSetupRefreshSessions = 3134,
    kSetupSinglePlayer = 3135,
    kSetupNetwork = 3136,
    kSetupEditor = 3137,
    kSetupHighScores = 3138,
    kSetupCredits = 3139,
    kSetupExit = 3140,
    kSetupRandomMap = 3143,
    kSetupEditMap = 3144,
    kSetupNetworkHelp = 3145,
    kSetupTcpIp = 3146,
    kSetupIpx = 3147,
    kSetupModem = 3148,
    kSetupSerial = 3149,
    kSetupOptionsButton = 3150,
    kSetupChooseMap = 3151,
    kSetupAutoHost = 3152,
    kSetupAutoJoin = 3153,
    kSetupOptionsOk = 3154,
    kSetupOptionsCancel = 3155,
    kSetupCampaign = 3156,
    kSetupCampaignGame = 3157,
    kSetupCampaignEntry = 3160, // + the campaign's difficulty, 0 to 2
    kSetupCampaignOne = 3163,
    kSetupCampaignOther = 3164,
    kSetupCampaignFirstStep = 3166,
    kSetupNewGame = 3158,
    kSetupSavedGame = 3159,
    kSetupComputerMore = 3201,
    kSetupComputerFewer = 3202,
    kSetupDifficulty = 3203,
    kSetupFirstTypeMark = 3205,
    kSetupFirstTypeButton = 3210,
    kSetupPlayerList = 3216,
    kSetupSessionList = 3217,
    kSetupHostAddress = 3218,
    kSetupAddressEdit = 3220,
    kSetupChatList = 3223,
    kSetupChatEdit = 3224,
    kSetupChatSend = 3225,
    kSetupPlayerName = 3227,
    kSetupEditPlayer = 3229,
    kSetupPortrait = 3232,
    kSetupComputerCountText = 3233,
    kSetupDescription = 3234,
    kSetupMovedA = 3235,
    kSetupMovedB = 3236,
    kSetupFirstOptionB = 3242,
    kSetupPercent1 = 3248,
    kSetupPercent1Text = 3249,
    kSetupPercent2 = 3250,
    kSetupPercent2Text = 3251,
    kSetupFirstOptionA = 3266,
    kSetupOptionFlag = 3269,
    kSetupMovedC = 3275,
    kSetupVersion = 3276,
    kSetupFirstChoice = 3278, // 3278 and 3280 maps, 3279 and 3281 saved games
    kSetupLastChoice = 3281,
    kSetupCampaignPicture = 3293,
    kSetupFirstConnectionCaption = 3294, // + type - 2: the caption in the connection's box
    kSetupFirstPlayerRow = 36500,
    kSetupLastPlayerRow = 36549,
};
constexpr const char* kSetupRowImages = "setupb.imb";
// The player list shows the rows that fit above the session panel's choice buttons; its scroll bar, as
// long as those rows, reaches the others.
constexpr const char* kSetupPlayerListImages = "setuppl.imb";
constexpr int32_t kSetupPlayerListRows = 4, kSetupPlayerRowPitch = 20;
constexpr int32_t kSetupPlayerListScrollBar = kSetupPlayerListRows * kSetupPlayerRowPitch;
