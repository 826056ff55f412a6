// How the car feels to a player on a keyboard: held handbrake slides, counter-steer, wall hits
// and the chase camera when reversing. Real Bullet, the player's keys through scripted input.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "platform/vehicle/car.h"
#include "platform/vehicle/car_camera.h"
#include "platform/vehicle/car_effects.h"
#include "platform/vehicle/vehicle_manager.h"
#include "vehicle_test_util.h"

namespace {

using engine::Key;
using engine::Vec3;
using vehicle::Car;
using vehicletest::FeelTrack;

}  // namespace

// Off the throttle the handbrake still does what a handbrake does: it locks the rear and stops
// the car.
TEST(CarFeel, HandbrakeAloneLocksTheRearAndStopsTheCar) {
    FeelTrack t;
    t.Hold({Key::W}, 3.0);
    ASSERT_GT(t.car->speed(), 30.0f);
    t.Hold({Key::Space}, 0.5);
    EXPECT_NEAR(t.car->wheel(vehicle::kRearLeft).angularVelocity, 0.0f, 0.5f);
    t.Hold({Key::Space}, 4.0);
    EXPECT_LT(t.car->speed(), 2.0f);
}

// Reversing fast, the chase camera turns round to stay behind where the car goes and looks
// along the way, not down at the roof; driving forward again it settles back behind the nose
// without a jump.
TEST(CarFeel, ReversingCameraStaysBehindTheWayTheCarGoes) {
    FeelTrack t;
    float lowestLook = 1;
    t.Hold({Key::S}, 4.0, [&] {});
    ASSERT_LT(t.car->forwardSpeed(), -4.0f) << "the car reverses";
    t.Hold({Key::S}, 1.0,
           [&] { lowestLook = std::min(lowestLook, t.camera->transform().forward().y); });
    const Vec3 travel = t.car->rigidbody().velocity().Normalized();
    const Vec3 toCamera = t.camera->transform().position() - t.car->transform().position();
    EXPECT_TRUE(t.camera->reversing());
    EXPECT_LT(Vec3::Dot(toCamera, travel), -3.0f) << "the camera trails the car's motion";
    EXPECT_GT(Vec3::Dot(t.camera->transform().forward(), travel), 0.7f)
        << "it looks the way it goes";
    EXPECT_GT(lowestLook, -0.5f) << "never looking steeply down";

    // Forward again: the view swings back behind the nose, a little each frame.
    Vec3 last = t.camera->transform().position();
    float biggestStep = 0;
    t.Hold({Key::W}, 4.0, [&] {
        const Vec3 now = t.camera->transform().position();
        biggestStep = std::max(biggestStep, Vec3::Distance(now, last));
        last = now;
    });
    EXPECT_FALSE(t.camera->reversing());
    const Vec3 nose = t.car->transform().forward();
    const Vec3 behind = t.camera->transform().position() - t.car->transform().position();
    EXPECT_LT(Vec3::Dot(behind, nose), -3.0f);
    EXPECT_LT(biggestStep, 1.5f) << "it settles smoothly, no cut";
}

// A wall met at 84 km/h: the car keeps part of its speed along the wall and bounces a little
// off it, whatever the angle; the camera shakes for a moment and a crunch plays, once.
TEST(CarFeel, WallHitGlancesOffAndBouncesWithAShakeAndACrunch) {
    const struct {
        const char* name;
        float wallYaw;      // degrees; 0 faces the car head-on
        float minAlongKmh;  // speed kept along the wall right after the hit
        float maxAlongKmh;
    } cases[] = {
        {"head-on", 0, 0, 5},
        {"at 30 degrees", 60, 45, 65},  // the car meets the wall's face at 30 degrees
        {"at 60 degrees", 30, 20, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FeelTrack t(5);
        t.car->SetMaximumSpeed(84);
        t.Hold({Key::W}, 6.0);
        ASSERT_GT(t.car->speed(), 82.0f);
        EXPECT_EQ(t.car->lastImpact().count, 0) << "landing on the road is no hit";

        auto& wall = t.e().CreateObject("Wall_North");
        wall.tag = "Wall";
        wall.transform().SetPositionAndRotation(t.car->transform().position() + Vec3{0, 1, 14},
                                                engine::Quat::Euler(0, c.wallYaw, 0));
        wall.AddComponent<engine::BoxCollider>().SetSize({80, 3, 1});
        const Vec3 face = -wall.transform().forward();  // the side the car comes from

        Vec3 after;
        bool hit = false;
        float shakeAtHit = 0;
        t.Hold({Key::W}, 1.5, [&] {
            if (hit || t.car->lastImpact().count == 0) return;
            hit = true;
            after = t.car->rigidbody().velocity();
            shakeAtHit = t.camera->shake();
        });
        ASSERT_TRUE(hit);
        EXPECT_EQ(t.car->lastImpact().count, 1) << "one hit, not one per frame of scraping";
        const float into = engine::Vec3::Dot(after, face);
        const Vec3 along = after - face * into;
        EXPECT_GT(into, 1.0f) << "it bounces off";
        EXPECT_LT(into, 5.0f) << "a little";
        EXPECT_GE(along.Length() * 3.6f, c.minAlongKmh);
        EXPECT_LE(along.Length() * 3.6f, c.maxAlongKmh);
        EXPECT_GT(shakeAtHit, 0.2f) << "the camera shakes with the impact";
        EXPECT_EQ(t.camera->shake(), 0.0f) << "briefly";
        EXPECT_EQ(t.car->GetComponent<vehicle::CarEffects>()->crunches(), 1);
    }
}
