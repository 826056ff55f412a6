#pragma once

#include "platform/engine/math.h"
#include "platform/graphics/mesh.h"

// The street furniture of the city in one low-poly, vertex-coloured style, each model standing
// on `base` (its foot at y = base.y), facing +Z unless `yaw` turns it. Static dressing and props
// that can be knocked over share these builders, so both look the same.
namespace game::city {

// A tree: trunk and a faceted crown; `seed` varies its size and green.
void AddTree(engine::Mesh& m, engine::Vec3 base, int seed);
// A street lamp: pole, arm reaching toward the road (+Z turned by yaw) and a glowing head.
void AddStreetLamp(engine::Mesh& m, engine::Vec3 base, float yawDegrees);
// A traffic light: pole with a three-lamp head facing along +Z turned by yaw.
void AddTrafficLight(engine::Mesh& m, engine::Vec3 base, float yawDegrees);
// A round road sign on a post, facing along +Z turned by yaw.
void AddRoadSign(engine::Mesh& m, engine::Vec3 base, float yawDegrees, int seed);

}  // namespace game::city
