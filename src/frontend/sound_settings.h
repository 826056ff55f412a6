#pragma once

namespace engine {
class Engine;
}

namespace game {

// The player's two volumes, 0..1, in the store as "MusicVolume" and "EffectsVolume" (floats,
// absent 1). The music switch of the pause menu ("MusicDisabled") is apart from them: a stopped
// track stays stopped whatever its volume.
void ApplyStoredVolumes(engine::Engine& engine);
void SetMusicVolume(engine::Engine& engine, float volume);
void SetEffectsVolume(engine::Engine& engine, float volume);
float MusicVolume(engine::Engine& engine);
float EffectsVolume(engine::Engine& engine);

}  // namespace game
