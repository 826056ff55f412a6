/*
 * Checks ray casts, sphere casts, sphere overlaps and the layer collision matrix against scenes
 * whose boxes and balls sit at known coordinates. The raycast fixture lines its objects up along
 * +Z, so expected distances are plain subtractions, and its tests tell hits apart by object
 * pointer or by name. Queries right after creation need no step, while the test that moves a
 * collider steps the engine or syncs transforms before it casts again. The layer test lets balls
 * fall instead, and judges by where they end up and by the events they logged.
 */
#include "physics_test_util.h"

namespace physicstest {
namespace {

using engine::Vec3;

constexpr int kWallLayer = 8;

// Along +Z from the origin: a wall at 5 (default layer), a wall at 10 (layer 8), a trigger at 12
// and a body at 15 (default layer).
class PhysicsRaycastTest : public PhysicsTest {
protected:
    void SetUp() override {
        near = &Box("Near", Vec3{0, 0, 5}, Vec3{1, 1, 1});
        wall = &Box("Wall", Vec3{0, 0, 10}, Vec3{1, 1, 1});
        wall->layer = kWallLayer;
        Box("Zone", Vec3{0, 0, 12}, Vec3{1, 1, 1})
            .GetComponent<engine::Collider>()
            ->SetIsTrigger(true);
        far = &Box("Far", Vec3{0, 0, 15}, Vec3{1, 1, 1});
        farBody = &far->AddComponent<engine::Rigidbody>();
        // Without gravity the body stays on the ray's axis when a test steps the engine.
        farBody->SetUseGravity(false);
    }
    // Keeps the order of the hits, so comparing with a list checks the sorting as well.
    std::vector<std::string> Names(const std::vector<engine::RaycastHit>& hits) {
        std::vector<std::string> out;
        for (const auto& h : hits) out.push_back(h.gameObject->name);
        return out;
    }
    engine::GameObject* near = nullptr;
    engine::GameObject* wall = nullptr;
    engine::GameObject* far = nullptr;
    engine::Rigidbody* farBody = nullptr;
};

TEST_F(PhysicsRaycastTest, ClosestHitHonoursTheLayerMask) {
    // Colliders made this frame are found without waiting for a step.
    auto hit = physics.Raycast(Vec3{0, 0, 0}, Vec3{0, 0, 1}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, near);
    EXPECT_EQ(hit->collider, near->GetComponent<engine::Collider>());
    EXPECT_EQ(hit->rigidbody, nullptr);
    // The unit box is centred at 5, so its front face is at 5 - 0.5 = 4.5.
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);

    // The mask holds one bit per layer; with only bit 8 set the ray passes through Near.
    auto onWalls = physics.Raycast(Vec3{0, 0, 0}, Vec3{0, 0, 1}, 100, 1u << kWallLayer);
    ASSERT_TRUE(onWalls);
    EXPECT_EQ(onWalls->gameObject, wall);

    // Starting at 11 puts Wall, which ends at 10.5, behind the ray.
    auto body = physics.Raycast(Vec3{0, 0, 11}, Vec3{0, 0, 1}, 100);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->gameObject, far);  // the trigger at 12 is skipped
    EXPECT_EQ(body->rigidbody, farBody);
    auto trigger = physics.Raycast(Vec3{0, 0, 11}, Vec3{0, 0, 1}, 100, engine::kAllLayers, true);
    ASSERT_TRUE(trigger);
    EXPECT_EQ(trigger->gameObject->name, "Zone");

    EXPECT_FALSE(physics.Raycast(Vec3{0, 0, 0}, Vec3{0, 0, 1}, 4.0f));   // too short
    EXPECT_FALSE(physics.Raycast(Vec3{0, 0, 5}, Vec3{0, 0, -1}, 3.0f));  // starts inside Near
    EXPECT_FALSE(physics.Raycast(Vec3{0, 0, 0}, Vec3{0, 0, 0}, 100));    // no direction
}

TEST_F(PhysicsRaycastTest, AllHitsAreSortedByDistanceAndFilteredByLayer) {
    Steps(1);
    auto all = physics.RaycastAll(Vec3{0, 0, 0}, Vec3{0, 0, 1}, 100);
    EXPECT_EQ(Names(all), (std::vector<std::string>{"Near", "Wall", "Far"}));
    ASSERT_EQ(all.size(), 3u);
    EXPECT_NEAR(all[1].distance, 9.5f, 1e-3f);
    EXPECT_NEAR(all[2].distance, 14.5f, 1e-3f);

    auto notWalls = physics.RaycastAll(Vec3{0, 0, 0}, Vec3{0, 0, 1}, 100, ~(1u << kWallLayer));
    EXPECT_EQ(Names(notWalls), (std::vector<std::string>{"Near", "Far"}));
    auto withTriggers =
        physics.RaycastAll(Vec3{0, 0, 0}, Vec3{0, 0, 1}, 100, engine::kAllLayers, true);
    EXPECT_EQ(Names(withTriggers), (std::vector<std::string>{"Near", "Wall", "Zone", "Far"}));
    // An empty mask admits no layer at all.
    EXPECT_TRUE(physics.RaycastAll(Vec3{0, 0, 0}, Vec3{0, 0, 1}, 100, 0).empty());
}

