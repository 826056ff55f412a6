#include "physics_test_util.h"

namespace physicstest {
namespace {

using engine::ForceMode;
using engine::Vec3;

TEST_F(PhysicsTest, BoxLandsOnStaticBoxRestsAtItsTopAndCollidesOnce) {
    engine::GameObject& ground = Box("Ground", Vec3{0, -0.5f, 0}, Vec3{10, 1, 10});
    auto& groundLog = ground.AddComponent<EventLog>();
    engine::GameObject& crate = Box("Crate", Vec3{0, 2, 0}, Vec3{1, 1, 1});
    auto& body = crate.AddComponent<engine::Rigidbody>();
    auto& crateLog = crate.AddComponent<EventLog>();

    Steps(150);  // 3 s: fallen, landed and settled
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(crate.transform().position().x, 0.0f, 1e-3f);
    EXPECT_LT(engine::Quat::Angle(crate.transform().rotation(), engine::Quat::Identity()), 0.5f);
    EXPECT_LT(body.velocity().Length(), 0.05f);

    EXPECT_EQ(crateLog.seq, "C");
    EXPECT_EQ(groundLog.seq, "C");
    // Seen from the crate: it hit the ground, which is static; the ground came up at it.
    const engine::Collision& hit = crateLog.last;
    EXPECT_EQ(hit.gameObject, &ground);
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_GT(hit.relativeVelocity.y, 4.0f);  // about sqrt(2 g 1.5)
    ASSERT_FALSE(hit.contacts.empty());
    EXPECT_GT(hit.contacts[0].normal.y, 0.9f);
    EXPECT_EQ(hit.contacts[0].thisCollider, crate.GetComponent<engine::Collider>());
    EXPECT_NEAR(hit.contacts[0].point.y, 0.0f, 0.05f);
    // Seen from the ground the crate came down at it.
    EXPECT_EQ(groundLog.last.rigidbody, &body);
    EXPECT_LT(groundLog.last.relativeVelocity.y, -4.0f);
    EXPECT_LT(groundLog.last.contacts[0].normal.y, -0.9f);
}

struct ForceCase {
    ForceMode mode;
    Vec3 push;
    float velocityRightAway;  // x velocity before any step
    float velocityAfterOneStep;
};

std::string ForceCaseName(const ::testing::TestParamInfo<ForceCase>& info) {
    static const char* const names[] = {"Force", "Acceleration", "Impulse", "VelocityChange"};
    return names[static_cast<int>(info.param.mode)];
}

class PhysicsForceModeTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(PhysicsForceModeTest, TenKilogramBodyGetsTheVelocityOfItsMode) {
    const ForceCase& c = GetParam();
    engine::GameObject& go = Ball("Heavy", Vec3{0, 5, 0}, 0.5f);
    auto& rb = *go.GetComponent<engine::Rigidbody>();
    rb.SetMass(10);
    rb.SetUseGravity(false);
    rb.AddForce(c.push, c.mode);
    EXPECT_NEAR(rb.velocity().x, c.velocityRightAway, 1e-4f);
    Steps(1);
    EXPECT_NEAR(rb.velocity().x, c.velocityAfterOneStep, 1e-4f);
    EXPECT_NEAR(go.transform().position().x, c.velocityAfterOneStep * kStep, 1e-4f);
    Steps(1);  // forces last one step only
    EXPECT_NEAR(rb.velocity().x, c.velocityAfterOneStep, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PhysicsForceModeTest,
    ::testing::Values(ForceCase{ForceMode::Impulse, Vec3{10, 0, 0}, 1.0f, 1.0f},
                      ForceCase{ForceMode::VelocityChange, Vec3{10, 0, 0}, 10.0f, 10.0f},
                      ForceCase{ForceMode::Force, Vec3{100, 0, 0}, 0.0f, 100.0f / 10 * 0.02f},
                      ForceCase{ForceMode::Acceleration, Vec3{10, 0, 0}, 0.0f, 10 * 0.02f}),
    ForceCaseName);

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformPushesOthersAndFallsOnceReleased) {
    engine::GameObject& pusher = Box("Pusher", Vec3{0, 0, 0}, Vec3{1, 1, 1});
    auto& kin = pusher.AddComponent<engine::Rigidbody>();
    kin.SetIsKinematic(true);
    engine::GameObject& crate = Box("Crate", Vec3{1.6f, 0, 0}, Vec3{1, 1, 1});
    auto& crateBody = crate.AddComponent<engine::Rigidbody>();
    crateBody.SetUseGravity(false);

    Steps(10);
    EXPECT_EQ(pusher.transform().position(), (Vec3{0, 0, 0}));  // no gravity on kinematic
    kin.AddForce(Vec3{0, 1000, 0}, ForceMode::Impulse);         // and no forces
    Steps(1);
    EXPECT_EQ(pusher.transform().position(), (Vec3{0, 0, 0}));

    // Code walks it into the crate, 5 cm per step.
    for (int i = 1; i <= 20; ++i) {
        pusher.transform().SetPosition(Vec3{0.05f * i, 0, 0});
        Steps(1);
    }
    EXPECT_NEAR(kin.position().x, 1.0f, 1e-5f);
    EXPECT_GT(crate.transform().position().x, 1.9f);  // shoved along, not passed through
    EXPECT_GT(crateBody.velocity().x, 0.5f);

    kin.SetIsKinematic(false);
    Steps(25);
    EXPECT_LT(pusher.transform().position().y, -0.5f);
}

TEST_F(PhysicsTest, SettingTheTransformTeleportsTheBody) {
    Box("Ground", Vec3{0, -0.5f, 0}, Vec3{40, 1, 40});
    engine::GameObject& crate = Box("Crate", Vec3{0, 0.5f, 0}, Vec3{1, 1, 1});
    auto& rb = crate.AddComponent<engine::Rigidbody>();
    Steps(20);
    ASSERT_NEAR(crate.transform().position().y, 0.5f, 0.02f);

    const engine::Quat turned = engine::Quat::Euler(0, 90, 0);
    crate.transform().SetPositionAndRotation(Vec3{10, 5, 3}, turned);
    rb.SetVelocity(Vec3::Zero());
    rb.SetAngularVelocity(Vec3::Zero());
    rb.ResetInertiaTensor();
    Steps(1);
    // One step of falling from the new place, facing the new way.
    EXPECT_NEAR(crate.transform().position().x, 10.0f, 1e-4f);
    EXPECT_NEAR(crate.transform().position().y, 5.0f - 9.81f * kStep * kStep, 1e-3f);
    EXPECT_NEAR(crate.transform().position().z, 3.0f, 1e-4f);
    EXPECT_LT(engine::Quat::Angle(crate.transform().rotation(), turned), 0.01f);
    EXPECT_NEAR(rb.position().x, 10.0f, 1e-4f);
    Steps(60);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);  // landed at the new place
    EXPECT_NEAR(crate.transform().position().x, 10.0f, 0.01f);
}

TEST_F(PhysicsTest, ChildCollidersMakeOneBodyWithTheirCentreOfMass) {
    // Two equal boxes, one on the body's object and one on a child 2 m to the right: the
    // centre of mass sits half-way, and the body falls as one piece onto the ground.
    Box("Ground", Vec3{0, -0.5f, 0}, Vec3{20, 1, 20});
    engine::GameObject& root = Box("Root", Vec3{0, 1, 0}, Vec3{1, 1, 1});
    auto& rb = root.AddComponent<engine::Rigidbody>();
    rb.SetMass(4);
    engine::GameObject& arm = Box("Arm", Vec3{2, 1, 0}, Vec3{1, 1, 1}, &root);
    Steps(1);
    EXPECT_NEAR(rb.centerOfMass().x, 1.0f, 1e-4f);
    EXPECT_NEAR(rb.worldCenterOfMass().x, 1.0f, 1e-4f);
    // Each box: 2 kg, (1/6) m^2 about its centre, plus 2 kg * 1 m^2 across the arm.
    EXPECT_NEAR(rb.inertiaTensor().y, 2 * (2.0f / 6 + 2 * 1.0f), 1e-3f);
    EXPECT_EQ(arm.GetComponent<engine::Collider>()->attachedRigidbody(), &rb);
    Steps(100);
    EXPECT_NEAR(root.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(arm.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(arm.transform().position().x - root.transform().position().x, 2.0f, 1e-3f);
}

}  // namespace
}  // namespace physicstest
