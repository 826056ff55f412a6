#pragma once

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game {

class UIControlHelper;

// Focus for gamepad and keyboard play: clears the UI event system's selected object, then
// selects `button`, so that the stick, the d-pad and the confirm button act from there.
void FocusButton(engine::Engine& engine, engine::GameObject* button);

// Gives the garage panel's close button the focus: through the menu controller's
// Garagesactive() (which also counts the focus step), or, in a scene without one, straight to
// the object "garageButton".
void GaragesActive(engine::Engine& engine, UIControlHelper* menus);

}  // namespace game
