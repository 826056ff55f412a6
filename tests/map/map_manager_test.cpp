/*
 * Checks how the map manager lifts fog and discovers icons, and how the icon registry behaves, in
 * a small scene run by a hosted engine. The tests add the settings, manager, objects and icons
 * they need through fixture helpers. Time then moves on by Step for a frame or Run for simulated
 * seconds, while tests that count updates call SlowUpdate themselves. Results are read back from
 * the manager's scene data, from the icons' discovered state and from the static lookups of
 * MapIcon. A deleted icon stays registered until the next Step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "map/fog_index.h"
#include "map/map_data.h"
#include "map/map_scene_data.h"
#include "map/map_tool.h"
#include "map_scene_fixture.h"

namespace map_test {
namespace {

using Zembla::MapIcon;
using Zembla::MapIconType;

class MapManagerTest : public MapScene {};

TEST_F(MapManagerTest, CreationLoadsANewMapAndSlowUpdatesAddOnePointPerPlace) {
    auto& s = AddSettings();
    auto& m = AddManager();
    // The map data must exist as soon as the manager is added, with no frame run in between.
    ASSERT_NE(Zembla::MapData::Get(), nullptr);
    EXPECT_EQ(Zembla::MapData::file_loaded, "player");
    auto& car = eng().CreateObject("Car");
    MapIcon::Create(eng(), "Car", Picture(), car.transform(), MapIconType::Player);
    host().Step();
    ASSERT_NE(m.GetMapSceneData(), nullptr);
    EXPECT_EQ(m.GetMapSceneData(),
              Zembla::MapData::Get()->GetSceneData(Zembla::MapTool::GetCurrentScene()));
    // Standing still: the same grid point with the same radius, stored once.
    Run(2.0);
    EXPECT_EQ(m.GetMapSceneData()->fog_reveal.size(), 1u);
    // Moving on by more than a grid step adds a point at the next slow update.
    car.transform().SetPosition({100, 0, 0});
    Run(0.6);
    // Two entries now: the point under the start position and the one near x = 100.
    EXPECT_EQ(m.GetMapSceneData()->fog_reveal.size(), 2u);
    // 3 units from the car lies inside its circle and 30 units does not. The height of 5 plays no
    // part in the test.
    EXPECT_TRUE(m.IsRevealed({100, 5, 3}));
    EXPECT_FALSE(m.IsRevealed({100, 0, 30}));
    // Fog off: no new circles.
    s.data->fog = false;
    car.transform().SetPosition({-200, 0, 0});
    Run(0.6);
    EXPECT_EQ(m.GetMapSceneData()->fog_reveal.size(), 2u);
    // Nothing was written: the fog lasts for this run only.
    EXPECT_TRUE(std::filesystem::is_empty(host().dataDir()) ||
                !std::filesystem::exists(host().dataDir() / "player.map"));
}

// A marker on its own lifts no fog. Once a player icon exists, the same slow updates record both
// the player's place and the marker's.
TEST_F(MapManagerTest, RevealMarkersNeedAPlayerIcon) {
    AddSettings();
    auto& m = AddManager();
    eng().CreateObject("Marker").AddComponent<Zembla::MapReveal>();
    Run(1.2);
    EXPECT_TRUE(m.GetMapSceneData()->fog_reveal.empty());
    auto& car = eng().CreateObject("Car");
    car.transform().SetPosition({300, 0, 0});
    MapIcon::Create(eng(), "Car", Picture(), car.transform(), MapIconType::Player);
    Run(0.6);
    EXPECT_EQ(m.GetMapSceneData()->fog_reveal.size(), 2u) << "the player and the marker";
    // The car stands at x = 300, so this circle at the origin can come only from the marker.
    EXPECT_TRUE(m.IsRevealed({0, 0, 0}));
}

TEST_F(MapManagerTest, DiscoveryWindowsMoveThroughTheRegistry) {
    AddSettings();
    auto& m = AddManager();
    auto& car = eng().CreateObject("Car");
    car.transform().SetPosition({-400, 0, -400});
    MapIcon::Create(eng(), "Car", Picture(), car.transform(), MapIconType::Player);
    // The player icon is registered first and counts in the positions.
    struct Case {
        int icons;
        std::vector<int> indices;  // icon_reveal_index after each slow update
    };
    // The index moves in windows of 100 over the whole registry. With 249 icons plus the player
    // there are 250, so it goes 0, 100, 200 and then back to 0, because the third window reaches
    // the end. With 79 plus the player, one window covers all 80 and the index stays at 0.
    const Case cases[] = {{249, {100, 200, 0, 100}}, {79, {0, 0, 0}}};
    for (const Case& c : cases) {
        std::vector<MapIcon*> made;
        for (int i = 0; i < c.icons; ++i)
            made.push_back(&AddIcon("i" + std::to_string(i), {400, 0, 400}));
        // The first case ends with the index at 100, so the loop below runs slow updates until it
        // wraps to 0. The expected values count from there.
        host().Step();
        while (m.iconRevealIndex() != 0) m.SlowUpdate();
        for (int want : c.indices) {
            m.SlowUpdate();
            EXPECT_EQ(m.iconRevealIndex(), want) << c.icons + 1 << " icons";
        }
        // The icons must be gone before the next case, or its total would be wrong. Destroy takes
        // effect at the end of the frame, hence the Step.
        for (MapIcon* i : made) eng().Destroy(&i->gameObject());
        host().Step();
    }
}

TEST_F(MapManagerTest, NearnessDiscoversWithinTheRadiusOnlyAndFogTestsDiscoverUnderLiftedFog) {
    auto& s = AddSettings();
    auto& m = AddManager();
    s.data->fog = false;  // nearness works with the fog off too
    auto& car = eng().CreateObject("Car");
    MapIcon::Create(eng(), "Car", Picture(), car.transform(), MapIconType::Player);
    // With the fog off the player lays no circle, so this icon can be found only by its distance.
    // The limit is strict: 9.9 is discovered, while the next icon, at exactly 10, is not.
    auto& near = AddIcon("near", {9.9f, 0, 0});
    auto& edge = AddIcon("edge", {0, 0, 10.0f});
    auto& far = AddIcon("far", {300, 0, 0});
    auto& important = AddIcon("important", {400, 0, 0}, MapIconType::Important);
    host().Step();
    m.SlowUpdate();
    EXPECT_TRUE(near.IsRevealed());
    EXPECT_FALSE(edge.IsRevealed());
    EXPECT_FALSE(far.IsRevealed());
    EXPECT_TRUE(important.IsRevealed()) << "important icons count as discovered";
    // Fog lifted over the far icon by a circle from elsewhere: the fog test finds it.
    m.RevealAt({300, 0, 5}, 10);
    m.SlowUpdate();
    // The circle's centre is about 5 units from the icon and its radius is 10. The player is still
    // 300 units away, so nearness cannot be the cause.
    EXPECT_TRUE(far.IsRevealed());
}

TEST_F(MapManagerTest, FogTestIgnoresTheZonePlaneHeight) {
    // The map draws a circle of radius 10 as 10 m across the ground, so the test counts 10 m
    // too, however high the zone's middle plane lies (6 here; the city's is over 20).
    AddSettings({0, 6, 0});
    auto& m = AddManager();
    m.RevealAt({0, 0, 0}, 10);
    const Zembla::Vector2IData p = Zembla::MapTool::GetClosestFogPoint({0, 0, 0});
    // A reveal is stored at the closest grid point, which need not be the position passed in.
    // Distances are therefore measured from the stored point's world position.
    const engine::Vec3 c = Zembla::MapTool::GetFogWorldPos(p);
    struct Case {
        float d;
        bool covered;
    };
    // The edge itself is not covered: 9.9 is inside a radius of 10, exactly 10 is outside.
    for (const Case& k :
         {Case{9.9f, true}, Case{10.0f, false}, Case{10.1f, false}, Case{0, true}}) {
        EXPECT_EQ(m.IsRevealed({c.x + k.d, 50, c.z}), k.covered) << k.d;
        // The linear test over the scene data must agree with the manager's own answer. One is
        // asked at height 50 and the other at -50, so neither may let height count.
        EXPECT_EQ(Zembla::IsRevealedLinear(*m.GetMapSceneData(), {c.x + k.d, -50, c.z}), k.covered);
    }
    m.RevealAllMap();
    for (engine::Vec3 p :
         {engine::Vec3{499, 0, 499}, engine::Vec3{-499, 3, 0}, engine::Vec3{0, 0, 0}})
        EXPECT_TRUE(m.IsRevealed(p));
}

TEST_F(MapManagerTest, TitleAndDescriptionJoin) {
    struct Case {
        std::string title, desc, joined;
        bool has;
    };
    // The separator ": " appears only when both parts hold more than blanks. With a blank part the
    // two strings are simply put together, spaces included. An icon with just a title still
    // reports a description.
    const Case cases[] = {
        {"Garage", "", "Garage", true},
        {"", "Upgrades", "Upgrades", true},
        {"Garage", "Upgrades", "Garage: Upgrades", true},
        {"  ", "Upgrades", "  Upgrades", true},  // a blank title still leads the text
        {"Garage", "  ", "Garage  ", true},
        {"", "", "", false},
    };
    auto& icon = AddIcon("g", {0, 0, 0});
    for (const Case& c : cases) {
        icon.title = c.title;
        icon.desc = c.desc;
        EXPECT_EQ(icon.GetTitleDesc(), c.joined) << "[" << c.title << "][" << c.desc << "]";
        EXPECT_EQ(icon.HasDescription(), c.has);
    }
}

TEST_F(MapManagerTest, IconRegistryPlayerSlotAndDeletion) {
    AddSettings();
    auto& a = eng().CreateObject("A");
    auto& b = eng().CreateObject("B");
    MapIcon::Create(eng(), "A", Picture(), a.transform(), MapIconType::Player);
    MapIcon& second = MapIcon::Create(eng(), "B", Picture(), b.transform(), MapIconType::Player);
    // Both player icons stay registered under their own names; the slot is a single reference that
    // the newer one takes over.
    EXPECT_EQ(MapIcon::GetPlayer(), &second) << "the later player icon holds the slot";
    EXPECT_EQ(second.gameObject().name, "MapIcon-B");
    EXPECT_EQ(second.transform().parent(), &b.transform());
    AddIcon("x", {1, 2, 3});
    EXPECT_EQ(MapIcon::Get("x")->gameObject().name, "MapIcon-x");
    EXPECT_EQ(MapIcon::Get("nobody"), nullptr);
    // Deleting a name that was never registered must pass without effect.
    MapIcon::Delete(eng(), "nobody");
    MapIcon::Delete(eng(), "x");
    EXPECT_NE(MapIcon::Get("x"), nullptr) << "destruction waits for the end of the frame";
    host().Step();
    EXPECT_EQ(MapIcon::Get("x"), nullptr);
    MapIcon::DeleteAll(eng());
    host().Step();
    EXPECT_EQ(MapIcon::Count(), 0u);
    EXPECT_EQ(MapIcon::GetPlayer(), nullptr) << "a destroyed player icon is no player icon";
    // The icon was a child of this object, and deleting the child must not take its parent along.
    EXPECT_NE(eng().Find("B"), nullptr) << "the car itself stays";
}

TEST_F(MapManagerTest, IconHeadingFollowsTheObjectMinusTheZone) {
    auto& s = AddSettings();
    auto& car = eng().CreateObject("Car");
    MapIcon& icon = MapIcon::Create(eng(), "Car", Picture(), car.transform(), MapIconType::Player);
    host().Step();
    struct Case {
        float carYaw, zoneYaw, heading;
    };
    // The heading is the object's yaw minus the zone's and is not wrapped into 0 to 360: 10 - 30
    // gives -20, and 270 stays 270.
    for (const Case& c : {Case{0, 0, 0}, Case{90, 0, 90}, Case{270, 0, 270}, Case{10, 30, -20}}) {
        car.transform().SetRotation(engine::Quat::Euler(0, c.carYaw, 0));
        s.zone->transform().SetRotation(engine::Quat::Euler(0, c.zoneYaw, 0));
        EXPECT_NEAR(icon.GetRotation(), c.heading, 1e-3f) << c.carYaw << " " << c.zoneYaw;
    }
}

// Both warnings are looked for after the first frame, since the manager is created here with
// neither settings nor any icon.
TEST_F(MapManagerTest, StartWarnsAboutMissingSettingsAndPlayer) {
    engine::LogCapture log;
    AddManager();
    host().Step();
    EXPECT_TRUE(log.Contains("There are no MapLevelSettings in the scene, make sure to add one!"));
    EXPECT_TRUE(log.Contains(
        "There is no MapReveal or MapIcon set to player in the scene, map fog won't be revealed!"));
}

}  // namespace
}  // namespace map_test
