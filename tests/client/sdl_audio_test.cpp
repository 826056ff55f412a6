/*
 * Opens SDL audio with good and bad driver names and checks which backend results, what is logged
 * and whether the engine still runs with it. The fallback goes from the wanted driver to the dummy
 * driver and then to a null backend without a device. Later tests hand the backend to an
 * AudioModule and play a source through it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "platform/audio/sdl_audio_backend.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/sound/audio_module.h"
#include "platform/sound/audio_source.h"
#include "platform/sound/sound_bank.h"

namespace {

// Runs a test with SDL_AUDIODRIVER unset and puts it back afterwards.
class SdlAudio : public ::testing::Test {
protected:
    void SetUp() override {
        // Copied into a string because the pointer from getenv may not outlive the unsetenv below.
        // If the variable was not set, saved_ stays empty and TearDown leaves the environment
        // alone.
        if (const char* v = std::getenv("SDL_AUDIODRIVER")) saved_ = v;
        unsetenv("SDL_AUDIODRIVER");
    }
    void TearDown() override {
        if (saved_) setenv("SDL_AUDIODRIVER", saved_->c_str(), 1);
    }
    std::optional<std::string> saved_;
};

TEST_F(SdlAudio, StartsOnThisMachineAndFallsBackWithoutFailing) {
    engine::LogCapture log;
    auto backend = engine::OpenSdlAudio();
    ASSERT_NE(backend, nullptr);
    const std::string name = backend->name();
    // The result depends on the machine, so each possible backend has its own expectations.
    if (name == "sdl:dummy") {
        // No sound card: the first choice failed and said why.
        EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains("No audio device could be opened"));
        EXPECT_TRUE(log.Contains("\"dummy\""));
    } else if (name == "null") {
        EXPECT_TRUE(log.Contains("Sound is off"));
    } else {
        EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 0) << "a real device: " << name;
    }
    EXPECT_TRUE(log.Contains("Audio: " + name) || name == "null");
}

TEST_F(SdlAudio, AnUnknownDriverFallsBackToTheDummyDriver) {
    engine::LogCapture log;
    auto backend = engine::OpenSdlAudio({.driver = "no-such-driver"});
    EXPECT_EQ(backend->name(), "sdl:dummy");
    EXPECT_TRUE(backend->hasDevice());
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("no-such-driver"));
}

TEST_F(SdlAudio, WhenEvenTheFallbackFailsSoundIsOffButTheGameRuns) {
    engine::LogCapture log;
    auto backend = engine::OpenSdlAudio({.driver = "no-such-driver", .fallbackDriver = "nor-this"});
    EXPECT_EQ(backend->name(), "null");
    EXPECT_FALSE(backend->hasDevice());
    // One warning for each driver that failed, the wanted one and the fallback.
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains("Sound is off"));

    engine::Engine e({.dataDir = "/nonexistent-sideslip-test-dir", .inMemoryPreferences = true});
    // The move hands over the backend, so the local pointer must not be used after this.
    e.AddModule<engine::AudioModule>(e, std::move(backend));
    auto& s = e.CreateObject("Speaker").AddComponent<engine::AudioSource>();
    s.clip = engine::SoundBank::Of(e).Get(engine::sound_names::kCountdownBeep);
    s.Play();
    e.RunFor(0.5);
    EXPECT_FALSE(s.isPlaying());
}

// The dummy driver runs SDL's mixing thread for real, so this drives the device callback and
// the snapshot hand-over while the main thread keeps publishing.
TEST_F(SdlAudio, TheDeviceThreadMixesWhatTheGamePlays) {
    auto backend = engine::OpenSdlAudio({.driver = "dummy"});
    ASSERT_EQ(backend->name(), "sdl:dummy");
    // Kept because the move below empties the unique_ptr, while the test still has to read the
    // frame counter.
    engine::AudioBackend* raw = backend.get();

    engine::Engine e({.dataDir = "/nonexistent-sideslip-test-dir", .inMemoryPreferences = true});
    e.AddModule<engine::AudioModule>(e, std::move(backend));
    auto& go = e.CreateObject("Car");
    auto& engineLoop = go.AddComponent<engine::AudioSource>();
    engineLoop.clip = engine::SoundBank::Of(e).Get(engine::sound_names::kEngineLow);
    engineLoop.loop = true;
    engineLoop.Play();

    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int frame = 0;
    // Waits for 11025 mixed frames. The deadline ends the loop if the device thread stalls, so the
    // test fails at the check below instead of hanging.
    while (raw->mixedFrames() < 44100 / 4 && std::chrono::steady_clock::now() < until) {
        // The pitch climbs from 0.5 to 1.49 in steps of 0.01 and then starts again, so there is a
        // new value to publish on every step.
        engineLoop.pitch = 0.5f + 0.01f * static_cast<float>(frame++ % 100);
        e.Step(1.0f / 60);
        // Gives the device thread real time to run between steps.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_GE(raw->mixedFrames(), 44100u / 4);
    EXPECT_TRUE(engineLoop.isPlaying());
}

}  // namespace
