/*
 * Places people and props on the pavements of a city layout. Both builders first reduce the layout
 * to pavement rectangles; walkers and props are then set along the lines SideOf returns, while
 * standers look for the rectangle nearest their key spot. Pedestrians' places and looks come from
 * their running number and not from chance, so the same layout and counts give the same crowd.
 */
#include "life/street_life.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "life/patrolling.h"
#include "life/pedestrian_figure.h"
#include "life/static_ped.h"
#include "life/street_props.h"
#include "platform/graphics/animator.h"
#include "platform/physics/rigidbody.h"

namespace game::life {
namespace {

using engine::Vec3;

constexpr float kWalkInset = 2.0f;   // walkers keep this far in from the kerb
constexpr float kPropInset = 0.8f;   // props stand this close to it
constexpr float kDeathInset = 3.3f;  // knocked-down people end up against the shop fronts

// A pavement's extent on the ground plane, with `top` the height on which people and props stand.
struct Block {
    float minX, maxX, minZ, maxZ, top;
};

// Pieces store a centre and a full size, so half the size goes to either side: centre 10 and size
// 40 give -10 to 30.
std::vector<Block> Blocks(const city::CityLayout& layout) {
    std::vector<Block> blocks;
    for (const auto& p : layout.pieces)
        if (p.kind == city::PieceKind::Pavement)
            blocks.push_back({p.center.x - p.size.x / 2, p.center.x + p.size.x / 2,
                              p.center.z - p.size.z / 2, p.center.z + p.size.z / 2,
                              p.center.y + p.size.y / 2});
    return blocks;
}

// One side of a block at `inset` from the kerb: from `a` to `b`, `inward` pointing to the middle.
struct Side {
    Vec3 a, b, inward;
    float yaw;  // a bench's yaw so that it faces the road
};

// Only the low two bits of `side` count, so callers may pass a running number: 6 means side 2. The
// inset moves the line inwards but its ends still reach the block's edges, so callers place things
// at fractions between them.
Side SideOf(const Block& k, int side, float inset) {
    const float y = k.top;
    switch (side & 3) {
        case 0:
            return {{k.minX, y, k.minZ + inset}, {k.maxX, y, k.minZ + inset}, {0, 0, 1}, 180};
        case 1:
            return {{k.maxX, y, k.maxZ - inset}, {k.minX, y, k.maxZ - inset}, {0, 0, -1}, 0};
        case 2:
            return {{k.minX + inset, y, k.maxZ}, {k.minX + inset, y, k.minZ}, {1, 0, 0}, -90};
        default:
            return {{k.maxX - inset, y, k.minZ}, {k.maxX - inset, y, k.maxZ}, {-1, 0, 0}, 90};
    }
}

float Frac(float x) {
    return x - std::floor(x);
}

}  // namespace

engine::GameObject& AddWalker(engine::Engine& e, engine::GameObject& parent,
                              const std::string& name, const std::vector<Vec3>& points, Vec3 start,
                              Vec3 death, int look) {
    engine::GameObject& body =
        BuildPedestrianBody(e, &parent, name, start, look, WalkerAnimations());
    auto& walker = body.AddComponent<Patrolling>();
    for (size_t i = 0; i < points.size(); ++i) {
        // The waypoints are siblings of the walker, not children; as children they would move
        // along with it and never be reached.
        engine::GameObject& p = e.CreateObject(name + "_Point" + std::to_string(i), &parent);
        p.transform().SetPosition(points[i]);
        walker.points.emplace_back(&p);
    }
    engine::GameObject& d = e.CreateObject(name + "_Death", &parent);
    d.transform().SetPosition(death);
    walker.death = &d;
    // Five paces from 1.1 to 1.5 m/s; look 7 gives 1.3.
    walker.speed = 1.1f + 0.1f * static_cast<float>(look % 5);
    walker.rb = body.GetComponent<engine::Rigidbody>();
    // Patrolling looks up only its body by itself, so without this line the fall would never be
    // triggered.
    walker.m_Animator = body.GetComponent<engine::Animator>();
    return body;
}

engine::GameObject& AddStander(engine::Engine& e, engine::GameObject& parent,
                               const std::string& name, Vec3 position, Vec3 facing, Vec3 death,
                               int look) {
    engine::GameObject& body =
        BuildPedestrianBody(e, &parent, name, position, look, StanderAnimations());
    // Only the heading matters, so height is dropped. A stander placed on its facing point has no
    // direction and keeps the default rotation.
    Vec3 towards = facing - position;
    towards.y = 0;
    if (towards.Length() > 1e-3f) body.transform().SetRotation(engine::Quat::LookRotation(towards));
    auto& ped = body.AddComponent<StaticPed>();
    engine::GameObject& d = e.CreateObject(name + "_Death", &parent);
    d.transform().SetPosition(death);
    ped.death = &d;
    ped.rb = body.GetComponent<engine::Rigidbody>();
    ped.m_Animator = body.GetComponent<engine::Animator>();
    return body;
}

engine::GameObject& BuildPedestrians(engine::Engine& e, const city::CityLayout& layout, int walkers,
                                     int standing) {
    // The parent is made before the check for blocks, so it can be found by name even in a city
    // without pavements.
    engine::GameObject& root = e.CreateObject(kPedestriansParent);
    const auto blocks = Blocks(layout);
    // The walkers' block choice below takes a remainder and divides by the number of blocks, which
    // must not be zero.
    if (blocks.empty()) return root;

    // Walkers: two per block on opposite sides, then round again until there are enough.
    for (int n = 0; n < walkers; ++n) {
        const size_t k = static_cast<size_t>(n / 2) % blocks.size();
        // The last term grows by one each time the blocks have all been visited, so later walkers
        // get other sides. With 10 blocks, walkers 0 and 1 take sides 0 and 2 of block 0, and
        // walkers 20 and 21 its sides 1 and 3.
        const int side =
            static_cast<int>(k) + (n % 2) * 2 + n / static_cast<int>(2 * blocks.size());
        const Side s = SideOf(blocks[k], side, kWalkInset);
        // Stops short of the corners: on a side of 50 m the walk runs from 9 m to 41 m.
        const Vec3 a = Vec3::Lerp(s.a, s.b, 0.18f), b = Vec3::Lerp(s.a, s.b, 0.82f);
        // Successive walkers start at 0, 0.37, 0.74 and 0.11 of their stretch, so they don't pace
        // in step.
        const Vec3 start = Vec3::Lerp(a, b, Frac(static_cast<float>(n) * 0.37f));
        // Halfway along the stretch and 3.3 - 2.0 = 1.3 m further in than the walking line.
        const Vec3 death = Vec3::Lerp(a, b, 0.5f) + s.inward * (kDeathInset - kWalkInset);
        AddWalker(e, root, "Walker_" + std::to_string(n), {a, b}, start, death, n);
    }

    // Standers: on the kerb nearest each plaza and shop, looking at it.
    const auto& spots = layout.keySpots;
    for (int n = 0; n < standing && !spots.empty(); ++n) {
        // Two standers share a spot before the next is used, and the list starts over when it runs
        // out.
        const auto& spot = spots[static_cast<size_t>(n / 2) % spots.size()];
        const Block* best = nullptr;
        float bestDistance = 1e9f;
        Vec3 nearest;
        for (const Block& k : blocks) {
            // The closest point to the spot inside the block's inset rectangle. std::clamp needs
            // its lower bound no greater than its upper, so blocks must measure at least 4 m both
            // ways.
            Vec3 q{std::clamp(spot.position.x, k.minX + kWalkInset, k.maxX - kWalkInset), k.top,
                   std::clamp(spot.position.z, k.minZ + kWalkInset, k.maxZ - kWalkInset)};
            const float d = std::hypot(q.x - spot.position.x, q.z - spot.position.z);
            if (d < bestDistance) {
                bestDistance = d;
                best = &k;
                nearest = q;
            }
        }
        if (!best) break;
        Vec3 toSpot{spot.position.x - nearest.x, 0, spot.position.z - nearest.z};
        // A spot inside that rectangle is its own nearest point, which leaves no direction to
        // normalise; +Z stands in.
        toSpot = toSpot.Length() > 1e-3f ? toSpot.Normalized() : Vec3{0, 0, 1};
        // A quarter turn of toSpot on the ground, so the pair stands side by side, 1.2 m to either
        // side of the nearest point.
        const Vec3 along{toSpot.z, 0, -toSpot.x};
        const Vec3 at = nearest + along * ((n % 2) ? 1.2f : -1.2f);
        AddStander(e, root, "Stander_" + std::to_string(n), at, spot.position,
                   at - toSpot * (kDeathInset - kWalkInset), n + 3);
    }
    return root;
}

engine::GameObject& BuildStreetProps(engine::Engine& e, const city::CityLayout& layout, int count) {
    engine::GameObject& root = e.CreateObject(kPropsParent);
    const auto blocks = Blocks(layout);
    if (blocks.empty()) return root;
    // Round the blocks side by side, a few props per side at staggered places.
    const int perSide = std::max(1, (count + static_cast<int>(blocks.size()) * 4 - 1) /
                                        (static_cast<int>(blocks.size()) * 4));
    // Counts props over all blocks and ends the three loops at `count`. As the number per side is
    // rounded up, the last blocks can stay empty: 160 props on 12 blocks make 4 a side and fill
    // the first 10.
    int made = 0;
    for (size_t k = 0; k < blocks.size() && made < count; ++k)
        for (int side = 0; side < 4 && made < count; ++side) {
            const Side s = SideOf(blocks[k], side, kPropInset);
            for (int i = 0; i < perSide && made < count; ++i) {
                // Centres each prop in its equal share of the middle 76 percent of the side: four
                // props stand at 0.215, 0.405, 0.595 and 0.785.
                const float t =
                    0.12f + 0.76f * (static_cast<float>(i) + 0.5f) / static_cast<float>(perSide);
                // The remainder keeps the number below kPropKinds, and adding the block's index
                // shifts the sequence from block to block.
                const auto kind =
                    static_cast<PropKind>((made * 7 + static_cast<int>(k)) % kPropKinds);
                BuildProp(e, &root, kind, Vec3::Lerp(s.a, s.b, t), s.yaw);
                ++made;
            }
        }
    return root;
}

}  // namespace game::life
