#include "frontend/loading_screen.h"

#include "core/preference_keys.h"
#include "frontend/set_shown.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/input/input.h"
#include "platform/vehicle/vehicle_manager.h"

namespace game {
namespace {

constexpr int kGameScene = 1;

// Keys, mouse buttons, new touches and gamepad buttons all count as a press.
bool AnyPressThisFrame(const engine::Input& in) {
    if (in.anyKeyDown()) return true;
    for (const engine::Touch& t : in.touches())
        if (t.phase == engine::Touch::Phase::Began) return true;
    // The pad pointer is null when none is connected, so it is tested before its buttons are read.
    const engine::GamepadState* pad = in.gamepad();
    return pad && pad->pressedThisFrame.any();
}

}  // namespace

void LoadingScreenBarSystem::Update() {
    if (!AnyPressThisFrame(engine().input()) || amountOfPressed != 0) return;
    // One load per run of the title: presses while it runs, or while the gamepad question is
    // open, change nothing.
    if (async || (keepGamepad == 1 && gamepadGone && gamepadGone->activeSelf())) return;
    SetShown(pressbutton, false);
    SetShown(pressplay, false);
    if (keepGamepad == 1) {
        for (auto* o : {&logo, &logo2, &version, &studioLogo}) SetShown(*o, false);
        SetShown(gamepadGone, true);
        return;
    }
    SetShown(loading, true);
    StartLoading(kGameScene);
}

void LoadingScreenBarSystem::KeepGamepad() {
    SetShown(loading, true);
    StartLoading(kGameScene);
}

void LoadingScreenBarSystem::KillGamepad() {
    // Touch chosen by name: not the keyboard mode a desktop would fall back to.
    GiveUpGamepad(false);
}

void LoadingScreenBarSystem::UseKeyboard() {
    GiveUpGamepad(true);
}

void LoadingScreenBarSystem::GiveUpGamepad(bool keyboard) {
    SetShown(loading, true);
    engine::LogInfo("BT Disabled");
    engine().prefs().SetInt(keys::kGamepadMode, 0);
    engine().prefs().SetInt(keys::kKeyboardMode, keyboard ? 1 : 0);
    vehicle::Settings(engine()).mobileController = !keyboard;
    StartLoading(kGameScene);
}

void LoadingScreenBarSystem::StartLoading(int scene) {
    if (async) return;  // a second button press during the load starts nothing new
    StartRoutine("Loading", Loading(scene));
}

engine::Routine LoadingScreenBarSystem::Loading(int scene) {
    async = engine().scenes().LoadSceneAsync(scene);
    // Holds the finished scene back, so the bar can be drawn full before the switch.
    async->allowSceneActivation = false;
    while (!async->isDone()) {
        if (bar) {
            // Progress is used directly as the bar's width: 0.45 draws it at 0.45. Since it waits
            // at 0.9, the width is set to 1 by hand at that point.
            float p = async->progress();
            bar->transform().SetLocalScale({p, 0.9f, 1});
            // 0.9 exactly: built and waiting to be switched in.
            if (p == 0.9f) {
                bar->transform().SetLocalScale({1, 0.9f, 1});
                async->allowSceneActivation = true;
            }
        } else if (async->progress() == 0.9f) {
            // Without a bar the scene must still be released here, or the loop would wait forever.
            async->allowSceneActivation = true;
        }
        co_await engine::NextFrame{};
    }
}

void GamepadCheck::Start() {
    keepGamepad = engine().FindObjectOfType<LoadingScreenBarSystem>();
    const engine::Input& in = engine().input();
    engine::LogInfo(in.gamepad()
                        ? "Gamepad: " + std::to_string(in.connectedGamepads()) + " connected"
                        : std::string("Gamepad: none"));
    // A missing key reads as 0, so the default prompt stays for players who never chose gamepad
    // mode.
    if (engine().prefs().GetInt(keys::kGamepadMode, 0) != 1) return;
    if (in.gamepad()) {
        engine::LogInfo("Gamepad Detected");
        SetShown(defaultMSG, false);
        SetShown(gamepadMSG, true);
    } else {
        engine::LogInfo("Gamepad Not Detected");
        if (keepGamepad) keepGamepad->keepGamepad = 1;
    }
}

void RotateBar::Update() {
    auto& t = transform();
    // Scaling by the frame time keeps the speed independent of the frame rate: 3 degrees per
    // second at 60 frames is 0.05 degrees a frame.
    t.SetLocalRotation(t.localRotation() *
                       engine::Quat::Euler(0, 0, speed * engine().time().deltaTime));
}

}  // namespace game
