/*
 * Loads the city for tests and gives them its engine, layout, log and player car.
 */
#pragma once

#include "city/city_layout.h"
#include "city_fixture.h"
#include "platform/engine/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/car.h"
#include "world/city_plan.h"

// The real city with the stored traffic and pedestrian switches, the shown car taken.
struct CityLifeFixture {
    explicit CityLifeFixture(int trafficOff = 0, int pedsOff = 0) {
        // Stored before LoadCity, so the city's first frame already sees them.
        e().prefs().SetInt("Traffic", trafficOff);
        e().prefs().SetInt("Peds", pedsOff);
        gameHost.LoadCity();
        gameHost.TakeShownCar();
    }

    engine::Engine& e() { return gameHost.e(); }
    vehicle::Car* player() { return vehicle::VehicleManager::Get(e()).registeredPlayer(); }

    game::city::CityLayout layout = game::world::BuildGameCityLayout();
    // Declared before gameHost, so it is built before the host and destroyed after it.
    engine::LogCapture log;
    testsupport::GameHost gameHost;
    engine::HeadlessHost* host = &gameHost.host();
};
