/*
 * Checks the built city layout as plain data. Each test builds its own layout and goes through its
 * pieces as boxes lined up with the axes, given by centre and full size and seen from above. The
 * two tests that look for obstacles skip roads and markings and count every other kind as solid.
 */
#include "city/city_layout.h"

#include <gtest/gtest.h>

#include <cmath>

#include "city/city_exits.h"
#include "world/city_plan.h"

using game::city::PieceKind;
using game::world::BuildGameCityLayout;
using game::world::KeySpots;

TEST(CityLayout, CoversTheMapAreaAndIsOnGround) {
    auto city = BuildGameCityLayout();
    EXPECT_LE(city.bounds.minX, -700);
    EXPECT_GE(city.bounds.maxX, -150);
    EXPECT_LE(city.bounds.minZ, -250);
    EXPECT_GE(city.bounds.maxZ, 100);
    int roads = 0, walls = 0, buildings = 0;
    for (const auto& p : city.pieces) {
        // A comparison adds 0 or 1, so each line counts one kind.
        roads += p.kind == PieceKind::Road;
        walls += p.kind == PieceKind::Wall;
        buildings += p.kind == PieceKind::Building;
    }
    EXPECT_GE(roads, 1);
    EXPECT_GE(walls, 4);
    EXPECT_GE(buildings, 25);
}

TEST(CityLayout, KeySpotsAreOpenDrivableGroundWithRoomToDrift) {
    auto city = BuildGameCityLayout();
    for (const auto& spot : KeySpots()) {
        SCOPED_TRACE(spot.name);
        EXPECT_FLOAT_EQ(game::city::GroundHeightAt(city, spot.position.x, spot.position.z), 0);
        for (const auto& p : city.pieces) {
            if (p.kind == PieceKind::Road || p.kind == PieceKind::Marking) continue;
            // Distance from the spot to the piece's footprint.
            float dx = std::max(std::fabs(spot.position.x - p.center.x) - p.size.x / 2, 0.0f);
            float dz = std::max(std::fabs(spot.position.z - p.center.z) - p.size.z / 2, 0.0f);
            // A piece 30 away along x and 20 wide leaves 30 - 10 = 20, which passes. A spot inside
            // a footprint gets 0 on both axes and fails.
            EXPECT_GT(std::hypot(dx, dz), 15.0f) << p.name << " is in the way";
        }
    }
}

// Each road out of the city passes through an opening in the border wall: nothing solid stands
// in the way from well inside the city to the wall.
TEST(CityLayout, RoadsLeaveTheCityThroughOpeningsInTheBorderWall) {
    auto city = BuildGameCityLayout();
    // With no exits the loop would check nothing and pass.
    ASSERT_FALSE(game::city::CityExits().empty());
    for (const auto& exit : game::city::CityExits()) {
        SCOPED_TRACE(exit.name);
        const engine::Vec3 inside = exit.gate - exit.outward * 40.0f;
        const engine::Vec3 beyond = exit.gate + exit.outward * 2.0f;
        const float half = game::city::kExitWidth / 2 - 2;  // room for a car's width
        // Widens the path only across its direction: for an exit facing +z, x grows by `half` on
        // both sides and z stays as it is. This relies on `outward` lying along one axis.
        const float minX = std::min(inside.x, beyond.x) - half * std::fabs(exit.outward.z);
        const float maxX = std::max(inside.x, beyond.x) + half * std::fabs(exit.outward.z);
        const float minZ = std::min(inside.z, beyond.z) - half * std::fabs(exit.outward.x);
        const float maxZ = std::max(inside.z, beyond.z) + half * std::fabs(exit.outward.x);
        for (const auto& p : city.pieces) {
            if (p.kind == PieceKind::Road || p.kind == PieceKind::Marking) continue;
            const bool overlaps =
                p.center.x + p.size.x / 2 > minX && p.center.x - p.size.x / 2 < maxX &&
                p.center.z + p.size.z / 2 > minZ && p.center.z - p.size.z / 2 < maxZ;
            EXPECT_FALSE(overlaps) << p.name << " blocks the way out";
        }
    }
}
