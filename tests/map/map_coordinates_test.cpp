#include <gtest/gtest.h>

#include <unordered_set>

#include "map/map_settings.h"
#include "map/map_tool.h"
#include "map/map_zone.h"
#include "map/vector2i_data.h"
#include "map_test_util.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/physics/collider.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using Zembla::MapLevelSettings;
using Zembla::MapTool;
using Zembla::MapZone;
using Zembla::Vector2IData;

class MapCoordinates : public map_test::MapFixture {
protected:
    // A level whose zone is centred at `center`, `size` across, turned `yaw` degrees.
    MapZone& BuildLevel(Vec3 center, Vec3 size, float yaw = 0, bool withZone = true,
                        bool withData = true) {
        engine::Engine::AwakeBatch batch(eng());
        auto& zoneObject = eng().CreateObject("Zone");
        zoneObject.transform().SetPosition(center);
        zoneObject.transform().SetLocalScale(size);
        zoneObject.transform().SetEulerAngles({0, yaw, 0});
        MapZone& zone = zoneObject.AddComponent<MapZone>();
        auto& settings = eng().CreateObject("Level").AddComponent<MapLevelSettings>();
        if (withZone) settings.zone = &zone;
        if (withData) settings.data = data_;
        return zone;
    }

    std::shared_ptr<Zembla::MapSettingsData> data_ = std::make_shared<Zembla::MapSettingsData>();
};

TEST_F(MapCoordinates, SettingsAssetDefaults) {
    const Zembla::MapSettingsData d;
    EXPECT_EQ(d.zoom_max, 4.0f);
    EXPECT_EQ(d.icon_size, 32);
    EXPECT_EQ(d.icon_refresh_count, 100);
    EXPECT_TRUE(d.fog);
    EXPECT_EQ(d.fog_reveal_radius, 10.0f);
    EXPECT_EQ(d.fog_precision, 100);
    EXPECT_EQ(d.fog_update_rate, 0.5f);
}

TEST_F(MapCoordinates, GridPointTextEqualityAndHash) {
    EXPECT_EQ(Vector2IData(12, -3).ToString(), "[12, -3]");
    EXPECT_EQ(Vector2IData(3, -7).ToString(), "[3, -7]");
    EXPECT_EQ(Vector2IData(1, 2), Vector2IData(1, 2));
    EXPECT_NE(Vector2IData(1, 2), Vector2IData(2, 1));
    // Every point of a full default grid (and its mirror below 0) gets its own hash.
    std::unordered_set<size_t> hashes;
    for (int x = -100; x <= 100; ++x)
        for (int y = -100; y <= 100; ++y) hashes.insert(std::hash<Vector2IData>{}({x, y}));
    EXPECT_EQ(hashes.size(), 201u * 201u);
}

// One axis of a normalised position and its closest grid coordinate at precision 100.
struct AxisCase {
    float map;
    int32_t grid;
};

TEST_F(MapCoordinates, ClosestGridPointRoundsSinglePrecisionProductHalvesToEven) {
    BuildLevel({0, 0, 0}, {200, 1, 200});
    const AxisCase cases[] = {
        {-1.0f, 0},   {1.0f, 100}, {0.0f, 50}, {-0.75f, 12},  // 12.5 -> 12
        {-0.25f, 38},                                         // 37.5 -> 38
        {-0.81f, 10},  // the float product is exactly 9.5 (a double one is 9.49999988 -> 9)
        {-0.63f, 18},  // the float product is exactly 18.5 (a double one would round to 19)
        {-1.5f, -25}, {1.5f, 125},  // outside the zone: not clamped
        {-2.0f, -50},
    };
    for (const AxisCase& c : cases) {
        SCOPED_TRACE(c.map);
        EXPECT_EQ(MapTool::GetClosestFogPointMap({c.map, c.map}), Vector2IData(c.grid, c.grid));
        EXPECT_EQ(MapTool::GetClosestFogPointMap({c.map, 0.0f}), Vector2IData(c.grid, 50));
    }
    // Beyond 32 bits, and not a number at all, still give a grid point rather than garbage.
    EXPECT_EQ(MapTool::ClosestFogCoordinate(1e30f, 100), INT32_MAX);
    EXPECT_EQ(MapTool::ClosestFogCoordinate(-1e30f, 100), INT32_MIN);
    EXPECT_EQ(MapTool::ClosestFogCoordinate(std::nanf(""), 100), 0);
}

