#pragma once

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/physics/physics.h"
#include "platform/vehicle/car.h"
#include "platform/vehicle/vehicle_manager.h"
#include "shops/car_table.h"
#include "test_support.h"

namespace vehicletest {

inline engine::EngineOptions Options() {
    return testsupport::InMemoryOptions();
}

// An engine with physics, the game's six cars and a big flat road: a static box whose top is at
// y = 0.
struct Track {
    engine::Engine e{Options()};
    engine::GameObject* ground = nullptr;

    Track() {
        engine::SetLogEcho(false);
        engine::InstallPhysics(e);
        game::GiveCatalogueCars(e);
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

// Heading of a car about the vertical axis, degrees, positive to the right.
inline float Yaw(const vehicle::Car& car) {
    const engine::Vec3 f = car.transform().forward();
    return std::atan2(f.x, f.z) * engine::kRad2Deg;
}

}  // namespace vehicletest
