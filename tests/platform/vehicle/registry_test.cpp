// The active-vehicle registry, spawning, and who drives which car.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "platform/input/input.h"
#include "platform/vehicle/driver_input.h"
#include "platform/vehicle/vehicle_spawner.h"
#include "vehicle_test_util.h"

using vehicle::Car;
using vehicle::VehicleManager;

// Exercises the vehicle manager, the spawner and the mapping from devices to driver input. Most
// tests lay out a Track, which brings an engine, physics, a flat road and the six fixed models,
// then spawn cars and look at who is active or registered. Registration is the centre of it: it
// makes a car the player's, may load saved values into it, and then calls the listeners. The last
// two tests need no world and feed raw input or plain numbers to the response functions.
TEST(VehicleRegistry, SpawnAppliesTheFlagsAndRefusesUnknownModels) {
    vehicletest::Track t;
    Car* shown =
        t.manager().Spawn(3, {5, 0.6f, 0}, engine::Quat::Euler(0, 90, 0), false, false, false);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->modelIndex(), 3);
    EXPECT_EQ(shown->gameObject().name, "Wedge");
    EXPECT_FALSE(shown->canControl);
    EXPECT_FALSE(shown->engineRunning());
    EXPECT_EQ(t.manager().activePlayer(), nullptr);
    EXPECT_NEAR(vehicletest::Yaw(*shown), 90.0f, 0.01f);

    Car* driven = t.manager().Spawn(0, {-5, 0.6f, 0}, engine::Quat::Identity(), true, true, true);
    EXPECT_TRUE(driven->canControl);
    EXPECT_TRUE(driven->engineRunning());
    EXPECT_EQ(t.manager().activePlayer(), driven);
    EXPECT_EQ(t.manager().registeredPlayer(), driven);

    // The capture starts after the two good spawns, so the count of two errors belongs to the two
    // refused calls alone.
    engine::LogCapture log;
    // The models run from 0 to 5, so 6 is the first index past the end and -1 the last one before
    // the start.
    EXPECT_EQ(t.manager().Spawn(6, {}, {}, true, true, true), nullptr);
    EXPECT_EQ(t.manager().Spawn(-1, {}, {}, true, true, true), nullptr);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 2);
    EXPECT_EQ(t.manager().activePlayer(), driven);
}

TEST(VehicleRegistry, RegisteringLoadsTheSavedValuesThenTellsTheListeners) {
    vehicletest::Track t;
    Car& car = t.Spawn(2);
    // The key begins with the object name of model 2. The saved 222 differs from the model's own
    // 170, so a listener that sees 222 proves that loading came before the call.
    t.e.prefs().SetFloat("Courier_MaximumSpeed", 222);
    std::vector<float> seen;
    t.manager().AddPlayerRegisteredListener([&](Car& c) { seen.push_back(c.maximumSpeed()); });

    t.manager().RegisterPlayer(car);
    EXPECT_EQ(seen, std::vector<float>{222});
    EXPECT_EQ(t.manager().activePlayer(), &car);

    // With the setting off nothing is loaded, but the listeners still hear of it.
    t.manager().settings.loadCustomizationAtFirst = false;
    // 150 is neither the model's 170 nor the saved 222, so the second entry can only be the value
    // set here, untouched by registration.
    car.SetMaximumSpeed(150);
    t.manager().RegisterPlayer(car);
    EXPECT_EQ(seen, (std::vector<float>{222, 150}));

    t.manager().DeRegisterPlayer();
    EXPECT_EQ(t.manager().activePlayer(), nullptr);
    EXPECT_EQ(t.manager().registeredPlayer(), nullptr);
}

TEST(VehicleRegistry, ListenersGoAwayWithTheirOwnerOrWhenRemoved) {
    vehicletest::Track t;
    Car& car = t.Spawn(0);
    int owned = 0, loose = 0;
    engine::GameObject& garage = t.e.CreateObject("Garage");
    // The listener is tied to this component, so destroying the garage object that carries it has
    // to end the listener too.
    auto& owner = garage.AddComponent<engine::BoxCollider>();
    t.manager().AddPlayerRegisteredListener([&](Car&) { ++owned; }, &owner);
    const int id = t.manager().AddPlayerRegisteredListener([&](Car&) { ++loose; });
    t.manager().RegisterPlayer(car);
    t.e.Destroy(&garage);
    // A frame passes after the destroy before the car is registered again.
    t.e.Step(0.02f);
    t.manager().RegisterPlayer(car);
    t.manager().RemovePlayerRegisteredListener(id);
    t.manager().RegisterPlayer(car);
    // The first registration reaches both listeners, the second only the loose one because the
    // owner is gone, and the third neither: 1 and 2.
    EXPECT_EQ(owned, 1);
    EXPECT_EQ(loose, 2);
}

TEST(VehicleRegistry, OnlyTheRegisteredCarListensToThePlayer) {
    vehicletest::Track t;
    Car& mine = t.Spawn(0, {0, 0.6f, 0}, true);
    // Track::Spawn gives both cars control and a running engine, so besides the position only the
    // player flag separates them.
    Car& other = t.Spawn(0, {10, 0.6f, 0}, false);
    t.e.input().SetKey(engine::Key::W, true);
    t.Run(2.0f);
    EXPECT_GT(mine.speed(), 10.0f);
    EXPECT_LT(other.speed(), 0.5f);

    // A deactivated car (the dealer hides the cars it does not show) takes no part at all.
    other.gameObject().SetActive(false);
    // The manager accepts a hidden car as the active one, and the first car must still be moving
    // half a second later.
    t.manager().SetActivePlayer(&other);
    EXPECT_EQ(t.manager().activePlayer(), &other);
    t.Run(0.5f);
    EXPECT_GT(mine.speed(), 10.0f);
}