TEST_F(MapCoordinates, GridPointMapsBackExactlyInSinglePrecision) {
    BuildLevel({0, 0, 0}, {200, 1, 200});
    EXPECT_EQ(MapTool::GetFogMapPos({0, 100}), Vec2(-1.0f, 1.0f));
    EXPECT_EQ(MapTool::GetFogMapPos({50, 25}), Vec2(0.0f, -0.5f));
    // 8 / 100 * 2 - 1 step by step in float; the double result rounded to float differs.
    EXPECT_EQ(MapTool::GetFogMapPos({8, 8}).x, -0.840000033f);
    EXPECT_NE(-0.840000033f, static_cast<float>(8.0 / 100.0 * 2.0 - 1.0));
    // Round trip: a position and the position of its grid point differ by at most 1/p.
    for (float m = -1.0f; m <= 1.0f; m += 0.013f) {
        const Vec2 back = MapTool::GetFogMapPos(MapTool::GetClosestFogPointMap({m, -m}));
        EXPECT_LE(std::fabs(back.x - m), 0.01f + 1e-6f);
        EXPECT_LE(std::fabs(back.y + m), 0.01f + 1e-6f);
    }
}

// The zone is 200 x 200 units around the origin, so a normalised position is the world x / z
// divided by 100 (before the zone's turn).
struct WorldCase {
    const char* what;
    float yaw;
    Vec3 world;
    bool inside;
    Vec2 map;
    Vector2IData grid;
};

TEST_F(MapCoordinates, EdgeCasesOfWorldPositions) {
    const WorldCase cases[] = {
        {"centre", 0, {0, 0, 0}, true, {0, 0}, {50, 50}},
        {"left edge, map x -1, not inside", 0, {-100, 0, 0}, false, {-1, 0}, {0, 50}},
        {"right edge, map x 1, not inside", 0, {100, 0, 0}, false, {1, 0}, {100, 50}},
        {"top edge, not inside", 0, {0, 0, 100}, false, {0, 1}, {50, 100}},
        {"just inside the corner", 0, {99.9f, 0, -99.9f}, true, {0.999f, -0.999f}, {100, 0}},
        {"12.5 rounds to even 12", 0, {-75, 0, 0}, true, {-0.75f, 0}, {12, 50}},
        {"37.5 rounds to even 38", 0, {-25, 0, 0}, true, {-0.25f, 0}, {38, 50}},
        {"outside: beyond 1, not clamped", 0, {150, 0, -250}, false, {1.5f, -2.5f}, {125, -75}},
        {"height ignored", 0, {50, 1000, -50}, true, {0.5f, -0.5f}, {75, 25}},
        // Turned 90 degrees about +Y: local +x runs along world -z, local +z along world +x.
        {"turned: axes follow the zone", 90, {0, 0, -50}, true, {0.5f, 0}, {75, 50}},
        {"turned: edge along world x", 90, {100, 0, 0}, false, {0, 1}, {50, 100}},
        {"turned: height ignored", 90, {-50, -7, 50}, true, {-0.5f, -0.5f}, {25, 25}},
    };
    for (const WorldCase& c : cases) {
        SCOPED_TRACE(c.what);
        Zembla::ResetMapStatics();
        MapZone& zone = BuildLevel({0, 0, 0}, {200, 1, 200}, c.yaw);
        EXPECT_EQ(zone.IsInside(c.world), c.inside);
        const Vec2 map = MapTool::WorldToMapPos(c.world);
        EXPECT_NEAR(map.x, c.map.x, 1e-5f);
        EXPECT_NEAR(map.y, c.map.y, 1e-5f);
        EXPECT_EQ(MapTool::GetClosestFogPoint(c.world), c.grid);
        // Back to the world: the grid point on the zone's middle plane.
        const Vec3 back = MapTool::GetFogWorldPos(c.grid);
        EXPECT_LE(std::fabs(back.x - c.world.x), 1.0f + 1e-3f);
        EXPECT_LE(std::fabs(back.z - c.world.z), 1.0f + 1e-3f);
        EXPECT_NEAR(back.y, 0.0f, 1e-5f);
    }
}

TEST_F(MapCoordinates, ZoneMeasuresFollowItsTransform) {
    MapZone& zone = BuildLevel({10, 5, 20}, {100, 3, 50});
    EXPECT_EQ(zone.GetSize(), Vec2(100, 50));
    EXPECT_EQ(zone.GetExtents(), Vec2(50, 25));
    EXPECT_EQ(zone.GetCenter(), Vec3(10, 5, 20));
    EXPECT_FALSE(zone.IsInside({60, 5, 20}));  // local x = 0.5 off centre too
    EXPECT_TRUE(zone.IsInside({59.9f, 5, 44.9f}));
    // The middle plane sits at the zone's height.
    EXPECT_NEAR(MapTool::MapToWorldPos({1, 1}).y, 5.0f, 1e-5f);
}

