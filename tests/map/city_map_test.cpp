#include <gtest/gtest.h>

#include <cmath>

#include "city/city_layout.h"
#include "city_fixture.h"
#include "core/preference_keys.h"
#include "driving/autopilot.h"
#include "frontend/ui_control_helper.h"
#include "map/map_content.h"
#include "map/map_icon.h"
#include "map/map_manager.h"
#include "map/map_pictures.h"
#include "map/map_runtime.h"
#include "map/map_scene_data.h"
#include "map/map_settings.h"
#include "map/map_tool.h"
#include "map/map_ui.h"
#include "map/map_viewer.h"
#include "platform/engine/log.h"
#include "platform/host/headless_host.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button.h"
#include "platform/vehicle/car.h"
#include "platform/vehicle/vehicle_manager.h"
#include "world/city_plan.h"
#include "world/game_scenes.h"

namespace {

// The player's path through the headless city: driving along the northern avenue lifts the fog
// one grid point per slow update and discovers an icon on the way, standing still adds nothing,
// the minimap follows the car and M opens the full map on the car and closes it again.
TEST(CityMap, DrivingLiftsTheFogAndTheMapOpensOnTheCar) {
    engine::SetLogEcho(false);
    Zembla::ResetMapStatics();
    {
        // A returning player: the first-run tutorial would hold the car.
        testsupport::GameHost city;
        engine::HeadlessHost& host = city.host();
        engine::Engine& e = city.e();
        city.LoadCity();

        auto* manager = Zembla::MapManager::Get();
        ASSERT_NE(manager, nullptr);
        vehicle::Car* car = testsupport::TakeShownCar(e);
        ASSERT_NE(car, nullptr);
        // From the showroom to the northern avenue, heading west, where the route below runs.
        car->transform().SetPositionAndRotation({-300, 0.8f, 60}, engine::Quat::Euler(0, 270, 0));
        host.Step(1);
        Zembla::MapIcon* player = Zembla::MapIcon::GetPlayer();
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->transform().parent(), &car->transform()) << "the icon rides on the car";
        ASSERT_NE(Zembla::MapIcon::Get("Race01"), nullptr);
        ASSERT_NE(Zembla::MapIcon::Get("Dealer"), nullptr);
        // The zone was fitted around the city and reaches the origin.
        ASSERT_TRUE(Zembla::MapLevelSettings::Get()->IsValid());
        for (const auto& s : game::world::KeySpots()) {
            const engine::Vec2 m = Zembla::MapTool::WorldToMapPos(s.position);
            EXPECT_LT(std::fabs(m.x), 1) << s.name;
            EXPECT_LT(std::fabs(m.y), 1) << s.name;
        }

        // An icon along the route, put there the way the race and shop code adds theirs.
        auto& marker = e.CreateObject("RouteMarker");
        const engine::Vec3 start = car->transform().position();
        // The open lane north of the avenue's blocks, from the spawn westwards.
        const engine::Vec3 lane{start.x - 20, start.y, 91};
        marker.transform().SetPosition(lane + engine::Vec3{-120, 0, 2});
        Zembla::MapIcon& onRoute =
            game::AddMapIcon(marker.transform(), "Route",
                             game::MakeBadgePicture(game::MapSymbol::Flag, {1, 0, 0, 1}), "Route",
                             "On the way", Zembla::MapIconType::Default);
        host.Step();
        EXPECT_FALSE(onRoute.IsRevealed());

        const auto fog = [&] { return manager->GetMapSceneData()->fog_reveal.size(); };
        game::Autopilot pilot(e, {lane, lane + engine::Vec3{-340, 0, 0}}, 75);
        e.SetInputSource(&pilot);
        size_t updates = 0, grown = 0, last = fog();
        float driven = 0;
        auto* mini = Zembla::Minimap::Get();
        ASSERT_NE(mini, nullptr);
        for (int i = 0; i < 20 * 60; ++i) {
            const engine::Vec3 before = car->transform().position();
            host.Step();
            driven += engine::Vec3::Distance(before, car->transform().position());
            if (i % 30 == 29) {  // one slow update per 0.5 s
                ++updates;
                if (car->speed() > 40 && i > 300) {
                    grown += fog() > last ? 1 : 0;
                    EXPECT_LE(fog() - last, 1u) << "at most one point per slow update";
                }
                last = fog();
            }
        }
        EXPECT_GT(driven, 150) << "the car drove down the avenue";
        EXPECT_GT(fog(), 20u);
        EXPECT_GT(grown, 10u) << "a new point at the slow updates while moving";
        EXPECT_TRUE(onRoute.IsRevealed()) << "the icon on the route was discovered";
        const engine::Vec2 carOnMap = Zembla::MapTool::WorldToMapPos(car->transform().position());
        EXPECT_NEAR(mini->GetViewer()->GetCurrentPos().x, carOnMap.x, 1e-3f) << "minimap follows";
        EXPECT_NEAR(mini->GetViewer()->GetCurrentPos().y, carOnMap.y, 1e-3f);

        // Standing: let the car stop, then nothing is added.
        e.SetInputSource(&host.input());
        // Parked: held by the physics, so the test is about the map and not about brakes.
        car->rigidbody().SetIsKinematic(true);
        host.RunFor(1.5);
        const size_t standing = fog();
        const engine::Vec3 parked = car->transform().position();
        host.RunFor(3);
        ASSERT_LT(engine::Vec3::Distance(parked, car->transform().position()), 1.0f);
        EXPECT_EQ(fog(), standing);

        // M opens the full map centred on the car; M closes it.
        auto* map = Zembla::MapUI::Get();
        ASSERT_NE(map, nullptr);
        host.input().TapKey(engine::Key::M, host.nextFrame());
        host.Step();
        EXPECT_TRUE(map->IsVisible());
        const engine::Vec2 here = Zembla::MapTool::WorldToMapPos(car->transform().position());
        EXPECT_NEAR(map->GetViewer()->GetCurrentPos().x, here.x, 1e-2f);
        EXPECT_NEAR(map->GetViewer()->GetCurrentPos().y, here.y, 1e-2f);
        EXPECT_FLOAT_EQ(map->GetViewer()->GetCurrentZoom(), map->map_zoom);
        host.RunFor(0.5);
        EXPECT_TRUE(map->IsFullyVisible());
        host.input().TapKey(engine::Key::M, host.nextFrame());
        host.RunFor(0.5);
        EXPECT_FALSE(map->gameObject().activeSelf());

        // From the pause menu: its Map button opens the full map, Close brings the menu back.
        auto* helper = e.FindObjectOfType<game::UIControlHelper>();
        ASSERT_NE(helper, nullptr);
        helper->OptionsButton->onClick.Invoke();
        ASSERT_TRUE(helper->Map && helper->Map->activeInHierarchy()) << "the menu offers the map";
        helper->Map->GetComponent<engine::Button>()->onClick.Invoke();
        host.RunFor(0.5);
        EXPECT_TRUE(map->IsFullyVisible());
        map->gameObject()
            .transform()
            .Find("Close")
            ->gameObject()
            .GetComponent<engine::Button>()
            ->onClick.Invoke();
        host.RunFor(0.5);
        EXPECT_FALSE(map->gameObject().activeSelf());
        ASSERT_NE(e.Find("PauseMenu"), nullptr) << "the pause menu is back";
    }
    Zembla::ResetMapStatics();
    engine::SetLogEcho(true);
}

}  // namespace
