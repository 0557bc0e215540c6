// The kit's materials: ramps of four palette indices, darkest first, that the map's buildings and the
// screens' pictures share, so a brick wall or a lawn reads alike everywhere.
#pragma once
#include "datakit/gen_images.h"

namespace kit {

// Drawing code picks a shade by position, 0 to 3, so a new ramp must fill all four tones: one left
// out would silently become index 0. The tones are palette indices, not colour values, so no shade
// between two of them can be computed from the numbers.
struct Ramp {
    uint8_t tone[4];
};
constexpr Ramp kBrick{{cube(2, 0, 0), cube(3, 1, 0), cube(4, 1, 1), cube(4, 2, 1)}};
// Each tone is kBrick's with the first cube level one lower, so the two walls keep the same
// pattern of light and shade.
constexpr Ramp kDarkBrick{{cube(1, 0, 0), cube(2, 1, 0), cube(3, 1, 1), cube(3, 2, 1)}};
constexpr Ramp kTiles{{cube(2, 0, 0), cube(3, 1, 0), cube(4, 1, 0), cube(5, 2, 1)}};
// Greys serve the two dark tones and the cube the two light ones, so the tint shows only where the
// surface is lit.
constexpr Ramp kSlate{{grey(3), grey(6), cube(1, 1, 2), cube(2, 2, 3)}};
constexpr Ramp kPlaster{{cube(3, 3, 2), cube(4, 3, 2), cube(4, 4, 3), cube(5, 5, 4)}};
constexpr Ramp kStone{{grey(8), grey(12), cube(3, 3, 2), cube(4, 4, 3)}};
constexpr Ramp kTimber{{cube(1, 0, 0), cube(2, 1, 0), cube(3, 2, 1), cube(4, 3, 1)}};
constexpr Ramp kRedBarn{{cube(2, 0, 0), cube(3, 0, 0), cube(4, 1, 0), cube(5, 1, 1)}};
constexpr Ramp kSteel{{grey(4), grey(8), grey(12), grey(16)}};
constexpr Ramp kConcrete{{grey(9), grey(13), grey(16), grey(19)}};
constexpr Ramp kWhiteWall{{grey(14), grey(18), grey(21), grey(23)}};
// All three levels rise by one per tone, which keeps the tint even as it brightens.
constexpr Ramp kGlass{{cube(0, 1, 2), cube(1, 2, 3), cube(2, 3, 4), cube(3, 4, 5)}};
// The two lightest tones are the same, so detail drawn with only tones 2 and 3 does not show.
constexpr Ramp kCopper{{cube(0, 2, 1), cube(1, 3, 2), cube(2, 4, 3), cube(2, 4, 3)}};
constexpr Ramp kTar{{grey(1), grey(3), grey(5), grey(7)}};
// This is kTar moved one place darker: its last three tones are kTar's first three.
constexpr Ramp kCoal{{grey(0), grey(1), grey(3), grey(5)}};
constexpr Ramp kOre{{cube(2, 0, 0), cube(2, 1, 0), cube(3, 1, 0), cube(3, 2, 1)}};
constexpr Ramp kBauxite{{cube(2, 1, 0), cube(3, 1, 0), cube(4, 2, 1), cube(4, 2, 2)}};
constexpr Ramp kSand{{cube(3, 2, 1), cube(3, 3, 1), cube(4, 4, 2), cube(5, 4, 3)}};
constexpr Ramp kGravel{{grey(8), grey(11), grey(14), grey(17)}};
constexpr Ramp kSoil{{cube(1, 1, 0), cube(2, 1, 0), cube(2, 2, 1), cube(3, 2, 1)}};
constexpr Ramp kGrass{{cube(0, 2, 0), cube(1, 2, 0), cube(1, 3, 0), cube(2, 4, 1)}};
// Shares two tones with kGrass, so leaves over a lawn stand out mainly by the darkest and lightest
// tones.
constexpr Ramp kLeaf{{cube(0, 1, 0), cube(0, 2, 0), cube(1, 3, 0), cube(1, 3, 1)}};
constexpr Ramp kWheat{{cube(3, 2, 0), cube(4, 3, 0), cube(4, 4, 1), cube(5, 4, 2)}};
constexpr Ramp kLogs{{cube(2, 1, 0), cube(3, 2, 0), cube(4, 3, 1), cube(5, 4, 2)}};
// The top two tones are equal here too.
constexpr Ramp kYard{{grey(10), grey(13), cube(3, 3, 2), cube(3, 3, 2)}};
constexpr Ramp kWater{{cube(0, 1, 2), cube(0, 1, 3), cube(0, 2, 3), cube(1, 2, 4)}};
constexpr Ramp kPlatform{{grey(11), grey(14), grey(17), grey(20)}};
constexpr Ramp kYellowWall{{cube(3, 3, 0), cube(4, 3, 1), cube(5, 4, 1), cube(5, 5, 2)}};
constexpr Ramp kBlueWall{{cube(0, 1, 2), cube(1, 1, 3), cube(1, 2, 4), cube(2, 3, 4)}};
constexpr Ramp kOlive{{cube(1, 1, 0), cube(2, 2, 0), cube(2, 3, 1), cube(3, 3, 1)}};
constexpr Ramp kRust{{cube(2, 1, 0), cube(3, 1, 0), cube(4, 2, 0), cube(4, 2, 1)}};

} // namespace kit
