// How the car feels to a player on a keyboard: held handbrake slides, counter-steer, wall hits
// and the chase camera when reversing. Real Bullet, the player's keys through scripted input.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "platform/engine/log.h"
#include "platform/host/headless_host.h"
#include "platform/physics/physics.h"
#include "platform/vehicle/car.h"
#include "platform/vehicle/car_camera.h"
#include "platform/vehicle/car_effects.h"
#include "platform/vehicle/vehicle_manager.h"
#include "shops/car_table.h"

namespace {

using engine::Key;
using engine::Vec3;
using vehicle::Car;

// A flat road, the player's car on it and the chase camera behind it, driven from the keyboard.
struct FeelTrack {
    engine::HeadlessHost host{[] {
        engine::HostOptions o;
        o.inMemoryPreferences = true;
        return o;
    }()};
    Car* car = nullptr;
    vehicle::CarCamera* camera = nullptr;

    explicit FeelTrack(int model = 0) {
        engine::SetLogEcho(false);
        engine::Engine& e = host.engine();
        game::GiveCatalogueCars(e);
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
    void Hold(std::initializer_list<Key> keys, double seconds, Fn&& each) {
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (Key k : keys) host.input().HoldKey(k, host.nextFrame(), frames);
        for (int i = 0; i < frames; ++i) {
            host.Step(1);
            each();
        }
    }
    void Hold(std::initializer_list<Key> keys, double seconds) {
        Hold(keys, seconds, [] {});
    }

    // Tread speed of a rear wheel over the ground speed along it: above 1 the wheel spins.
    float RearSpin() const {
        const vehicle::Wheel& w = car->wheel(vehicle::kRearLeft);
        return w.angularVelocity * w.radius / std::max(std::fabs(car->forwardSpeed()), 1.0f);
    }
};

}  // namespace

// Handbrake and throttle held together: the car keeps sliding round on spinning rear wheels
// instead of being dragged to a stop on locked ones. Counter-steer then holds the slide on the
// throttle, and letting go of everything gathers the car again.
TEST(CarFeel, HeldHandbrakeWithThrottleKeepsSlidingAndCounterSteerHoldsIt) {
    for (int model = 0; model < static_cast<int>(game::CarTableModels().size()); ++model) {
        SCOPED_TRACE(model);
        FeelTrack t(model);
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