TEST_F(MapCoordinates, ZoneYawIsNormalisedAndBoundsMoveTheZone) {
    MapZone& zone = BuildLevel({0, 0, 0}, {1, 1, 1}, -90.0f);
    EXPECT_NEAR(zone.GetRotation(), 270.0f, 1e-3f);
    zone.transform().SetEulerAngles({0, 450, 0});
    EXPECT_NEAR(zone.GetRotation(), 90.0f, 1e-3f);
    zone.SetBounds(engine::Bounds({5, 6, 7}, {40, 2, 30}));
    EXPECT_EQ(zone.GetCenter(), Vec3(5, 6, 7));
    EXPECT_EQ(zone.GetSize(), Vec2(40, 30));
    EXPECT_NEAR(zone.GetRotation(), 90.0f, 1e-3f);  // the rotation stays
}

TEST_F(MapCoordinates, ZoneHidesItsEditingAidsInPlay) {
    engine::MeshRenderer* renderer;
    engine::BoxCollider* box;
    MapZone* zone;
    {
        // The level editor's values are in place before the zone wakes up.
        engine::Engine::AwakeBatch batch(eng());
        auto& object = eng().CreateObject("Zone");
        renderer = &object.AddComponent<engine::MeshRenderer>();
        box = &object.AddComponent<engine::BoxCollider>();
        box->SetCenter({1, 2, 3});
        box->SetSize({4, 5, 6});
        zone = &object.AddComponent<MapZone>();
    }
    EXPECT_FALSE(renderer->enabled());
    EXPECT_EQ(zone->collide.get(), box);
    EXPECT_FALSE(box->enabled());
    EXPECT_EQ(box->center(), Vec3(0, 0, 0));
    EXPECT_EQ(box->size(), Vec3(1, 1, 1));
}

TEST_F(MapCoordinates, WithoutValidSettingsEveryConversionIsZero) {
    struct Setup {
        const char* name;
        bool level, zone, data;
        const char* error;
    };
    const Setup setups[] = {
        {"no level settings", false, false, false, nullptr},
        {"no zone", true, false, true, "Zone is not defined in MapLevelSettings!"},
        {"no data", true, true, false, "Data settings are not defined in MapLevelSettings!"},
    };
    for (const Setup& s : setups) {
        SCOPED_TRACE(s.name);
        Zembla::ResetMapStatics();
        engine::LogCapture log;
        if (s.level) BuildLevel({10, 10, 10}, {50, 1, 50}, 30, s.zone, s.data);
        if (s.error) {
            EXPECT_EQ(log.Count(engine::LogLevel::Error, s.error), 1);
        }
        EXPECT_EQ(MapTool::WorldToMapPos({20, 0, 20}), Vec2());
        EXPECT_EQ(MapTool::MapToWorldPos({0.5f, 0.5f}), Vec3());
        EXPECT_EQ(MapTool::GetClosestFogPointMap({0.5f, 0.5f}), Vector2IData(0, 0));
        EXPECT_EQ(MapTool::GetClosestFogPoint({20, 0, 20}), Vector2IData(0, 0));
        EXPECT_EQ(MapTool::GetFogMapPos({30, 70}), Vec2());
        EXPECT_EQ(MapTool::GetFogWorldPos({30, 70}), Vec3());
    }
}

TEST_F(MapCoordinates, LastCreatedSettingsAndCentreWin) {
    BuildLevel({0, 0, 0}, {10, 1, 10});
    MapLevelSettings* first = MapLevelSettings::Get();
    BuildLevel({0, 0, 0}, {10, 1, 10});
    EXPECT_NE(MapLevelSettings::Get(), first);
    EXPECT_TRUE(MapLevelSettings::Get()->IsValid());

    auto& a = eng().CreateObject("A");
    a.transform().SetPosition({1, 2, 3});
    a.AddComponent<Zembla::MapCenter>();
    auto& b = eng().CreateObject("B");
    b.transform().SetPosition({4, 5, 6});
    b.AddComponent<Zembla::MapCenter>();
    ASSERT_NE(Zembla::MapCenter::Get(), nullptr);
    EXPECT_EQ(Zembla::MapCenter::Get()->GetWorldPos(), Vec3(4, 5, 6));
    // A destroyed instance reads as none.
    eng().Destroy(&b);
    eng().Step(0.02f);
    EXPECT_EQ(Zembla::MapCenter::Get(), nullptr);
}

TEST_F(MapCoordinates, CurrentSceneIsTheActiveSceneName) {
    eng().scenes().Register(1, "Town",
                            [](engine::Engine&) { return std::vector<engine::SceneStep>{}; });
    eng().scenes().LoadScene(1);
    eng().Step(0.02f);
    EXPECT_EQ(MapTool::GetCurrentScene(), "Town");
}

}  // namespace
