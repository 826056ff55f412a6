// Cost of physics in a small city: one step with 200 static boxes (buildings on a ground slab)
// and 50 dynamic bodies kept moving, and 1,000 ray casts across the city.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/physics/physics.h"

namespace {

using engine::Vec3;

constexpr float kStep = 0.02f;
constexpr int kBuildings = 200;
constexpr int kBodies = 50;

class City {
public:
    City() : engine_(Options()), physics_(engine::InstallPhysics(engine_)) {
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> height(4, 40), width(4, 12);
        auto& ground = engine_.CreateObject("Ground");
        ground.transform().SetPosition(Vec3{0, -0.5f, 0});
        ground.AddComponent<engine::BoxCollider>().SetSize(Vec3{400, 1, 400});
        // A 20 x 10 grid of blocks, 18 m apart, with streets between.
        for (int i = 0; i < kBuildings - 1; ++i) {
            auto& b = engine_.CreateObject("Building");
            float h = height(rng);
            b.transform().SetPosition(Vec3{(i % 20) * 18.0f - 171, h / 2, (i / 20) * 18.0f - 81});
            b.AddComponent<engine::BoxCollider>().SetSize(Vec3{width(rng), h, width(rng)});
        }
        // Cars and crates dropped into the streets.
        for (int i = 0; i < kBodies; ++i) {
            auto& o = engine_.CreateObject("Body");
            start_.push_back(Vec3{(i % 10) * 18.0f - 162, 2.0f + (i % 3), (i / 10) * 18.0f - 72});
            o.transform().SetPosition(start_.back());
            if (i % 2)
                o.AddComponent<engine::BoxCollider>().SetSize(Vec3{1.8f, 1.2f, 4});
            else
                o.AddComponent<engine::SphereCollider>().SetRadius(0.6f);
            bodies_.push_back(&o.AddComponent<engine::Rigidbody>());
        }
        Relaunch();
        physics_.OnFixedStep(kStep);
    }

    // Puts every body back up with some speed so the step always has work to do.
    void Relaunch() {
        for (int i = 0; i < kBodies; ++i) {
            bodies_[i]->transform().SetPosition(start_[i]);
            bodies_[i]->SetVelocity(Vec3{8.0f * ((i % 5) - 2), 0, 6.0f * ((i % 7) - 3)});
        }
    }

    engine::PhysicsWorld& physics() { return physics_; }

private:
    static engine::EngineOptions Options() {
        engine::EngineOptions o;
        o.inMemoryPreferences = true;
        o.dataDir = "/nonexistent-sideslip-bench-dir";
        return o;
    }
    engine::Engine engine_;
    engine::PhysicsWorld& physics_;
    std::vector<Vec3> start_;
    std::vector<engine::Rigidbody*> bodies_;
};

void BM_PhysicsStep(benchmark::State& state) {
    City city;
    int steps = 0;
    for (auto _ : state) {
        if (++steps % 100 == 0) {
            state.PauseTiming();
            city.Relaunch();
            state.ResumeTiming();
        }
        city.physics().OnFixedStep(kStep);
    }
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// 1,000 rays of 100 m from random street-level points in random flat directions.
void BM_Raycast1000(benchmark::State& state) {
    City city;
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> spread(-180, 180), angle(0, 2 * engine::kPi),
        tilt(-0.3f, 0.1f);
    struct Ray {
        Vec3 origin, direction;
    };
    std::vector<Ray> rays;
    for (int i = 0; i < 1000; ++i) {
        float a = angle(rng);
        rays.push_back(
            {Vec3{spread(rng), 1.5f, spread(rng) / 2}, Vec3{std::cos(a), tilt(rng), std::sin(a)}});
    }
    int hits = 0;
    for (auto _ : state) {
        for (const Ray& r : rays)
            hits += city.physics().Raycast(r.origin, r.direction, 100).has_value();
    }
    benchmark::DoNotOptimize(hits);
    state.counters["hits"] = static_cast<double>(hits) / state.iterations();
}
BENCHMARK(BM_Raycast1000)->Unit(benchmark::kMicrosecond);

}  // namespace
