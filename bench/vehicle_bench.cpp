// Cost of one physics step with the player's car and twenty other cars driving on flat ground.

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/vehicle/car.h"
#include "platform/vehicle/vehicle_manager.h"
#include "shops/car_table.h"

namespace {

// Flat ground, the player's car (steering in circles on the keyboard) and twenty others driving
// on their own input, spread out so they never meet, all up to speed.
struct Traffic {
    engine::Engine e{Options()};
    engine::PhysicsWorld* world = nullptr;
    std::vector<vehicle::Car*> cars;

    static engine::EngineOptions Options() {
        engine::EngineOptions options;
        options.inMemoryPreferences = true;
        options.dataDir = "/nonexistent-sideslip-bench-dir";
        return options;
    }

    Traffic() {
        engine::SetLogEcho(false);
        world = &engine::InstallPhysics(e);
        game::GiveCatalogueCars(e);
        engine::GameObject& ground = e.CreateObject("Ground");
        ground.tag = "Road";
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<engine::BoxCollider>().SetSize({20000, 1, 20000});
        auto& manager = vehicle::VehicleManager::Get(e);
        for (int i = 0; i < 21; ++i) {
            const engine::Vec3 at{static_cast<float>((i % 7) * 40), 0.6f,
                                  static_cast<float>((i / 7) * 40)};
            cars.push_back(manager.Spawn(i % 6, at, engine::Quat::Identity(), i == 0, true, true));
        }
        e.input().SetKey(engine::Key::W, true);
        e.input().SetKey(engine::Key::D, true);
        for (size_t i = 1; i < cars.size(); ++i) {
            vehicle::DriverInput in;
            in.throttle = 0.6f;
            in.steer = (i % 2 == 0) ? 0.5f : -0.5f;
            cars[i]->SetExternalInput(in);
        }
        e.RunFor(3.0, 0.02f);
    }
    ~Traffic() { engine::SetLogEcho(true); }
};

// One physics step as the engine runs it: every car's FixedUpdate (wheels, tyres, drivetrain),
// then the Bullet step.
void BM_PhysicsStep21CarsFlatGround50Hz(benchmark::State& state) {
    Traffic t;
    const float dt = t.e.time().fixedDeltaTime;
    for (auto _ : state) {
        for (vehicle::Car* car : t.cars) car->FixedUpdate();
        t.world->OnFixedStep(dt);
    }
    state.counters["player_kmh"] = t.cars[0]->speed();
}
BENCHMARK(BM_PhysicsStep21CarsFlatGround50Hz)->Unit(benchmark::kMicrosecond);

// A whole 50 Hz frame for comparison: input, the step, every car's update, effects and wheels.
void BM_EngineFrame21CarsFlatGroundNoRender(benchmark::State& state) {
    Traffic t;
    for (auto _ : state) t.e.Step(0.02f);
}
BENCHMARK(BM_EngineFrame21CarsFlatGroundNoRender)->Unit(benchmark::kMicrosecond);

}  // namespace
