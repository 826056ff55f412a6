// The street's posts give way to the player's car on real Bullet: a lamp met at speed folds out
// of its cell's mesh, falls as a loose post and costs the car a share of its speed, never all of
// it; a post the car passes clear of stays up, and other cars knock nothing down.

#include "city/street_posts.h"

#include <gtest/gtest.h>

#include "city/street_furniture_meshes.h"
#include "platform/engine/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/vehicle_test_util.h"

namespace {

using engine::Vec3;
using game::city::StreetPosts;

// A flat road with a cell mesh holding two lamps 30 m ahead: one in the car's path, one 6 m to
// its side.
struct PostsTrack {
    vehicletest::Track track;
    std::shared_ptr<engine::Mesh> cell = std::make_shared<engine::Mesh>();
    StreetPosts* posts = nullptr;

    PostsTrack() {
        std::vector<StreetPosts::Post> lamps;
        for (float x : {0.0f, 6.0f}) {
            StreetPosts::Post p;
            p.kind = StreetPosts::Kind::Lamp;
            p.base = {x, 0, 30};
            p.size = {0.25f, 6, 0.25f};
            p.cellMesh = cell;
            p.firstVertex = static_cast<uint32_t>(cell->positions.size());
            game::city::AddStreetLamp(*cell, p.base, 0);
            p.vertexCount = static_cast<uint32_t>(cell->positions.size()) - p.firstVertex;
            lamps.push_back(p);
        }
        posts = &track.e.CreateObject("StreetPosts").AddComponent<StreetPosts>();
        posts->SetPosts(lamps);
    }

    // Whether the lamp's triangles still stand: its vertices are not folded onto one point.
    bool Drawn(size_t index) const {
        const StreetPosts::Post& p = posts->posts()[index];
        for (uint32_t i = 1; i < p.vertexCount; ++i)
            if (cell->positions[p.firstVertex + i] != cell->positions[p.firstVertex]) return true;
        return false;
    }
};

}  // namespace

TEST(StreetPosts, ALampMetAtSpeedIsKnockedOverAndCostsSomeSpeed) {
    PostsTrack t;
    vehicle::Car& car = t.track.Spawn(0, {0, 0.6f, 0}, true);
    t.track.Run(0.5f);
    car.rigidbody().SetVelocity({0, 0, 14});  // 50 km/h, straight at the first lamp
    const uint64_t version = t.cell->version();
    float before = 0, after = 0;
    t.track.Run(2.5f, [&] {
        if (t.posts->knockedDown() == 0)
            before = car.speed();
        else if (after == 0)
            after = car.speed();
    });
    ASSERT_EQ(t.posts->knockedDown(), 1) << "the one in the way, not the one beside it";
    EXPECT_FALSE(t.Drawn(0));
    EXPECT_TRUE(t.Drawn(1));
    EXPECT_GT(t.cell->version(), version) << "the merged mesh is drawn again without it";
    EXPECT_LT(after, before * 0.95f) << "it costs some speed";
    EXPECT_GT(after, before * 0.7f) << "never all of it";
    EXPECT_GT(car.speed(), 20.0f);
    EXPECT_EQ(car.lastImpact().count, 0) << "no wall";
    engine::GameObject* loose = t.track.e.Find("LampPostKnocked");
    ASSERT_NE(loose, nullptr);
    EXPECT_GT(Vec3::Distance(loose->transform().position(), {0, 0, 30}), 2.0f) << "knocked away";
    EXPECT_LT(loose->transform().up().y, 0.9f) << "and over";
}

TEST(StreetPosts, OnlyThePlayersCarKnocksThemDown) {
    PostsTrack t;
    vehicle::Car& other = t.track.Spawn(0, {0, 0.6f, 0}, false);
    t.track.Run(0.5f);
    other.rigidbody().SetVelocity({0, 0, 14});
    t.track.Run(2.5f);
    EXPECT_EQ(t.posts->knockedDown(), 0);
    EXPECT_TRUE(t.Drawn(0));
}
