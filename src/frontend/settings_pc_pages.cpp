/*
 * Builds the rows for the window, the volumes and the driving keys, and collects their widgets in
 * PcSettingsRows. The listeners pass a change straight to the display and sound functions;
 * ShowCurrent goes the other way and brings the widgets up to date when the panel opens.
 */
#include "frontend/settings_pc_pages.h"

#include <cmath>

#include "frontend/display_settings.h"
#include "frontend/key_bindings_page.h"
#include "frontend/settings_rows.h"
#include "frontend/sound_settings.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

namespace game {
namespace rows = settings_rows;

// A ref that is null, such as a window row that was not built, is skipped. The window's widgets
// are set silently, since their listeners would otherwise apply the same values again.
void PcSettingsRows::ShowCurrent(engine::Engine& e) const {
    const engine::DisplayRequest& d = e.app().display;
    if (fullscreen) fullscreen->SetIsOnWithoutNotify(d.fullscreen);
    if (vsync) vsync->SetIsOnWithoutNotify(d.vsync);
    if (frameCap) frameCap->SetValueWithoutNotify(FrameCapIndex(d.frameCap));
    // Volumes are fractions and the sliders show whole percents: 0.734 becomes 73.
    if (musicVolume) musicVolume->SetValue(std::round(MusicVolume(e) * 100));
    if (effectsVolume) effectsVolume->SetValue(std::round(EffectsVolume(e) * 100));
    if (keys) keys->Refresh();
}

void AddWindowRows(engine::Engine& e, SettingsPage& display, PcSettingsRows& out) {
    // The listeners keep this plain pointer, so the engine must outlive the widgets.
    engine::Engine* engine = &e;
    auto& full = rows::Toggle(e, display, "FullscreenToggle", "Full screen (F11)");
    full.onValueChanged.AddListener([engine](bool on) { SetFullscreen(*engine, on); });
    auto& vsync = rows::Toggle(e, display, "VsyncToggle", "Vertical sync");
    vsync.onValueChanged.AddListener([engine](bool on) { SetVsync(*engine, on); });
    auto& cap = rows::Choice(e, display, "FrameRateCap", "Frame rate", FrameCapNames());
    cap.onValueChanged.AddListener([engine](int index) {
        // The position in the dropdown picks the cap, so FrameCapNames and FrameCapChoices must
        // keep the same order.
        const std::vector<int>& caps = FrameCapChoices();
        if (index >= 0 && index < static_cast<int>(caps.size()))
            SetFrameCap(*engine, caps[static_cast<size_t>(index)]);
    });
    out.fullscreen = full;
    out.vsync = vsync;
    out.frameCap = cap;
}

void BuildSoundPage(engine::Engine& e, SettingsPage& page, PcSettingsRows& out) {
    engine::Engine* engine = &e;
    auto& music = rows::Percent(e, page, "MusicVolume", "Music");
    auto& effects = rows::Percent(e, page, "EffectsVolume", "Effects");
    // The sliders show the stored volumes before they listen, so building them stores nothing.
    music.SetValue(std::round(MusicVolume(e) * 100));
    effects.SetValue(std::round(EffectsVolume(e) * 100));
    // Turns the percent back into a fraction: 73 is passed on as 0.73.
    music.onValueChanged.AddListener([engine](float v) { SetMusicVolume(*engine, v / 100); });
    effects.onValueChanged.AddListener([engine](float v) { SetEffectsVolume(*engine, v / 100); });
    out.musicVolume = music;
    out.effectsVolume = effects;
}

void BuildKeysPage(engine::Engine& e, SettingsPage& page, PcSettingsRows& out) {
    // Kept so that ShowCurrent can refresh the page and the panel can ask whether it is taking the
    // back keys.
    out.keys = BuildKeyBindingsPage(e, page);
}

}  // namespace game
