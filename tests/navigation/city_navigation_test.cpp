#include <gtest/gtest.h>

#include <algorithm>

#include "city_fixture.h"
#include "map/map_icon.h"
#include "map/map_line.h"
#include "map/map_manager.h"
#include "map/map_runtime.h"
#include "map/map_ui.h"
#include "map/map_viewer.h"
#include "navigation/exploration.h"
#include "navigation/map_selection.h"
#include "navigation/road_arrows.h"
#include "navigation/route_guide.h"
#include "platform/engine/log.h"
#include "platform/ui/text.h"
#include "platform/vehicle/car.h"

namespace {

using game::navigation::Exploration;
using game::navigation::MapSelection;
using game::navigation::RouteGuide;

// The city with the player's car taken, and the navigation's parts.
class CityNavigation : public ::testing::Test {
protected:
    void SetUp() override {
        Zembla::ResetMapStatics();
        city_ = std::make_unique<testsupport::GameHost>();
        city_->LoadCity();
        car_ = city_->TakeShownCar();
        ASSERT_NE(car_, nullptr);
        guide_ = e().FindObjectOfType<RouteGuide>();
        selection_ = e().FindObjectOfType<MapSelection>();
        exploration_ = e().FindObjectOfType<Exploration>();
        ASSERT_TRUE(guide_ && selection_ && exploration_);
    }
    void TearDown() override {
        city_.reset();
        Zembla::ResetMapStatics();
    }
    engine::Engine& e() { return city_->e(); }
    engine::HeadlessHost& host() { return city_->host(); }
    void Place(engine::Vec3 p) {
        car_->transform().SetPosition({p.x, 0.8f, p.z});
        host().Step();
    }
    int ArrowsShown() {
        int shown = 0;
        auto* arrows = e().FindObjectOfType<game::navigation::RoadArrows>();
        for (engine::GameObject* o : arrows->gameObject().children()) shown += o->activeSelf();
        return shown;
    }

    std::unique_ptr<testsupport::GameHost> city_;
    vehicle::Car* car_ = nullptr;
    RouteGuide* guide_ = nullptr;
    MapSelection* selection_ = nullptr;
    Exploration* exploration_ = nullptr;
};

// From the showroom to race 3: the way is drawn on the map and on the road, follows the car as
// it goes, is planned again after half a second off it, and goes on arrival.
TEST_F(CityNavigation, RouteFollowsTheCarIsPlannedAgainAndClearsOnArrival) {
    engine::LogCapture log;
    Zembla::MapIcon* race = Zembla::MapIcon::Get("Race03");
    ASSERT_NE(race, nullptr);
    ASSERT_TRUE(guide_->SetTarget(*race));
    host().Step();
    EXPECT_TRUE(log.Contains("Route set to Race 3"));
    const std::vector<engine::Vec3> way = guide_->Ahead();
    ASSERT_GE(way.size(), 3u);
    EXPECT_LT(guide_->lastPlanMilliseconds(), 1.0) << "well under a millisecond";
    auto* line = e().FindObjectOfType<Zembla::MapLine>();
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->IsShown());
    EXPECT_GT(ArrowsShown(), 0) << "arrows on the road ahead";

    // Half-way along the way, on it: the turns behind the car are gone, no new plan.
    const uint64_t plans = guide_->plans();
    Place(way[way.size() / 2]);
    EXPECT_LT(guide_->Ahead().size(), way.size());
    EXPECT_EQ(guide_->plans(), plans);

    // 40 m off the way: after half a second it is planned again from there.
    engine::Vec3 off;
    float farthest = 0;
    for (engine::Vec3 d : {engine::Vec3{40, 0, 0}, {-40, 0, 0}, {0, 0, 40}, {0, 0, -40}}) {
        const engine::Vec3 p = way[way.size() / 2] + d;
        float nearest = 1e9f;
        for (size_t i = 1; i < way.size(); ++i) {
            const engine::Vec3 ab = way[i] - way[i - 1];
            const float t = std::clamp(
                engine::Vec3::Dot(p - way[i - 1], ab) / std::max(engine::Vec3::Dot(ab, ab), 1e-6f),
                0.0f, 1.0f);
            nearest = std::min(nearest, engine::Vec3::Distance(way[i - 1] + ab * t, p));
        }
        if (nearest > farthest) {
            farthest = nearest;
            off = p;
        }
    }
    ASSERT_GT(farthest, 30);
    Place(off);
    host().RunFor(0.3);
    EXPECT_EQ(guide_->plans(), plans);
    host().RunFor(0.4);
    EXPECT_EQ(guide_->plans(), plans + 1);
    EXPECT_TRUE(log.Contains("Route planned again to Race 3"));
    EXPECT_LT(engine::Vec3::Distance(guide_->Ahead().front(), {off.x, 0, off.z}), 25);

    // At the place: done.
    Place(race->GetWorldPos() + engine::Vec3{3, 0, 3});
    EXPECT_FALSE(guide_->active());
    EXPECT_TRUE(log.Contains("Route: arrived at Race 3"));
    EXPECT_FALSE(line->IsShown());
    host().Step();
    EXPECT_EQ(ArrowsShown(), 0);
}

