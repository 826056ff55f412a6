// RESET on the dashboard, in the real city: a car stuck up on a pavement is put back on the
// nearest lane at rest, pointing along the street; one already in a street stays where it is,
// turned along it; in a drift race it goes back onto the course.

#include <gtest/gtest.h>

#include <cmath>

#include "events/city_events_fixture.h"
#include "events/drift_race.h"
#include "platform/vehicle/dashboard.h"
#include "world/city_plan.h"

namespace {

using engine::Vec3;

class CarReset : public eventtest::CityEvents {
protected:
    void SetUp() override {
        Load();
        dashboard = e().FindObjectOfType<vehicle::Dashboard>();
        ASSERT_NE(dashboard, nullptr);
    }

    void PutAt(Vec3 at, float heading) {
        car->transform().SetPositionAndRotation(at, engine::Quat::Euler(0, heading, 0));
        car->rigidbody().SetVelocity({0, 0, 0});
        car->rigidbody().SetAngularVelocity({0, 0, 0});
        host->Step(30);
    }

    void Reset() {
        dashboard->ResetActiveCar();
        host->Step(90);  // it drops onto its wheels and settles
    }

    // What the car stands on: the tag of the wheels' surface.
    std::string Under() {
        const vehicle::Wheel& w = car->wheel(vehicle::kFrontLeft);
        return w.grounded() && w.hit.gameObject ? w.hit.gameObject->tag : "nothing";
    }

    // How well the car lines up with the city's streets, which run along x or z: 1 exactly.
    float AlongAStreet() {
        const Vec3 f = car->transform().forward();
        return std::max(std::fabs(f.x), std::fabs(f.z));
    }

    vehicle::Dashboard* dashboard = nullptr;
};

}  // namespace

TEST_F(CarReset, FromAPavementOntoTheNearestLaneAtRestAlongTheStreet) {
    // A block's pavement, just in from its edge, the car turned across the street.
    const game::city::CityLayout layout = game::world::BuildGameCityLayout();
    const game::city::Piece* pavement = nullptr;
    for (const auto& p : layout.pieces)
        if (p.kind == game::city::PieceKind::Pavement) pavement = &p;
    ASSERT_NE(pavement, nullptr);
    const Vec3 edge{pavement->center.x, 0.8f, pavement->center.z - pavement->size.z / 2 + 1.5f};
    PutAt(edge, 30);
    ASSERT_NE(Under(), "Road") << "up on the pavement";

    Reset();
    EXPECT_EQ(Under(), "Road");
    EXPECT_LT(car->speed(), 1.0f) << "at rest";
    EXPECT_GT(AlongAStreet(), 0.995f);
    EXPECT_GT(car->transform().up().y, 0.99f) << "on its wheels";
    EXPECT_LT(Vec3::Distance(car->transform().position(), edge), 20.0f) << "near where it was";

    // Already in the street: it stays there, turned along the street.
    const Vec3 there = car->transform().position();
    PutAt(there + Vec3{0, 0.3f, 0}, car->transform().eulerAngles().y + 25);
    Reset();
    EXPECT_LT(Vec3::Distance(car->transform().position(), there), 1.0f);
    EXPECT_GT(AlongAStreet(), 0.995f);
}

TEST_F(CarReset, InADriftRaceOntoTheCourse) {
    auto* race = e().FindObjectOfType<game::Race01Trigger>();
    ASSERT_NE(race, nullptr);
    ASSERT_TRUE(DriveUpTo(race->transform().position(),
                          [&] { return race->raceStartButton->activeSelf(); }));
    Click(*race->raceStartButton);
    for (int i = 0; i < 60 * 10 && race->phase() != game::RunPhase::Running; ++i) host->Step(1);
    ASSERT_EQ(race->phase(), game::RunPhase::Running);
    // Off the course, across a street.
    PutAt(race->row().start + Vec3{60, 0.8f, 0}, 90);
    Reset();
    Vec3 offCourse = car->transform().position() - race->row().retry;
    offCourse.y = 0;
    EXPECT_LT(offCourse.Length(), 1.0f) << "at the race's retry place";
    EXPECT_LT(car->speed(), 1.0f);
}