TEST(VehicleRegistry, SpawnerBringsTheStoredCarAndFallsBackOnNonsense) {
    // 4 is a valid index and is kept; 42 lies beyond the six models and becomes 0. Each pass has
    // its own Track, so no preference or player carries over.
    for (auto [stored, expected] : {std::pair{4, 4}, std::pair{42, 0}}) {
        vehicletest::Track t;
        // The choice is stored before the spawner exists and before the step after which its car
        // is expected.
        t.e.prefs().SetInt("SelectedVexaVehicle", stored);
        engine::GameObject& spot = t.e.CreateObject("SpawnPoint");
        spot.transform().SetPosition({3, 0.6f, 3});
        auto& spawner = spot.AddComponent<vehicle::VehicleSpawner>();
        t.e.Step(0.02f);
        ASSERT_NE(spawner.spawned(), nullptr);
        EXPECT_EQ(spawner.spawned()->modelIndex(), expected);
        EXPECT_EQ(t.manager().registeredPlayer(), spawner.spawned());
        EXPECT_TRUE(spawner.spawned()->engineRunning());
    }
}

TEST(VehicleRegistry, GamepadAndKeyboardMapToTheSameControls) {
    engine::Input input;
    engine::GamepadState pad;
    pad.rightTrigger = 0.6f;
    pad.leftTrigger = 0.2f;
    pad.leftStick = {-0.04f, 0};  // inside the dead zone
    input.SetGamepad(pad);
    vehicle::DriverInput in = vehicle::ReadDeviceInput(input);
    // The triggers' curve feeds the pedals in a little more gently than their travel.
    EXPECT_NEAR(in.throttle, 0.50f, 0.01f);
    EXPECT_NEAR(in.brake, 0.10f, 0.01f);
    EXPECT_EQ(in.steer, 0.0f);
    EXPECT_EQ(in.handbrake, 0.0f);

    // The pad state is changed in place, so both triggers are still pulled here.
    pad.leftStick = {1, 0};
    pad.held.set(static_cast<size_t>(engine::PadButton::East));
    input.SetGamepad(pad);
    // The stick points right and the key left with equal strength, so the check takes the absolute
    // value and leaves the winning side open.
    input.SetKey(engine::Key::Left, true);  // the stronger of stick and key wins: both full
    in = vehicle::ReadDeviceInput(input);
    EXPECT_FLOAT_EQ(std::fabs(in.steer), 1.0f);
    EXPECT_EQ(in.handbrake, 1.0f);

    // Without the pad its triggers must stop counting, hence the zero throttle below. The Left key
    // is still down from before, which gives the steer of -1.
    input.SetGamepad(std::nullopt);
    input.SetKey(engine::Key::Space, true);
    input.SetKey(engine::Key::S, true);
    in = vehicle::ReadDeviceInput(input);
    EXPECT_EQ(in.steer, -1.0f);
    EXPECT_EQ(in.brake, 1.0f);
    EXPECT_EQ(in.handbrake, 1.0f);
    EXPECT_EQ(in.throttle, 0.0f);
}

// The pad's curves: a small dead zone, fine control near the centre for holding a counter-steer,
// full lock and full throttle at full travel, and nothing that ever runs backwards.
TEST(VehicleRegistry, PadCurvesHaveASmallDeadZoneAndFineControlNearTheCentre) {
    EXPECT_EQ(vehicle::SteerResponse(0.04f), 0.0f) << "inside the dead zone";
    EXPECT_EQ(vehicle::PedalResponse(0.03f), 0.0f);
    EXPECT_GT(vehicle::SteerResponse(0.1f), 0.0f) << "a small dead zone: a tenth already steers";
    EXPECT_GT(vehicle::PedalResponse(0.1f), 0.0f);
    EXPECT_NEAR(vehicle::SteerResponse(0.5f), 0.33f, 0.05f) << "half travel, a third of the lock";
    EXPECT_FLOAT_EQ(vehicle::SteerResponse(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(vehicle::SteerResponse(-1.0f), -1.0f);
    EXPECT_FLOAT_EQ(vehicle::PedalResponse(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(vehicle::SteerResponse(2.0f), 1.0f) << "out of range is clamped";
    EXPECT_EQ(vehicle::PedalResponse(-1.0f), 0.0f) << "a trigger never gives a negative pedal";
    float steer = 0, pedal = 0;
    // Both curves are sampled in hundredths against the previous sample, so a dip anywhere shows
    // up. Rounding adds up in x and may end the loop just short of 1, but full travel is checked
    // exactly above.
    for (float x = 0; x <= 1.0f; x += 0.01f) {
        EXPECT_GE(vehicle::SteerResponse(x), steer);
        EXPECT_GE(vehicle::PedalResponse(x), pedal);
        // Steering must mirror around the centre, so that left and right feel alike.
        EXPECT_FLOAT_EQ(vehicle::SteerResponse(-x), -vehicle::SteerResponse(x));
        steer = vehicle::SteerResponse(x);
        pedal = vehicle::PedalResponse(x);
    }
}
