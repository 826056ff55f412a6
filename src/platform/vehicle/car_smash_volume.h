#pragma once

#include "platform/engine/game_object.h"

namespace vehicle {

struct CarModel;

// Adds the speed smash volume to a car as the root's first child: "SpeedSmash" (where the game
// puts its speed collider) holding "SmashVolume", a trigger box tagged "pedcoll" over the front
// half of the body. The box grows forwards from its object's origin, so stretching that object
// along Z lengthens the volume ahead of the nose.
engine::GameObject& AddSmashVolume(engine::GameObject& root, const CarModel& model);

}  // namespace vehicle
