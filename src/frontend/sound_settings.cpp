#include "frontend/sound_settings.h"

#include <cmath>

#include "core/preference_keys.h"
#include "platform/engine/engine.h"
#include "platform/sound/audio_module.h"

namespace game {
namespace {

// A stored value out of range (or not a number) plays at full volume rather than not at all.
float Sane(float v) {
    return std::isfinite(v) && v >= 0 && v <= 1 ? v : 1.0f;
}

void Apply(engine::Engine& engine) {
    if (auto* audio = engine.Module<engine::AudioModule>()) {
        audio->musicVolume = MusicVolume(engine);
        audio->effectsVolume = EffectsVolume(engine);
    }
}

// Kept only when it changed: the panel shows the volumes again each time it opens.
void Store(engine::Engine& engine, std::string_view key, float volume) {
    const float v = Sane(volume);
    if (engine.prefs().GetFloat(key, 1) != v) engine.prefs().SetFloat(key, v);
    Apply(engine);
}

}  // namespace

float MusicVolume(engine::Engine& engine) {
    return Sane(engine.prefs().GetFloat(keys::kMusicVolume, 1));
}

float EffectsVolume(engine::Engine& engine) {
    return Sane(engine.prefs().GetFloat(keys::kEffectsVolume, 1));
}

void ApplyStoredVolumes(engine::Engine& engine) {
    Apply(engine);
}

void SetMusicVolume(engine::Engine& engine, float volume) {
    Store(engine, keys::kMusicVolume, volume);
}

void SetEffectsVolume(engine::Engine& engine, float volume) {
    Store(engine, keys::kEffectsVolume, volume);
}

}  // namespace game