TEST_F(PhysicsRaycastTest, MovedStaticColliderIsFoundAtItsNewPlaceAfterAStep) {
    near->transform().SetPosition(Vec3{0, 0, 7});
    Steps(1);
    auto hit = physics.Raycast(Vec3{0, 0, 0}, Vec3{0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 6.5f, 1e-3f);
    // A scaled object scales its shape too.
    near->transform().SetLocalScale(Vec3{1, 1, 3});
    // Stands in for a step here. Scale 3 makes the half depth 1.5, so the front face moves to 7 -
    // 1.5 = 5.5.
    physics.SyncTransforms();
    hit = physics.Raycast(Vec3{0, 0, 0}, Vec3{0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 5.5f, 1e-3f);
}

// A city's ground is one large box; hits on it must be as exact far from its centre as near it.
TEST_F(PhysicsTest, RaysHitALargeGroundExactly) {
    Box("Ground", Vec3{0, -0.5f, 0}, Vec3{2000, 1, 2000});
    for (int i = 0; i < 50; ++i) {
        // Over the 50 rays x runs from -900 to 913 and z from 800 to -719, all above the ground's
        // 1000 m half extent.
        Vec3 origin{-900.0f + 37 * i, 3, 800.0f - 31 * i};
        Vec3 dir = Vec3{0.3f * (i % 7 - 3), -1, 0.2f * (i % 5 - 2)}.Normalized();
        auto hit = physics.Raycast(origin, dir, 50);
        ASSERT_TRUE(hit) << i;
        EXPECT_NEAR(hit->point.y, 0.0f, 1e-4f) << i;
        EXPECT_NEAR(hit->normal.y, 1.0f, 1e-5f) << i;
        // The ray starts 3 m above the top face and drops -dir.y per metre travelled.
        EXPECT_NEAR(hit->distance, 3.0f / -dir.y, 1e-3f) << i;
    }
}

TEST_F(PhysicsTest, SphereCastAndOverlapSphereFindTheBox) {
    engine::GameObject& box = Box("Box", Vec3{0, 0, 5}, Vec3{1, 1, 1});
    // The sphere's underside is at 0.8 - 0.5 = 0.3, below the box's top at 0.5.
    auto cast = physics.SphereCast(Vec3{0, 0.8f, 0}, 0.5f, Vec3{0, 0, 1}, 20);
    ASSERT_TRUE(cast);  // a thin ray at that height would pass over it
    EXPECT_EQ(cast->gameObject, &box);
    EXPECT_FALSE(physics.Raycast(Vec3{0, 0.8f, 0}, Vec3{0, 0, 1}, 20));
    // From 3.9 a radius of 1 reaches 4.9, past the face at 4.5; from 3.0 it reaches only 4.0.
    EXPECT_EQ(physics.OverlapSphere(Vec3{0, 0, 3.9f}, 1.0f),
              (std::vector<engine::Collider*>{box.GetComponent<engine::Collider>()}));
    EXPECT_TRUE(physics.OverlapSphere(Vec3{0, 0, 3.0f}, 1.0f).empty());
}

TEST_F(PhysicsTest, IgnoredLayerPairsPassThroughEachOther) {
    constexpr int kGhost = 9, kFloor = 10;
    physics.IgnoreLayerCollision(kGhost, kFloor);
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(kFloor, kGhost));  // both ways
    EXPECT_FALSE(physics.GetIgnoreLayerCollision(kGhost, 0));
    EXPECT_EQ(physics.LayerCollisionMask(kFloor) & (1u << kGhost), 0u);

    Box("Floor", Vec3{0, -0.5f, 0}, Vec3{20, 1, 20}).layer = kFloor;
    engine::GameObject& solid = Ball("Solid", Vec3{-2, 1, 0}, 0.5f);
    engine::GameObject& ghost = Ball("Ghost", Vec3{2, 1, 0}, 0.5f);
    ghost.layer = kGhost;
    auto& ghostLog = ghost.AddComponent<EventLog>();
    Steps(60);
    EXPECT_NEAR(solid.transform().position().y, 0.5f, 0.02f);
    // 60 steps are 1.2 s, in which free fall covers about 7 m.
    EXPECT_LT(ghost.transform().position().y, -2.0f);
    EXPECT_EQ(ghostLog.seq, "");

    // Set back, the matrix applies to bodies already in the world.
    physics.IgnoreLayerCollision(kGhost, kFloor, false);
    // The ghost has dropped past the floor, so it must be lifted above it to meet it again.
    ghost.transform().SetPosition(Vec3{2, 1, 0});
    Steps(60);
    EXPECT_NEAR(ghost.transform().position().y, 0.5f, 0.02f);
    // The log spans both falls, so its single collision comes from the second.
    EXPECT_EQ(ghostLog.seq, "C");
}

}  // namespace
}  // namespace physicstest
