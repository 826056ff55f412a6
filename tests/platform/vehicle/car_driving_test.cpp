// The car on real Bullet: settling, acceleration, the top speed, steering, sliding and the
// control lock.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/graphics/particle_system.h"
#include "platform/input/input.h"
#include "vehicle_test_util.h"

using vehicle::Car;
using vehicle::DriverInput;
using vehicletest::Track;

namespace {

// Throttle is always full here; only steer and handbrake vary, and other fields keep their
// DriverInput defaults.
DriverInput Throttle(float steer = 0, float handbrake = 0) {
    DriverInput in;
    in.throttle = 1;
    in.steer = steer;
    in.handbrake = handbrake;
    return in;
}

}  // namespace

TEST(VehicleDriving, FullThrottleAcceleratesUpToButNeverPastTheTopSpeed) {
    Track t;
    Car& car = t.Spawn(5, {0, 0.6f, 0}, /*player=*/true);
    car.SetMaximumSpeed(90);
    // The car settles for a second before the key goes down, so engine time 3.0 in the callback
    // below means two seconds of throttle.
    t.Run(1.0f);
    t.e.input().SetKey(engine::Key::W, true);
    float top = 0, atTwoSeconds = 0;
    t.Run(12.0f, [&] {
        top = std::max(top, car.speed());
        // Zero doubles as "not sampled yet", so only the first non-zero speed after that moment is
        // kept.
        if (atTwoSeconds == 0 && t.e.time().time > 3.0) atTwoSeconds = car.speed();
    });
    EXPECT_GT(atTwoSeconds, 30.0f);
    // The peak over the whole run is compared, so even a brief overshoot fails; the small margin
    // only absorbs float rounding.
    EXPECT_LE(top, 90.0f + 1e-3f);
    EXPECT_GT(top, 85.0f);
    EXPECT_GT(car.forwardSpeed(), 0);
    EXPECT_GT(car.gear(), 1);
    EXPECT_GT(car.transform().position().z, 150.0f);
}

TEST(VehicleDriving, SteeringTurnsTheCarTheWayItIsTold) {
    for (float steer : {1.0f, -1.0f}) {
        Track t;
        Car& car = t.Spawn(0);
        t.Run(0.5f);
        // The car first gathers speed in a straight line, since steering turns it only while it
        // rolls. The input stays in force until the next SetExternalInput.
        car.SetExternalInput(Throttle());
        t.Run(3.0f);
        const float before = vehicletest::Yaw(car);
        car.SetExternalInput(Throttle(steer));
        t.Run(2.0f);
        const float turned = vehicletest::Yaw(car) - before;
        // Multiplying by steer folds both directions into one check: a yaw change of -60 with
        // steer -1 gives 60, while a turn the wrong way comes out negative.
        EXPECT_GT(turned * steer, 45.0f) << "steer " << steer;
    }
}

TEST(VehicleDriving, HandbrakeTurnSlidesTheRearWhileAStraightRunDoesNot) {
    Track t;
    Car& car = t.Spawn(4);
    t.Run(0.5f);
    car.SetExternalInput(Throttle());
    float straightSlip = 0;
    t.Run(4.0f, [&] { straightSlip = std::max(straightSlip, std::fabs(car.RearSidewaysSlip())); });
    // Low slip proves nothing on a slow car, so the test stops here unless it is really moving.
    ASSERT_GT(car.speed(), 60.0f);
    EXPECT_LT(straightSlip, 0.05f);

    float slideSlip = 0;
    car.SetExternalInput(Throttle(1.0f, 1.0f));
    t.Run(0.6f, [&] { slideSlip = std::max(slideSlip, std::fabs(car.RearSidewaysSlip())); });
    // The handbrake is let go with the wheel still turned. slideSlip carries over from the run
    // above, so the peak may fall in either phase.
    car.SetExternalInput(Throttle(1.0f));
    t.Run(1.0f, [&] { slideSlip = std::max(slideSlip, std::fabs(car.RearSidewaysSlip())); });
    EXPECT_GT(slideSlip, 0.4f);

    // Let go and the car gathers itself and drives straight again.
    car.SetExternalInput(Throttle());
    t.Run(4.0f);
    EXPECT_LT(std::fabs(car.RearSidewaysSlip()), 0.1f);
    // The y of the up vector is the cosine of the tilt, so 0.95 allows a lean of about 18 degrees.
    EXPECT_GT(car.transform().up().y, 0.95f);
}

