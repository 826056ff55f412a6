#pragma once

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game {

// Focus for gamepad and keyboard play: clears the UI event system's selected object, then
// selects `button`, so that the stick, the d-pad and the confirm button act from there.
void FocusButton(engine::Engine& engine, engine::GameObject* button);

// Gives the garage panel's close button ("garageButton") the focus. The in-game menu
// controller's Garagesactive() does this once it exists in the scene; the integrator points
// this at UIControlHelper::Garagesactive() then (it also counts the focus step).
void GaragesActive(engine::Engine& engine);

}  // namespace game
