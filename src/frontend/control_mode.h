#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"

namespace engine {
class Engine;
}

namespace game {

// How the player drives and works the menus. Gamepad and touch are the stored "BT" flag's two
// modes; keyboard mode is a desktop's: no on-screen pads until a touch arrives, the menus'
// focus for the keys and a pad, Escape for the pause menu, and no gamepad question at start.
enum class ControlMode { Keyboard = 0, Gamepad = 1, Touch = 2 };

// The names the settings offer, in the order of the enum.
const std::vector<std::string>& ControlModeNames();

// The stored mode: "BT" 1 is gamepad mode; otherwise "KeyboardMode" picks keyboard or touch,
// and while that is absent the platform does (the keyboard on a desktop).
ControlMode StoredControlMode(engine::Engine& engine);

// In keyboard mode: shows the on-screen pads as soon as a touch arrives, and hides them again
// when a key or a pad button is pressed. The stored mode and layout stay as they are.
class PadsOnTouch : public engine::Component {
public:
    bool keyboardMode = false;

    void Update() override;
};

}  // namespace game
