/*
 * Tests two things that depend on touch and speed: a car's smash volume, a trigger collider that
 * switches on and changes size with the drift manager's speed and drift flag, and street props
 * that stay kinematic until a touch by the player frees and kicks them. Two small rigs build an
 * isolated scene in their constructors, step it until it has settled, then let a test feed in one
 * speed or one touch at a time and read the outcome from the engine's objects. The last test uses
 * no rig and drives a full car into a cone on solid ground.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driving/drift_manager.h"
#include "driving/speed_collider.h"
#include "life/smash_objects.h"
#include "life/street_props.h"
#include "platform/host/headless_host.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/car_builder.h"
#include "shops/car_table.h"

namespace {

using engine::Vec3;

engine::HostOptions Quiet() {
    engine::HostOptions o;
    o.inMemoryPreferences = true;
    return o;
}

// A catalogue car standing in empty space (kinematic, so nothing but the smash collider acts)
// and the scene's drift manager, whose speed and drift flag the test sets by hand.
struct SmashRig {
    // Declared first so that it is built before the pointers below are filled and outlives the
    // rest of the rig. They point into its engine and are good only as long as the rig lives.
    engine::HeadlessHost host{Quiet()};
    game::DriftManager* manager = nullptr;
    game::SpeedColliderBase* smash = nullptr;
    engine::GameObject* volume = nullptr;

    explicit SmashRig(int model) {
        engine::Engine& e = host.engine();
        manager = &e.CreateObject("VexaCanvas").AddComponent<game::DriftManager>();
        auto& car = e.Instantiate(vehicle::CarTemplate(e, model), Vec3{0, 5, 0}, engine::Quat{});
        car.GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
        // The table row is dereferenced unchecked, so the model must have one; the tests here use
        // 0 to 5.
        smash = game::FitSpeedCollider(car, game::CarRowAt(model)->nose);
        volume = &car.transform().Find("SpeedSmash/SmashVolume")->gameObject();
        host.Step(1);
    }
    // Exactly one physics step with the manager reporting this speed.
    void StepAt(float kmh, bool drifting) {
        manager->speed = kmh;
        manager->isDrifting = drifting;
        // Steps the engine directly by the fixed time step, because a frame of any other length
        // could hold no physics step or several.
        host.engine().Step(host.engine().time().fixedDeltaTime);
    }
    bool on() const { return volume->GetComponent<engine::Collider>()->enabled(); }
    Vec3 scale() const { return volume->transform().localScale(); }
};

void ExpectScale(Vec3 got, Vec3 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-5f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-5f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-5f) << what;
}

}  // namespace

TEST(SpeedCollider, TheSmashVolumeIsTheCollidersFirstChildAndItsCollider) {
    for (int model = 0; model < 6; ++model) {
        SmashRig rig(model);
        ASSERT_NE(rig.smash, nullptr) << model;
        // The volume sits two levels below the car, so its grandparent must be the object that
        // holds the smash component's own object.
        EXPECT_EQ(&rig.smash->transform().parent()->gameObject(),
                  &rig.volume->transform().parent()->parent()->gameObject());
        EXPECT_EQ(rig.smash->transform().parent()->GetChild(0), &rig.smash->transform())
            << "the smash holder is the car's first child";
        EXPECT_EQ(rig.smash->smash.get(), rig.volume);
        EXPECT_EQ(rig.smash->co.get(), rig.volume->GetComponent<engine::Collider>());
        EXPECT_TRUE(rig.smash->co->isTrigger());
        EXPECT_EQ(rig.volume->tag, "pedcoll");
        EXPECT_EQ(rig.smash->colMinSpeed, 20);
        EXPECT_EQ(rig.smash->colMaxSpeed, 40);
    }
}

// The volume by speed and drift state, for the short-nosed variant (model 0).
TEST(SpeedCollider, SwitchesAndStretchesBySpeed) {
    struct Case {
        float kmh;
        bool drifting;
        bool on;
        Vec3 scale;
    };
    const Vec3 base{1, 0.9f, 0.8f};
    // Fast and straight stretches z to 1.5; fast and drifting stretches x to 1.5 instead and sets
    // z to 1.
    const Vec3 longer{1, 0.9f, 1.5f}, wider{1.5f, 0.9f, 1};
    // Both limits are exclusive: 20 is still off and 20.01 is on, 40 still has the base shape and
    // 40.01 is stretched. Drifting makes a difference only above 40. Rows that are off leave the
    // scale empty, as it is not compared.
    const std::vector<Case> cases = {
        {0, false, false, {}},       {20, false, false, {}},        {20, true, false, {}},
        {20.01f, false, true, base}, {30, true, true, base},        {40, false, true, base},
        {40, true, true, base},      {40.01f, false, true, longer}, {90, false, true, longer},
        {40.01f, true, true, wider}, {90, true, true, wider},
    };
    for (const Case& c : cases) {
        // A new rig for each row, so no row inherits the size or switch state of the one before.
        SmashRig rig(0);
        rig.StepAt(c.kmh, c.drifting);
        const std::string what = std::to_string(c.kmh) + (c.drifting ? " drifting" : "");
        EXPECT_EQ(rig.on(), c.on) << what;
        if (c.on) ExpectScale(rig.scale(), c.scale, what);
    }
}

TEST(SpeedCollider, EachVariantHasItsOwnBaseShape) {
    struct Case {
        int model;
        Vec3 base;
    };
    // The models differ only in base z: 0.8 for 0 and 2, 1 for 1 and 3, 0.9 for 4 and 5. Above 40
    // they all reach the same z of 1.5, so the stretched size is absolute and not a multiple of
    // the base.
    for (const Case& c : std::vector<Case>{{0, {1, 0.9f, 0.8f}},
                                           {2, {1, 0.9f, 0.8f}},
                                           {1, {1, 0.9f, 1}},
                                           {3, {1, 0.9f, 1}},
                                           {4, {1, 0.9f, 0.9f}},
                                           {5, {1, 0.9f, 0.9f}}}) {
        SmashRig rig(c.model);
        rig.StepAt(30, false);
        ExpectScale(rig.scale(), c.base, "model " + std::to_string(c.model));
        rig.StepAt(60, false);
        ExpectScale(rig.scale(), {1, 0.9f, 1.5f}, "model " + std::to_string(c.model) + " fast");
    }
}

// Keeps one rig through the whole sequence, since the point is the change from one state to the
// next. Each change gets a single physics step, so a gradual resize would fail, and the final 25
// km/h shows that switching off is not permanent.
TEST(SpeedCollider, SlowingDownShrinksBackOnTheNextStepAndSwitchesOff) {
    SmashRig rig(4);
    rig.StepAt(50, false);
    ExpectScale(rig.scale(), {1, 0.9f, 1.5f}, "50 km/h");
    rig.StepAt(30, false);
    ExpectScale(rig.scale(), {1, 0.9f, 0.9f}, "30 km/h, one step later");
    rig.StepAt(50, true);
    ExpectScale(rig.scale(), {1.5f, 0.9f, 1}, "50 km/h drifting");
    rig.StepAt(10, true);
    EXPECT_FALSE(rig.on());
    rig.StepAt(25, false);
    EXPECT_TRUE(rig.on());
}

namespace {

// A cone floating in empty space without gravity, so its upward speed counts the kicks it got,
// and a small kinematic block that is moved into the cone's touch volume and out again. The
// block stops short of the cone's solid, so only the trigger sees it.
struct PropRig {
    engine::HeadlessHost host{Quiet()};
    engine::GameObject* prop = nullptr;
    engine::Rigidbody* rb = nullptr;
    engine::GameObject* toucher = nullptr;

    explicit PropRig(const std::string& tag) {
        engine::Engine& e = host.engine();
        prop = &game::life::BuildProp(e, nullptr, game::life::PropKind::Cone, {0, 10, 0}, 0);
        rb = prop->GetComponent<engine::Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetAngularDrag(0);
        toucher = &e.CreateObject("Toucher");
        toucher->tag = tag;
        // Parked 50 m to the side, far from the cone until Touch brings it over.
        toucher->transform().SetPosition({50, 10, 0});
        toucher->AddComponent<engine::Rigidbody>().SetIsKinematic(true);
        toucher->AddComponent<engine::BoxCollider>().SetSize({0.1f, 0.1f, 0.1f});
        host.Step(2);
    }
    void Touch() {
        // Measured from the cone's present position, because it keeps rising after the first kick.
        // With its 0.1 m size the block spans 0.5 to 0.6 m sideways and 0.3 to 0.4 m up from the
        // cone's origin.
        toucher->transform().SetPosition(prop->transform().position() + Vec3{0.55f, 0.35f, 0});
        host.Step(2);
        // Moving out and stepping ends the contact, so the next call counts as a new entry.
        toucher->transform().SetPosition({50, 10, 0});
        host.Step(2);
    }
};

}  // namespace

TEST(SmashObjects, EveryTouchOfThePlayerKicksThePropUpOnceMore) {
    PropRig rig("Player");
    EXPECT_TRUE(rig.rb->isKinematic());
    // Three touches must give 1, 2 and then 3 m/s. A kick that worked once, or that set the speed
    // instead of adding to it, would stay at 1.
    for (int touches = 1; touches <= 3; ++touches) {
        rig.Touch();
        EXPECT_FALSE(rig.rb->isKinematic());
        // Each kick is the cone's own mass in newton-seconds: one more metre per second.
        EXPECT_NEAR(rig.rb->velocity().y, static_cast<float>(touches), 1e-3f) << touches;
    }
}

TEST(SmashObjects, TouchesOfAnythingButThePlayerLeaveThePropStanding) {
    for (const char* tag : {"Untagged", "pedcoll", "Traffic", "Road"}) {
        PropRig rig(tag);
        const Vec3 before = rig.prop->transform().position();
        rig.Touch();
        rig.Touch();
        EXPECT_TRUE(rig.rb->isKinematic()) << tag;
        // Compared exactly, since a body that was never released has no reason to move at all.
        EXPECT_EQ(rig.prop->transform().position().y, before.y) << tag;
    }
}

// A real car driven into a cone on the ground knocks it over, and the cone stays where it fell.
TEST(SmashObjects, ACarDrivingThroughAConeLeavesItLyingWhereItFell) {
    engine::HeadlessHost host(Quiet());
    engine::Engine& e = host.engine();
    auto& ground = e.CreateObject("Ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    // One metre thick and centred at -0.5, which puts the top face at height 0, where the cone
    // stands.
    ground.AddComponent<engine::BoxCollider>().SetSize({400, 1, 400});
    auto& cone = game::life::BuildProp(e, nullptr, game::life::PropKind::Cone, {0, 0, 10}, 0);
    auto& car = e.Instantiate(vehicle::CarTemplate(e, 0), Vec3{0, 0.8f, 0}, engine::Quat{});
    // Lets the car settle from its spawn height before it is given speed.
    host.Step(5);
    car.GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 12});
    // At 12 m/s the car covers up to 18 m in this time, enough to pass the cone 10 m ahead.
    host.RunFor(1.5);
    EXPECT_GT(car.GetComponent<engine::Rigidbody>()->velocity().z, 9.0f)
        << "the cone came loose before the car met it, so it did not stop the car";
    // The car has gone through; park it out of the way and let the cone come to rest.
    car.GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
    car.transform().SetPosition({30, 0.8f, 0});
    host.RunFor(5.0);
    const Vec3 fallen = cone.transform().position();
    EXPECT_GT(Vec3::Distance(fallen, {0, 0, 10}), 1.0f) << "the cone was thrown";
    EXPECT_FALSE(cone.GetComponent<engine::Rigidbody>()->isKinematic());
    host.RunFor(3.0);
    EXPECT_LT(Vec3::Distance(cone.transform().position(), fallen), 0.05f) << "and stays there";
    EXPECT_GT(cone.transform().position().y, -0.1f) << "on the ground, not through it";
}
