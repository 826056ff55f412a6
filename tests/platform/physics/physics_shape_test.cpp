#include <functional>

#include "physics_test_util.h"
#include "platform/engine/log.h"

namespace physicstest {
namespace {

using engine::Vec3;

struct ShapeCase {
    const char* name;
    Vec3 scale;
    std::function<void(engine::GameObject&)> add;
    float top;  // highest point of the scaled shape above the object's origin
};

class PhysicsShapeTest : public PhysicsTest, public ::testing::WithParamInterface<ShapeCase> {};

// A ray straight down finds the top of each shape where its size, centre and the object's scale
// put it.
TEST_P(PhysicsShapeTest, ScaledShapeIsHitAtItsTop) {
    const ShapeCase& c = GetParam();
    engine::GameObject& go = e.CreateObject(c.name);
    go.transform().SetPosition(Vec3{3, 1, 2});
    go.transform().SetLocalScale(c.scale);
    c.add(go);
    auto hit = physics.Raycast(Vec3{3, 20, 2}, Vec3{0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, &go);
    EXPECT_NEAR(hit->point.y, 1 + c.top, 2e-3f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-3f);
}

std::string ShapeName(const ::testing::TestParamInfo<ShapeCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PhysicsShapeTest,
    ::testing::Values(
        ShapeCase{"Box", Vec3{1, 3, 1},
                  [](engine::GameObject& go) {
                      go.AddComponent<engine::BoxCollider>().SetSize(Vec3{1, 2, 1});
                  },
                  3.0f},
        ShapeCase{"BoxWithCenter", Vec3{1, 2, 1},
                  [](engine::GameObject& go) {
                      go.AddComponent<engine::BoxCollider>().SetCenter(Vec3{0, 1, 0});
                  },
                  3.0f},
        // A sphere takes the largest scale axis.
        ShapeCase{"Sphere", Vec3{1, 4, 2},
                  [](engine::GameObject& go) { go.AddComponent<engine::SphereCollider>(); }, 2.0f},
        ShapeCase{"UprightCapsule", Vec3{2, 3, 1},
                  [](engine::GameObject& go) { go.AddComponent<engine::CapsuleCollider>(); }, 3.0f},
        // Lying along X its radius takes the larger of the Y and Z scales.
        ShapeCase{"LyingCapsule", Vec3{5, 3, 1},
                  [](engine::GameObject& go) {
                      go.AddComponent<engine::CapsuleCollider>().SetDirection(
                          engine::CapsuleCollider::kAxisX);
                  },
                  1.5f},
        ShapeCase{"Mesh", Vec3{2, 2, 2},
                  [](engine::GameObject& go) {
                      go.AddComponent<engine::MeshCollider>().SetMesh(
                          {{-1, 0.5f, -1}, {1, 0.5f, -1}, {1, 0.5f, 1}, {-1, 0.5f, 1}},
                          {0, 1, 2, 0, 2, 3});
                  },
                  1.0f}),
    ShapeName);

TEST_F(PhysicsTest, MeshGroundCarriesABallAndDropsBadTriangles) {
    engine::GameObject& ground = e.CreateObject("Ground");
    auto& mesh = ground.AddComponent<engine::MeshCollider>();
    engine::LogCapture log;
    // A 20 m square in two triangles, plus one with an index past the end and a stray index.
    mesh.SetMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}},
                 {0, 1, 2, 0, 2, 3, 0, 2, 9, 1});
    EXPECT_EQ(mesh.indices().size(), 6u);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 2);
    engine::GameObject& ball = Ball("Ball", Vec3{2, 3, 2}, 0.5f);
    Steps(120);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsTest, StaticTriggerSeesKinematicBodyMovedByCode) {
    engine::GameObject& zone = Box("Zone", Vec3{5, 0, 0}, Vec3{1, 1, 1});
    zone.GetComponent<engine::Collider>()->SetIsTrigger(true);
    auto& zoneLog = zone.AddComponent<EventLog>();
    auto& postLog = Box("Post", Vec3{8, 0, 0}, Vec3{1, 1, 1}).AddComponent<EventLog>();
    engine::GameObject& walker = Box("Walker", Vec3{0, 0, 0}, Vec3{0.5f, 0.5f, 0.5f});
    walker.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
    for (int i = 1; i <= 100; ++i) {
        walker.transform().SetPosition(Vec3{0.1f * i, 0, 0});
        Steps(1);
    }
    EXPECT_EQ(zoneLog.Others('E'), std::vector<std::string>{"Walker"});
    EXPECT_EQ(zoneLog.Others('X'), std::vector<std::string>{"Walker"});
    EXPECT_EQ(zoneLog.Count('C'), 0);
    // Kinematic against static is no contact at all: the post reports nothing.
    EXPECT_EQ(postLog.seq, "");
}

}  // namespace
}  // namespace physicstest
