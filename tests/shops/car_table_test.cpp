// Every car of the dealer's table, on real Bullet: it settles on its suspension with all its
// parts, and slides as a drift car should with the handbrake and the throttle held.

#include "shops/car_table.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/graphics/particle_system.h"
#include "platform/vehicle/car.h"
#include "platform/vehicle/vehicle_test_util.h"

using engine::Key;
using vehicle::Car;
using vehicletest::FeelTrack;
using vehicletest::Track;

class VehicleModels : public ::testing::TestWithParam<int> {};

TEST_P(VehicleModels, SettlesOnItsSuspensionAndCarriesItsParts) {
    Track t(game::CarTableModels());
    Car& car = t.Spawn(GetParam(), {0, 0.8f, 0});
    EXPECT_EQ(car.gameObject().name,
              game::CarTableModels()[static_cast<size_t>(GetParam())].objectName);
    EXPECT_EQ(car.gameObject().tag, "Player");
    ASSERT_NE(car.transform().Find("Chassis"), nullptr);
    // A depth-first search for a particle effect finds the explosion, not the tyre smoke.
    auto* first = car.gameObject().GetComponentInChildren<engine::ParticleSystem>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().name, "Explosion");

    t.Run(3.0f);
    const float heightBefore = car.transform().position().y;
    t.Run(1.0f);
    EXPECT_LT(car.speed(), 0.5f);
    EXPECT_NEAR(car.transform().position().y, heightBefore, 0.01f);
    for (const vehicle::Wheel& w : car.wheels()) {
        EXPECT_TRUE(w.grounded());
        EXPECT_TRUE(w.hit.SurfaceHasTag("Road"));
        // Resting on the springs: neither hanging nor bottomed out.
        EXPECT_GT(w.compression, 0.2f * w.suspensionDistance);
        EXPECT_LT(w.compression, 0.85f * w.suspensionDistance);
        EXPECT_NEAR(w.hit.sidewaysSlip, 0.0f, 0.02f);
    }
    // Upright.
    EXPECT_GT(car.transform().up().y, 0.99f);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, VehicleModels,
                         ::testing::Range(0, static_cast<int>(game::CarTableModels().size())));

// Handbrake and throttle held together: the car keeps sliding round on spinning rear wheels
// instead of being dragged to a stop on locked ones. Counter-steer then holds the slide on the
// throttle, and letting go of everything gathers the car again.
TEST(CarFeel, HeldHandbrakeWithThrottleKeepsSlidingAndCounterSteerHoldsIt) {
    for (int model = 0; model < static_cast<int>(game::CarTableModels().size()); ++model) {
        SCOPED_TRACE(model);
        FeelTrack t(model, game::CarTableModels());
        t.Hold({Key::W}, 4.0);
        ASSERT_GT(t.car->speed(), 40.0f);

        float slowest = 1e9f, spin = 0;
        int frames = 0, sliding = 0;
        t.Hold({Key::W, Key::D, Key::Space}, 4.0, [&] {
            if (++frames < 60) return;  // the first second swings the rear out
            slowest = std::min(slowest, t.car->speed());
            sliding += std::fabs(t.car->RearSidewaysSlip()) > 0.25f;
            spin = std::max(spin, t.RearSpin());
        });
        EXPECT_GT(slowest, 15.0f) << "no dead stop with the handbrake held";
        EXPECT_GT(sliding, (frames - 60) * 9 / 10) << "it slides all the way round";
        EXPECT_GT(spin, 1.1f) << "the throttle spins the rear wheels";
        EXPECT_GT(t.car->rpm(), t.car->powertrain().engine.peakRpm * 0.8f);

        // Handbrake off, throttle on, a dab of counter-steer: still sliding, still moving.
        int held = 0;
        t.Hold({Key::W, Key::A}, 0.4,
               [&] { held += std::fabs(t.car->RearSidewaysSlip()) > 0.25f; });
        EXPECT_GT(held, 20) << "counter-steer and throttle hold the slide";
        EXPECT_GT(t.car->speed(), 20.0f);

        // Wheel centred, still on the throttle: the car gathers itself and drives on.
        t.Hold({Key::W}, 3.5);
        EXPECT_LT(std::fabs(t.car->RearSidewaysSlip()), 0.1f);
        EXPECT_GT(t.car->speed(), 30.0f);
        EXPECT_GT(t.car->transform().up().y, 0.95f);
    }
}
