#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "platform/vehicle/dashboard.h"
#include "shop_scene.h"
#include "shops/shop_triggers.h"

namespace {

using shoptest::Scene;

template <class Done>
bool StepUntil(Scene& s, double seconds, Done done) {
    const double start = s.engine().time().time;
    while (s.engine().time().time - start < seconds) {
        s.host.Step(1);
        if (done()) return true;
    }
    return false;
}

// A player with 900 dollars buys "Pizza Boi", drives out of the showroom, upgrades the torque
// at the garage and drives off the edge of the world; the scene that follows keeps it all.
TEST(ShopScenario, BuyChooseUpgradeAndStartOverAtTheWorldsEnd) {
    engine::SetLogEcho(false);
    Scene s(900);
    ASSERT_TRUE(s.Click("NextVehicle"));
    ASSERT_TRUE(s.Click("NextVehicle"));
    ASSERT_EQ(s.TextOf("CarName"), "Pizza Boi");
    ASSERT_TRUE(s.Click("BuyButton"));
    EXPECT_EQ(s.prefs().GetInt("TotalCash", 0), 150);
    ASSERT_TRUE(s.Click("SelectButton"));
    vehicle::Car& car = *s.car();
    ASSERT_EQ(car.modelIndex(), 2);

    // Out of the showroom along -z on the throttle: leaving the exit volume re-arms the dealer.
    auto* dealerZone = s.Find<game::DealerTrigger>();
    dealerZone->dollarcoll->SetEnabled(false);  // as after a visit
    s.host.input().HoldKey(engine::Key::W, s.host.nextFrame(), 240);
    ASSERT_TRUE(StepUntil(s, 6, [&] { return dealerZone->dollarcoll->enabled(); }))
        << "the dealer re-arms once the car has left";
    s.host.RunFor(1);

    // Across town (placed at the garage's street), into the garage.
    shoptest::Place(car, {-225, 0.8f, -190}, 90, 4);
    s.host.input().HoldKey(engine::Key::W, s.host.nextFrame(), 60);
    ASSERT_TRUE(StepUntil(s, 6, [&] { return s.Shows("Garage"); }));
    ASSERT_TRUE(s.Click("plus25aTorqueBuyButton"));
    EXPECT_EQ(s.prefs().GetInt("TotalCash", 0), 50);
    for (const char* row :
         {"plus25bTorque", "plus50Torque", "plus10Speed", "plus15Speed", "plus25Speed",
          "plus25aSuspension", "plus25bSuspension", "plus50Suspension"}) {
        SCOPED_TRACE(row);
        EXPECT_TRUE(s.Shows(std::string(row) + "BuyButtonToPoor"));
        EXPECT_FALSE(s.Shows(std::string(row) + "BuyButton"));
    }
    EXPECT_TRUE(s.Shows("plus25aTorqueBuyButtonOwned"));
    ASSERT_TRUE(s.Click("garageButton"));
    EXPECT_TRUE(car.canControl);

    // Out through the west opening and along the road to its end.
    shoptest::Place(car, {-700, 0.8f, -55}, 270, 10);
    s.host.input().HoldKey(engine::Key::W, s.host.nextFrame(), 60 * 10);
    const int loads = s.engine().scenes().loadCount();
    ASSERT_TRUE(StepUntil(s, 15, [&] { return s.engine().scenes().loadCount() > loads; }));
    s.host.Step(3);

    EXPECT_EQ(s.prefs().GetInt("SelectedVexaVehicle", -1), 2);
    EXPECT_EQ(s.prefs().GetInt("OwnsYourFirstCar", 0), 1);
    EXPECT_EQ(s.prefs().GetInt("TotalCash", 0), 50);
    EXPECT_EQ(s.prefs().GetFloat("PizzaBoi_plus25aTorqueOwned", 0), 1.0f);
    ASSERT_NE(s.car(), nullptr);
    EXPECT_EQ(s.car()->modelIndex(), 2);
    EXPECT_EQ(s.TextOf("CarName"), "Pizza Boi");
    EXPECT_TRUE(s.Shows("SelectButton"));
    EXPECT_TRUE(s.Shows("Upgraded"));
    engine::SetLogEcho(true);
}

}  // namespace
