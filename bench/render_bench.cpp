// The renderer alone on a synthetic scene, offscreen in a 1280 x 720 window: about 400 boxes
// and six wheelless car bodies moved by hand, no HUD, no physics, each frame waited for with a
// full-frame ReadPixels (not swapped as the game does). At "VeryLow" the scene is drawn at that
// level's render scale (half size) and scaled up. An empty frame is a clear and a read-back.
// For what a player's machine does, see BM_GameCityFrame in game_frame_bench.cpp.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/light.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/graphics/quality_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"

namespace {

engine::Window* SharedWindow() {
    static std::unique_ptr<engine::Window> window = [] {
        engine::WindowOptions o;
        o.offscreen = true;
        o.width = 1280;
        o.height = 720;
        return engine::Window::Create(o);
    }();
    return window.get();
}

std::shared_ptr<engine::Material> Lit(engine::Color c) {
    auto m = std::make_shared<engine::Material>(engine::ShaderKind::LitOpaque);
    m->SetColor(c);
    return m;
}

struct City {
    std::unique_ptr<engine::Engine> engine;
    engine::Renderer* renderer = nullptr;
    std::vector<engine::GameObject*> cars;
    engine::GameObject* camera = nullptr;
};

// Buildings on a grid of blocks around the start, roads between them, cars on a ring road.
City BuildCity(bool withScene, int quality) {
    City city;
    engine::EngineOptions opts;
    opts.inMemoryPreferences = true;
    opts.dataDir = "/tmp/sideslip-render-bench";
    city.engine = std::make_unique<engine::Engine>(opts);
    engine::Engine& e = *city.engine;
    engine::QualitySettings::SetQualityLevel(e, quality);
    city.renderer = engine::Renderer::Install(e, *SharedWindow());
    auto& camGo = e.CreateObject("Main Camera");
    camGo.tag = "MainCamera";
    auto& cam = camGo.AddComponent<engine::Camera>();
    cam.farClipPlane = 1500;
    city.camera = &camGo;
    if (!withScene) {
        cam.clearFlags = engine::CameraClearFlags::SolidColor;
        return city;
    }
    engine::RenderSettings::Of(e).skybox = engine::RenderSettings::DefaultSkybox();
    e.CreateObject("Sun").AddComponent<engine::Light>().transform().SetRotation(
        engine::Quat::Euler(50, -30, 0));
    e.CreateObject("Ground").AddComponent<engine::MeshRenderer>(engine::Mesh::Plane(900, 900, 8),
                                                                Lit({0.35f, 0.37f, 0.35f, 1}));
    const std::shared_ptr<engine::Material> facades[4] = {
        Lit({0.75f, 0.72f, 0.66f, 1}), Lit({0.55f, 0.58f, 0.62f, 1}), Lit({0.72f, 0.52f, 0.42f, 1}),
        Lit({0.85f, 0.85f, 0.8f, 1})};
    auto cube = engine::Mesh::Box();
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(0, 1);
    int n = 0;
    for (int bx = -5; bx < 5; ++bx)
        for (int bz = -5; bz < 5; ++bz)
            for (int k = 0; k < 4; ++k, ++n) {
                float x = bx * 60.0f + (k % 2) * 24 + 8, z = bz * 60.0f + (k / 2) * 24 + 8;
                float h = 8 + u(rng) * 40;
                auto& b = e.CreateObject("Building");
                b.transform().SetPosition({x, h * 0.5f, z});
                b.transform().SetLocalScale({18, h, 18});
                b.AddComponent<engine::MeshRenderer>(cube, facades[n % 4]);
            }
    auto body = engine::Mesh::CarBody();
    for (int i = 0; i < 6; ++i) {
        auto& car = e.CreateObject("Car");
        car.AddComponent<engine::MeshRenderer>(body,
                                               Lit({0.2f + 0.13f * i, 0.3f, 0.9f - 0.12f * i, 1}));
        city.cars.push_back(&car);
    }
    return city;
}

void Drive(City& city, double t) {
    for (size_t i = 0; i < city.cars.size(); ++i) {
        float a = static_cast<float>(t * 0.3 + i * 0.35);
        city.cars[i]->transform().SetPosition({std::cos(a) * 56, 0, std::sin(a) * 56});
        city.cars[i]->transform().SetRotation(engine::Quat::Euler(0, -a * engine::kRad2Deg, 0));
    }
    if (!city.cars.empty()) {
        engine::Transform& car = city.cars[0]->transform();
        city.camera->transform().SetPosition(car.position() - car.forward() * 7 +
                                             engine::Vec3{0, 3, 0});
        city.camera->transform().LookAt(car.position() + car.forward() * 10);
    }
}

void RunFrames(benchmark::State& state, bool withScene, int quality) {
    if (!SharedWindow()) {
        state.SkipWithError("no offscreen OpenGL context");
        return;
    }
    engine::SetLogEcho(false);
    City city = BuildCity(withScene, quality);
    double t = 0;
    // Let static geometry settle into its merged batches first.
    for (int i = 0; i < 40; ++i) {
        Drive(city, t += 1.0 / 60);
        city.engine->Step(1.0f / 60);
    }
    for (auto _ : state) {
        Drive(city, t += 1.0 / 60);
        city.engine->Step(1.0f / 60);
        // Wait for the frame so the time is the real drawing time.
        auto px = city.renderer->ReadPixels();
        benchmark::DoNotOptimize(px);
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = city.renderer->stats().drawCalls;
    city.engine.reset();
    engine::SetLogEcho(true);
}

void BM_SyntheticBlocksReadPixelsUltra(benchmark::State& state) {
    RunFrames(state, true, 5);
}
void BM_SyntheticBlocksReadPixelsVeryLowHalfScale(benchmark::State& state) {
    RunFrames(state, true, 0);
}
void BM_EmptyFrameReadPixels(benchmark::State& state) {
    RunFrames(state, false, 5);
}

BENCHMARK(BM_SyntheticBlocksReadPixelsUltra)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
BENCHMARK(BM_SyntheticBlocksReadPixelsVeryLowHalfScale)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
BENCHMARK(BM_EmptyFrameReadPixels)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

}  // namespace
