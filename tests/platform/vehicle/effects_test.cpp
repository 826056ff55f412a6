// Tyre smoke, skidmarks, the explosion and repair.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/graphics/particle_system.h"
#include "platform/graphics/skidmarks.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/car_effects.h"
#include "vehicle_test_util.h"

using vehicle::Car;

namespace {

// Runs a handbrake turn and reports whether any wheel smoked and how many marks were laid.
struct SlideResult {
    bool smoked = false;
    int marks = 0;
};

SlideResult HandbrakeTurn(bool noParticles, bool noSkidmarks) {
    vehicletest::Track t;
    t.manager().settings.dontUseAnyParticleEffects = noParticles;
    t.manager().settings.dontUseSkidmarks = noSkidmarks;
    Car& car = t.Spawn(4);
    auto* effects = car.GetComponent<vehicle::CarEffects>();
    t.Run(0.5f);
    car.SetExternalInput({1, 0, 0, 0});
    t.Run(4.0f);
    car.SetExternalInput({1, 0, 1, 1});
    SlideResult r;
    t.Run(1.0f, [&] {
        for (int i = 0; i < vehicle::kWheelCount; ++i) r.smoked |= effects->smoking(i);
    });
    if (auto* marks = t.e.FindObjectOfType<engine::Skidmarks>()) r.marks = marks->sectionCount();
    return r;
}

}  // namespace

TEST(VehicleEffects, SlidesSmokeAndMarkTheRoadUnlessSwitchedOff) {
    const SlideResult both = HandbrakeTurn(false, false);
    EXPECT_TRUE(both.smoked);
    EXPECT_GT(both.marks, 10);
    const SlideResult none = HandbrakeTurn(true, true);
    EXPECT_FALSE(none.smoked);
    EXPECT_EQ(none.marks, 0);
}

TEST(VehicleEffects, ExplosionHidesTheBodyAndRepairBringsItBack) {
    vehicletest::Track t;
    Car& car = t.Spawn(0, {0, 0.6f, 0}, true);
    t.Run(1.0f);
    // What the world-end event does: the first particle effect on the car, the first active
    // "Chassis" in the scene, and the engine.
    auto* boom = car.gameObject().GetComponentInChildren<engine::ParticleSystem>();
    engine::GameObject* body = t.e.Find("Chassis");
    ASSERT_NE(boom, nullptr);
    ASSERT_EQ(body, &car.transform().Find("Chassis")->gameObject());
    boom->Play();
    body->SetActive(false);
    car.KillEngine();
    t.Run(0.2f);
    EXPECT_TRUE(boom->IsAlive());
    EXPECT_FALSE(car.engineRunning());
    EXPECT_EQ(car.rpm(), 0.0f);

    car.Repair();
    EXPECT_TRUE(body->activeSelf());
    EXPECT_FALSE(boom->isPlaying());
    EXPECT_EQ(boom->particleCount(), 0);
    car.StartEngine();
    EXPECT_TRUE(car.engineRunning());
}

// Blown apart at speed: the car stops where it is without its collider, its body and wheels give
// way to loose panels and wheels that come down round it, and the blast with all its layers
// plays. A repair gives back a whole, drivable car and clears the parts away.
TEST(VehicleEffects, BlowingApartThrowsThePartsAndRepairMakesTheCarWhole) {
    vehicletest::Track t;
    Car& car = t.Spawn(0, {0, 0.6f, 0});
    t.Run(1.0f);
    car.SetExternalInput({1, 0, 0, 0});
    t.Run(3.0f);
    ASSERT_GT(car.speed(), 30.0f);
    const engine::Vec3 where = car.transform().position();
    car.BlowApart();
    car.BlowApart();  // once only
    t.Run(3.0f);
    EXPECT_LT(car.speed(), 0.1f);
    EXPECT_LT(engine::Vec3::Distance(car.transform().position(), where), 0.5f);
    EXPECT_FALSE(car.engineRunning());
    EXPECT_FALSE(car.GetComponent<engine::BoxCollider>()->enabled());
    EXPECT_FALSE(car.transform().Find("Chassis")->gameObject().activeSelf());
    for (const vehicle::Wheel& w : car.wheels()) EXPECT_FALSE(w.visual->activeSelf());
    engine::GameObject* wreck = t.e.Find(car.gameObject().name + "Wreckage");
    ASSERT_NE(wreck, nullptr);
    const auto parts = wreck->GetComponentsInChildren<engine::Rigidbody>();
    ASSERT_EQ(parts.size(), 11u) << "seven panels and four wheels";
    for (engine::Rigidbody* part : parts) {
        const engine::Vec3 p = part->transform().position();
        EXPECT_LT(p.y, 1.0f) << "come down";
        EXPECT_GT(p.y, -0.1f);
        EXPECT_LT(engine::Vec3::Distance(p, where), 15.0f) << "round the car";
    }
    auto* boom = car.GetComponent<vehicle::CarEffects>()->explosion.get();
    ASSERT_NE(boom, nullptr);
    const auto layers = boom->gameObject().GetComponentsInChildren<engine::ParticleSystem>();
    EXPECT_EQ(layers.size(), 4u) << "fireball, flash, flames and smoke";
    EXPECT_TRUE(std::any_of(layers.begin(), layers.end(), [](engine::ParticleSystem* p) {
        return p->IsAlive();
    })) << "the smoke still rises";

    car.Repair();
    t.Run(0.1f);
    EXPECT_EQ(t.e.Find(car.gameObject().name + "Wreckage"), nullptr);
    EXPECT_TRUE(car.GetComponent<engine::BoxCollider>()->enabled());
    for (const vehicle::Wheel& w : car.wheels()) EXPECT_TRUE(w.visual->activeSelf());
    car.StartEngine();
    car.SetExternalInput({1, 0, 0, 0});
    t.Run(2.0f);
    EXPECT_GT(car.speed(), 15.0f) << "drives again";
}
