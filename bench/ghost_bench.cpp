// What a ghost run costs a frame of logic: the recorder sampling the player's car, and the
// ghost's playback (its pose interpolated, the see-through car and its wheels placed, its skid
// marks laid, its score and the gap on the HUD), on a real car driving in circles.
#include <benchmark/benchmark.h>

#include <cmath>

#include "driving/drift_manager.h"
#include "ghosts/ghost_car.h"
#include "ghosts/ghost_hud.h"
#include "ghosts/ghost_recorder.h"
#include "ghosts/ghost_track.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/vehicle/car.h"
#include "platform/vehicle/vehicle_manager.h"
#include "shops/car_table.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

engine::EngineOptions Options() {
    engine::EngineOptions options;
    options.inMemoryPreferences = true;
    options.dataDir = "/nonexistent-sideslip-bench-dir";
    return options;
}

// A minute round a 20 m circle, sliding half the time, as a recorded best run is.
game::ghosts::GhostTrack MinuteOfSlides() {
    game::ghosts::GhostTrack t;
    t.event = "Race01";
    for (int i = 0; i <= 60 * 20; ++i) {
        const float a = 0.05f * static_cast<float>(i);
        game::ghosts::GhostPose p;
        p.position = {20 * std::cos(a), 0.6f, 20 * std::sin(a)};
        p.rotation = engine::Quat::Euler(0, -a * engine::kRad2Deg, 0);
        p.spinRate = {60, 60, 75, 75};
        p.sliding = i % 40 > 20;
        p.markingWheels = p.sliding ? 0b1100 : 0;
        p.bankedScore = 50 * i;
        t.samples.push_back(p);
    }
    return t;
}

void BM_GhostFrameLogic(benchmark::State& state) {
    engine::SetLogEcho(false);
    engine::Engine e(Options());
    engine::InstallPhysics(e);
    game::GiveCatalogueCars(e);
    engine::GameObject& ground = e.CreateObject("Ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<engine::BoxCollider>().SetSize({2000, 1, 2000});
    vehicle::Car* car = vehicle::VehicleManager::Get(e).Spawn(0, {0, 0.6f, 0},
                                                              engine::Quat::Identity(), true, true,
                                                              true);
    e.input().SetKey(engine::Key::W, true);
    e.input().SetKey(engine::Key::D, true);
    e.RunFor(2.0, kFrame);
    const game::ghosts::GhostTrack track = MinuteOfSlides();
    auto& ghost = game::ghosts::GhostCar::Create(e, *vehicle::VehicleManager::Get(e).FindModel(0));
    game::ghosts::GhostHud hud = game::ghosts::BuildGhostHud(e);
    game::ghosts::GhostRecorder recorder;
    recorder.Begin(game::ghosts::CapturePose(*car, nullptr));
    float clock = 0;
    for (auto _ : state) {
        // One frame's worth, as EventGhost does it after the frame's physics.
        recorder.Advance(kFrame, game::ghosts::CapturePose(*car, nullptr));
        clock = std::fmod(clock + kFrame, track.duration());
        const game::ghosts::GhostPose pose = track.At(clock);
        ghost.Place(pose);
        hud.Show(pose.bankedScore, pose.bankedScore / 2);
        if (recorder.samples().size() >= game::ghosts::kMaxSamples)
            recorder.Begin(game::ghosts::CapturePose(*car, nullptr));
    }
    engine::SetLogEcho(true);
}
BENCHMARK(BM_GhostFrameLogic)->Unit(benchmark::kMicrosecond);

}  // namespace
