#include <benchmark/benchmark.h>

#include "driving/drift_collision.h"
#include "driving/drift_hud.h"
#include "driving/drift_manager.h"
#include "platform/engine/log.h"
#include "platform/host/headless_host.h"
#include "platform/physics/physics.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/vehicle/car.h"
#include "platform/vehicle/vehicle_manager.h"
#include "shops/car_table.h"

namespace {

// One frame of the drift manager's handler plus the car's drift feed, while the car slides
// and while it does not. The handlers run the same code every frame, so calling the two
// entry points directly measures exactly their work.
void BM_DriftManagerAndFeedFrame(benchmark::State& state) {
    engine::SetLogEcho(false);
    engine::HostOptions o;
    o.inMemoryPreferences = true;
    engine::HeadlessHost host(o);
    engine::Engine& e = host.engine();
    game::GiveCatalogueCars(e);
    game::DriftManager* drift = nullptr;
    game::DriftFeed* feed = nullptr;
    {
        engine::Engine::AwakeBatch batch(e);
        auto& ground = e.CreateObject("Ground");
        ground.tag = "Road";
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<engine::BoxCollider>().SetSize({500, 1, 500});
        auto& canvas = engine::CreateUIObject(e, "VexaCanvas", nullptr);
        canvas.AddComponent<engine::Canvas>();
        drift = &game::BuildDriftHud(e, canvas);
        auto* car = vehicle::VehicleManager::Get(e).Spawn(0, {0, 0.8f, 0}, engine::Quat::Identity(),
                                                          true, true, true);
        car->gameObject().tag = "Player";
        feed = &car->gameObject().AddComponent<game::DriftFeed>();
    }
    host.Step(10);
    drift->isDrifting = state.range(0) != 0;
    drift->isDriftingTemp = drift->isDrifting;
    drift->speed = 90;
    // The clock moves on by one frame per iteration so the end routines that StopDrift starts
    // expire as they would in the game (about 60 pending at once).
    double now = e.time().time;
    unsigned long long frame = e.time().frameCount;
    for (auto _ : state) {
        feed->Update();
        drift->isDrifting = state.range(0) != 0;  // hold the state the case measures
        drift->Update();
        now += 1.0 / 60.0;
        e.routines().RunDue(now, ++frame);
    }
    engine::SetLogEcho(true);
}
BENCHMARK(BM_DriftManagerAndFeedFrame)->Arg(0)->Arg(1)->ArgName("drifting");

}  // namespace
