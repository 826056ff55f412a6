/*
 * Routes keyboard, pad and mouse input to whichever menu panel is open. Each Update first turns
 * the stick into one-frame presses, then, in gamepad mode, moves the focus, and after that handles
 * the back keys and a lost pad in every mode. Two counters carry state between frames: while count
 * is not zero, navigation presses leave the focus where it is, and count2 does the same for
 * spawning the dealer's car. Closing and pausing go through the click handlers of the real
 * buttons, so a key does what a press on the button would.
 */
#include "frontend/ui_control_helper.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"
#include "platform/vehicle/car.h"
#include "platform/vehicle/vehicle_manager.h"

namespace game {
namespace {

using engine::Key;
using engine::PadButton;

// An empty reference counts as not active, so panels a scene does not have are passed over.
bool Active(const engine::Ref<engine::GameObject>& o) {
    return o && o->activeInHierarchy();
}

constexpr float kStickPress = 0.5f;  // stick travel that counts as a direction press
// The values index stickDown_, so their order must match that of the held array in Update.
enum StickDir { kLeft, kRight, kUp, kDown };

}  // namespace

// Read from the vehicle settings on every call, so a change of control mode takes effect at once.
// It is true for the keyboard as well as for a pad.
bool UIControlHelper::gamepadMode() const {
    return !vehicle::Settings(engine()).mobileController;
}

// False as well when no car has been handed over, so nothing tries to pause then.
bool UIControlHelper::playerDriving() const {
    return paused && paused->canControl;
}

// Starts from the current pointer position, or the first Update could take the distance from the
// origin for a mouse move.
void UIControlHelper::Start() {
    engine::Vec3 m = engine().input().mousePosition();
    prevPos = {m.x, m.y};
    mouseEnabled = false;
    // Both are found by name and only here, so the objects must exist under these names by now.
    map = engine().Find("MapUI(Clone)");
    closemap = engine().Find("Close");
}

void UIControlHelper::ClearSelection() {
    if (auto* es = engine::EventSystem::Of(engine())) es->SetSelectedGameObject(nullptr);
}

// Clears the selection first, so the target is selected afresh even if it was selected already. A
// null target leaves nothing selected.
void UIControlHelper::Focus(engine::GameObject* target) {
    auto* es = engine::EventSystem::Of(engine());
    if (!es) return;
    es->SetSelectedGameObject(nullptr);
    es->SetSelectedGameObject(target);
}

// Runs the button's listeners directly, without touching the selection. An empty holder, or one
// without a button, does nothing.
void UIControlHelper::Click(const ObjectRef& holder) {
    if (!holder) return;
    if (auto* b = holder->GetComponent<engine::Button>()) b->onClick.Invoke();
}

// clang-format off
void UIControlHelper::OptionsMenu() { Focus(Resume); ++count; }
// On the full map the crosshair is the gamepad's focus: South picks what it aims at, so no button
// may take South; East and Start close the map as they close every panel.
void UIControlHelper::Mapisactive() { ClearSelection(); ++count; }
// Raising count marks the focus as given: KeyNavigation then leaves it alone, and the player can
// move off this button, until ResetCount or mouse movement sets it back to zero.
void UIControlHelper::Deepoptionsactive() { Focus(closeDeepOptions); ++count; }
void UIControlHelper::Garagesactive() { Focus(garageButton); ++count; }
void UIControlHelper::tutPanelsactive() { Focus(tutPanelButton); ++count; }
void UIControlHelper::raceStart01Buttonactive() { Focus(raceStart01Button); }
void UIControlHelper::raceStart02Buttonactive() { Focus(raceStart02Button); }
void UIControlHelper::raceStart03Buttonactive() { Focus(raceStart03Button); }
void UIControlHelper::raceStart04Buttonactive() { Focus(raceStart04Button); }
void UIControlHelper::raceStart05Buttonactive() { Focus(raceStart05Button); }
void UIControlHelper::raceStart06Buttonactive() { Focus(raceStart06Button); }
void UIControlHelper::raceStartPBButtonactive() { Focus(raceStartPBButton); }
void UIControlHelper::raceStart01ResumeButtonactive() { Focus(raceStart01ResumeButton); ++count; }
void UIControlHelper::raceStart02ResumeButtonactive() { Focus(raceStart02ResumeButton); ++count; }
void UIControlHelper::raceStart03ResumeButtonactive() { Focus(raceStart03ResumeButton); ++count; }
void UIControlHelper::raceStart04ResumeButtonactive() { Focus(raceStart04ResumeButton); ++count; }
void UIControlHelper::raceStart05ResumeButtonactive() { Focus(raceStart05ResumeButton); ++count; }
void UIControlHelper::raceStart06ResumeButtonactive() { Focus(raceStart06ResumeButton); ++count; }
void UIControlHelper::raceStartPBResumeButtonactive() { Focus(raceStartPBResumeButton); ++count; }
void UIControlHelper::ExitMap() { Focus(Map); ++count; }
// clang-format on

void UIControlHelper::ExitDeepOptions() {
    // In touch mode both the selection and count stay as they are.
    if (!gamepadMode()) return;
    Focus(DeepOptions);
    ++count;
}

// Gamepad mode keeps the selection, because the stick and keys need a selected button to move
// from.
void UIControlHelper::DeSelectButton() {
    if (!gamepadMode()) ClearSelection();
}

// Any keyboard key counts, not just the arrows. The stick is judged by stickDown_, so Update must
// refresh that first. Start is not among the pad buttons here; BackOut handles it.
bool UIControlHelper::NavigationPressed() {
    const engine::Input& in = engine().input();
    if (in.anyKeyboardKeyDown()) return true;
    const engine::GamepadState* pad = in.gamepad();
    if (!pad) return false;
    for (PadButton b :
         {PadButton::South, PadButton::North, PadButton::West, PadButton::East, PadButton::DpadLeft,
          PadButton::DpadRight, PadButton::DpadUp, PadButton::DpadDown})
        if (pad->WasPressedThisFrame(b)) return true;
    for (bool down : stickDown_)
        if (down) return true;
    return false;
}

void UIControlHelper::KeyNavigation() {
    const engine::Input& in = engine().input();
    const engine::GamepadState* pad = in.gamepad();
    // A press hands the menus back to keys and pad, so the next mouse move has to switch the mouse
    // on again before a further one can drop the focus.
    mouseEnabled = false;
    // Each check reads `count` afresh: the first focus step that counts ends the round.
    if (Active(OptionsMenus) && count == 0) OptionsMenu();
    // The pad's East on the pause menu resumes: BackOut, right after this, does it.
    if (Active(map) && count == 0) Mapisactive();
    // If settings and garage were both active at count 0, the settings would take the focus and
    // raise count to 1, and the garage test would then fail.
    if (Active(deepOptions) && count == 0) Deepoptionsactive();
    if (Active(garage) && count == 0) Garagesactive();
    if (Active(tutPanel) && count == 0) tutPanelsactive();
    // Start buttons do not count, so overlapping zones each take the focus in turn.
    using Op = void (UIControlHelper::*)();
    const std::pair<ObjectRef*, Op> starts[] = {
        {&raceStart01Button, &UIControlHelper::raceStart01Buttonactive},
        {&raceStart02Button, &UIControlHelper::raceStart02Buttonactive},
        {&raceStart03Button, &UIControlHelper::raceStart03Buttonactive},
        {&raceStart04Button, &UIControlHelper::raceStart04Buttonactive},
        {&raceStart05Button, &UIControlHelper::raceStart05Buttonactive},
        {&raceStart06Button, &UIControlHelper::raceStart06Buttonactive},
        {&raceStartPBButton, &UIControlHelper::raceStartPBButtonactive},
        {&raceStart01ResumeButton, &UIControlHelper::raceStart01ResumeButtonactive},
        {&raceStart02ResumeButton, &UIControlHelper::raceStart02ResumeButtonactive},
        {&raceStart03ResumeButton, &UIControlHelper::raceStart03ResumeButtonactive},
        {&raceStart04ResumeButton, &UIControlHelper::raceStart04ResumeButtonactive},
        {&raceStart05ResumeButton, &UIControlHelper::raceStart05ResumeButtonactive},
        {&raceStart06ResumeButton, &UIControlHelper::raceStart06ResumeButtonactive},
        {&raceStartPBResumeButton, &UIControlHelper::raceStartPBResumeButtonactive},
    };
    // With start buttons 01 and 03 active, 01 is focused and then 03, which keeps the focus. A
    // resume button comes later in the table and raises count, so it wins over them and ends the
    // loop's work.
    for (const auto& [button, op] : starts)
        if (Active(*button) && count == 0) (this->*op)();

    // The visible car name is the sign that the dealer's browser is open.
    if (CarNameText && CarNameText->isActiveAndEnabled()) {
        bool left = in.GetKeyDown(Key::A) || in.GetKeyDown(Key::Left) ||
                    (pad && (stickDown_[kLeft] || pad->WasPressedThisFrame(PadButton::DpadLeft)));
        bool right =
            in.GetKeyDown(Key::D) || in.GetKeyDown(Key::Right) ||
            (pad && (stickDown_[kRight] || pad->WasPressedThisFrame(PadButton::DpadRight)));
        if (left && PreviousVehicle) PreviousVehicle();
        if (right && NextVehicle) NextVehicle();
        // Spawns once, on the first navigation press, after any step left or right made by that
        // same press. ResetCount2 or the mouse coming into use arms it again.
        if (count2 == 0) {
            if (SpawnVehicle) SpawnVehicle();
            ++count2;
        }
    }
}

// Tells whether something other than the panels wants this press: first a widget of the event
// system, then the optional BackTaken callback, which counts as no when unset.
bool UIControlHelper::BackTakenByWidget(bool startOnly) {
    auto* es = engine::EventSystem::Of(engine());
    if (es && es->CancelTakenByWidget()) {
        // Start is no cancel press to the event system: hand it on, so it closes a list too.
        if (startOnly) es->Cancel();
        return true;
    }
    return BackTaken && BackTaken();
}

void UIControlHelper::BackOut() {
    const engine::Input& in = engine().input();
    const engine::GamepadState* pad = in.gamepad();
    const bool escape = in.GetKeyDown(Key::Escape);
    const bool start = pad && pad->WasPressedThisFrame(PadButton::Start);
    const bool east = pad && pad->WasPressedThisFrame(PadButton::East);
    if (!escape && !start && !east) return;
    // Start is passed on only when pressed alone. Together with Escape or East the event system
    // already has a cancel press, and a second one would cancel twice.
    if (BackTakenByWidget(start && !escape && !east)) return;
    // One step back per press, from the innermost panel out.
    if (Active(deepOptions)) {
        // With the settings open over the pause menu, the first press closes the settings and the
        // next one resumes the drive.
        Click(closeDeepOptions);
    } else if (Active(map)) {
        Click(closemap);
    } else if (Active(OptionsMenus)) {
        if (ResumeButton) ResumeButton->onClick.Invoke();
    } else if (Active(garage)) {
        Click(garageButton);
    } else if (Active(tutPanel)) {
        Click(tutPanelButton);
    } else if ((escape || start) && Active(Options)) {
        // East is the handbrake while driving; only Escape and Start pause.
        if (OptionsButton) OptionsButton->onClick.Invoke();
        // Focuses the resume button straight away, so the stick can navigate without a first press
        // to wake the focus.
        if (gamepadMode()) OptionsMenu();
    }
}

void UIControlHelper::BackKey() {
    auto& app = engine().app();
    // The tests below are separate ifs, unlike the chain in BackOut, and each looks at the state
    // as the clicks before it left it.
    if (app.platform != engine::Platform::AndroidLike || !engine().input().backPressed()) return;
    // Every state that holds acts, in this order, in the same frame.
    if (Active(OptionsMenus)) {
        engine::LogInfo("noooooooooooo");
        app.Quit();
    }
    if (playerDriving() && OptionsButton) {
        OptionsButton->onClick.Invoke();
        engine::LogInfo("paused back button");
    }
    if (Active(map)) {
        engine::LogInfo("map");
        Click(closemap);
    }
    if (Active(deepOptions)) {
        engine::LogInfo("deep options");
        Click(closeDeepOptions);
    }
    if (Active(garage)) {
        engine::LogInfo("garage");
        Click(garageButton);
    }
}

void UIControlHelper::Update() {
    const engine::Input& in = engine().input();
    const engine::GamepadState* pad = in.gamepad();
    // Without a pad the stick reads as centred, so held directions are released.
    const engine::Vec2 stick = pad ? pad->leftStick : engine::Vec2{};
    const bool held[4] = {stick.x<-kStickPress, stick.x> kStickPress, stick.y > kStickPress,
                          stick.y < -kStickPress};
    // A press is the change from not held to held. With x at 0.6 for three frames, right is down
    // in the first frame only; the stick must drop to 0.5 or less before it counts again.
    for (int i = 0; i < 4; ++i) {
        stickDown_[i] = held[i] && !stickHeld_[i];
        stickHeld_[i] = held[i];
    }

    if (gamepadMode()) {
        engine::Vec3 m = in.mousePosition();
        engine::Vec2 pos{m.x, m.y};
        // Leaving keys for mouse takes two frames with movement: the first only sets mouseEnabled
        // and count2, the second clears the selection and count. A single nudge therefore does not
        // lose the focus.
        if (std::hypot(pos.x - prevPos.x, pos.y - prevPos.y) >= 0.00001f) {
            if (mouseEnabled) {
                ClearSelection();
                count = 0;
            } else {
                mouseEnabled = true;
                count2 = 0;
            }
        }
        prevPos = pos;
        if (NavigationPressed()) KeyNavigation();
        // The tutorial gets its focus without waiting for a press, unless the mouse is in use. The
        // call raises count, so it does not repeat on the next frame.
        if (Active(tutPanel) && count == 0 && !mouseEnabled) tutPanelsactive();
    }
    BackOut();
    BackKey();
    // A pad that goes away while it drives must not leave the car driving on its last input.
    if (in.gamepadLostThisFrame() && playerDriving() && OptionsButton) {
        engine::LogInfo("Gamepad lost: paused");
        OptionsButton->onClick.Invoke();
    }
}

void UIControlHelper::OnApplicationPause(bool pausedNow) {
    // Acts on the way to the background only; coming back does not resume. The driving test keeps
    // the click from reaching the button when a menu already holds the car.
    if (pausedNow && playerDriving() && OptionsButton) OptionsButton->onClick.Invoke();
}

}  // namespace game
