// The world's end seen from the player's car, in the real city: the car stays whole and on the
// road until it blows apart, nothing of it is left hanging, the camera pulls back to take it in
// and the picture fades to black before the city starts over.

#include <gtest/gtest.h>

#include <algorithm>

#include "city_fixture.h"
#include "driving/end_of_the_world.h"
#include "platform/graphics/particle_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/image.h"
#include "platform/vehicle/car.h"
#include "platform/vehicle/car_camera.h"

namespace {

using engine::Vec3;

}  // namespace

TEST(WorldEnd, TheCarStaysWholeUntilItBlowsApartAndNothingIsLeftHanging) {
    // The fastest car, driven in flat out: the one that would go furthest.
    testsupport::GameStart start;
    start.selectedCar = 5;
    start.ownsSelectedCar = true;
    testsupport::GameHost game(start);
    game.LoadCity(3);
    vehicle::Car* car = game.TakeShownCar();
    ASSERT_NE(car, nullptr);
    engine::HeadlessHost& host = game.host();
    auto* end = game.e().FindObjectOfType<game::EndOfTheWorld>();
    ASSERT_NE(end, nullptr);
    const engine::Quat west = engine::Quat::Euler(0, 270, 0);
    car->transform().SetPositionAndRotation({-735, 0.8f, -55}, west);
    car->rigidbody().SetVelocity(west * Vec3{0, 0, 70});  // 250 km/h
    while (end->sinceEntry() < 0 && game.e().time().time < 20) host.Step(1);
    ASSERT_GE(end->sinceEntry(), 0) << "into the world's end";
    engine::GameObject& chassis = car->transform().Find("Chassis")->gameObject();
    engine::GameObject& wheel = car->transform().Find("WheelFL")->gameObject();
    auto* camera = game.e().FindObjectOfType<vehicle::CarCamera>();
    ASSERT_NE(camera, nullptr);

    // Until the blast: whole, on the road, and slowing to a stop there.
    while (end->sinceEntry() < game::EndOfTheWorld::kExplosionDelay - 0.05f) {
        host.Step(1);
        ASSERT_TRUE(chassis.activeSelf());
        ASSERT_TRUE(wheel.activeSelf());
        ASSERT_GT(car->transform().position().y, 0.2f) << "still on the road";
    }
    while (!car->blownApart() && end->sinceEntry() < 2) host.Step(1);
    ASSERT_TRUE(car->blownApart());
    EXPECT_FALSE(chassis.activeSelf());
    EXPECT_FALSE(wheel.activeSelf()) << "no wheels left floating";
    engine::ParticleSystem* boom = car->GetComponentInChildren<engine::ParticleSystem>();
    ASSERT_NE(boom, nullptr);
    EXPECT_TRUE(boom->isPlaying());
    int layers = 0;
    for (auto* p : boom->gameObject().GetComponentsInChildren<engine::ParticleSystem>())
        layers += p->isPlaying();
    EXPECT_EQ(layers, 4) << "fireball, flash, flames and smoke";
    engine::GameObject* wreckage = game.e().Find(car->gameObject().name + "Wreckage");
    ASSERT_NE(wreckage, nullptr);
    const auto parts = wreckage->GetComponentsInChildren<engine::Rigidbody>();
    EXPECT_GE(parts.size(), 10u) << "panels and wheels";

    // Two seconds on: every part has come down on the road and lies still; the camera has pulled
    // back and the picture is fading out.
    host.RunFor(1.8);
    for (engine::Rigidbody* part : parts) {
        const Vec3 p = part->transform().position();
        EXPECT_LT(p.y, 1.0f) << "down";
        EXPECT_GT(p.y, -0.2f) << "on the road, not off it";
        EXPECT_LT(part->velocity().Length(), 1.0f) << "at rest";
    }
    const float back = Vec3::Distance(camera->transform().position(), car->transform().position());
    EXPECT_GT(back, camera->distance * 0.8f) << "the camera pulled back";
    EXPECT_GT(camera->distance, 12.0f);
    ASSERT_TRUE(end->fade);
    const float fading = end->fade->color.a;
    EXPECT_GT(fading, 0.0f);
    while (end->sinceEntry() < game::EndOfTheWorld::kReloadDelay - 0.05f) host.Step(1);
    EXPECT_GT(end->fade->color.a, 0.9f) << "black before the reload";
}
