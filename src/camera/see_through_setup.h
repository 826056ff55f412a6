#pragma once

#include "platform/engine/engine.h"

// The see-through camera: buildings between the chase camera and the car fade while they are in
// the way. BuildSeeThrough is the one entry point; the city calls it once the chase camera and
// the buildings stand.
namespace game {

// The see-through material, a fader on every building and the controller on the camera.
void BuildSeeThrough(engine::Engine& e, engine::GameObject& camera);

}  // namespace game
