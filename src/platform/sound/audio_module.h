#pragma once

#include <memory>
#include <vector>

#include "platform/engine/engine_module.h"
#include "platform/sound/audio_backend.h"

namespace engine {

class AudioListener;
class AudioSource;
class Engine;

// Moves every live AudioSource on at the end of each frame and hands the mix to a backend
// (the SDL mixer in the client, the null backend headless). Install once:
//   engine.AddModule<AudioModule>(engine, OpenSdlAudio());   // or no backend: silent
class AudioModule : public EngineModule {
public:
    explicit AudioModule(Engine& engine, std::unique_ptr<AudioBackend> backend = nullptr);
    ~AudioModule() override;
    AudioModule(const AudioModule&) = delete;
    AudioModule& operator=(const AudioModule&) = delete;

    void OnFrameEnd() override;

    AudioBackend& backend() { return *backend_; }
    void SetBackend(std::unique_ptr<AudioBackend> backend);

    // Scales everything (0..1).
    float masterVolume = 1;
    // Scale the sources of each group (0..1): the player's music and effects volumes.
    float musicVolume = 1;
    float effectsVolume = 1;
    // Holds every source where it is and silences the output (the application being paused
    // does the same by itself).
    bool paused = false;

    const std::vector<AudioSource*>& sources() const { return sources_; }
    int playingSources() const;

    // Used by the components.
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    void Register(AudioListener& listener);
    void Unregister(AudioListener& listener);

private:
    MixSnapshot BuildSnapshot() const;

    Engine& engine_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    bool wasPaused_ = false;
};

}  // namespace engine
