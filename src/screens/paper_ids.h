// Control ids of the newspaper's layout ("paper.win"): the catalog writes them, the paper names them.
#pragma once
#include <cstdint>

constexpr const char* kPaperLayout = "paper.win";

enum PaperControl : uint16_t {
    kPaperPlate = 4201,
    kPaperOlder = 4202,
    kPaperNewer = 4203,
    kPaperClose = 4204,
    kPaperSheet = 4205,
    kPaperPage = 4206,
    kPaperTitle = 4207,
    kPaperDate = 4208,
};
