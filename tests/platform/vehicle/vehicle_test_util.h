#pragma once

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/host/headless_host.h"
#include "platform/physics/physics.h"
#include "platform/vehicle/car.h"
#include "platform/vehicle/car_camera.h"
#include "platform/vehicle/vehicle_manager.h"
#include "test_car_models.h"
#include "test_support.h"

namespace vehicletest {

inline engine::EngineOptions Options() {
    return testsupport::InMemoryOptions();
}

// An engine with physics, the given cars (the tests' own six unless told) and a big flat road:
// a static box whose top is at y = 0.
struct Track {
    engine::Engine e{Options()};
    engine::GameObject* ground = nullptr;

    explicit Track(const std::vector<vehicle::CarModel>& models = TestCarModels()) {
        engine::SetLogEcho(false);
        engine::InstallPhysics(e);
        vehicle::VehicleManager::Get(e).SetModels(models);
        ground = &e.CreateObject("Ground");
        ground->tag = "Road";
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>().SetSize({4000, 1, 4000});
    }
    ~Track() { engine::SetLogEcho(true); }

    vehicle::VehicleManager& manager() { return vehicle::VehicleManager::Get(e); }

    // A car standing on the road, engine running, driven by its external input.
    vehicle::Car& Spawn(int model = 0, engine::Vec3 at = {0, 0.6f, 0}, bool player = false) {
        vehicle::Car* car =
            manager().Spawn(model, at, engine::Quat::Identity(), player, true, true);
        return *car;
    }

    void Run(float seconds) { e.RunFor(seconds, 0.02f); }

    // Runs while calling `each` after every frame.
    template <class Fn>
    void Run(float seconds, Fn&& each) {
        const double end = e.time().time + seconds - 1e-9;
        while (e.time().time < end) {
            e.Step(0.02f);
            each();
        }
    }
};

// A flat road, the player's car on it and the chase camera behind it, driven from the keyboard.
struct FeelTrack {
    engine::HeadlessHost host{[] {
        engine::HostOptions o;
        o.inMemoryPreferences = true;
        return o;
    }()};
    vehicle::Car* car = nullptr;
    vehicle::CarCamera* camera = nullptr;

    explicit FeelTrack(int model = 0,
                       const std::vector<vehicle::CarModel>& models = TestCarModels()) {
        engine::SetLogEcho(false);
        engine::Engine& e = host.engine();
        vehicle::VehicleManager::Get(e).SetModels(models);
        auto& ground = e.CreateObject("Ground");
        ground.tag = "Road";
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<engine::BoxCollider>().SetSize({3000, 1, 3000});
        camera = &vehicle::CreateCarCamera(e);
        car = vehicle::VehicleManager::Get(e).Spawn(model, {0, 0.8f, 0}, engine::Quat::Identity(),
                                                    true, true, true);
        host.Step(30);
    }
    ~FeelTrack() { engine::SetLogEcho(true); }

    engine::Engine& e() { return host.engine(); }

    // Holds the keys for the given time, calling `each` after every frame.
    template <class Fn>
    void Hold(std::initializer_list<engine::Key> keys, double seconds, Fn&& each) {
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (engine::Key k : keys) host.input().HoldKey(k, host.nextFrame(), frames);
        for (int i = 0; i < frames; ++i) {
            host.Step(1);
            each();
        }
    }
    void Hold(std::initializer_list<engine::Key> keys, double seconds) {
        Hold(keys, seconds, [] {});
    }

    // Tread speed of a rear wheel over the ground speed along it: above 1 the wheel spins.
    float RearSpin() const {
        const vehicle::Wheel& w = car->wheel(vehicle::kRearLeft);
        return w.angularVelocity * w.radius / std::max(std::fabs(car->forwardSpeed()), 1.0f);
    }
};

// Heading of a car about the vertical axis, degrees, positive to the right.
inline float Yaw(const vehicle::Car& car) {
    const engine::Vec3 f = car.transform().forward();
    return std::atan2(f.x, f.z) * engine::kRad2Deg;
}

}  // namespace vehicletest
