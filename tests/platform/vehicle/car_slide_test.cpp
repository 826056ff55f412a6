// Slides that reward skill, on real Bullet with the player's keys: a handbrake kick held at speed
// with the counter-steer key, the gearbox in a slide, kerbs, and a car pushed against a wall.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/rigidbody.h"
#include "platform/vehicle/car.h"
#include "platform/vehicle/vehicle_manager.h"
#include "vehicle_test_util.h"

namespace {

using engine::Key;
using engine::Vec3;
using vehicletest::FeelTrack;

bool Sliding(const vehicle::Car& car) {
    return std::fabs(car.RearSidewaysSlip()) > 0.25f;
}

// Up to 80 km/h on a straight, then a handbrake kick to the right.
void KickAt80(FeelTrack& t) {
    while (t.car->speed() < 80 && t.e().time().time < 30) t.Hold({Key::W}, 1.0 / 60);
    t.Hold({Key::W, Key::D, Key::Space}, 0.3);
}

}  // namespace

// With the throttle down and the counter-steer key held, a handbrake kick at 80 km/h stays one
// slide, above 50 km/h, for six seconds and more, in each of the six cars (heavy, four-wheel
// drive and quick-steering ones too): the counter-steer stops the wheels short of where the front
// travels, neither catching the fresh slide dead nor flicking the car round. Off the keys it
// gathers itself.
TEST(CarSlide, AHeldCounterSteerHoldsAKickedSlideAtSpeedInEveryCar) {
    for (int model = 0; model < static_cast<int>(vehicletest::TestCarModels().size()); ++model) {
        SCOPED_TRACE(vehicletest::TestCarModels()[static_cast<size_t>(model)].displayName);
        FeelTrack t(model);
        KickAt80(t);
        int frames = 0, sliding = 0, flicked = 0;
        float slowest = 1e9f;
        t.Hold({Key::W, Key::A}, 6.0, [&] {
            if (++frames < 20) return;  // the kick swings the rear out
            sliding += Sliding(*t.car);
            flicked += t.car->slideAngle() > 10.0f;  // the other way round
            slowest = std::min(slowest, t.car->speed());
        });
        EXPECT_EQ(sliding, frames - 19) << "one unbroken slide";
        EXPECT_EQ(flicked, 0);
        EXPECT_GT(slowest, 50.0f);

        t.Hold({}, 3.0);
        EXPECT_FALSE(Sliding(*t.car)) << "off the throttle the car straightens";
    }
}

// While the rear slides the gearbox holds its gear: a slide that slows never drops onto the
// limiter, where it would lose its drive. A donut at full lock from a standstill stays a slow
// wheelspin on the spot.
TEST(CarSlide, TheGearboxHoldsItsGearInASlideAndADonutStaysSlow) {
    FeelTrack t;
    KickAt80(t);
    int lowest = t.car->gear(), gear = t.car->gear(), downshifts = 0;
    t.Hold({Key::W, Key::A}, 5.0, [&] {
        if (Sliding(*t.car) && t.car->gear() < gear) ++downshifts;
        gear = t.car->gear();
        lowest = std::min(lowest, gear);
    });
    EXPECT_EQ(downshifts, 0);
    EXPECT_LT(t.car->rpm(), t.car->powertrain().engine.maximumRpm) << "off the limiter";

    FeelTrack donut;
    donut.Hold({Key::W, Key::D, Key::Space}, 0.5);
    float fastest = 0;
    int spinning = 0, frames = 0;
    donut.Hold({Key::W, Key::D}, 20.0, [&] {
        if (donut.e().time().time < 12) return;  // it settles
        ++frames;
        fastest = std::max(fastest, donut.car->speed());
        spinning += Sliding(*donut.car);
    });
    EXPECT_LE(fastest, 25.0f) << "a donut is no fast slide";
    EXPECT_GT(spinning, frames * 9 / 10) << "but it is a slide";
}

