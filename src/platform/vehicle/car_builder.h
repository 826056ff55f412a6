#pragma once

#include "platform/engine/engine.h"

namespace vehicle {

struct CarModel;

// The template of a catalogue car: a root object tagged "Player" with a Rigidbody, a box
// collider, the Car and its effects, and as children, in this order: "SpeedSmash" (the speed
// smash volume, see car_smash_volume.h), "Explosion" (the explosion
// particle effect, so a depth-first search for a particle effect finds it first), "Chassis" (the
// visible body), the four wheels "WheelFL", "WheelFR", "WheelRL", "WheelRR", a tyre-smoke effect
// per wheel ("TyreSmokeFL" ...) and "Audio" (engine and squeal sources). The model is the
// engine's model at that index (VehicleManager::models()); a bad index builds model 0, and an
// engine without models a car of the default model (both with an error line).
engine::Template CarTemplate(engine::Engine& engine, int modelIndex);

// Fills `root` with a car of the given model (used by CarTemplate; for custom models too).
void BuildCar(engine::GameObject& root, const CarModel& model, int modelIndex);

}  // namespace vehicle
