// Control ids of the options window ("settings.win"): the catalog writes them, the screen names them.
#pragma once
#include <cstdint>

constexpr const char* kOptionsWindowLayout = "settings.win";

enum OptionsWindowControl : uint16_t {
    kOptTabs = 34900,
    kOptClose = 34901,
    kOptSpare = 34902,
    kOptPageFirst = 34903, // the page groups 34903 to 34906
    kOptPageLast = 34906,
    kOptSpeed = 34907,
    kOptSpeedText = 34908,
    kOptSound = 34909,
    kOptSoundText = 34910,
    kOptMusic = 34911,
    kOptMusicText = 34912,
    kOptPreset = 34913,
    kOptFirstDetailCaption = 34914, // caption, slider pairs to 34931
    kOptLastDetailSlider = 34931,
    kOptColour16 = 34933,
    kOptColour8 = 34934,
    kOptOption60 = 34935,
    kOptOption80 = 34936,
    kOptCoastOn = 34938,
    kOptCoastOff = 34939,
    kOptOption88First = 34941, // 34941 to 34943: values 2, 1, 0
    kOptFullScreen = 34944,
    kOptOption451 = 34961,
    kOptGameCursor = 34962,
    kOptOpeningVideo = 34963,
    kOptOption548First = 34965, // to 34967
    kOptOption455 = 34969,
    kOptHintsAgain = 34970,
    kOptOption552First = 34973,   // to 34975
    kOptPixelFormatFirst = 34978, // to 34980
    kOptOption572Text = 34981,
    kOptOption572 = 34982,
    kOptOption576 = 34983,
    kOptHighResolution = 34986,
    kOptHighResolutionPan = 34987,
    kOptHelpLine = 34988,
};
