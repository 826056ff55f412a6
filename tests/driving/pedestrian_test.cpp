#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "life/patrolling.h"
#include "life/static_ped.h"
#include "life/street_life.h"
#include "platform/graphics/animator.h"
#include "platform/host/headless_host.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace {

using engine::Vec3;

// Pedestrians in empty space (no gravity acts on them) and a small kinematic block that can be
// pushed into their trigger and pulled out again.
struct PedRig {
    engine::HeadlessHost host{[] {
        engine::HostOptions o;
        o.inMemoryPreferences = true;
        return o;
    }()};
    engine::GameObject* parent = nullptr;
    engine::GameObject* toucher = nullptr;

    PedRig() {
        parent = &host.engine().CreateObject("pedsOBJ");
        toucher = &host.engine().CreateObject("Toucher");
        toucher->transform().SetPosition({500, 0, 0});
        toucher->AddComponent<engine::Rigidbody>().SetIsKinematic(true);
        toucher->AddComponent<engine::BoxCollider>().SetSize({0.2f, 0.2f, 0.2f});
    }
    game::Patrolling& Walker(std::vector<Vec3> points, Vec3 start, Vec3 death, float speed = 1) {
        auto& o = game::life::AddWalker(host.engine(), *parent, "Walker", points, start, death, 0);
        auto& w = *o.GetComponent<game::Patrolling>();
        w.speed = speed;
        return w;
    }
    game::StaticPed& Stander(Vec3 at, Vec3 death) {
        auto& o = game::life::AddStander(host.engine(), *parent, "Stander", at, at + Vec3{0, 0, 1},
                                         death, 0);
        return *o.GetComponent<game::StaticPed>();
    }
    void Touch(engine::Component& ped, const std::string& tag) {
        toucher->tag = tag;
        toucher->transform().SetPosition(ped.transform().position() + Vec3{0, 1, 0});
        host.Step(2);
        toucher->transform().SetPosition({500, 0, 0});
        host.Step(2);
    }
    // One physics step and nothing else in the frame.
    void Physics() { host.engine().Step(host.engine().time().fixedDeltaTime); }
};

}  // namespace

TEST(Patrolling, WithOneWaypointItWalksThereAndStays) {
    PedRig rig;
    auto& w = rig.Walker({{2, 0, 0}}, {0, 0, 0}, {0, 0, 5});
    rig.host.RunFor(1.0);
    EXPECT_NEAR(w.transform().position().x, 1.0f, 0.05f) << "walking at its speed";
    // Standing on a waypoint means within a hundredth of a millimetre of it.
    rig.host.RunFor(1.5);
    const Vec3 arrived = w.transform().position();
    EXPECT_LT(Vec3::Distance(arrived, {2, 0, 0}), 1e-5f);
    rig.host.RunFor(5.0);
    EXPECT_EQ(w.transform().position(), arrived);
    EXPECT_EQ(w.current, 0);
    // It faces the way it walked.
    EXPECT_GT(w.transform().forward().x, 0.99f);
}

// Between two waypoints 0.1 m apart at 1 m/s (0.02 m a step): five steps of walking, then one
// step standing on the waypoint while it picks the next one.
TEST(Patrolling, PausesOneStepOnEachWaypoint) {
    PedRig rig;
    auto& w = rig.Walker({{0.1f, 0, 0}, {0, 0, 0}}, {0, 0, 0}, {0, 0, 5});
    rig.host.Step(1);  // Start
    std::vector<int> still;
    Vec3 last = w.transform().position();
    for (int step = 1; step <= 36; ++step) {
        rig.Physics();
        const Vec3 p = w.transform().position();
        if (Vec3::Distance(p, last) < 1e-4f) still.push_back(step);
        last = p;
    }
    EXPECT_EQ(still, (std::vector<int>{6, 12, 18, 24, 30, 36}));
}

namespace {
struct HitCase {
    const char* kind;  // "walker" or "stander"
    const char* tag;
    bool knocks;
};
}  // namespace