// The full map's pick by mouse, by the pad at the crosshair and by touch; picking again sets the
// route, the button clears it, and the back press lets go before it closes the map.
TEST_F(CityNavigation, PickOnTheFullMapSetsAndClearsTheRoute) {
    Zembla::MapManager::Get()->OpenMap();
    host().RunFor(0.5);
    Zembla::MapViewer& viewer = *Zembla::MapUI::Get()->GetViewer();
    viewer.SetMapZoom(0);
    host().RunFor(0.3);
    auto& in = host().input();
    const auto screenOf = [&](const char* id) {
        return viewer.MapToScreenPos(Zembla::MapIcon::Get(id)->GetMapPos());
    };
    const auto label = [&] {
        return e().Find("SetRouteLabel")->GetComponent<engine::Text>()->text;
    };

    // Mouse: click picks, a second click sets the route.
    in.ClickMouse(engine::MouseButton::Left, screenOf("Race03"), host().nextFrame());
    host().Step(3);
    ASSERT_EQ(selection_->picked(), Zembla::MapIcon::Get("Race03"));
    ASSERT_NE(e().Find("MapPickPanel"), nullptr);
    EXPECT_EQ(e().Find("MapPickTitle")->GetComponent<engine::Text>()->text, "Race 3");
    EXPECT_EQ(label(), "Set route");
    in.ClickMouse(engine::MouseButton::Left, screenOf("Race03"), host().nextFrame());
    host().Step(3);
    ASSERT_TRUE(guide_->active());
    EXPECT_EQ(guide_->target(), Zembla::MapIcon::Get("Race03"));
    EXPECT_EQ(label(), "Clear route");
    selection_->Press();  // the button
    EXPECT_FALSE(guide_->active());

    // Escape lets go of the pick and leaves the map open; the next one closes it.
    in.TapKey(engine::Key::Escape, host().nextFrame());
    host().Step(2);
    EXPECT_EQ(selection_->picked(), nullptr);
    EXPECT_EQ(e().Find("MapPickPanel"), nullptr);
    EXPECT_TRUE(Zembla::MapUI::Get()->IsVisible());

    // The pad: the crosshair on race 1 (the stick used a second after the mouse), South picks,
    // South again routes.
    in.SetGamepadPresentNow(true);
    host().RunFor(1.2);
    viewer.SetMapPosition(Zembla::MapIcon::Get("Race01")->GetMapPos());
    in.SetLeftStick({0.2f, 0}, host().nextFrame());
    in.SetLeftStick({0, 0}, host().nextFrame() + 1);
    host().Step(3);
    viewer.SetMapPosition(Zembla::MapIcon::Get("Race01")->GetMapPos());
    in.TapPadButton(engine::PadButton::South, host().nextFrame());
    host().Step(2);
    ASSERT_EQ(selection_->picked(), Zembla::MapIcon::Get("Race01"));
    in.TapPadButton(engine::PadButton::South, host().nextFrame());
    host().Step(2);
    EXPECT_EQ(guide_->target(), Zembla::MapIcon::Get("Race01"));

    // A tap on open map lets go; a tap on the garage picks it.
    const engine::Vec2 open = screenOf("Race01") + engine::Vec2{0, 120};
    in.TouchBegan(7, open, host().nextFrame());
    in.TouchEnded(7, host().nextFrame() + 1);
    host().Step(4);
    EXPECT_EQ(selection_->picked(), nullptr);
    in.TouchBegan(8, screenOf("Garage"), host().nextFrame());
    in.TouchEnded(8, host().nextFrame() + 1);
    host().Step(4);
    EXPECT_EQ(selection_->picked(), Zembla::MapIcon::Get("Garage"));

    in.TapKey(engine::Key::Escape, host().nextFrame());
    host().Step(2);
    in.TapKey(engine::Key::Escape, host().nextFrame());
    host().RunFor(0.5);
    EXPECT_FALSE(Zembla::MapUI::Get()->gameObject().activeSelf()) << "the second press closes";
    EXPECT_TRUE(guide_->active()) << "the route outlives the map";
}

// The explored shares follow the fog: next to nothing at the start, all of it once the whole
// map is lifted, when the nearest-unexplored marker goes.
TEST_F(CityNavigation, ExploredSharesFollowTheFog) {
    exploration_->Refresh();
    const auto& shares = exploration_->shares();
    ASSERT_EQ(shares.size(), 4u);
    EXPECT_EQ(shares[0].title, "City");
    EXPECT_EQ(shares[2].title, "Old Town");
    EXPECT_LT(shares[0].percent(), 5);
    float districts = 0;
    for (size_t i = 1; i < shares.size(); ++i) districts += shares[i].total_metres;
    EXPECT_LE(districts, shares[0].total_metres + 1);
    EXPECT_GT(shares[0].total_metres, 2000) << "kilometres of street";
    ASSERT_TRUE(exploration_->HasUnexplored());
    EXPECT_NE(e().Find("MapMarker-Unexplored"), nullptr);

    Zembla::MapManager::Get()->RevealAllMap();
    exploration_->Refresh();
    for (const auto& s : exploration_->shares())
        EXPECT_EQ(Exploration::Caption(s), s.title + " 100%");
    EXPECT_FALSE(exploration_->HasUnexplored());
    EXPECT_EQ(e().Find("MapMarker-Unexplored"), nullptr);
    EXPECT_EQ(Exploration::Caption({"Old Town", 37.99f, 100}), "Old Town 37%") << "rounded down";
}

// The minimap turns with the car, or keeps north up when the settings say so.
TEST_F(CityNavigation, MinimapTurnsWithTheCarUnlessNorthUp) {
    auto* mini = Zembla::Minimap::Get();
    ASSERT_NE(mini, nullptr);
    car_->transform().SetRotation(engine::Quat::Euler(0, 90, 0));
    host().Step(2);
    EXPECT_NEAR(mini->GetViewer()->GetTurn(), Zembla::MapIcon::GetPlayer()->GetRotation(), 1e-3f);
    EXPECT_NE(mini->GetViewer()->GetTurn(), 0);
    e().prefs().SetInt("MinimapNorthUp", 1);
    host().Step(2);
    EXPECT_EQ(mini->GetViewer()->GetTurn(), 0);
}

}  // namespace
