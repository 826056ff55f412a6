#include <gtest/gtest.h>

#include <cmath>

#include "driving/drift_manager.h"
#include "frontend/settings_menu.h"
#include "life/city_life_fixture.h"
#include "life/patrolling.h"
#include "life/smash_objects.h"
#include "life/static_ped.h"
#include "life/street_life.h"
#include "life/street_props.h"
#include "life/traffic.h"
#include "platform/graphics/animator.h"
#include "platform/physics/rigidbody.h"

namespace {

using engine::Vec3;

constexpr float kPavementTop = 0.15f;

bool OnPavement(const game::city::CityLayout& layout, Vec3 p) {
    return std::fabs(game::city::GroundHeightAt(layout, p.x, p.z) - kPavementTop) < 1e-4f;
}

}  // namespace

// The stored switches decide at the city's first frame what is shown: the settings menu finds
// the city's parents by name; "Traffic" = 1 hides the cars and their waypoints, "Peds" = 1 the
// pedestrians; 0 leaves them as built.
TEST(CityLife, StoredSwitchesHideTrafficAndPedestrians) {
    struct Case {
        int traffic, peds;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{0, 1}, Case{1, 1}}) {
        CityLifeFixture city(c.traffic, c.peds);
        auto* switches = city.e().FindObjectOfType<game::SettingsMenu>(true);
        ASSERT_NE(switches, nullptr);
        ASSERT_TRUE(switches->trafficOBJ && switches->trafficwaypointsOBJ && switches->pedsOBJ);
        EXPECT_EQ(switches->trafficOBJ->name, "trafficOBJ");
        EXPECT_EQ(switches->trafficwaypointsOBJ->name, "trafficwaypointsOBJ");
        EXPECT_EQ(switches->pedsOBJ->name, "pedsOBJ");
        const std::string what =
            "Traffic " + std::to_string(c.traffic) + ", Peds " + std::to_string(c.peds);
        EXPECT_EQ(switches->trafficOBJ->activeSelf(), c.traffic == 0) << what;
        EXPECT_EQ(switches->trafficwaypointsOBJ->activeSelf(), c.traffic == 0) << what;
        EXPECT_EQ(switches->pedsOBJ->activeSelf(), c.peds == 0) << what;
        EXPECT_EQ(city.log.CountContaining("Traffic Disabled"), c.traffic) << what;
        EXPECT_EQ(city.log.CountContaining("Peds Disabled"), c.peds) << what;
        EXPECT_EQ(city.e().FindObjectsOfType<game::Patrolling>().empty(), c.peds == 1) << what;
        // Props are not switched.
        EXPECT_GE(city.e().FindObjectsOfType<game::SmashObjects>().size(), 150u) << what;
    }
}

// What the city is filled with, and that everyone stands where people and props belong: on the
// pavement, never on the road or inside a building.
TEST(CityLife, PeopleAndPropsStandOnThePavements) {
    CityLifeFixture city;
    const auto walkers = city.e().FindObjectsOfType<game::Patrolling>();
    const auto standers = city.e().FindObjectsOfType<game::StaticPed>();
    const auto props = city.e().FindObjectsOfType<game::SmashObjects>();
    EXPECT_GE(walkers.size() + standers.size(), 55u);
    EXPECT_GE(standers.size(), 8u);
    EXPECT_GE(props.size(), 150u);
    for (auto* w : walkers) {
        ASSERT_FALSE(w->points.empty());
        for (const auto& p : w->points)
            EXPECT_TRUE(OnPavement(city.layout, p->transform().position())) << w->name();
        ASSERT_TRUE(w->death);
        EXPECT_TRUE(OnPavement(city.layout, w->death->transform().position())) << w->name();
        EXPECT_TRUE(OnPavement(city.layout, w->transform().position())) << w->name();
        EXPECT_EQ(w->m_Animator->currentState(), "Walk");
    }
    for (auto* s : standers) {
        EXPECT_TRUE(OnPavement(city.layout, s->transform().position())) << s->name();
        EXPECT_TRUE(OnPavement(city.layout, s->death->transform().position())) << s->name();
    }
    for (auto* p : props) {
        EXPECT_TRUE(OnPavement(city.layout, p->transform().position())) << p->name();
        EXPECT_TRUE(p->rb && p->rb->isKinematic()) << p->name();
    }
    // Nobody walks off: after half a minute every walker is still on the pavement.
    city.host->RunFor(30.0);
    for (auto* w : city.e().FindObjectsOfType<game::Patrolling>())
        EXPECT_TRUE(OnPavement(city.layout, w->transform().position())) << w->name();
}

// The player's path: full throttle from the spawn through a row of cones on the road and into a
// pedestrian. The cones go flying, the pedestrian falls and is gone twenty seconds later.
TEST(CityLife, DrivingThroughConesAndAPedestrian) {
    CityLifeFixture city(/*trafficOff=*/1);
    engine::Engine& e = city.e();
    auto* car = city.player();
    ASSERT_NE(car, nullptr);
    const Vec3 spawn = car->transform().position();
    const Vec3 ahead = Vec3(car->transform().forward().x, 0, car->transform().forward().z);
    const Vec3 side{ahead.z, 0, -ahead.x};
    std::vector<engine::GameObject*> cones;
    for (int i = -2; i <= 2; ++i)
        cones.push_back(&game::life::BuildProp(
            e, nullptr, game::life::PropKind::Cone,
            Vec3{spawn.x, 0, spawn.z} + ahead * 28.0f + side * (static_cast<float>(i) * 0.55f), 0));
    auto* parent = &e.CreateObject("TestPeople");
    const Vec3 at = Vec3{spawn.x, 0, spawn.z} + ahead * 42.0f + side * 0.6f;
    auto& body = game::life::AddWalker(e, *parent, "Crossing", {at}, at, at + side * 4.0f, 1);
    engine::Ref<engine::GameObject> pedestrian(&body);
    auto* walker = body.GetComponent<game::Patrolling>();
    city.host->Step(2);

    auto* manager = e.FindObjectOfType<game::DriftManager>();
    ASSERT_NE(manager, nullptr);
    city.host->input().HoldKey(engine::Key::W, city.host->nextFrame(), 60 * 5);
    float fastest = 0;
    double hitAt = -1;
    for (int frame = 0; frame < 60 * 6 && hitAt < 0; ++frame) {
        city.host->Step(1);
        fastest = std::max(fastest, manager->speed);
        if (walker->smashed == 1) hitAt = e.time().time;
    }
    ASSERT_GE(hitAt, 0) << "the pedestrian was never hit; top speed " << fastest;
    EXPECT_GT(fastest, 20.0f) << "fast enough for the smash volume";
    int fallen = 0;
    for (auto* cone : cones) {
        auto* rb = cone->GetComponent<engine::Rigidbody>();
        EXPECT_FALSE(rb->isKinematic()) << "every cone in the row was touched";
        fallen += cone->transform().up().y < 0.7f ||
                  Vec3::Distance(cone->transform().position(), spawn + ahead * 28.0f) > 3.0f;
    }
    EXPECT_GE(fallen, 3) << "the cones the car went through fell over or flew";
    city.host->Step(2);
    EXPECT_EQ(walker->m_Animator->currentState(), "Fall");
    city.host->RunFor(19.5 - (e.time().time - hitAt));
    EXPECT_TRUE(pedestrian);
    city.host->RunFor(1.0);
    EXPECT_FALSE(pedestrian) << "removed twenty seconds after the hit";
}
