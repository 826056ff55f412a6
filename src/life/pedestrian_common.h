#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/routine.h"

namespace engine {
class Animator;
class Rigidbody;
class Transform;
}  // namespace engine

namespace game::pedestrian {

// Speed at which a knocked-down pedestrian slides to its death point, metres per second.
inline constexpr float kSlideSpeed = 3.0f;
// Closer than this a walker counts as standing on its waypoint.
inline constexpr float kArrived = 0.00001f;

// Moves `self` straight towards `target` by at most `maxStep`, landing on it when closer.
void StepTowards(engine::Transform& self, engine::Vec3 target, float maxStep);
// One step of the slide towards `death` (nothing without a death point).
void SlideToDeath(engine::Transform& self, engine::Transform* death, float dt);
// Hands the body to physics and kicks it up with a fixed impulse of 1.
void Knock(engine::Rigidbody* rb);
void TriggerFall(engine::Animator* animator);
// Waits `seconds` of game time and destroys the pedestrian's object.
engine::Routine RemoveAfter(engine::Component& self, float seconds);

}  // namespace game::pedestrian
