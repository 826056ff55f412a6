#pragma once

#include "platform/engine/engine.h"
#include "platform/engine/ref.h"

namespace engine {
class Dropdown;
class Slider;
class Toggle;
}  // namespace engine

namespace game {

class KeyBindingsPage;
class SettingsPage;

// The settings a PC player expects: the window's rows on the Display page, the Sound page's two
// volumes and the driving keys. Each change is stored and applied at once.
struct PcSettingsRows {
    engine::Ref<engine::Toggle> fullscreen, vsync;
    engine::Ref<engine::Dropdown> frameCap;
    engine::Ref<engine::Slider> musicVolume, effectsVolume;
    engine::Ref<KeyBindingsPage> keys;

    // Shows what is in force now (F11 may have changed the window since the panel was last
    // open), without applying anything.
    void ShowCurrent(engine::Engine& e) const;
};

// Full screen, vsync and the frame-rate cap, where the game has a window of its own to set.
void AddWindowRows(engine::Engine& e, SettingsPage& display, PcSettingsRows& rows);
void BuildSoundPage(engine::Engine& e, SettingsPage& page, PcSettingsRows& rows);
void BuildKeysPage(engine::Engine& e, SettingsPage& page, PcSettingsRows& rows);

}  // namespace game
