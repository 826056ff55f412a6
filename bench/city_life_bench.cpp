// The living city: one 60 Hz frame of logic and physics with the player's car drifting round a
// plaza, 30 traffic cars, 60 pedestrians, 160 props, the drift scoring and every zone of the
// scene; the physics share on its own; the same city without traffic and pedestrians; and frames
// per second of the renderer at 1280 x 720, quality 5, with the street life in view (run again
// with LP_NUM_THREADS=2 for a small machine).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "bench_city.h"
#include "city/city_layout.h"
#include "city_fixture.h"
#include "driving/autopilot.h"
#include "life/traffic.h"
#include "platform/engine/log.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/light.h"
#include "platform/graphics/quality_settings.h"
#include "platform/host/headless_host.h"
#include "platform/physics/physics_world.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/vehicle/car.h"
#include "platform/vehicle/car_camera.h"
#include "platform/vehicle/vehicle_manager.h"
#include "world/city_plan.h"
#include "world/game_scenes.h"

namespace {

struct LiveCity {
    testsupport::GameHost city;
    engine::HeadlessHost* host = &city.host();
    std::unique_ptr<game::Autopilot> pilot;

    explicit LiveCity(bool streetLife) {
        engine::Engine& e = city.e();
        e.prefs().SetInt("Traffic", streetLife ? 0 : 1);
        e.prefs().SetInt("Peds", streetLife ? 0 : 1);
        city.LoadCity(2);
        vehicle::Car* car = testsupport::TakeShownCar(e);
        const auto plaza = game::world::KeySpots()[0].position;
        car->transform().SetPositionAndRotation({plaza.x - 15, plaza.y + 0.3f, plaza.z - 8},
                                                engine::Quat::Identity());
        pilot = std::make_unique<game::Autopilot>(e, game::Autopilot::SquareLoop(plaza, 15), 75);
        e.SetInputSource(pilot.get());
        host->RunFor(5.0);  // up to speed and sliding, traffic spread out
    }
    ~LiveCity() { host->engine().SetInputSource(nullptr); }
};

void BM_CityLifeFrame(benchmark::State& state) {
    LiveCity city(state.range(0) != 0);
    for (auto _ : state) city.host->Step(1);
    state.SetLabel(state.range(0) ? "with traffic and pedestrians" : "props only");
}

// The physics step alone (Bullet, pose sync and contact events), reported per 60 Hz frame:
// 50 steps a second make 5/6 of a step per frame.
void BM_CityLifePhysicsPerFrame(benchmark::State& state) {
    LiveCity city(true);
    auto* physics = city.host->engine().Module<engine::PhysicsWorld>();
    const float dt = city.host->engine().time().fixedDeltaTime;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        physics->OnFixedStep(dt);
        const auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count() * (50.0 / 60.0));
        // Keep the rest of the scene going so the bodies keep moving as in play.
        city.host->Step(1);
    }
}

// range 0: the chase camera behind the player's car at the start of the busiest street;
// range 1: a camera high over the old town that sees most of the city's life at once;
// range 2: the same street view with traffic and pedestrians switched off (the props stay), to
// show what the street life itself costs.
void BM_CityLifeRender(benchmark::State& state) {
    engine::Window* window = bench::CityWindow(state);
    if (!window) return;
    {
        testsupport::GameHost city;
        engine::HeadlessHost& host = city.host();
        engine::Engine& e = host.engine();
        engine::QualitySettings::SetQualityLevel(e, 5);
        e.prefs().SetInt("Traffic", state.range(0) == 2 ? 1 : 0);
        e.prefs().SetInt("Peds", state.range(0) == 2 ? 1 : 0);
        city.LoadCity(1);
        host.RunFor(4.0);
        auto* traffic = e.FindObjectOfType<game::life::TrafficController>(true);
        vehicle::Car* car = testsupport::TakeShownCar(e);
        const auto& lanes = traffic->network->lanes;
        size_t best = 0;
        int bestCount = -1;
        for (size_t i = 0; i < lanes.size(); ++i) {
            int count = 0;
            for (const auto& c : traffic->cars) {
                const float along = engine::Vec3::Dot(
                    c.object->transform().position() - lanes[i].start, lanes[i].direction);
                count += along > 8 && along < 90;
            }
            if (count > bestCount) bestCount = count, best = i;
        }
        const float yaw =
            std::atan2(lanes[best].direction.x, lanes[best].direction.z) * engine::kRad2Deg;
        car->transform().SetPositionAndRotation(lanes[best].start + engine::Vec3{0, 0.8f, 0},
                                                engine::Quat::Euler(0, yaw, 0));
        if (state.range(0) == 1) {
            auto* chase = e.FindObjectOfType<vehicle::CarCamera>();
            chase->SetEnabled(false);
            chase->transform().SetPosition({-470, 70, 60});
            chase->transform().LookAt({-430, 0, -90});
        }
        engine::Renderer* renderer = engine::Renderer::Install(e, *window);
        host.Step(30);
        bench::DrawFrames(state, host, *renderer);
        state.counters["draws"] = renderer->stats().drawCalls;
        state.counters["loose"] = renderer->stats().looseObjects;
        const char* labels[] = {"street", "overview", "street, no traffic or pedestrians"};
        state.SetLabel(labels[state.range(0)]);
    }
}

BENCHMARK(BM_CityLifeFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_CityLifePhysicsPerFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_CityLifeRender)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

}  // namespace
