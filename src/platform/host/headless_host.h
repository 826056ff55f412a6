#pragma once

#include <filesystem>
#include <memory>

#include "platform/engine/engine.h"
#include "platform/input/scripted_input.h"
#include "platform/sound/audio_backend.h"

namespace engine {

struct HostOptions {
    // Empty: a fresh temporary folder that is removed with the host.
    std::filesystem::path dataDir;
    bool inMemoryPreferences = false;
    Platform platform = Platform::Desktop;
    uint32_t seed = 5489u;
    float frameSeconds = 1.0f / 60.0f;
    Vec2 screenSize{1280, 720};
};

// An engine with every module a game needs and no window, no sound device and no GL: physics,
// UI, audio (silent), the vehicle controller and scripted input. Tests and the demo run on it.
class HeadlessHost {
public:
    // With an audio backend the host plays sound through it (the demo uses the SDL mixer, which
    // falls back to a silent driver by itself); without one it is silent.
    explicit HeadlessHost(HostOptions options = {}, std::unique_ptr<AudioBackend> audio = nullptr);
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    Engine& engine() { return *engine_; }
    ScriptedInput& input() { return input_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    // The temporary data folder stays when the host goes (a restart of the game on the same
    // folder); the caller removes it. Returns the folder, or nothing when the host was given it.
    std::filesystem::path ReleaseDataDir() {
        if (!ownsDataDir_) return {};
        ownsDataDir_ = false;
        return dataDir_;
    }
    // The frame the next Step will run (the input script is written in these numbers).
    unsigned long long nextFrame() const { return engine_->time().frameCount + 1; }

    void Step(int frames = 1);
    void RunFor(double seconds);

private:
    HostOptions options_;
    std::filesystem::path dataDir_;
    bool ownsDataDir_ = false;
    ScriptedInput input_;
    std::unique_ptr<Engine> engine_;
};

// Installs the engine-wide modules shared by the headless host and the windowed client.
void InstallStandardModules(Engine& engine);

}  // namespace engine
