// Tyre smoke, skidmarks, the explosion and repair.

#include <gtest/gtest.h>

#include "platform/graphics/particle_system.h"
#include "platform/graphics/skidmarks.h"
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
