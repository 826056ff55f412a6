// Cost of the sound path: rendering one procedural music track (done once, on first use), the
// mixer filling one device buffer (1024 frames) with N looping voices at odd pitches (the
// audio thread's work), and one AudioModule frame with N playing sources (the main thread's).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/sound/audio_module.h"
#include "platform/sound/audio_source.h"
#include "platform/sound/mixer.h"
#include "platform/sound/music_tracks.h"
#include "platform/sound/sound_bank.h"

namespace {

void BM_SynthesizeMusicTrack(benchmark::State& state) {
    const std::string name = engine::music::TrackNames().at(static_cast<size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(engine::music::MakeTrack(name));
    state.SetLabel(name);
}
BENCHMARK(BM_SynthesizeMusicTrack)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_MixerBuffer(benchmark::State& state) {
    auto clip = engine::SoundBank().Get(engine::sound_names::kEngineHigh);
    auto snap = std::make_shared<engine::MixSnapshot>();
    for (int i = 0; i < state.range(0); ++i) {
        engine::MixVoice v;
        v.key = static_cast<uint64_t>(i + 1);
        v.clip = clip;
        v.loop = true;
        v.pitch = 0.6f + 0.037f * static_cast<float>(i);
        v.gainLeft = v.gainRight = 0.1f;
        snap->voices.push_back(v);
    }
    engine::Mixer mixer;
    std::shared_ptr<const engine::MixSnapshot> published = snap;
    mixer.Swap(published);
    std::vector<float> out(2048);
    for (auto _ : state) {
        mixer.Render(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_MixerBuffer)->Arg(8)->Arg(32)->Arg(128);

void BM_AudioModuleFrame(benchmark::State& state) {
    engine::Engine e({.dataDir = "/nonexistent-sideslip-bench-dir", .inMemoryPreferences = true});
    e.AddModule<engine::AudioModule>(e);
    auto clip = engine::SoundBank::Of(e).Get(engine::sound_names::kTyreSqueal);
    for (int i = 0; i < state.range(0); ++i) {
        auto& s = e.CreateObject("Speaker").AddComponent<engine::AudioSource>();
        s.clip = clip;
        s.loop = true;
        s.spatialBlend = 1;
        s.transform().SetPosition({static_cast<float>(i), 0, 5});
        s.Play();
    }
    for (auto _ : state) e.Step(1.0f / 60);
}
BENCHMARK(BM_AudioModuleFrame)->Arg(16)->Arg(256);

}  // namespace
