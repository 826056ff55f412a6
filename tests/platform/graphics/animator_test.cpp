/*
 * Plays two clips on a small Figure > Body > Arm hierarchy and checks the resulting pose, the
 * current state and the trigger flags. Three tests advance time by hand with Evaluate, whose
 * argument is the seconds to add, while the last lets the host's frame loop do it. Raising a
 * trigger only sets a flag, and the next evaluation takes the transition and lowers the flag
 * again.
 */
#include "platform/graphics/animator.h"

#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "platform/host/headless_host.h"

namespace {

using engine::AnimationClip;
using engine::AnimationTrack;
using engine::Vec3;

// An arm that swings 0 -> 90 -> 0 degrees about X each second, and a one-off "Drop" that moves
// the body down by one metre over half a second.
std::shared_ptr<engine::AnimatorController> SwingAndDrop() {
    auto c = std::make_shared<engine::AnimatorController>();
    // The fields are name, length in seconds, whether it loops, and tracks.
    AnimationClip swing{"Swing", 1.0f, true, {}};
    AnimationTrack arm;
    arm.path = "Body/Arm";
    arm.times = {0, 0.5f, 1.0f};
    arm.values = {{0, 0, 0}, {90, 0, 0}, {0, 0, 0}};
    swing.tracks.push_back(arm);
    AnimationClip drop{"Drop", 0.5f, false, {}};
    AnimationTrack body;
    body.path = "Body";
    // The arm track leaves its property at the default, which acts as rotation in degrees, so a
    // track that moves an object has to say so.
    body.property = AnimationTrack::Property::LocalPosition;
    body.times = {0, 0.5f};
    body.values = {{0, 0, 0}, {0, -1, 0}};
    drop.tracks.push_back(body);
    c->clips = {swing, drop};
    c->defaultState = "Swing";
    // The transition names no state to come from, and none leads back to "Swing".
    c->transitions.push_back({"smashed", "Drop"});
    return c;
}

struct Rig {
    engine::HeadlessHost host{[] {
        engine::HostOptions o;
        o.inMemoryPreferences = true;
        return o;
    }()};
    engine::Animator* animator = nullptr;
    engine::Transform* body = nullptr;
    engine::Transform* arm = nullptr;
    Rig() {
        auto& e = host.engine();
        // Tracks find their objects by path below the animator's object, so these names and this
        // nesting must match "Body" and "Body/Arm" in the clips.
        auto& root = e.CreateObject("Figure");
        body = &e.CreateObject("Body", &root).transform();
        arm = &e.CreateObject("Arm", &body->gameObject()).transform();
        animator = &root.AddComponent<engine::Animator>();
        animator->controller = SwingAndDrop();
    }
    float ArmAngle() const { return arm->localRotation().EulerAngles().x; }
};

}  // namespace

TEST(Animator, LoopingClipBlendsBetweenKeysAndWraps) {
    struct Case {
        float at;
        float degrees;
    };
    // Times past the one-second length wrap: 1.25 reads as 0.25, halfway from 0 to 90, and 3.5
    // reads as 0.5, the 90-degree key.
    for (const Case& c :
         {Case{0.25f, 45}, Case{0.5f, 90}, Case{0.75f, 45}, Case{1.25f, 45}, Case{3.5f, 90}}) {
        Rig rig;
        // A zero step first puts the animator into its default state, so c.at is then measured
        // from the start of the clip.
        rig.animator->Evaluate(0);
        rig.animator->Evaluate(c.at);
        EXPECT_NEAR(rig.ArmAngle(), c.degrees, 0.05f) << "at " << c.at;
        EXPECT_EQ(rig.animator->currentState(), "Swing");
    }
}

TEST(Animator, TriggerStartsItsStateOnceAndAgainWhenRaisedAgain) {
    Rig rig;
    rig.animator->Evaluate(0.3f);
    rig.animator->SetTrigger("smashed");
    EXPECT_TRUE(rig.animator->GetTrigger("smashed"));
    rig.animator->Evaluate(0.1f);
    EXPECT_EQ(rig.animator->currentState(), "Drop");
    EXPECT_FALSE(rig.animator->GetTrigger("smashed")) << "taking the transition lowers it";
    // The call that took the transition left the new state at time 0, so this one brings it to
    // 0.25 s of 0.5 s, half of the one-metre drop. Had the earlier 0.1 s counted, y would be -0.7.
    rig.animator->Evaluate(0.25f);
    EXPECT_NEAR(rig.body->localPosition().y, -0.5f, 1e-4f);
    rig.animator->Evaluate(5.0f);
    EXPECT_NEAR(rig.body->localPosition().y, -1.0f, 1e-4f) << "a one-off clip holds its end";
    rig.animator->SetTrigger("smashed");
    rig.animator->Evaluate(0.1f);
    EXPECT_EQ(rig.animator->stateTime(), 0.0f) << "raised again, the state starts over";
    EXPECT_NEAR(rig.body->localPosition().y, 0.0f, 1e-4f);
}

TEST(Animator, AnUnknownTriggerIsReportedAndChangesNothing) {
    Rig rig;
    engine::LogCapture log;
    // The echo stays off until it is switched on again, so the last line must be reached; the
    // checks between are EXPECTs, which do not leave the test when they fail.
    engine::SetLogEcho(false);
    rig.animator->Evaluate(0.2f);
    rig.animator->SetTrigger("jump");
    rig.animator->Evaluate(0.1f);
    EXPECT_EQ(rig.animator->currentState(), "Swing");
    EXPECT_EQ(log.CountContaining("no trigger parameter named jump"), 1);
    engine::SetLogEcho(true);
}

// In a running scene the animator plays by the frame clock, after the frame's updates.
TEST(Animator, PlaysWithTheFrameClockInARunningScene) {
    Rig rig;
    rig.host.RunFor(0.25);
    // The arm turns 180 degrees a second, so a tolerance of 2 degrees allows the frame clock to be
    // about 0.011 s off.
    EXPECT_NEAR(rig.ArmAngle(), 45, 2.0f);
    rig.animator->SetTrigger("smashed");
    rig.host.Step(1);
    EXPECT_EQ(rig.animator->currentState(), "Drop");
}
