#pragma once

#include "platform/engine/engine.h"

namespace game::life {

enum class PropKind { Cone, Bin, Bollard, Bench, Crate, Sign };
inline constexpr int kPropKinds = 6;

// A smashable prop standing at `position` (its base): a kinematic body with a solid box, a trigger
// a little larger all round (so a fast car is seen before it touches the solid), SmashObjects on
// the root and its visible parts, drawn instanced.
engine::GameObject& BuildProp(engine::Engine& engine, engine::GameObject* parent, PropKind kind,
                              engine::Vec3 position, float yawDegrees);

}  // namespace game::life
