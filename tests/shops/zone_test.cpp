#include <gtest/gtest.h>

#include <cmath>

#include "core/update_cash.h"
#include "driving/end_of_the_world.h"
#include "platform/engine/log.h"
#include "platform/graphics/particle_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/event_system.h"
#include "platform/vehicle/dashboard.h"
#include "shop_scene.h"
#include "shops/shop_triggers.h"

namespace {

using shoptest::Scene;

struct QuietLog {
    QuietLog() { engine::SetLogEcho(false); }
    ~QuietLog() { engine::SetLogEcho(true); }
};

vehicle::DashboardMode Mode(Scene& s) {
    return vehicle::Dashboard::Find(s.engine())->displayType();
}

// Steps until `done` holds or `seconds` pass; returns the seconds it took, or -1.
template <class Done>
double StepUntil(Scene& s, double seconds, Done done) {
    const double start = s.engine().time().time;
    while (s.engine().time().time - start < seconds) {
        s.host.Step(1);
        if (done()) return s.engine().time().time - start;
    }
    return -1;
}

// Driving into the dealer at speed: locked at once with the engine off, rolling on for two
// seconds, then stopped dead at the dealer's spot facing -z with the selector up.
TEST(ShopZones, TheDealerLocksAtOnceAndParksTheCarTwoSecondsLater) {
    QuietLog quiet;
    Scene s;
    ASSERT_TRUE(s.Click("SelectButton"));
    vehicle::Car& car = *s.car();
    s.prefs().SetInt("TotalCash", 2500);  // won while driving
    shoptest::Place(car, {-520, 0.8f, 40}, 180, 14);
    s.host.input().HoldKey(engine::Key::W, s.host.nextFrame(), 600);
    ASSERT_GT(StepUntil(s, 8, [&] { return !car.canControl; }), 0) << "the entry fired";
    EXPECT_FALSE(car.engineRunning());
    EXPECT_EQ(Mode(s), vehicle::DashboardMode::Off);
    EXPECT_FALSE(s.Find<game::DealerTrigger>()->dollarcoll->enabled()) << "disarmed";
    const engine::Vec3 entered = car.transform().position();
    s.host.RunFor(1.9);
    EXPECT_GT(car.speed(), 5) << "still rolling with the engine off";
    EXPECT_GT(std::fabs(car.transform().position().z - entered.z), 5);
    EXPECT_FALSE(s.Shows("selector"));
    s.host.RunFor(0.15);
    const engine::Vec3 p = car.transform().position();
    EXPECT_NEAR(p.x, -520, 0.05f);
    EXPECT_NEAR(p.z, -20, 0.05f);
    EXPECT_NEAR(car.transform().forward().z, -1, 0.01f);
    const engine::Vec3 v = car.rigidbody().velocity();
    EXPECT_LT(std::hypot(v.x, v.z), 0.3f) << "stopped dead (it may still settle on its springs)";
    EXPECT_TRUE(s.Shows("selector"));
    EXPECT_TRUE(s.Shows("carname"));
    EXPECT_TRUE(s.Shows("cardeets"));
    EXPECT_FALSE(s.Shows("Dollar"));
    EXPECT_FALSE(car.canControl) << "the car waits for the player's choice";
    EXPECT_EQ(s.Find<game::UpdateCash>()->DealerCashText->text, "Cash: $2,500");
}

// The garage locks the car but lets it roll; the panel opens two seconds later with the
// upgrade buttons refreshed, and driving out of its exit volume re-arms it.
TEST(ShopZones, TheGarageLocksWithoutStoppingAndReArmsOnTheWayOut) {
    QuietLog quiet;
    Scene s(100);
    ASSERT_TRUE(s.Click("SelectButton"));
    vehicle::Car& car = *s.car();
    shoptest::Place(car, {-216, 0.8f, -190}, 90, 9);
    ASSERT_GT(StepUntil(s, 5, [&] { return !car.canControl; }), 0);
    EXPECT_TRUE(car.engineRunning()) << "the garage does not stop the engine";
    s.host.Step(5);
    EXPECT_GT(car.speed(), 10) << "nor the car";
    EXPECT_GT(StepUntil(s, 2.2, [&] { return s.Shows("Garage"); }), 1.7);
    EXPECT_EQ(Mode(s), vehicle::DashboardMode::Customization);
    EXPECT_FALSE(s.Shows("Wrench"));
    EXPECT_TRUE(s.Shows("plus25aTorqueBuyButton"));
    EXPECT_FALSE(s.Shows("plus50TorqueBuyButton"));
    EXPECT_EQ(s.TextOf("UpgradesCashText"), "Cash: $100");

    ASSERT_TRUE(s.Click("garageButton"));
    EXPECT_TRUE(car.canControl);
    shoptest::Place(car, {-200, 0.8f, -200}, 180, 12);
    s.host.input().HoldKey(engine::Key::W, s.host.nextFrame(), 300);
    EXPECT_GT(StepUntil(s, 5, [&] { return s.Shows("Wrench"); }), 0);
    EXPECT_TRUE(s.Find<game::GarageTrigger>()->wrenchcoll->enabled());
}

// In gamepad mode the garage's close button has the focus once the panel is up, so the pad's
// confirm button closes it; in touch mode the focus is left alone.
TEST(ShopZones, TheGarageFocusesItsCloseButtonInGamepadModeOnly) {
    QuietLog quiet;
    for (bool gamepadMode : {true, false}) {
        SCOPED_TRACE(gamepadMode);
        Scene s;
        ASSERT_TRUE(s.Click("SelectButton"));
        vehicle::Settings(s.engine()).mobileController = !gamepadMode;
        auto* events = engine::EventSystem::Of(s.engine());
        events->SetSelectedGameObject(nullptr);
        shoptest::Place(*s.car(), {-212, 0.8f, -190}, 90, 6);
        ASSERT_GT(StepUntil(s, 5, [&] { return s.Shows("Garage"); }), 0);
        engine::GameObject* selected = events->currentSelectedGameObject();
        if (gamepadMode) {
            ASSERT_NE(selected, nullptr);
            EXPECT_EQ(selected->name, "garageButton");
            s.host.input().SetGamepadPresent(true, s.host.nextFrame());
            s.host.input().TapPadButton(engine::PadButton::South, s.host.nextFrame());
            s.host.Step(3);
            EXPECT_FALSE(s.Shows("Garage"));
            EXPECT_TRUE(s.car()->canControl);
        } else {
            EXPECT_EQ(selected, nullptr);
        }
    }
}

// Anything but the player's car passes through both shops: no entry fires, and no exit
// re-arms a shop that the player's car has disarmed.
TEST(ShopZones, OnlyThePlayersCarFiresTheEntriesAndTheExits) {
    QuietLog quiet;
    Scene s;
    ASSERT_TRUE(s.Click("SelectButton"));
    vehicle::Car& car = *s.car();
    shoptest::Place(car, {-300, 0.8f, 60}, 270, 0);  // far from both shops

    auto& bin = s.engine().CreateObject("LooseBin");
    bin.AddComponent<engine::Rigidbody>().SetMass(20);
    bin.AddComponent<engine::BoxCollider>().SetSize({0.8f, 1, 0.8f});
    for (engine::Vec3 at : {engine::Vec3{-520, 1, -2}, engine::Vec3{-200, 1, -190}}) {
        bin.transform().SetPosition(at);
        bin.GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 0});
        s.host.RunFor(2.5);
    }
    EXPECT_TRUE(car.canControl);
    EXPECT_TRUE(car.engineRunning());
    EXPECT_EQ(Mode(s), vehicle::DashboardMode::Full);
    EXPECT_TRUE(s.Shows("Dollar"));
    EXPECT_TRUE(s.Shows("Wrench"));
    EXPECT_FALSE(s.Shows("selector"));

    // The player's car disarms the garage; the bin leaving the exit volume does not re-arm it.
    shoptest::Place(car, {-212, 0.8f, -190}, 90, 5);
    s.host.RunFor(4);
    ASSERT_FALSE(s.Find<game::GarageTrigger>()->wrenchcoll->enabled());
    bin.transform().SetPosition({-200, 1, -186});
    s.host.RunFor(0.3);
    bin.transform().SetPosition({-260, 1, -120});
    s.host.RunFor(0.3);
    EXPECT_FALSE(s.Find<game::GarageTrigger>()->wrenchcoll->enabled());
    EXPECT_FALSE(s.Shows("Wrench"));
}

