/*
 * Tracks playback by the game's clock, apart from what a device has really played. Play, Stop,
 * Pause and SetTime only change fields; AudioModule calls Advance once per frame and then copies
 * the fields into voices. key_ names the main sound to the mixer and is kept once given, while
 * raising generation_ makes the mixer take time_ as its new position. Going live registers the
 * source and may start its clip; going dormant stops it and unregisters.
 */
#include "platform/sound/audio_source.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/sound/audio_module.h"

namespace engine {

namespace {

// Sources and one-shots draw from the same counter so that no two voices share a mixer state. It
// starts at 1 because 0 in key_ means no key yet.
uint64_t NextVoiceKey() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

// Puts a broken setting back to a safe value with one clear line.
void Sanitize(float& value, float lo, float hi, float fallback, const char* what,
              const std::string& owner) {
    // Too large or small goes to the nearer bound, a non-number to the fallback: pitch 5 becomes
    // 3, NaN becomes 1. Storing the result keeps the warning from repeating every frame.
    if (std::isfinite(value) && value >= lo && value <= hi) return;
    float fixed = std::isfinite(value) ? std::clamp(value, lo, hi) : fallback;
    LogWarning("AudioSource on \"" + owner + "\": " + what + " " + std::to_string(value) +
               " is out of range; using " + std::to_string(fixed));
    value = fixed;
}

}  // namespace

uint64_t AudioSource::CurrentFrame() const {
    return engine().time().frameCount;
}

void AudioSource::Play() {
    if (!clip) {
        playing_ = false;
        paused_ = false;
        return;
    }
    // Resuming leaves generation_ alone, or the mixer would jump to time_ instead of going on from
    // its own position. If the clip was swapped during the pause, the new one starts from the
    // beginning.
    if (playing_ && paused_ && playingClip_ == clip) {
        paused_ = false;
        return;
    }
    if (key_ == 0) key_ = NextVoiceKey();
    if (!module_ && !engine().Module<AudioModule>())
        LogWarning("AudioSource on \"" + name() +
                   "\": no AudioModule is installed, so playback will never advance");
    playingClip_ = clip;
    playing_ = true;
    paused_ = false;
    time_ = 0;
    ++generation_;
    // Advance skips the starting frame, so even a clip shorter than one frame reaches the mixer in
    // a snapshot.
    startedFrame_ = CurrentFrame();
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0;
    playingClip_.reset();
    oneShots_.clear();
}

void AudioSource::Pause() {
    if (playing_) paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
}

void AudioSource::PlayOneShot(ClipRef oneShot, float volumeScale) {
    if (!oneShot) {
        LogWarning("AudioSource on \"" + name() + "\": PlayOneShot without a clip");
        return;
    }
    if (!std::isfinite(volumeScale) || volumeScale < 0) volumeScale = 1;
    OneShot shot;
    shot.clip = std::move(oneShot);
    shot.volumeScale = volumeScale;
    shot.key = NextVoiceKey();
    shot.startedFrame = CurrentFrame();
    oneShots_.push_back(std::move(shot));
}

void AudioSource::SetTime(double seconds) {
    const ClipRef& c = playing_ ? playingClip_ : clip;
    const double length = c ? c->length() : 0;
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    // Kept just under the length, because Advance takes a time equal to it as finished. In a 2
    // second clip, SetTime(5) gives the largest double below 2.
    time_ = length > 0 ? std::min(seconds, std::nextafter(length, 0.0)) : 0;
    ++generation_;
}

void AudioSource::Advance(double dt, uint64_t frame) {
    Sanitize(volume, 0, 1, 1, "volume", name());
    Sanitize(pitch, 0, 3, 1, "pitch", name());
    Sanitize(spatialBlend, 0, 1, 0, "spatialBlend", name());
    Sanitize(minDistance, 0, 1e6f, 1, "minDistance", name());
    Sanitize(maxDistance, 0, 1e6f, 500, "maxDistance", name());

    // clip is a public field, so a change is only noticed here, at the end of the frame. Stop
    // clears the one-shots too.
    if (playing_ && clip != playingClip_) Stop();
    if (paused_) return;
    const double step = dt * pitch;
    if (playing_ && startedFrame_ != frame) {
        time_ += step;
        const double length = playingClip_->length();
        if (time_ >= length) {
            if (loop && length > 0) {
                // A step may be longer than the clip: from 0.9 in a 1 second loop, a step of 2.3
                // gives 3.2, which wraps to 0.2.
                time_ = std::fmod(time_, length);
            } else {
                playing_ = false;
                time_ = 0;
                playingClip_.reset();
            }
        }
    }
    for (OneShot& shot : oneShots_)
        if (shot.startedFrame != frame) shot.time += step;
    std::erase_if(oneShots_, [](const OneShot& s) { return s.time >= s.clip->length(); });
}

void AudioSource::OnBecameLive() {
    module_ = engine().Module<AudioModule>();
    if (module_) module_->Register(*this);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnBecameDormant() {
    Stop();
    if (module_) module_->Unregister(*this);
    module_ = nullptr;
}

void AudioListener::OnBecameLive() {
    if (auto* m = engine().Module<AudioModule>()) m->Register(*this);
}

void AudioListener::OnBecameDormant() {
    if (auto* m = engine().Module<AudioModule>()) m->Unregister(*this);
}

}  // namespace engine
