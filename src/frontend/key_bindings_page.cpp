/*
 * Lets the player rebind the driving keys, with one wait for a key at a time. A slot's button
 * calls StartCapture, which locks the settings pages and menu navigation; Update then watches the
 * input until a key is bound or the wait is given up, and EndCapture releases both locks. The
 * bindings themselves live in the vehicle settings, so a change is made there, written to the
 * store, and shown by Refresh.
 */
#include "frontend/key_bindings_page.h"

#include <string>

#include "frontend/key_bindings_store.h"
#include "frontend/menu_widgets.h"
#include "frontend/settings_pages.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/input/key_names.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"
#include "platform/vehicle/vehicle_manager.h"

namespace game {
namespace w = widgets;
namespace {

using vehicle::DriveAction;

constexpr float kRowHeight = 68;
constexpr engine::Vec2 kKeySize{250, 58};
constexpr float kSlotX[vehicle::KeyBindings::kSlots] = {20, 290};

void SetLabel(engine::Button* button, const std::string& text) {
    if (!button) return;
    if (auto* label = button->GetComponentInChildren<engine::Text>(true)) label->text = text;
}

// The function keys are the game's own (the overlay, full screen, screenshots).
bool Bindable(engine::Key k) {
    // Relies on F1 to F12 being consecutive in the key enum.
    return k < engine::Key::F1 || k > engine::Key::F12;
}

// The first bindable keyboard key that went down this frame, if any.
engine::Key KeyDownThisFrame(const engine::Input& in) {
    // When several keys go down in the same frame, the one with the lowest enum value is taken.
    for (int i = 1; i < static_cast<int>(engine::Key::Count); ++i) {
        const auto k = static_cast<engine::Key>(i);
        if (Bindable(k) && in.GetKeyDown(k)) return k;
    }
    return engine::Key::None;
}

}  // namespace

void KeyBindingsPage::StartCapture(DriveAction action, int slot) {
    capturing_ = true;
    action_ = action;
    slot_ = slot;
    // Update skips this frame, so a key press that activated the button is not bound at once.
    startedFrame_ = engine().time().frameCount;
    Refresh();
    // The key the player presses next is for the slot: it must not move the focus or press
    // the focused button too.
    if (auto* es = engine::EventSystem::Of(engine())) es->sendNavigationEvents = false;
    if (auto* pages = GetComponentInParent<SettingsPages>()) pages->locked = true;
}

void KeyBindingsPage::EndCapture() {
    capturing_ = false;
    // Remembered so that takesBack stays true for the rest of this frame; otherwise the Escape
    // that gave up the wait could also count as the menus' "back".
    endedFrame_ = engine().time().frameCount;
    if (auto* es = engine::EventSystem::Of(engine())) es->sendNavigationEvents = true;
    if (auto* pages = GetComponentInParent<SettingsPages>()) pages->locked = false;
    Refresh();
}

void KeyBindingsPage::CancelCapture() {
    // Without the test, leaving the page with no wait on would still turn navigation events on and
    // unlock the pages.
    if (capturing_) EndCapture();
}

void KeyBindingsPage::ResetToDefaults() {
    // The wait ends first, so the next key press cannot overwrite one of the restored defaults.
    CancelCapture();
    vehicle::Settings(engine()).keys = vehicle::KeyBindings::Defaults();
    StoreKeyBindings(engine());
    Refresh();
}

void KeyBindingsPage::Refresh() {
    const vehicle::KeyBindings& keys = vehicle::Settings(engine()).keys;
    for (int a = 0; a < vehicle::kDriveActionCount; ++a)
        for (int s = 0; s < vehicle::KeyBindings::kSlots; ++s) {
            const auto action = static_cast<DriveAction>(a);
            std::string text(engine::KeyName(keys.key(action, s)));
            if (text.empty()) text = "-";
            // Tested last, so the waiting slot shows the prompt in place of its key or the dash.
            if (capturing_ && action == action_ && s == slot_) text = "Press a key";
            SetLabel(buttons[static_cast<size_t>(a)][static_cast<size_t>(s)].get(), text);
        }
}

bool KeyBindingsPage::takesBack() const {
    return capturing_ || endedFrame_ == engine().time().frameCount;
}

void KeyBindingsPage::Update() {
    if (!capturing_) return;
    const engine::Input& in = engine().input();
    // The press that started the wait is not the key for the slot.
    if (engine().time().frameCount == startedFrame_) return;
    const engine::GamepadState* pad = in.gamepad();
    const bool padBack = pad && (pad->WasPressedThisFrame(engine::PadButton::East) ||
                                 pad->WasPressedThisFrame(engine::PadButton::Start));
    // The ways out are checked before the key scan, because Escape passes Bindable and would
    // otherwise be bound to the slot.
    if (in.GetKeyDown(engine::Key::Escape) || padBack ||
        in.GetMouseButtonDown(engine::MouseButton::Left)) {
        EndCapture();
        return;
    }
    const engine::Key key = KeyDownThisFrame(in);
    if (key == engine::Key::None) return;
    vehicle::Settings(engine()).keys.Bind(action_, slot_, key);
    // Stores every slot rather than just this one, since binding a key can also take it away from
    // another slot.
    StoreKeyBindings(engine());
    EndCapture();
}

KeyBindingsPage& BuildKeyBindingsPage(engine::Engine& e, SettingsPage& page) {
    auto& keys = page.root().AddComponent<KeyBindingsPage>();
    // The button listeners hold this reference and test it before use, rather than relying on the
    // page still being there when a click comes.
    engine::Ref<KeyBindingsPage> ref = keys;
    for (int a = 0; a < vehicle::kDriveActionCount; ++a) {
        const auto action = static_cast<DriveAction>(a);
        const float y = page.NextRow(kRowHeight).y;
        const std::string name(vehicle::DriveActionName(action));
        engine::Text& label =
            w::Label(e, page.root(), name + "Label", {-330, y}, {230, kRowHeight}, 28, name);
        label.alignment = engine::TextAnchor::MiddleLeft;
        for (int s = 0; s < vehicle::KeyBindings::kSlots; ++s) {
            // The button takes its slot's preference name as its object name and starts with an
            // empty label, which the Refresh at the end fills in.
            auto& button = w::Button(e, page.root(), KeyBindingPrefName(action, s), "",
                                     {kSlotX[s], y}, kKeySize);
            button.onClick.AddListener([ref, action, s] {
                if (ref) ref->StartCapture(action, s);
            });
            keys.buttons[static_cast<size_t>(a)][static_cast<size_t>(s)] = button;
        }
    }
    const float y = page.NextRow(kSettingsRowHeight + 12).y - 6;
    w::Button(e, page.root(), "ResetKeys", "Reset to defaults", {0, y}, {420, 66})
        .onClick.AddListener([ref] {
            if (ref) ref->ResetToDefaults();
        });
    keys.Refresh();
    return keys;
}

}  // namespace game
