// Frame times of the real city at 1280 x 720 through the OpenGL renderer offscreen, with the car
// driven by the autopilot so the fog lifts along its way: without the map views (the minimap
// switched off), with the minimap, and with the full map open. Counters: fps, the longest frame
// (max_ms), the 99th percentile (p99_ms), frames over 50 ms, and the map repaints made and
// skipped.
// Run with LP_NUM_THREADS=2 to see a small machine; compare the three in one run for the ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "bench_city.h"
#include "city_fixture.h"
#include "core/preference_keys.h"
#include "driving/autopilot.h"
#include "map/map_capture.h"
#include "map/map_manager.h"
#include "map/map_renderer.h"
#include "map/map_runtime.h"
#include "map/map_ui.h"
#include "map/map_viewer.h"
#include "platform/engine/log.h"
#include "platform/graphics/immediate.h"
#include "platform/graphics/quality_settings.h"
#include "platform/graphics/texture.h"
#include "platform/host/headless_host.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/vehicle/car.h"
#include "platform/vehicle/vehicle_manager.h"
#include "world/game_scenes.h"

namespace {

enum class Views { None, Minimap, FullMap };

// The city scene at quality 5 with the renderer in place from the start (so the one capture of
// the city from above is real), or null without an offscreen context.
std::unique_ptr<testsupport::GameHost> StartCity(benchmark::State& state) {
    engine::Window* window = bench::CityWindow(state);
    if (!window) return nullptr;
    Zembla::ResetMapStatics();
    // A returning player: the first-run tutorial would hold the car.
    auto city = std::make_unique<testsupport::GameHost>();
    engine::Engine& e = city->e();
    engine::QualitySettings::SetQualityLevel(e, 5);
    engine::Renderer::Install(e, *window);
    city->LoadCity(2);
    return city;
}

void StopCity(std::unique_ptr<testsupport::GameHost> city) {
    city->e().SetInputSource(nullptr);
    city.reset();
    Zembla::ResetMapStatics();
}

void RunCity(benchmark::State& state, Views views) {
    auto city = StartCity(state);
    if (!city) return;
    engine::HeadlessHost* host = &city->host();
    engine::Engine& e = host->engine();
    engine::Renderer* renderer = e.Module<engine::Renderer>();
    vehicle::Car* car = testsupport::TakeShownCar(e);
    const engine::Vec3 start = car->transform().position();
    const engine::Vec3 lane{start.x - 20, start.y, 91};
    game::Autopilot pilot(e, {lane, lane + engine::Vec3{-340, 0, 0}}, 75);
    e.SetInputSource(&pilot);
    if (views == Views::None)
        if (auto* mini = e.Find("MinimapCanvas")) mini->SetActive(false);
    if (views == Views::FullMap) Zembla::MapManager::Get()->OpenMap();
    for (int i = 0; i < 120; ++i) host->Step();

    std::vector<double> frames;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        host->Step();
        auto px = renderer->ReadPixels();  // wait for the frame to be drawn
        benchmark::DoNotOptimize(px);
        frames.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    std::sort(frames.begin(), frames.end());
    const double worst = frames.empty() ? 0 : frames.back();
    state.counters["p99_ms"] = frames.empty() ? 0 : frames[frames.size() * 99 / 100];
    state.counters["over_50ms"] =
        static_cast<double>(frames.end() - std::upper_bound(frames.begin(), frames.end(), 50.0));
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["max_ms"] = worst;
    uint64_t paints = 0, skipped = 0;
    for (auto* r : e.FindObjectsOfType<Zembla::MapRenderer>(true)) {
        paints += r->paintCount();
        skipped += r->skippedCount();
    }
    state.counters["map_paints"] = static_cast<double>(paints);
    state.counters["map_skipped"] = static_cast<double>(skipped);
    StopCity(std::move(city));
}

void BM_CityNoMapViews(benchmark::State& state) {
    RunCity(state, Views::None);
}
void BM_CityWithMinimap(benchmark::State& state) {
    RunCity(state, Views::Minimap);
}
void BM_CityWithFullMap(benchmark::State& state) {
    RunCity(state, Views::FullMap);
}

// One repaint of a view's fog and map targets in the city, the car moved a little each time so
// that the repaint is never skipped; the read-back of one pixel waits for the GPU.
void RunRepaint(benchmark::State& state, bool full) {
    auto city = StartCity(state);
    if (!city) return;
    engine::HeadlessHost* host = &city->host();
    engine::Engine& e = host->engine();
    if (full) Zembla::MapManager::Get()->OpenMap();
    host->Step(30);
    Zembla::MapViewer* viewer =
        full ? Zembla::MapUI::Get()->GetViewer() : Zembla::Minimap::Get()->GetViewer();
    Zembla::MapRenderer* map = viewer->GetMapRenderer();
    vehicle::Car* car = testsupport::TakeShownCar(e);
    // A drive's worth of fog: 200 circles along the lane.
    for (int i = 0; i < 200; ++i)
        Zembla::MapManager::Get()->RevealAt(
            car->transform().position() + engine::Vec3{-2.0f * i, 0, 0}, 10);
    engine::Texture probe;
    float dx = 0;
    for (auto _ : state) {
        car->transform().SetPosition(car->transform().position() + engine::Vec3{dx += 0.01f, 0, 0});
        map->InitAndRender();
        engine::Graphics::ReadPixels(e, map->GetTexture().get(), {0, 0, 1, 1}, probe);
    }
    state.counters["target_w"] = map->GetTextureSize().x;
    state.counters["target_h"] = map->GetTextureSize().y;
    StopCity(std::move(city));
}

void BM_MinimapRepaint(benchmark::State& state) {
    RunRepaint(state, false);
}
void BM_FullMapRepaint(benchmark::State& state) {
    RunRepaint(state, true);
}

// The capture of the city from above that makes the map picture at load: one render of the whole
// city into the picture, waited for.
void BM_MapCaptureAtLoad(benchmark::State& state) {
    auto city = StartCity(state);
    if (!city) return;
    engine::Engine& e = city->e();
    auto* capture = e.FindObjectOfType<Zembla::MapCapture>(true);
    engine::Texture probe;
    for (auto _ : state) {
        auto target = capture->CaptureMapTexture();
        engine::Graphics::ReadPixels(e, target.get(), {0, 0, 1, 1}, probe);
    }
    if (auto picture = capture->render_texture) {
        state.counters["picture_w"] = picture->width();
        state.counters["picture_h"] = picture->height();
    }
    StopCity(std::move(city));
}

BENCHMARK(BM_MapCaptureAtLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_MinimapRepaint)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_FullMapRepaint)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_CityNoMapViews)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(600);
BENCHMARK(BM_CityWithMinimap)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(600);
BENCHMARK(BM_CityWithFullMap)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(600);

}  // namespace
