#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/sound/audio_clip.h"

namespace engine {
class AudioSource;
class Text;
}  // namespace engine

namespace game {

// Background music in an order shuffled once per run, moving on by itself at the end of each
// track and wrapping round. A stop from the menu is remembered across runs.
class MusicPlayer : public engine::Component {
public:
    engine::Ref<engine::AudioSource> myAudio;
    std::vector<engine::ClipRef> myMusic;
    std::string songName;
    engine::Ref<engine::Text> song;
    int index = 0;
    bool Stopped = false;

    void Awake() override;
    void Update() override;

    void playRandomMusic();
    void Next();
    void Stop();
    void Play();

    // Swaps every track away from its place: the new order is one single cycle of the old.
    void Shuffle();
};

// Keeps one music object alive across scene loads; a second one that a later scene brings
// along removes itself.
class DontKillTheMusic : public engine::Component {
public:
    void Awake() override;
};

// The pause menu's music buttons and track name. The player comes from the title scene, so it
// is found at run time.
class MusicPlayerControl : public engine::Component {
public:
    engine::Ref<MusicPlayer> manager;
    engine::Ref<engine::Text> song;

    void Start() override;
    void Update() override;
    void Play();
    void Stop();
    void Next();
};

}  // namespace game
