#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/sound/audio_clip.h"

namespace engine {

class AudioModule;

// Plays a clip on its scene object. Playback is tracked by the game's clock (the AudioModule
// moves it on each frame), so isPlaying and time behave the same with or without a sound
// device: a clip that is not looping stops by itself when its length has been played.
// Playback follows real (unscaled) frame time, so music keeps going while the game is paused
// by setting the time scale to 0.
// Which of the player's two volumes a source follows.
enum class AudioGroup { Effects, Music };

class AudioSource : public Component {
public:
    AudioGroup group = AudioGroup::Effects;
    // Changing the clip while it plays stops playback; call Play to start the new clip.
    ClipRef clip;
    float volume = 1;  // 0..1
    float pitch = 1;   // playback speed, 0..3
    bool loop = false;
    bool playOnAwake = true;  // starts playing whenever the source goes live with a clip
    bool mute = false;
    // 0 plays the clip flat (music, UI), 1 places it at the object (engine, crashes).
    float spatialBlend = 0;
    float minDistance = 1;    // full volume up to here
    float maxDistance = 500;  // silent beyond

    // Starts the clip from the beginning, or resumes it when paused.
    void Play();
    // Stops the clip and any one-shots; time goes back to 0.
    void Stop();
    void Pause();
    void UnPause();
    // Plays a clip once over whatever is playing, at volume * volumeScale; it does not change
    // `clip`, isPlaying or time.
    void PlayOneShot(ClipRef oneShot, float volumeScale = 1);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return playing_ && paused_; }
    // Seconds into the current clip. SetTime seeks a playing or paused clip (Play starts from
    // the beginning).
    double time() const { return time_; }
    void SetTime(double seconds);
    int activeOneShots() const { return static_cast<int>(oneShots_.size()); }

protected:
    void OnBecameLive() override;
    void OnBecameDormant() override;

private:
    friend class AudioModule;
    struct OneShot {
        ClipRef clip;
        float volumeScale = 1;
        double time = 0;
        uint64_t key = 0;
        uint64_t startedFrame = 0;
    };
    // Moves playback on by `dt` seconds; called once per frame by the module.
    void Advance(double dt, uint64_t frame);
    uint64_t CurrentFrame() const;

    AudioModule* module_ = nullptr;
    uint64_t key_ = 0;
    uint32_t generation_ = 0;
    ClipRef playingClip_;
    bool playing_ = false;
    bool paused_ = false;
    double time_ = 0;
    uint64_t startedFrame_ = 0;
    std::vector<OneShot> oneShots_;
};

// Where the player's ears are: 3D sources are panned and faded relative to the most recently
// enabled listener (usually on the camera). Without one, the listener sits at the origin.
class AudioListener : public Component {
protected:
    void OnBecameLive() override;
    void OnBecameDormant() override;
};

}  // namespace engine
