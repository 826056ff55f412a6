/*
 * Turns a list of key spots into a flat list of boxes that describes the whole city.
 * BuildCityLayout fixes the bounds and the open spots, then lays the ground slab, the district
 * blocks, the border walls, the plaza marks and the edge barriers, each step appending to the same
 * CityLayout. The open spots must be complete before the districts are laid, because blocks that
 * touch one are left out. Variation comes from hashing grid indices with a district seed, so equal
 * input gives an equal city. GroundHeightAt later reads heights back from the finished pieces.
 */
#include "city/city_layout.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "city/city_exits.h"

namespace game::city {
namespace {

constexpr float kBlock = 46.0f;   // a city block, kerb to kerb
// city_dressing.cpp keeps its own kStreet to find the middle of each street, so the two values
// must change together or the painted lines drift off centre.
constexpr float kStreet = 22.0f;  // street width between blocks
constexpr float kPavementHeight = 0.15f;
constexpr float kPavementWidth = 3.0f;
constexpr float kWallHeight = 2.0f;

const engine::Color kAsphalt{0.22f, 0.22f, 0.24f, 1};
const engine::Color kPavement{0.55f, 0.54f, 0.52f, 1};
const engine::Color kWallColor{0.72f, 0.71f, 0.68f, 1};  // concrete
const engine::Color kPaint{0.92f, 0.9f, 0.8f, 1};

// Deterministic small hash so the skyline is the same on every run.
float Hash01(int a, int b, int seed) {
    // Unsigned arithmetic wraps without undefined behaviour, also for negative inputs. The low 16
    // bits are scaled to 0..1 with both ends included, which matters to callers that turn the
    // result into an index.
    unsigned h = static_cast<unsigned>(a) * 73856093u ^ static_cast<unsigned>(b) * 19349663u ^
                 static_cast<unsigned>(seed) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

// Each district has its own palette and skyline: brick warehouses by the harbour, low pastel
// houses in the old town, tall glass and stone downtown with a few towers.
struct DistrictLook {
    engine::Color palette[4];
    // Heights run from minHeight to minHeight + heightRange. A building becomes a tower when its
    // hash is below towerShare, so a share of 0 rules towers out.
    float minHeight, heightRange, towerShare;
};

const DistrictLook& LookOf(const std::string& district) {
    static const DistrictLook harbour{{{0.62f, 0.36f, 0.28f, 1},
                                       {0.52f, 0.50f, 0.48f, 1},
                                       {0.70f, 0.46f, 0.34f, 1},
                                       {0.45f, 0.52f, 0.56f, 1}},
                                      7,
                                      14,
                                      0};
    static const DistrictLook oldTown{{{0.86f, 0.78f, 0.62f, 1},
                                       {0.80f, 0.62f, 0.52f, 1},
                                       {0.66f, 0.74f, 0.66f, 1},
                                       {0.88f, 0.82f, 0.52f, 1}},
                                      8,
                                      12,
                                      0};
    static const DistrictLook downtown{{{0.60f, 0.66f, 0.74f, 1},
                                        {0.78f, 0.76f, 0.72f, 1},
                                        {0.48f, 0.54f, 0.62f, 1},
                                        {0.70f, 0.72f, 0.76f, 1}},
                                       16,
                                       34,
                                       0.12f};
    // A name that matches neither of these gets the downtown look, so a new district needs its own
    // line here to look different.
    if (district == "Harbour") return harbour;
    if (district == "OldTown") return oldTown;
    return downtown;
}

bool TouchesOpenSpot(const std::vector<OpenSpot>& spots, float minX, float maxX, float minZ,
                     float maxZ) {
    for (const auto& s : spots) {
        // The clamped point is the spot of the rectangle nearest to the circle's centre. The
        // player spawn at (-300, 60) lies inside the downtown block x -308..-262, z 24..70, so its
        // distance is 0 and that block is dropped. A circle that just meets the edge does not
        // count.
        float cx = std::clamp(s.position.x, minX, maxX);
        float cz = std::clamp(s.position.z, minZ, maxZ);
        float dx = s.position.x - cx, dz = s.position.z - cz;
        if (dx * dx + dz * dz < s.radius * s.radius) return true;
    }
    return false;
}

void AddBlock(CityLayout& city, const District& d, int ix, int iz, float minX, float minZ) {
    float maxX = minX + kBlock, maxZ = minZ + kBlock;
    engine::Vec3 c{(minX + maxX) * 0.5f, kPavementHeight * 0.5f, (minZ + maxZ) * 0.5f};
    // The district name ends up in the building names, and Rooftops in city_dressing.cpp searches
    // them for "OldTown" to decide on awnings.
    std::string id = d.name + "_" + std::to_string(ix) + "_" + std::to_string(iz);
    city.pieces.push_back(
        {PieceKind::Pavement, c, {kBlock, kPavementHeight, kBlock}, kPavement, "Pavement_" + id});
    // Two to four buildings per block, set back from the kerb.
    float inner = kBlock - 2 * kPavementWidth;
    int split = 1 + static_cast<int>(Hash01(ix, iz, d.seed) * 2.0f);  // 1 or 2 per side
    // inner is 40, so a split of 1 gives one cell of 40 and a split of 2 gives four cells of 20.
    float cell = inner / static_cast<float>(split);
    for (int bx = 0; bx < split; ++bx)
        for (int bz = 0; bz < split; ++bz) {
            const DistrictLook& look = LookOf(d.name);
            // The factors 7 and 5 are larger than bx and bz can get, so no two buildings of a
            // district hash the same pair. Downtown, a hash of 0.5 gives 16 + 17 = 33; a tower
            // gets 70 more, which puts towers between 86 and 120.
            float h = look.minHeight + Hash01(ix * 7 + bx, iz * 5 + bz, d.seed) * look.heightRange;
            // Now and then a landmark tower.
            if (Hash01(ix * 3 + bx, iz * 11 + bz, d.seed + 5) < look.towerShare) h = 70 + h;
            // The inset of 1 to 3 is taken off both sides, so a cell of 20 with an inset of 2
            // holds a building 16 wide, centred in the cell.
            float inset = 1.0f + Hash01(bx, bz + ix, d.seed) * 2.0f;
            float w = cell - 2 * inset;
            float x0 = minX + kPavementWidth + bx * cell + inset;
            float z0 = minZ + kPavementWidth + bz * cell + inset;
            // The centre is raised by half the height so that the base rests on the pavement.
            // Scaling by 3.999 instead of 4 keeps the palette index at 3 when the hash is exactly
            // 1.
            city.pieces.push_back(
                {PieceKind::Building,
                 {x0 + w * 0.5f, kPavementHeight + h * 0.5f, z0 + w * 0.5f},
                 {w, h, w},
                 look.palette[static_cast<int>(Hash01(ix + bx, iz + bz, d.seed + 11) * 3.999f)],
                 "Building_" + id + "_" + std::to_string(bx * split + bz)});
        }
}

void AddDistrict(CityLayout& city, const District& d) {
    const float pitch = kBlock + kStreet;
    int ix = 0;
    // Only whole blocks are laid. Harbour starts at -698 and -630; a third at -562 would end at
    // -516, past its limit of -520.
    for (float x = d.area.minX + kStreet; x + kBlock <= d.area.maxX; x += pitch, ++ix) {
        int iz = 0;
        for (float z = d.area.minZ + kStreet; z + kBlock <= d.area.maxZ; z += pitch, ++iz) {
            // A skipped block still uses up its index, so opening a spot leaves the names, heights
            // and colours of the other blocks as they were.
            if (TouchesOpenSpot(city.openSpots, x, x + kBlock, z, z + kBlock)) continue;
            AddBlock(city, d, ix, iz, x, z);
        }
    }
}

// A border wall from `from` to `to` along x or z, broken where a road leaves the city.
void AddWallWithOpenings(CityLayout& city, engine::Vec3 from, engine::Vec3 to, const char* name) {
    const bool alongX = std::fabs(to.x - from.x) > std::fabs(to.z - from.z);
    auto along = [alongX](engine::Vec3 p) { return alongX ? p.x : p.z; };
    std::vector<std::pair<float, float>> gaps;
    for (const CityExit& exit : CityExits()) {
        // The gate is compared with the wall across its run: by z for a wall along x, by x for a
        // wall along z.
        const bool onWall =
            alongX ? std::fabs(exit.gate.z - from.z) < 1 : std::fabs(exit.gate.x - from.x) < 1;
        if (onWall)
            gaps.emplace_back(along(exit.gate) - kExitWidth / 2, along(exit.gate) + kExitWidth / 2);
    }
    // The pass below walks from the low end to the high end, so the gaps must be in ascending
    // order whatever the order of the exit table.
    std::sort(gaps.begin(), gaps.end());
    float start = std::min(along(from), along(to));
    const float end = std::max(along(from), along(to));
    int part = 0;
    // Slivers under 0.5 are dropped, as when a gap starts right at a corner. An unbroken wall
    // keeps its bare name, while the parts of a broken one are numbered from 1.
    auto add = [&](float a, float b) {
        if (b - a < 0.5f) return;
        const float mid = (a + b) / 2, length = b - a;
        engine::Vec3 c = alongX ? engine::Vec3{mid, kWallHeight / 2, from.z}
                                : engine::Vec3{from.x, kWallHeight / 2, mid};
        engine::Vec3 size =
            alongX ? engine::Vec3{length, kWallHeight, 1} : engine::Vec3{1, kWallHeight, length};
        std::string n = name;
        if (part++ > 0 || !gaps.empty()) n += "_" + std::to_string(part);
        city.pieces.push_back({PieceKind::Wall, c, size, kWallColor, n});
    };
    // For the west wall the gap is -63..-47, which leaves parts from -270 to -63 and from -47 to
    // 120.
    for (const auto& [a, b] : gaps) {
        add(start, a);
        start = b;
    }
    add(start, end);
}

void AddBorderWalls(CityLayout& city) {
    const auto& b = city.bounds;
    AddWallWithOpenings(city, {b.minX, 0, b.minZ}, {b.maxX, 0, b.minZ}, "Wall_South");
    AddWallWithOpenings(city, {b.minX, 0, b.maxZ}, {b.maxX, 0, b.maxZ}, "Wall_North");
    AddWallWithOpenings(city, {b.minX, 0, b.minZ}, {b.minX, 0, b.maxZ}, "Wall_West");
    AddWallWithOpenings(city, {b.maxX, 0, b.minZ}, {b.maxX, 0, b.maxZ}, "Wall_East");
}

// A painted ring of marks in each plaza to drift around. The plazas stay free of anything solid
// so a slide can run wide.
void AddPlazaMarkings(CityLayout& city) {
    for (const auto& s : city.openSpots) {
        // Small open spots get no ring; the spawn, with a radius of 14, is one of them.
        if (s.radius < 20.0f) continue;
        for (int k = 0; k < 12; ++k) {
            // Twelve steps of 30 degrees close the circle; k = 3 lands 9 units along +z. Each mark
            // spans y 0.01 to 0.03, just above the road so the surfaces do not flicker.
            float a = static_cast<float>(k) * engine::kPi / 6.0f;
            city.pieces.push_back(
                {PieceKind::Marking,
                 {s.position.x + std::cos(a) * 9.0f, 0.02f, s.position.z + std::sin(a) * 9.0f},
                 {1.2f, 0.02f, 1.2f},
                 kPaint,
                 "Mark_" + s.name + "_" + std::to_string(k)});
        }
    }
}

// Jersey barriers along the inside of the city's edge: something to scrape while sliding.
void AddEdgeBarriers(CityLayout& city) {
    const auto& b = city.bounds;
    int i = 0;
    // Runs from x = -680 to -230, six pairs in all; north barriers get even numbers and south ones
    // odd.
    for (float x = b.minX + 40; x < b.maxX - 40; x += 90) {
        city.pieces.push_back({PieceKind::Wall,
                               {x, 0.5f, b.maxZ - 3},
                               {24, 1, 0.8f},
                               kWallColor,
                               "Barrier_" + std::to_string(i++)});
        city.pieces.push_back({PieceKind::Wall,
                               {x, 0.5f, b.minZ + 3},
                               {24, 1, 0.8f},
                               kWallColor,
                               "Barrier_" + std::to_string(i++)});
    }
}

}  // namespace

CityLayout BuildCityLayout(const std::vector<OpenSpot>& keySpots) {
    CityLayout city;
    city.bounds = {-720, -130, -270, 120};
    city.keySpots = keySpots;
    // The spawn is added to openSpots only, so keySpots stays exactly as the caller gave it.
    city.openSpots = keySpots;
    city.playerSpawn = {-300, 0.8f, 60};
    city.playerSpawnHeading = 270;  // along the northern avenue, towards the west
    city.openSpots.push_back({"Spawn", city.playerSpawn, 14});

    const auto& b = city.bounds;
    // The slab's top lies at y = 0, the level the other pieces are placed from.
    city.pieces.push_back({PieceKind::Road,
                           {(b.minX + b.maxX) / 2, -0.5f, (b.minZ + b.maxZ) / 2},
                           {b.maxX - b.minX, 1.0f, b.maxZ - b.minZ},
                           kAsphalt,
                           "Ground"});

    for (const auto& d : Districts()) AddDistrict(city, d);
    AddBorderWalls(city);
    AddPlazaMarkings(city);
    AddEdgeBarriers(city);
    return city;
}

const std::vector<District>& Districts() {
    // The areas share their x limits and together fill the city bounds, so a change to one must be
    // matched in its neighbour or in BuildCityLayout. Block indices restart in each district; the
    // differing seeds keep equal indices from giving equal blocks.
    static const std::vector<District> districts = {
        {"Harbour", {-720, -520, -270, 120}, 3},
        {"OldTown", {-520, -330, -270, 120}, 7},
        {"Downtown", {-330, -130, -270, 120}, 13},
    };
    return districts;
}

std::string DistrictTitle(const std::string& name) {
    if (name == "OldTown") return "Old Town";
    return name;
}

float GroundHeightAt(const CityLayout& layout, float x, float z) {
    float h = 0;
    // Takes the highest top among the pieces over the point, so under a building the result is its
    // roof, on bare pavement 0.15 and on the road 0. Walls, barriers and marks are ignored. Each
    // call scans the whole list.
    for (const auto& p : layout.pieces) {
        if (p.kind != PieceKind::Pavement && p.kind != PieceKind::Building) continue;
        if (std::fabs(x - p.center.x) <= p.size.x / 2 && std::fabs(z - p.center.z) <= p.size.z / 2)
            h = std::max(h, p.center.y + p.size.y / 2);
    }
    return h;
}

}  // namespace game::city
