#pragma once

#include <memory>
#include <string>

#include "platform/sound/audio_backend.h"

namespace engine {

struct SdlAudioOptions {
    // The SDL audio driver to try first; empty lets SDL choose (or SDL_AUDIODRIVER decide).
    std::string driver;
    // Tried when no device opens with the first choice: SDL's silent "dummy" driver still runs
    // a mixing thread, so the sound path behaves as it does on a real machine.
    std::string fallbackDriver = "dummy";
    int bufferFrames = 1024;
};

// Opens the sound device and returns the SDL mixer backend. Without a sound card it falls back
// to the fallback driver, and if even that fails to the null backend, each time with a
// warning. It never fails: the game always starts, with or without sound.
std::unique_ptr<AudioBackend> OpenSdlAudio(const SdlAudioOptions& options = {});

}  // namespace engine
