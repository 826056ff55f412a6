/*
 * Starts a headless engine with in-memory preferences, loads the city and takes the car on show,
 * so a test begins with a player's car. The switches must be stored before LoadScene, because the
 * scene acts on them in its first frames.
 */
#pragma once

#include <memory>

#include "platform/engine/log.h"
#include "platform/host/headless_host.h"
#include "platform/vehicle/car.h"
#include "platform/vehicle/vehicle_manager.h"
#include "test_support.h"
#include "world/city_layout.h"
#include "world/game_scenes.h"

// The real city scene on the headless host, with settings written before it loads.
struct CityLifeFixture {
    explicit CityLifeFixture(int trafficOff = 0, int pedsOff = 0) {
        engine::SetLogEcho(false);
        engine::HostOptions o;
        o.inMemoryPreferences = true;
        host = std::make_unique<engine::HeadlessHost>(o);
        game::world::RegisterGameScenes(e());
        e().prefs().SetInt("Traffic", trafficOff);
        e().prefs().SetInt("Peds", pedsOff);
        // A returning player: the first-run tutorial would hold the car.
        e().prefs().SetInt("HasPlayedBefore", 1);
        e().scenes().LoadScene(game::world::kCityScene);
        host->Step(2);
        testsupport::TakeShownCar(e());
        host->Step(1);
    }
    ~CityLifeFixture() { engine::SetLogEcho(true); }

    engine::Engine& e() { return host->engine(); }
    // Null until a car has been taken from the showroom, which the constructor does.
    vehicle::Car* player() { return vehicle::VehicleManager::Get(e()).registeredPlayer(); }

    game::world::CityLayout layout = game::world::BuildCityLayout();
    engine::LogCapture log;
    // Declared last, so the engine is destroyed while the log capture still exists.
    std::unique_ptr<engine::HeadlessHost> host;
};