// A kerb met at 20 degrees or more above 20 km/h is climbed with a bump and a little speed lost,
// never a stop and never counted as a hit on a wall.
TEST(CarSlide, AKerbTakenAtAnAngleIsMountedWithABump) {
    for (float angle : {20.0f, 45.0f, 90.0f}) {
        SCOPED_TRACE(angle);
        FeelTrack t;
        // A pavement 15 cm high whose edge crosses the car's path 30 m ahead at `angle`.
        auto& pavement = t.e().CreateObject("Pavement");
        const float yaw = 90.0f - angle;
        const float r = yaw * engine::kDeg2Rad;
        pavement.transform().SetPositionAndRotation(
            Vec3{0, 0.075f, 30} + Vec3{std::sin(r), 0, std::cos(r)} * 23.0f,
            engine::Quat::Euler(0, yaw, 0));
        pavement.AddComponent<engine::BoxCollider>().SetSize({400, 0.15f, 46});

        while (t.car->speed() < 35 && t.e().time().time < 20) t.Hold({Key::W}, 1.0 / 60);
        t.Hold({}, 0.1);  // coasting: what the kerb takes shows in the speed
        float before = 0, after = 0, lowestRise = 1e9f;
        const float startY = t.car->transform().position().y;
        t.Hold({}, 3.0, [&] {
            const float z = t.car->transform().position().z;
            if (t.car->kerbStrikes() == 0) before = t.car->speed();
            if (z < 40) after = t.car->speed();
            lowestRise = std::min(lowestRise, t.car->transform().position().y - startY);
        });
        EXPECT_GT(t.car->kerbStrikes(), 0) << "the wheels met the edge";
        EXPECT_NEAR(t.car->transform().position().y - startY, 0.15f, 0.05f) << "up on the kerb";
        EXPECT_GT(after, before * 0.8f) << "a little speed lost";
        EXPECT_LT(after, before * 0.99f) << "but some";
        EXPECT_GT(after, 20.0f) << "no stop";
        EXPECT_EQ(t.car->lastImpact().count, 0) << "a kerb is no wall";
    }
}

// Driven into a wall and held there with the throttle, the car never stays pinned more than two
// seconds: it turns along the wall (the way it steers, else the way its nose leans) and drives
// off.
TEST(CarSlide, ACarHeldAgainstAWallWithTheThrottleSlidesOff) {
    const struct {
        const char* name;
        float wallYaw;  // 0 faces the car head-on
        Key steer;
    } cases[] = {{"head-on", 0, Key::None},
                 {"head-on, steering left", 0, Key::A},
                 {"at 30 degrees", 30, Key::None}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FeelTrack t;
        auto& wall = t.e().CreateObject("Wall");
        wall.tag = "Wall";
        wall.transform().SetPositionAndRotation({0, 1, 12}, engine::Quat::Euler(0, c.wallYaw, 0));
        wall.AddComponent<engine::BoxCollider>().SetSize({80, 2, 1});

        float stuck = 0, longestStuck = 0, leftmost = 0;
        Vec3 afterHit;
        bool hit = false;
        auto watch = [&] {
            stuck = t.car->speed() < 3.6f ? stuck + 1.0f / 60 : 0.0f;
            longestStuck = std::max(longestStuck, stuck);
            leftmost = std::min(leftmost, t.car->transform().position().x);
            if (!hit && t.car->lastImpact().count > 0) {
                hit = true;
                afterHit = t.car->transform().position();
            }
        };
        // Into the wall, then the throttle held (and the wheel turned, when the case says).
        t.Hold({Key::W}, 3.0, watch);
        ASSERT_TRUE(hit);
        if (c.steer == Key::None)
            t.Hold({Key::W}, 6.0, watch);
        else
            t.Hold({Key::W, c.steer}, 6.0, watch);
        EXPECT_LT(longestStuck, 2.0f) << "never pinned for long";
        if (c.steer == Key::A) {
            EXPECT_LT(leftmost, afterHit.x - 5.0f) << "off to the left, the way it steers";
        } else {
            EXPECT_GT(Vec3::Distance(t.car->transform().position(), afterHit), 20.0f)
                << "it drove off along the wall";
        }
    }
}

// Square into a corner: sliding off along the wall it meets first only runs into the other one,
// so the car goes off along the open way.
TEST(CarSlide, ACarDrivenIntoACornerSlidesOffTheOpenWay) {
    FeelTrack t;
    auto wall = [&](Vec3 at, Vec3 size) {
        auto& w = t.e().CreateObject("Wall");
        w.tag = "Wall";
        w.transform().SetPosition(at);
        w.AddComponent<engine::BoxCollider>().SetSize(size);
    };
    wall({0, 1, 14.5f}, {80, 2, 1});  // ahead
    wall({14.5f, 1, 0}, {1, 2, 80});  // and to the right: the corner at (14, 14)
    t.car->transform().SetRotation(engine::Quat::Euler(0, 45, 0));
    float stuck = 0, longestStuck = 0, away = 0;
    t.Hold({Key::W}, 10.0, [&] {
        stuck = t.car->speed() < 3.6f ? stuck + 1.0f / 60 : 0.0f;
        longestStuck = std::max(longestStuck, stuck);
        away = std::max(away, Vec3::Distance(t.car->transform().position(), {14, 0.5f, 14}));
    });
    EXPECT_GT(t.car->lastImpact().count, 0) << "it met the walls";
    EXPECT_LT(longestStuck, 2.0f) << "never pinned for long";
    EXPECT_GT(Vec3::Distance(t.car->transform().position(), {14, 0.5f, 14}), 12.0f)
        << "out of the corner";
}
