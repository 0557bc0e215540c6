// The terrain demo's ground textures, "demogrnd.imb": one image per kind of ground, each a 64 x 64
// texture of 8-bit indices into the lit palette set, with its 32 x 32 ... 2 x 2 reductions as levels
// 1 to 5. The game's own terrain sets ("ground.imb" and the rest) follow the map view's tables
// (gen_terrain_sets.cpp).
#pragma once
#include <cstdint>

namespace kit {

constexpr const char* kDemoGroundSet = "demogrnd.imb";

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
