/*
 * Translates between the vehicle settings' key bindings and one named string preference per action
 * and slot. Reading builds a whole set of bindings, settling absent, empty and unknown names slot
 * by slot; writing saves the whole set. Both directions use KeyBindingPrefName, so they agree on
 * the entries.
 */
#include "frontend/key_bindings_store.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/input/key_names.h"
#include "platform/vehicle/vehicle_manager.h"

namespace game {
namespace {

using vehicle::DriveAction;
using vehicle::KeyBindings;

// Indexed by the DriveAction value, so the order here must follow that enum; a swap would attach
// stored keys to the wrong actions.
constexpr const char* kActionKeys[vehicle::kDriveActionCount] = {
    "KeyThrottle",  "KeyBrake",  "KeySteerLeft", "KeySteerRight",
    "KeyHandbrake", "KeyCamera", "KeyReset"};

}  // namespace

std::string KeyBindingPrefName(DriveAction action, int slot) {
    std::string name = kActionKeys[static_cast<size_t>(action)];
    // The first slot has the bare name and later ones count from 2: slot 1 of "KeyBrake" is
    // "KeyBrake2".
    return slot == 0 ? name : name + std::to_string(slot + 1);
}

KeyBindings StoredKeyBindings(engine::Engine& engine) {
    const KeyBindings defaults = KeyBindings::Defaults();
    KeyBindings keys;
    for (int a = 0; a < vehicle::kDriveActionCount; ++a)
        for (int slot = 0; slot < KeyBindings::kSlots; ++slot) {
            const auto action = static_cast<DriveAction>(a);
            const std::string pref = KeyBindingPrefName(action, slot);
            const engine::Key fallback = defaults.key(action, slot);
            // An absent entry yields the default key's name, while a stored empty string stays
            // empty and leaves the slot without a key.
            const std::string name = engine.prefs().GetString(pref, engine::KeyName(fallback));
            engine::Key key = engine::Key::None;
            if (!name.empty()) {
                if (auto known = engine::KeyFromName(name)) {
                    key = *known;
                } else {
                    engine::LogWarning("No key named '" + name + "' for " + pref +
                                       "; keeping the default");
                    key = fallback;
                }
            }
            // Bound in order, so a key stored twice ends up on the later action only.
            if (key != engine::Key::None) keys.Bind(action, slot, key);
        }
    return keys;
}

void ApplyStoredKeyBindings(engine::Engine& engine) {
    vehicle::Settings(engine).keys = StoredKeyBindings(engine);
}

void StoreKeyBindings(engine::Engine& engine) {
    const KeyBindings& keys = vehicle::Settings(engine).keys;
    for (int a = 0; a < vehicle::kDriveActionCount; ++a)
        for (int slot = 0; slot < KeyBindings::kSlots; ++slot) {
            const auto action = static_cast<DriveAction>(a);
            // Empty slots are written too; if they were skipped, an absent entry would bring the
            // default key back at the next load.
            engine.prefs().SetString(KeyBindingPrefName(action, slot),
                                     engine::KeyName(keys.key(action, slot)));
        }
}

}  // namespace game
