#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "city_fixture.h"
#include "life/patrolling.h"
#include "life/street_life.h"
#include "life/street_props.h"
#include "life/traffic.h"
#include "offscreen_city.h"
#include "platform/engine/log.h"
#include "platform/graphics/animator.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/graphics/quality_settings.h"
#include "platform/host/headless_host.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/vehicle/car.h"
#include "platform/vehicle/vehicle_manager.h"
#include "test_support.h"
#include "world/game_scenes.h"

namespace {

std::filesystem::path ShotsDir() {
    const char* dir = std::getenv("SIDESLIP_SHOTS_DIR");
    return dir ? std::filesystem::path(dir) : std::filesystem::path(::testing::TempDir());
}

}  // namespace

// A street in the middle of the city through the real renderer: traffic, walkers and props in
// view, drawn on the instanced path. With all of them standing still for longer than the static
// batcher waits, none is merged into a static batch, so stop-and-go traffic never makes it
// rebuild one. The frame is saved for a person to look at.
TEST(CityLifeClient, BusyStreetDrawsMovingThingsInstancedNeverMerged) {
    auto window = clienttest::OffscreenWindow();
    if (!window) GTEST_SKIP() << clienttest::kNoOffscreenContext;
    engine::SetLogEcho(false);
    engine::HeadlessHost host(clienttest::InMemoryHost());
    engine::Engine& e = host.engine();
    engine::QualitySettings::SetQualityLevel(e, 5);
    clienttest::OpenCityAsReturningPlayer(host, 3);
    auto* traffic = e.FindObjectOfType<game::life::TrafficController>();
    ASSERT_NE(traffic, nullptr);
    vehicle::Car* car = testsupport::TakeShownCar(e);
    ASSERT_NE(car, nullptr);

    // After a while of traffic, the player's car at the start of the lane with the most traffic
    // ahead, looking down the street.
    host.RunFor(4.0);
    const auto& lanes = traffic->network->lanes;
    size_t best = 0;
    int bestCount = -1;
    for (size_t i = 0; i < lanes.size(); ++i) {
        int count = 0;
        for (const auto& c : traffic->cars) {
            const engine::Vec3 rel = c.object->transform().position() - lanes[i].start;
            const float along = engine::Vec3::Dot(rel, lanes[i].direction);
            const float across = std::fabs(engine::Vec3::Dot(
                rel, engine::Vec3{lanes[i].direction.z, 0, -lanes[i].direction.x}));
            count += along > 8 && along < 90 && across < 12;
        }
        if (count > bestCount) {
            bestCount = count;
            best = i;
        }
    }
    const auto& lane = lanes[best];
    const float yaw = std::atan2(lane.direction.x, lane.direction.z) * engine::kRad2Deg;
    car->transform().SetPositionAndRotation(lane.start + engine::Vec3{0, 0.8f, 0},
                                            engine::Quat::Euler(0, yaw, 0));
    host.RunFor(1.0);

    engine::Renderer* renderer = engine::Renderer::Install(e, *window);
    ASSERT_NE(renderer, nullptr);
    host.Step(3);
    ASSERT_TRUE(renderer->SaveScreenshot(ShotsDir() / "sideslip_busy_street.png"));
    EXPECT_GT(renderer->stats().looseObjects, 150) << "people, props and cars drawn one by one";

    // Everything stands still for twice the batcher's waiting time.
    traffic->SetEnabled(false);
    for (auto* rb : e.FindObjectsOfType<engine::Rigidbody>())
        if (!rb->isKinematic()) rb->SetVelocity({});
    host.Step(45);
    size_t batchable = 0;
    for (auto* r : e.FindObjectsOfType<engine::MeshRenderer>()) batchable += r->staticBatching;
    EXPECT_LE(renderer->stats().mergedObjects, static_cast<int>(batchable))
        << "only the city's own pieces (and the player's car) are merged";
    EXPECT_GT(renderer->stats().looseObjects, 150);
    engine::SetLogEcho(true);
}

// Close up: a pedestrian and a few cones in the road ahead of the player's car, drawn standing,
// then again just after the car has gone through them, with the pedestrian in its fall.
TEST(CityLifeClient, KnockedDownPedestrianIsDrawnFalling) {
    auto window = clienttest::OffscreenWindow();
    if (!window) GTEST_SKIP() << clienttest::kNoOffscreenContext;
    engine::SetLogEcho(false);
    engine::HeadlessHost host(clienttest::InMemoryHost());
    engine::Engine& e = host.engine();
    e.prefs().SetInt("Traffic", 1);
    clienttest::OpenCityAsReturningPlayer(host, 3);
    vehicle::Car* car = testsupport::TakeShownCar(e);
    ASSERT_NE(car, nullptr);
    const engine::Vec3 spawn = car->transform().position();
    const engine::Vec3 ahead = car->transform().forward();
    const engine::Vec3 side{ahead.z, 0, -ahead.x};
    const engine::Vec3 at = engine::Vec3{spawn.x, 0, spawn.z} + ahead * 30.0f + side * 0.4f;
    for (int i = -1; i <= 1; ++i)
        game::life::BuildProp(e, nullptr, game::life::PropKind::Cone,
                              at - ahead * 3.0f + side * (static_cast<float>(i) * 0.6f), 0);
    auto& people = e.CreateObject("TestPeople");
    auto& body = game::life::AddWalker(e, people, "Victim", {at}, at, at + ahead * 3.0f, 2);
    auto* walker = body.GetComponent<game::Patrolling>();
    engine::Renderer* renderer = engine::Renderer::Install(e, *window);
    ASSERT_NE(renderer, nullptr);
    host.Step(3);
    ASSERT_TRUE(renderer->SaveScreenshot(ShotsDir() / "sideslip_pedestrian_before.png"));
    host.input().HoldKey(engine::Key::W, host.nextFrame(), 60 * 6);
    for (int i = 0; i < 60 * 6 && walker->smashed == 0; ++i) host.Step(1);
    ASSERT_EQ(walker->smashed, 1);
    host.Step(12);
    EXPECT_EQ(walker->m_Animator->currentState(), "Fall");
    ASSERT_TRUE(renderer->SaveScreenshot(ShotsDir() / "sideslip_pedestrian_falling.png"));
    engine::SetLogEcho(true);
}