// The markers turn by a fixed angle per frame, whatever the frame length.
TEST(ShopZones, MarkersSpinByFrameNotByTime) {
    QuietLog quiet;
    Scene s;
    auto yaw = [](engine::Component& c) {
        const engine::Vec3 f = c.transform().forward();
        return std::atan2(f.x, f.z) * 180.0f / engine::kPi;
    };
    auto* dealer = s.Find<game::DealerTrigger>();
    auto* garage = s.Find<game::GarageTrigger>();
    for (float frame : {1.0f / 30, 1.0f / 144}) {
        SCOPED_TRACE(frame);
        const float d0 = yaw(*dealer), g0 = yaw(*garage);
        for (int i = 0; i < 10; ++i) s.engine().Step(frame);
        EXPECT_NEAR(std::remainder(yaw(*dealer) - d0, 360.0f), 7.0f, 0.01f);
        EXPECT_NEAR(std::remainder(yaw(*garage) - g0, 360.0f), 10.0f, 0.01f);
    }
}

// The world end: the city goes at once, the car blows up a second later and the scene starts
// over four seconds after entry with the store intact and the stored car on show.
TEST(WorldEnd, TheCarExplodesAndTheSceneStartsOverWithTheStoreKept) {
    QuietLog quiet;
    Scene s(321, 0);
    s.prefs().SetInt("OwnsDriftbergen", 1);
    ASSERT_TRUE(s.Click("SelectButton"));
    vehicle::Car& car = *s.car();
    const int loads = s.engine().scenes().loadCount();
    shoptest::Place(car, {-740, 0.8f, -55}, 270, 14);
    auto* end = s.Find<game::EndOfTheWorld>();
    ASSERT_NE(end, nullptr);
    engine::GameObject* city = end->city.get();
    ASSERT_NE(city, nullptr);
    ASSERT_GT(StepUntil(s, 6, [&] { return !city->activeSelf(); }), 0);
    EXPECT_FALSE(car.canControl);
    EXPECT_FALSE(end->peds->activeSelf());
    EXPECT_FALSE(end->traffic->activeSelf());
    engine::ParticleSystem* boom = car.GetComponentInChildren<engine::ParticleSystem>();
    ASSERT_NE(boom, nullptr);
    s.host.RunFor(0.9);
    EXPECT_FALSE(boom->isPlaying());
    EXPECT_TRUE(car.engineRunning());
    // A second entry before the reload starts both routines again.
    shoptest::Place(car, {-740, 0.8f, -55}, 270, 14);
    s.host.RunFor(0.3);
    EXPECT_TRUE(boom->isPlaying());
    EXPECT_FALSE(car.transform().Find("Chassis")->gameObject().activeSelf());
    EXPECT_FALSE(car.engineRunning());
    ASSERT_GT(StepUntil(s, 4.5, [&] { return s.engine().scenes().loadCount() > loads; }), 2.5);
    EXPECT_EQ(s.engine().scenes().loadCount(), loads + 1);
    s.host.Step(5);
    EXPECT_EQ(s.engine().scenes().loadCount(), loads + 1)
        << "the second reload went with the scene";
    EXPECT_EQ(s.prefs().GetInt("TotalCash", 0), 321);
    EXPECT_EQ(s.prefs().GetInt("OwnsDriftbergen", 0), 1);
    ASSERT_NE(s.car(), nullptr);
    EXPECT_EQ(s.car()->modelIndex(), 0);
    EXPECT_TRUE(s.Shows("selector")) << "back at the showroom";
}

}  // namespace
