#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "../shops/shop_scene.h"
#include "driving/drift_manager.h"
#include "platform/engine/log.h"
#include "platform/host/headless_host.h"
#include "platform/vehicle/car.h"
#include "platform/vehicle/vehicle_manager.h"
#include "temp_folder.h"
#include "world/game_scenes.h"

namespace {}  // namespace

// A store file damaged on disk is kept aside, and the game still starts into the city with
// fresh defaults: the starting car, a drift manager and a camera.
TEST(CityStart, DamagedStoreIsMovedAsideAndTheCityStarts) {
    auto dir = testsupport::MakeTempFolder("sideslip-damaged-store");
    {
        std::ofstream f(dir / "preferences.sqlite", std::ios::binary);
        f << "this is not a database, it is a crash victim";
    }
    engine::LogCapture log;
    engine::SetLogEcho(false);
    {
        engine::HostOptions o;
        o.dataDir = dir;
        engine::HeadlessHost host(o);
        EXPECT_GE(log.CountLevel(engine::LogLevel::Error), 1);
        game::world::RegisterGameScenes(host.engine());
        host.engine().prefs().SetInt("SelectedVexaVehicle", 3);
        host.engine().scenes().LoadScene(game::world::kCityScene);
        host.Step(30);
        auto* car = vehicle::VehicleManager::Get(host.engine()).activePlayer();
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->modelIndex(), 3) << "the showroom shows the car under SelectedVexaVehicle";
        EXPECT_TRUE(car->gameObject().CompareTag("Player"));
        EXPECT_NE(host.engine().FindObjectOfType<game::DriftManager>(), nullptr);
        EXPECT_NE(host.engine().Find("VexaCanvas"), nullptr);
    }
    engine::SetLogEcho(true);
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        aside += entry.path().filename().string().find("damaged") != std::string::npos;
    EXPECT_GE(aside, 1) << "the damaged file is kept, never deleted";
    std::filesystem::remove_all(dir);
}

TEST(CityStart, AnImpossibleCarIndexFallsBackToTheStartingCar) {
    engine::LogCapture log;
    engine::SetLogEcho(false);
    engine::HostOptions o;
    o.inMemoryPreferences = true;
    engine::HeadlessHost host(o);
    game::world::RegisterGameScenes(host.engine());
    host.engine().prefs().SetInt("SelectedVexaVehicle", 42);
    host.engine().scenes().LoadScene(game::world::kCityScene);
    host.Step(3);
    auto* car = vehicle::VehicleManager::Get(host.engine()).activePlayer();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->modelIndex(), 0);
    EXPECT_EQ(log.CountContaining("SelectedVexaVehicle holds 42"), 1);
    engine::SetLogEcho(true);
}

// The title screen loads the city in the background: the car the dealer shows once the scene is
// switched in is the stored one, and choosing it makes it the player's car with its engine on.
TEST(CityStart, BackgroundLoadFromTheTitleScreenDrivesTheStoredCar) {
    engine::SetLogEcho(false);
    engine::HostOptions o;
    o.inMemoryPreferences = true;
    engine::HeadlessHost host(o);
    game::world::RegisterGameScenes(host.engine());
    host.engine().prefs().SetInt("SelectedVexaVehicle", 2);
    host.engine().prefs().SetInt("OwnsYourFirstCar", 1);
    host.engine().prefs().SetInt("HasPlayedBefore", 1);  // no first-run tutorial over the dealer
    host.engine().scenes().LoadScene(game::world::kTitleScene);
    host.Step(2);
    host.input().TapKey(engine::Key::Space, host.nextFrame());
    for (int i = 0; i < 200 && host.engine().scenes().activeIndex() != game::world::kCityScene; ++i)
        host.Step(1);
    ASSERT_EQ(host.engine().scenes().activeIndex(), game::world::kCityScene);
    host.Step(5);
    auto& vm = vehicle::VehicleManager::Get(host.engine());
    ASSERT_NE(vm.activePlayer(), nullptr);
    EXPECT_EQ(vm.activePlayer()->modelIndex(), 2);
    EXPECT_EQ(vm.registeredPlayer(), nullptr) << "not chosen yet: the showroom is open";
    ASSERT_TRUE(shoptest::Click(host, "SelectButton"));
    auto* car = vm.registeredPlayer();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->modelIndex(), 2);
    EXPECT_TRUE(car->engineRunning());
    EXPECT_EQ(host.engine().Find("TitleCanvas"), nullptr);
    engine::SetLogEcho(true);
}

// Anything solid and built wipes the running slide: the border walls and every building carry
// the "Wall" tag the car's drift collision looks for, and the road keeps "Road".
TEST(CityStart, BuildingsAndBorderWallsAreBothWalls) {
    engine::SetLogEcho(false);
    engine::HostOptions o;
    o.inMemoryPreferences = true;
    engine::HeadlessHost host(o);
    game::world::RegisterGameScenes(host.engine());
    host.engine().scenes().LoadScene(game::world::kCityScene);
    host.Step(2);
    int buildings = 0, walls = 0;
    // The city's pieces sit in groups ("Buildings", "Walls", ...) somewhere under its parent.
    std::function<void(engine::GameObject&)> visit = [&](engine::GameObject& o) {
        if (o.name == "Buildings" || o.name == "Walls") {
            for (engine::GameObject* piece : o.children()) {
                EXPECT_EQ(piece->tag, "Wall") << piece->name;
                (o.name == "Buildings" ? buildings : walls)++;
            }
            return;
        }
        for (engine::GameObject* child : o.children()) visit(*child);
    };
    for (engine::GameObject* root : host.engine().RootObjects()) visit(*root);
    EXPECT_GT(buildings, 20);
    EXPECT_GE(walls, 4);
    engine::SetLogEcho(true);
}
