#pragma once

#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/scenes.h"

namespace engine {
class GameObject;
}

namespace game {

// The title scene's start flow: the first key press hides the prompts and loads the city in
// the background behind a growing bar, unless gamepad mode is stored but no pad is connected,
// in which case the player first chooses between keeping it and touch controls.
class LoadingScreenBarSystem : public engine::Component {
public:
    engine::Ref<engine::GameObject> bar;
    engine::Ref<engine::GameObject> pressplay;
    engine::Ref<engine::GameObject> pressbutton;
    engine::Ref<engine::GameObject> loading;
    std::shared_ptr<engine::AsyncOperation> async;
    int keepGamepad = 0;
    engine::Ref<engine::GameObject> gamepadGone;
    engine::Ref<engine::GameObject> logo, logo2, version, studioLogo;
    int amountOfPressed = 0;

    void Update() override;

    // The buttons of the gamepad-gone panel.
    void KeepGamepad();
    void KillGamepad();
    // Its third button where the keyboard comes first (a desktop): gamepad mode off, keyboard
    // mode on, and load.
    void UseKeyboard();

private:
    // Gamepad mode off, then keyboard or touch mode, and load.
    void GiveUpGamepad(bool keyboard);
    void StartLoading(int scene);
    engine::Routine Loading(int scene);
};

// Looks for a gamepad once at start when gamepad mode is stored, and either shows the gamepad
// prompt or tells the loading screen that the pad is gone.
class GamepadCheck : public engine::Component {
public:
    engine::Ref<engine::GameObject> defaultMSG;
    engine::Ref<engine::GameObject> gamepadMSG;
    engine::Ref<LoadingScreenBarSystem> keepGamepad;

    void Start() override;
};

// Spins its object about its own z axis (the loading icon).
class RotateBar : public engine::Component {
public:
    float speed = 3;  // degrees per second
    void Update() override;
};

// Marks the title scene's loader object; it has nothing to do by itself.
class LoadScene : public engine::Component {
public:
    void Start() override {}
    void Update() override {}
};

}  // namespace game
