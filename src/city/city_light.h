#pragma once

#include <memory>

#include "platform/engine/engine.h"

namespace engine {
class Material;
}

namespace game::city {

// The city's light: a warm, low late-afternoon sun, a blue sky that pales to a hazy horizon, and
// ambient light from the sky above and the warm ground below. The haze of the distance is the
// horizon's colour, so far streets melt into the sky.
std::shared_ptr<engine::Material> LateAfternoonSky();
// The sun object ("Sun", a shadow-casting directional light); also sets ambient light and haze.
engine::GameObject& AddLateAfternoonSun(engine::Engine& engine);

}  // namespace game::city
