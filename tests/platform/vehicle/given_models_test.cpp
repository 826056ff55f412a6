// The vehicle controller drives whatever ordered list of models the game gives it; the index a
// car is spawned by is its place in that list.

#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "platform/vehicle/car_builder.h"
#include "vehicle_test_util.h"

namespace {

vehicle::CarModel Named(const char* name, float mass) {
    vehicle::CarModel m;
    m.objectName = name;
    m.mass = mass;
    return m;
}

TEST(GivenCarModels, IndexPicksTheGamesModelAndOutsideTheListSpawnsNothing) {
    vehicletest::Track t;  // starts with the game's six cars
    t.manager().SetModels({Named("Kart", 300), Named("Van", 2400)});
    ASSERT_EQ(t.manager().ModelCount(), 2);

    vehicle::Car& van = t.Spawn(1);
    EXPECT_EQ(van.gameObject().name, "Van");
    EXPECT_EQ(van.modelIndex(), 1);
    EXPECT_FLOAT_EQ(van.model().mass, 2400);

    engine::LogCapture log;
    for (int bad : {2, -1}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(t.manager().Spawn(bad, {}, engine::Quat::Identity(), false, true, true), nullptr);
    }
    EXPECT_EQ(log.CountContaining("No car model at index"), 2);
}

TEST(GivenCarModels, AnEngineWithoutModelsSpawnsNoCarsAndItsTemplateBuildsTheDefaultModel) {
    engine::Engine e(testsupport::InMemoryOptions());
    engine::InstallPhysics(e);
    engine::LogCapture log;
    EXPECT_EQ(
        vehicle::VehicleManager::Get(e).Spawn(0, {}, engine::Quat::Identity(), true, true, true),
        nullptr);
    engine::GameObject& built = e.Instantiate(vehicle::CarTemplate(e, 0));
    auto* car = built.GetComponent<vehicle::Car>();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->modelIndex(), -1);
    EXPECT_FLOAT_EQ(car->model().mass, vehicle::CarModel{}.mass);
    EXPECT_GE(log.CountContaining("No car model at index 0"), 1);
    e.RunFor(0.5);  // it drives like any car: no crash without a list
}

}  // namespace
