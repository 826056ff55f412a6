#pragma once

#include <string>
#include <vector>

#include "platform/engine/math.h"

// The city as data: every solid piece is an axis-aligned box with a kind. The scene builder turns
// the pieces into objects (meshes, colliders, tags, layers); tests and the map read the same data.
namespace game::city {

enum class PieceKind {
    Road,      // drivable asphalt, tagged "Road"
    Pavement,  // raised slab around a block
    Building,  // on the buildings layer, so the see-through camera can fade it
    Wall,      // barriers, tagged "Wall"
    Marking,   // paint on the road, no collider
};

struct Piece {
    PieceKind kind;
    engine::Vec3 center;  // world position of the box centre
    engine::Vec3 size;    // full extents
    engine::Color color;
    std::string name;
};

// Places that must be open, drivable ground with room to drift around them.
struct OpenSpot {
    std::string name;
    engine::Vec3 position;
    float radius;
};

struct CityBounds {
    float minX, maxX, minZ, maxZ;
};

struct District {
    std::string name;
    CityBounds area;
    int seed;
};

struct CityLayout {
    CityBounds bounds;
    // The features' places (race plazas, shops), as given to BuildCityLayout.
    std::vector<OpenSpot> keySpots;
    // The key spots and the player's spawn: kept free of blocks.
    std::vector<OpenSpot> openSpots;
    std::vector<Piece> pieces;
    engine::Vec3 playerSpawn;
    float playerSpawnHeading;  // degrees about +Y
};

// Builds the whole city: ground, the districts' blocks, plazas, border walls and markings,
// leaving open ground round each key spot.
CityLayout BuildCityLayout(const std::vector<OpenSpot>& keySpots);

// The city's districts from west to east: Harbour, OldTown, Downtown, each a strip of blocks.
const std::vector<District>& Districts();
// A district's name as the player reads it ("Old Town").
std::string DistrictTitle(const std::string& name);

// Height of the drivable surface under (x, z): 0 on the road, the pavement height on a kerb.
float GroundHeightAt(const CityLayout& layout, float x, float z);

}  // namespace game::city
