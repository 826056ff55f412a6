#include <gtest/gtest.h>

#include "camera/see_through_controller.h"
#include "core/update_cash.h"
#include "frontend/ui_control_helper.h"
#include "map/map_icon.h"
#include "platform/engine/log.h"
#include "platform/ui/event_system.h"
#include "platform/vehicle/dashboard.h"
#include "shop_scene.h"
#include "shops/dealer_car_selection.h"

// The shops inside the game's menus: the menu controller, the tutorial, the pause menu's cash.
namespace {

struct QuietLog {
    QuietLog() { engine::SetLogEcho(false); }
    ~QuietLog() { engine::SetLogEcho(true); }
};

// The see-through camera follows every car the dealer shows; the menu controller keeps the car
// it got on the first frame.
TEST(ShopMenus, BrowsingMovesTheCameraTargetButNotTheMenuControllersCar) {
    QuietLog quiet;
    shoptest::Scene s;
    vehicle::Car* first = s.car();
    auto* menus = s.Find<game::UIControlHelper>();
    auto* see = s.Find<game::SeeThroughController>();
    ASSERT_NE(menus, nullptr);
    ASSERT_NE(see, nullptr);
    EXPECT_EQ(menus->paused.get(), first);
    EXPECT_EQ(see->target.get(), &first->gameObject());
    ASSERT_TRUE(s.Click("NextVehicle"));
    EXPECT_EQ(see->target.get(), &s.car()->gameObject());
    EXPECT_NE(s.car(), first);
    EXPECT_EQ(menus->paused.get(), first) << "the menu controller gets the car only once";
}

// Every show leaves one player icon on the map, riding on the car on show; the places' icons stay.
TEST(ShopMenus, ThePlayersMapIconRidesOnTheCarOnShow) {
    QuietLog quiet;
    shoptest::Scene s;
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        int players = 0;
        for (Zembla::MapIcon* icon : Zembla::MapIcon::GetAll())
            players += icon->type == Zembla::MapIconType::Player;
        EXPECT_EQ(players, 1);
        Zembla::MapIcon* player = Zembla::MapIcon::GetPlayer();
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->transform().parent(), &s.car()->transform());
        EXPECT_NE(Zembla::MapIcon::Get("Garage"), nullptr);
        ASSERT_TRUE(s.Click("NextVehicle"));
    }
}

// In gamepad mode left and right browse the dealer's cars through the menu controller while
// the car's name is shown, and South takes the car.
TEST(ShopMenus, GamepadModeBrowsesWithLeftAndRight) {
    QuietLog quiet;
    testsupport::GameHost gameHost;
    engine::HeadlessHost& host = gameHost.host();
    host.engine().prefs().SetInt("BT", 1);
    host.engine().prefs().SetInt("OwnsYourFirstCar", 1);
    shoptest::StartCity(gameHost);
    auto tap = [&](engine::Key k) {
        host.input().TapKey(k, host.nextFrame());
        host.Step(3);
    };
    tap(engine::Key::D);
    tap(engine::Key::Right);
    EXPECT_EQ(shoptest::ShownCar(host)->modelIndex(), 2);
    tap(engine::Key::A);
    tap(engine::Key::D);
    ASSERT_EQ(shoptest::ShownCar(host)->modelIndex(), 2);
    tap(engine::Key::Enter);
    auto* car = vehicle::VehicleManager::Get(host.engine()).registeredPlayer();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->modelIndex(), 2);
}

// On the first run the tutorial lies where the dealer's panel goes; closing it brings the panel.
TEST(ShopMenus, TheTutorialComesBeforeTheShowroom) {
    QuietLog quiet;
    testsupport::GameStart firstRun;
    firstRun.returningPlayer = false;
    testsupport::GameHost gameHost(firstRun);
    engine::HeadlessHost& host = gameHost.host();
    shoptest::StartCity(gameHost);
    auto shown = [&](const char* n) { return host.engine().Find(n) != nullptr; };
    ASSERT_TRUE(shown("tutPanel"));
    EXPECT_FALSE(shown("selector"));
    EXPECT_FALSE(shown("carname"));
    ASSERT_TRUE(shoptest::Click(host, "EndTut"));
    EXPECT_FALSE(shown("tutPanel"));
    EXPECT_TRUE(shown("selector"));
    EXPECT_TRUE(shown("carname"));
    EXPECT_TRUE(shown("cardeets"));
    EXPECT_TRUE(shoptest::Click(host, "SelectButton"));
    EXPECT_NE(vehicle::VehicleManager::Get(host.engine()).registeredPlayer(), nullptr);
}

// One cash display: a purchase at the dealer shows in the pause menu too.
TEST(ShopMenus, ThePauseMenuShowsTheCashLeftAfterAPurchase) {
    QuietLog quiet;
    shoptest::Scene s(800);
    ASSERT_TRUE(s.Click("NextVehicle"));
    ASSERT_TRUE(s.Click("BuyButton"));
    auto cash = s.engine().FindObjectsOfType<game::UpdateCash>(true);
    ASSERT_EQ(cash.size(), 1u);
    ASSERT_TRUE(cash[0]->MenuCashText);
    EXPECT_EQ(cash[0]->MenuCashText->text, "Cash: $300");
}

// On an Android-like device the back key closes the garage through its close button, which
// gives the car back.
TEST(ShopMenus, TheBackKeyClosesTheGarage) {
    QuietLog quiet;
    testsupport::GameStart android;
    android.platform = engine::Platform::AndroidLike;
    testsupport::GameHost gameHost(android);
    engine::HeadlessHost& host = gameHost.host();
    shoptest::StartCity(gameHost);
    ASSERT_TRUE(shoptest::Click(host, "SelectButton"));
    vehicle::Car& car = *shoptest::ShownCar(host);
    shoptest::Place(car, {-212, 0.8f, -190}, 90, 6);
    host.RunFor(3.5);
    ASSERT_NE(host.engine().Find("Garage"), nullptr);
    EXPECT_FALSE(car.canControl);
    host.input().PressBack(host.nextFrame());
    host.Step(3);
    EXPECT_EQ(host.engine().Find("Garage"), nullptr);
    EXPECT_TRUE(car.canControl);
    EXPECT_EQ(vehicle::Dashboard::Find(host.engine())->displayType(), vehicle::DashboardMode::Full);
}

}  // namespace