TEST(Pedestrians, WhoIsKnockedDownByWhat) {
    const std::vector<HitCase> cases = {
        {"walker", "Player", true},     {"walker", "pedcoll", true}, {"walker", "Untagged", false},
        {"walker", "Traffic", false},   {"stander", "Player", true}, {"stander", "pedcoll", false},
        {"stander", "Untagged", false},
    };
    for (const HitCase& c : cases) {
        PedRig rig;
        const bool walker = std::string(c.kind) == "walker";
        engine::Component* ped =
            walker ? static_cast<engine::Component*>(&rig.Walker({{0, 0, 0}}, {0, 0, 0}, {3, 0, 0}))
                   : &rig.Stander({0, 0, 0}, {3, 0, 0});
        rig.host.Step(2);
        rig.Touch(*ped, c.tag);
        const std::string what = std::string(c.kind) + " touched by " + c.tag;
        auto* rb = ped->GetComponent<engine::Rigidbody>();
        auto* animator = ped->GetComponent<engine::Animator>();
        const int smashed = walker ? static_cast<game::Patrolling*>(ped)->smashed
                                   : static_cast<game::StaticPed*>(ped)->smashed;
        EXPECT_EQ(smashed, c.knocks ? 1 : 0) << what;
        EXPECT_EQ(rb->isKinematic(), !c.knocks) << what;
        EXPECT_EQ(animator->currentState(), c.knocks ? "Fall" : (walker ? "Walk" : "Idle")) << what;
        EXPECT_EQ(ped->RunningRoutines("Die4Realz"), c.knocks ? 1 : 0) << what;
        EXPECT_EQ(ped->transform().position().x > 0.01f, c.knocks)
            << what << ": slides only when hit";
    }
}

// Every further hit kicks again, restarts the fall and starts one more removal routine; the body
// is gone when the first of them runs out (20 s for a walker, 60 s for a stander).
TEST(Pedestrians, FurtherHitsAddUpAndTheFirstRemovalWins) {
    struct Case {
        bool walker;
        float lifetime;
    };
    for (const Case& c : {Case{true, 20.0f}, Case{false, 60.0f}}) {
        PedRig rig;
        engine::Component* ped =
            c.walker
                ? static_cast<engine::Component*>(&rig.Walker({{0, 0, 0}}, {0, 0, 0}, {0, 0, 0}))
                : &rig.Stander({0, 0, 0}, {0, 0, 0});
        auto* rb = ped->GetComponent<engine::Rigidbody>();
        rb->SetDrag(0);
        auto* animator = ped->GetComponent<engine::Animator>();
        engine::Ref<engine::GameObject> body(&ped->gameObject());
        rig.host.Step(2);
        const double firstHit = rig.host.engine().time().time;
        for (int hit = 1; hit <= 3; ++hit) {
            rig.Touch(*ped, "Player");
            // A fixed impulse of 1 each time, whatever the body weighs.
            EXPECT_NEAR(rb->velocity().y, static_cast<float>(hit) / rb->mass(), 1e-4f) << hit;
            EXPECT_EQ(ped->RunningRoutines("Die4Realz"), hit);
            EXPECT_EQ(animator->currentState(), "Fall");
            EXPECT_LT(animator->stateTime(), 0.1f) << "the fall starts again";
            rig.host.RunFor(2.0);
        }
        const double sinceFirst = rig.host.engine().time().time - firstHit;
        rig.host.RunFor(c.lifetime - sinceFirst - 0.2);
        EXPECT_TRUE(body) << "still there just before the first removal is due";
        rig.host.RunFor(0.4);
        EXPECT_FALSE(body) << "gone once the first removal ran out";
    }
}

TEST(Pedestrians, AKnockedDownBodySlidesToItsDeathPointAndStopsThere) {
    for (bool walker : {true, false}) {
        PedRig rig;
        const Vec3 death{2.4f, 0, 0};
        engine::Component* ped = walker ? static_cast<engine::Component*>(
                                              &rig.Walker({{0, 0, 0}, {0, 0, 4}}, {0, 0, 0}, death))
                                        : &rig.Stander({0, 0, 0}, death);
        rig.host.Step(2);
        rig.Touch(*ped, "Player");
        rig.host.RunFor(0.4);
        const float x = ped->transform().position().x;
        EXPECT_GT(x, 0.9f);
        EXPECT_LT(x, 2.0f) << "three metres a second";
        rig.host.RunFor(1.0);
        // The kick's leftover speed may nudge the body between steps; the slide puts it back.
        EXPECT_LT(Vec3::Distance(ped->transform().position(), death), 1e-3f)
            << (walker ? "walker" : "stander");
        rig.host.RunFor(3.0);
        EXPECT_LT(Vec3::Distance(ped->transform().position(), death), 1e-3f)
            << "and stays, no more walking";
    }
}