TEST(VehicleDriving, LockedCarIgnoresThePlayersThrottle) {
    Track t;
    Car& car = t.Spawn(0, {0, 0.6f, 0}, /*player=*/true);
    t.Run(1.0f);
    car.canControl = false;
    const engine::Vec3 before = car.transform().position();
    t.e.input().SetKey(engine::Key::W, true);
    t.e.input().SetKey(engine::Key::D, true);
    t.Run(3.0f);
    EXPECT_LT(engine::Vec3::Distance(car.transform().position(), before), 0.05f);
    // The lock acts between the two inputs: the request still shows the held key, but none of it
    // is applied.
    EXPECT_EQ(car.appliedInput().throttle, 0.0f);
    EXPECT_EQ(car.requestedInput().throttle, 1.0f);

    // Unlocked, the same keys drive it.
    car.canControl = true;
    // No key is written again: W and D are still down from before, so clearing the lock is enough.
    t.Run(2.0f);
    EXPECT_GT(car.speed(), 15.0f);
}

TEST(VehicleDriving, BrakeAtAStopReversesAndAStoppedEngineGivesNoDrive) {
    Track t;
    Car& car = t.Spawn(2);
    t.Run(0.5f);
    DriverInput back;
    back.brake = 1;
    car.SetExternalInput(back);
    t.Run(2.0f);
    EXPECT_LT(car.forwardSpeed(), -2.0f);
    EXPECT_STREQ(car.gearLabel(), "R");

    Track still;
    Car& off = still.Spawn(2);
    still.Run(0.5f);
    off.StopEngine();
    EXPECT_FALSE(off.engineRunning());
    // Checked before any further step, so stopping the engine must cut the fuel at once.
    EXPECT_EQ(off.fuelInput(), 0.0f);
    off.SetExternalInput(Throttle());
    const engine::Vec3 before = off.transform().position();
    still.Run(2.0f);
    EXPECT_LT(engine::Vec3::Distance(off.transform().position(), before), 0.05f);
    // The full throttle set earlier is still in force, so starting the engine is all that changes.
    off.StartEngine();
    still.Run(2.0f);
    EXPECT_GT(off.speed(), 15.0f);
}

TEST(VehicleDriving, ARaceStartPlacesTheCarAndItStaysPut) {
    // What a race does: lock, stop the body, put the car on the start line facing backwards.
    Track t;
    Car& car = t.Spawn(1, {0, 0.6f, 0}, /*player=*/true);
    t.e.input().SetKey(engine::Key::W, true);
    t.Run(3.0f);
    ASSERT_GT(car.speed(), 20.0f);
    // W stays down to the end of the test, so without the lock the car would drive off its new
    // place.
    car.canControl = false;
    car.rigidbody().ResetInertiaTensor();
    // Moving the transform does not by itself stop the body, so both velocities are cleared first.
    car.rigidbody().SetVelocity({});
    car.rigidbody().SetAngularVelocity({});
    car.transform().SetPosition({-265, 0.7781f, -26});
    car.transform().SetRotation(engine::Quat::Euler(0, 180, 0));
    t.Run(3.0f);
    const engine::Vec3 p = car.transform().position();
    EXPECT_NEAR(p.x, -265.0f, 0.1f);
    EXPECT_NEAR(p.z, -26.0f, 0.1f);
    EXPECT_LT(car.speed(), 0.5f);
    // A half turn can read as 180 or -180, hence the absolute value.
    EXPECT_NEAR(std::fabs(vehicletest::Yaw(car)), 180.0f, 1.0f);
    EXPECT_TRUE(car.AnyWheelGrounded());
}

// The player's keys and pad reach the physics of the frame they are pressed in.
TEST(VehicleDriving, PlayerInputDrivesThePhysicsOfTheSameFrame) {
    Track t;
    Car& car = t.Spawn(0, {0, 0.6f, 0}, /*player=*/true);
    t.Run(1.0f);
    t.e.input().SetKey(engine::Key::W, true);
    t.e.input().SetKey(engine::Key::A, true);
    // The keys are written before the step, so input read only after the physics would leave the
    // applied throttle at 0 here.
    t.e.Step(0.02f);  // exactly one physics step
    EXPECT_EQ(car.requestedInput().throttle, 1.0f);
    EXPECT_EQ(car.appliedInput().throttle, 1.0f) << "the step used this frame's keys";
    EXPECT_EQ(car.appliedInput().steer, -1.0f);
    t.e.input().SetKey(engine::Key::W, false);
    t.e.input().SetKey(engine::Key::A, false);
    t.e.Step(0.02f);
    // A release must arrive as promptly as a press, within its own single step.
    EXPECT_EQ(car.appliedInput().throttle, 0.0f);
}
