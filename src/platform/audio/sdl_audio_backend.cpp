#include "platform/audio/sdl_audio_backend.h"

#include <SDL.h>

#include <atomic>
#include <string>

#include "platform/engine/log.h"
#include "platform/sound/mixer.h"

namespace engine {

namespace {

constexpr int kChannels = 2;

// Mixes on SDL's audio thread. The main thread publishes a snapshot per frame; the device lock
// (which SDL also holds around every callback) guards only the pointer swap, so the callback
// never sees a half-built snapshot and the old one is freed on the main thread.
class SdlAudioBackend : public AudioBackend {
public:
    // The audio subsystem must be initialised; the backend shuts it down again when it goes.
    explicit SdlAudioBackend(std::string driver) : driver_(std::move(driver)) {}

    ~SdlAudioBackend() override {
        if (device_ != 0) SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Open(int bufferFrames, std::string& error) {
        SDL_AudioSpec want{};
        want.freq = AudioClip::kSampleRate;
        want.format = AUDIO_F32SYS;
        want.channels = kChannels;
        want.samples =
            static_cast<Uint16>(bufferFrames >= 64 && bufferFrames <= 8192 ? bufferFrames : 1024);
        want.callback = &SdlAudioBackend::Callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        // No allowed changes: SDL converts to whatever the device really wants, so the mixer
        // always renders 44.1 kHz stereo floats.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device_ == 0) {
            error = driver_ + ": " + SDL_GetError();
            return false;
        }
        return true;
    }

    std::string name() const override { return "sdl:" + driver_; }
    bool hasDevice() const override { return true; }
    uint64_t mixedFrames() const override { return mixed_.load(std::memory_order_relaxed); }

    void Submit(MixSnapshot snapshot) override {
        auto published = std::make_shared<const MixSnapshot>(std::move(snapshot));
        SDL_LockAudioDevice(device_);
        mixer_.Swap(published);
        SDL_UnlockAudioDevice(device_);
        // `published` now holds the previous snapshot and is released here, not on the
        // audio thread.
    }

    void SetPaused(bool paused) override { SDL_PauseAudioDevice(device_, paused ? 1 : 0); }

private:
    static void SDLCALL Callback(void* self, Uint8* stream, int bytes) {
        auto* backend = static_cast<SdlAudioBackend*>(self);
        const int frames = bytes / static_cast<int>(sizeof(float) * kChannels);
        backend->mixer_.Render(reinterpret_cast<float*>(stream), frames);
        backend->mixed_.fetch_add(static_cast<uint64_t>(frames), std::memory_order_relaxed);
    }

    std::string driver_;
    SDL_AudioDeviceID device_ = 0;
    Mixer mixer_{AudioClip::kSampleRate};
    std::atomic<uint64_t> mixed_{0};
};

// One attempt with one driver (empty: SDL's own choice). Returns the backend, or nullptr with
// the reason in `error`.
std::unique_ptr<SdlAudioBackend> TryOpen(const std::string& driver, int bufferFrames,
                                         std::string& error) {
    if (!driver.empty())
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
    const int initFailed = SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (!driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (initFailed != 0) {
        error = (driver.empty() ? std::string("default driver") : driver) + ": " + SDL_GetError();
        return nullptr;
    }
    const char* current = SDL_GetCurrentAudioDriver();
    auto backend = std::make_unique<SdlAudioBackend>(current ? current : driver);
    if (!backend->Open(bufferFrames, error)) return nullptr;  // shuts the subsystem down
    return backend;
}

}  // namespace

std::unique_ptr<AudioBackend> OpenSdlAudio(const SdlAudioOptions& options) {
    std::string error;
    auto backend = TryOpen(options.driver, options.bufferFrames, error);
    if (!backend && !options.fallbackDriver.empty() && options.fallbackDriver != options.driver) {
        LogWarning("No audio device could be opened (" + error + "); falling back to the \"" +
                   options.fallbackDriver + "\" audio driver");
        backend = TryOpen(options.fallbackDriver, options.bufferFrames, error);
    }
    if (!backend) {
        LogWarning("Sound is off: no audio driver could be started (" + error + ")");
        return std::make_unique<NullAudioBackend>();
    }
    LogInfo("Audio: " + backend->name());
    backend->SetPaused(false);
    return backend;
}

}  // namespace engine
