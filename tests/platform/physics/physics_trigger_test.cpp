#include "physics_test_util.h"

namespace physicstest {
namespace {

using engine::Vec3;

class PhysicsTriggerTest : public PhysicsTest {
protected:
    // A 4 x 1 x 4 trigger volume around the origin.
    void MakeZone() {
        zone = &Box("Zone", Vec3{0, 0, 0}, Vec3{4, 1, 4});
        zoneCollider = zone->GetComponent<engine::BoxCollider>();
        zoneCollider->SetIsTrigger(true);
        zoneLog = &zone->AddComponent<EventLog>();
    }
    engine::GameObject* zone = nullptr;
    engine::BoxCollider* zoneCollider = nullptr;
    EventLog* zoneLog = nullptr;
};

TEST_F(PhysicsTriggerTest, FallingBallEntersOnceStaysThenExitsOnceWithoutBeingSlowed) {
    MakeZone();
    engine::GameObject& ball = Ball("Ball", Vec3{0, 3, 0}, 0.5f);
    auto& ballLog = ball.AddComponent<EventLog>();
    const int steps = 80;
    Steps(steps);

    // Both sides: one enter, a stay on every step in between, one exit; nothing solid.
    const std::string& seq = zoneLog->seq;
    ASSERT_GE(seq.size(), 5u) << seq;
    EXPECT_EQ(seq, "E" + std::string(seq.size() - 2, 'S') + "X");
    EXPECT_EQ(ballLog.seq, zoneLog->seq);
    EXPECT_EQ(zoneLog->lastOther, "Ball");
    EXPECT_EQ(ballLog.lastOther, "Zone");

    // The trigger never pushed: the ball is in free fall (Bullet integrates semi-implicitly).
    const float g = 9.81f, t = steps * kStep;
    const float expectedY = 3.0f - g * kStep * kStep * steps * (steps + 1) / 2.0f;
    auto* rb = ball.GetComponent<engine::Rigidbody>();
    EXPECT_NEAR(rb->velocity().y, -g * t, 0.01f);
    EXPECT_NEAR(ball.transform().position().y, expectedY, 0.01f);
}

enum class Leave { DisableTriggerCollider, DeactivateBall, DestroyBall, DestroyZone };

std::string LeaveName(const ::testing::TestParamInfo<Leave>& info) {
    static const char* const names[] = {"DisableTriggerCollider", "DeactivateBall", "DestroyBall",
                                        "DestroyZone"};
    return names[static_cast<int>(info.param)];
}

class PhysicsTriggerLeaveTest : public PhysicsTriggerTest,
                                public ::testing::WithParamInterface<Leave> {};

TEST_P(PhysicsTriggerLeaveTest, ExitIsDeliveredOnceWhenOneSideStopsTakingPart) {
    MakeZone();
    engine::GameObject& ball = Ball("Ball", Vec3{0, 0, 0}, 0.3f);
    ball.GetComponent<engine::Rigidbody>()->SetUseGravity(false);
    auto& ballLog = ball.AddComponent<EventLog>();
    Steps(3);
    ASSERT_EQ(zoneLog->seq, "ESS");

    switch (GetParam()) {
        case Leave::DisableTriggerCollider:
            zoneCollider->SetEnabled(false);
            break;
        case Leave::DeactivateBall:
            ball.SetActive(false);
            break;
        case Leave::DestroyBall:
            e.Destroy(&ball);
            break;
        case Leave::DestroyZone:
            e.Destroy(zone);
            break;
    }
    Steps(3);

    switch (GetParam()) {
        case Leave::DisableTriggerCollider:
            EXPECT_EQ(zoneLog->seq, "ESSX");
            EXPECT_EQ(ballLog.seq, "ESSX");
            // Switching it back on while the ball is still inside is a fresh entry.
            zoneCollider->SetEnabled(true);
            Steps(2);
            EXPECT_EQ(zoneLog->seq, "ESSXES");
            break;
        case Leave::DeactivateBall:
            EXPECT_EQ(zoneLog->seq, "ESSX");
            EXPECT_EQ(ballLog.seq, "ESS");  // an inactive object hears nothing
            break;
        // A destroy takes effect at the end of its frame, after that frame's step.
        case Leave::DestroyBall:
            EXPECT_EQ(zoneLog->seq, "ESSSX");
            EXPECT_EQ(zoneLog->lastOther, "Ball");
            break;
        case Leave::DestroyZone:
            EXPECT_EQ(ballLog.seq, "ESSSX");
            EXPECT_EQ(ballLog.lastOther, "Zone");
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Sides, PhysicsTriggerLeaveTest,
                         ::testing::Values(Leave::DisableTriggerCollider, Leave::DeactivateBall,
                                           Leave::DestroyBall, Leave::DestroyZone),
                         LeaveName);

// Like the shop zones: on entry the zone switches its own volume off and removes the visitor.
class ClosingZone : public EventLog {
public:
    void OnTriggerEnter(engine::Collider& other) override {
        EventLog::OnTriggerEnter(other);
        gameObject().GetComponent<engine::Collider>()->SetEnabled(false);
        engine().Destroy(&other.gameObject());
    }
};

// Writes into a string the test owns, so it can be read after its object is gone.
class OutsideLog : public engine::Component {
public:
    explicit OutsideLog(std::string* out) : out_(out) {}
    void OnTriggerEnter(engine::Collider&) override { *out_ += 'E'; }
    void OnTriggerExit(engine::Collider&) override { *out_ += 'X'; }

private:
    std::string* out_;
};

TEST_F(PhysicsTriggerTest, HandlerMayDisableItsTriggerAndDestroyTheVisitorDuringDelivery) {
    engine::GameObject& zone = Box("Zone", Vec3{0, 0, 0}, Vec3{4, 1, 4});
    zone.GetComponent<engine::Collider>()->SetIsTrigger(true);
    auto& closing = zone.AddComponent<ClosingZone>();
    engine::GameObject& a = Ball("A", Vec3{-1, 0.2f, 0}, 0.3f);
    engine::GameObject& b = Ball("B", Vec3{1, 0.2f, 0}, 0.3f);
    std::string aSeen;
    a.AddComponent<OutsideLog>(&aSeen);
    Steps(1);
    // The first entry shuts the zone: the second ball's queued entry still arrives (it did
    // enter), then both leave. Nothing is delivered twice and nothing dangles.
    EXPECT_EQ(closing.events, (std::vector<std::string>{"E:A", "E:B", "X:A", "X:B"}));
    EXPECT_EQ(aSeen, "");  // an object on its way out hears nothing more
    Steps(3);
    EXPECT_EQ(e.Find("A"), nullptr);
    EXPECT_EQ(e.Find("B"), nullptr);
    EXPECT_EQ(closing.events.size(), 4u);
    (void)b;
}

// The car's smash volume: a trigger on a child of a moving body meets a prop that is a kinematic
// body with a trigger of its own. Both triggers report, to their objects and to the body's object.
TEST_F(PhysicsTriggerTest, TriggerCarriedByABodyMovesWithItAndReportsToTheBodyObject) {
    engine::GameObject& car = Box("Car", Vec3{0, 0, 0}, Vec3{0.5f, 0.5f, 0.5f});
    auto& carBody = car.AddComponent<engine::Rigidbody>();
    carBody.SetUseGravity(false);
    auto& carLog = car.AddComponent<EventLog>();
    engine::GameObject& smash = Box("Smash", Vec3{1, 0, 0}, Vec3{1, 1, 1}, &car);
    smash.GetComponent<engine::BoxCollider>()->SetIsTrigger(true);

    engine::GameObject& prop = Box("Prop", Vec3{3, 0, 0}, Vec3{0.5f, 0.5f, 0.5f});
    prop.GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
    prop.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
    auto& propLog = prop.AddComponent<EventLog>();

    carBody.SetVelocity(Vec3{5, 0, 0});
    // The smash volume's front (x = car + 1.5) reaches the prop (x = 2.75) after 0.25 s; the
    // car's own box (front at car + 0.25) only after 0.5 s.
    Steps(18);
    EXPECT_EQ(propLog.Others('E'), std::vector<std::string>{"Smash"});
    Steps(12);
    EXPECT_EQ(propLog.Others('E'), (std::vector<std::string>{"Smash", "Car"}));
    EXPECT_EQ(propLog.Others('X'), std::vector<std::string>{"Smash"});  // the volume moved on
    // The car's object hears its child's trigger as well as its own box.
    EXPECT_EQ(carLog.Others('E'), (std::vector<std::string>{"Prop", "Prop"}));
    // Nothing solid touched: the car kept its speed and the prop stayed put.
    EXPECT_NEAR(carBody.velocity().x, 5.0f, 1e-3f);
    EXPECT_EQ(prop.transform().position(), (Vec3{3, 0, 0}));
    EXPECT_EQ(carLog.Count('C'), 0);
}

}  // namespace
}  // namespace physicstest
