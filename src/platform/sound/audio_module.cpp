/*
 * Keeps the list of live sources and listeners and turns it into one mix per frame. At the end of
 * a frame the sources are moved on by real time first, then their state is flattened into a
 * snapshot of voices with final left and right gains, which goes to the backend. Sources point
 * back at the module, so both sides have to be untied when either goes away.
 */
#include "platform/sound/audio_module.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/sound/audio_source.h"

namespace engine {

AudioModule::AudioModule(Engine& engine, std::unique_ptr<AudioBackend> backend)
    : engine_(engine), backend_(std::move(backend)) {
    if (!backend_) backend_ = std::make_unique<NullAudioBackend>();
    // Sources and listeners that went live before the module was installed.
    for (AudioSource* s : engine_.FindObjectsOfType<AudioSource>())
        if (s->isActiveAndEnabled()) {
            // A source that went live earlier had no module to join, so the link is set here as
            // well as the list entry.
            s->module_ = this;
            Register(*s);
        }
    for (AudioListener* l : engine_.FindObjectsOfType<AudioListener>())
        if (l->isActiveAndEnabled()) Register(*l);
}

AudioModule::~AudioModule() {
    // Sources may outlive the module, and without this they would keep a dangling pointer to it.
    for (AudioSource* s : sources_) s->module_ = nullptr;
}

void AudioModule::SetBackend(std::unique_ptr<AudioBackend> backend) {
    // A null backend becomes the silent one, so backend_ can be used without a check.
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    // The new backend has not been told about a pause. Starting from false makes the next
    // OnFrameEnd send SetPaused(true) if the output should be silent.
    wasPaused_ = false;
}

void AudioModule::Register(AudioSource& source) {
    // A source listed twice would be advanced twice per frame and send its voices twice.
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end())
        sources_.push_back(&source);
}

void AudioModule::Unregister(AudioSource& source) {
    std::erase(sources_, &source);
}

void AudioModule::Register(AudioListener& listener) {
    // Removing it first moves a listener that registers again to the back, and the back entry is
    // the one BuildSnapshot hears through.
    std::erase(listeners_, &listener);
    listeners_.push_back(&listener);
}

void AudioModule::Unregister(AudioListener& listener) {
    std::erase(listeners_, &listener);
}

int AudioModule::playingSources() const {
    return static_cast<int>(
        std::count_if(sources_.begin(), sources_.end(), [](auto* s) { return s->isPlaying(); }));
}

void AudioModule::OnFrameEnd() {
    const bool silent = paused || engine_.applicationPaused();
    if (silent != wasPaused_) {
        backend_->SetPaused(silent);
        wasPaused_ = silent;
    }
    for (float* v : {&masterVolume, &musicVolume, &effectsVolume})
        if (!std::isfinite(*v)) {
            LogWarning("AudioModule: a volume is not a number; using 1");
            *v = 1;
        }
    // While silent, sources advance by zero seconds and so hold their place, but a snapshot is
    // still submitted.
    const double dt = silent ? 0.0 : engine_.time().unscaledDeltaTime;
    const uint64_t frame = engine_.time().frameCount;
    for (AudioSource* s : sources_) s->Advance(dt, frame);
    backend_->Submit(BuildSnapshot());
}

MixSnapshot AudioModule::BuildSnapshot() const {
    MixSnapshot snap;
    snap.masterGain = Clamp01(masterVolume);

    Vec3 earPos;
    Quat earRot;
    if (!listeners_.empty()) {
        earPos = listeners_.back()->transform().position();
        earRot = listeners_.back()->transform().rotation();
    }

    for (const AudioSource* s : sources_) {
        // A paused source still has playing_ set, so its voice is sent with the paused flag and
        // the mixer can keep its position.
        if (!s->playing_ && s->oneShots_.empty()) continue;
        float left = 1, right = 1;
        if (s->spatialBlend > 0) {
            // Distance fades like a point source (minDistance / distance) and cuts off at
            // maxDistance; the side the sound comes from sets the balance.
            const Vec3 rel = s->transform().position() - earPos;
            const float d = rel.Length();
            // The floor keeps the full-volume radius above zero even when minDistance is 0.
            const float lo = std::max(s->minDistance, 0.01f);
            // With minDistance 1, a source 4 units away fades to 0.25.
            float fade = d <= lo ? 1.0f : lo / d;
            if (d >= s->maxDistance) fade = 0;
            // The offset is turned into the listener's space, where x / d runs from -1 (left) to 1
            // (right). Almost on top of the listener there is no usable direction, so the sound
            // stays centred.
            const float pan = d > 1e-4f ? Clamp((earRot.Inverse() * rel).x / d, -1, 1) : 0.0f;
            // Panning only lowers the far ear: fade 0.25 and pan 0.5 give 0.125 left and 0.25
            // right.
            const float l3 = fade * (1 - std::max(pan, 0.0f));
            const float r3 = fade * (1 - std::max(-pan, 0.0f));
            left = Lerp(1, l3, s->spatialBlend);
            right = Lerp(1, r3, s->spatialBlend);
        }
        const float group = Clamp01(s->group == AudioGroup::Music ? musicVolume : effectsVolume);
        // A muted source still sends its voices at zero gain, so playback goes on and unmuting
        // does not restart it.
        const float gain = s->mute ? 0.0f : s->volume * group;
        if (s->playing_ && s->playingClip_) {
            MixVoice v;
            v.key = s->key_;
            v.generation = s->generation_;
            v.clip = s->playingClip_;
            v.startTime = s->time_;
            v.gainLeft = left * gain;
            v.gainRight = right * gain;
            v.pitch = s->pitch;
            v.loop = s->loop;
            v.paused = s->paused_;
            snap.voices.push_back(std::move(v));
        }
        for (const auto& shot : s->oneShots_) {
            MixVoice v;
            // A one-shot has its own key and is separate from the main clip, but shares the
            // source's position, pitch and pause. It keeps the default loop of false, so it plays
            // once.
            v.key = shot.key;
            v.clip = shot.clip;
            v.startTime = shot.time;
            v.gainLeft = left * gain * shot.volumeScale;
            v.gainRight = right * gain * shot.volumeScale;
            v.pitch = s->pitch;
            v.paused = s->paused_;
            snap.voices.push_back(std::move(v));
        }
    }
    return snap;
}

}  // namespace engine
