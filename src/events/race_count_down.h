#pragma once

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/sound/audio_clip.h"
#include "platform/sound/audio_source.h"

namespace game {

// Plays the countdown sounds for every race and the delivery mission: one short beep for each
// count number, a higher one with "GO!". One per scene; the events find it by type.
class RaceCountDown : public engine::Component {
public:
    engine::Ref<engine::AudioSource> countdown;
    engine::ClipRef countdown1;
    engine::ClipRef countdown2;

    void playcountdown1() { Play(countdown1); }
    void playcountdown2() { Play(countdown2); }

private:
    void Play(const engine::ClipRef& clip) {
        if (!countdown) return;
        countdown->clip = clip;
        countdown->Play();
    }
};

}  // namespace game
