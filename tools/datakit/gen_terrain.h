// The kit's ground textures, "ground.imb": one image per kind of ground, each a 64 x 64 texture of
// 8-bit indices into the lit palette set, with its 32 x 32 ... 2 x 2 reductions as levels 1 to 5.
#pragma once
#include <cstdint>

namespace kit {

enum GroundImage : uint16_t {
    kGroundDeepWater,
    kGroundShallowWater,
    kGroundSand,
    kGroundGrass,
    kGroundMeadow,
    kGroundForest,
    kGroundRock,
    kGroundSnow,
    kGroundImageCount
};

} // namespace kit
