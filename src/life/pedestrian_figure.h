#pragma once

#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/graphics/animator.h"

namespace game::life {

// Animation set of the city's pedestrians: a looping "Walk" or "Idle" as the default state and a
// "Fall" that the trigger "smashed" starts.
std::shared_ptr<const engine::AnimatorController> WalkerAnimations();
std::shared_ptr<const engine::AnimatorController> StanderAnimations();

// A pedestrian's body under `parent` at `position` (its feet): a kinematic body without gravity,
// a trigger capsule from the knees to the head, an Animator with `animations`, and a figure of
// boxes ("Figure" > "Hips" > "Torso", "Head", "ArmL", "ArmR", "LegL", "LegR") that is drawn
// instanced. `look` picks the clothes.
engine::GameObject& BuildPedestrianBody(
    engine::Engine& engine, engine::GameObject* parent, const std::string& name,
    engine::Vec3 position, int look, std::shared_ptr<const engine::AnimatorController> animations);

}  // namespace game::life
