#include <gtest/gtest.h>

#include "camera/object_fader.h"
#include "camera/see_through_controller.h"
#include "platform/engine/log.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/graphics/resources.h"
#include "platform/host/headless_host.h"
#include "platform/physics/collider.h"

namespace {

constexpr int kFadeLayer = 8;

// A camera at z = -10 looking down +z at a target at z = +10, with see-through material in the
// registry, and buildings placed along the way.
struct Street {
    Street() {
        engine::HostOptions o;
        o.inMemoryPreferences = true;
        host = std::make_unique<engine::HeadlessHost>(o);
        glass = std::make_shared<engine::Material>(engine::ShaderKind::LitTransparent, "Glass");
        engine::Resources::Get(e()).Add(game::ObjectFader::kFadeMaterialPath, glass);
        auto& cam = e().CreateObject("Camera");
        cam.transform().SetPosition({0, 2, -10});
        cam.AddComponent<engine::Camera>();
        controller = &cam.AddComponent<game::SeeThroughController>();
        controller->fadeLayer = 1u << kFadeLayer;
        controller->fadeObjects = true;
        target = &e().CreateObject("Car");
        target->transform().SetPosition({0, 2, 10});
    }
    engine::Engine& e() { return host->engine(); }
    engine::GameObject& Building(const char* name, engine::Vec3 at, int layer = kFadeLayer) {
        auto& o = e().CreateObject(name);
        o.layer = layer;
        o.transform().SetPosition(at);
        o.transform().SetLocalScale({3, 3, 3});
        auto brick = std::make_shared<engine::Material>(engine::ShaderKind::LitOpaque, "Brick");
        o.AddComponent<engine::MeshRenderer>(engine::Mesh::Box({1, 1, 1}), brick);
        o.AddComponent<engine::BoxCollider>();
        o.AddComponent<game::ObjectFader>();
        return o;
    }
    static std::shared_ptr<engine::Material> Slot0(engine::GameObject& o) {
        return o.GetComponent<engine::MeshRenderer>()->sharedMaterials()[0];
    }
    static uint64_t Swaps(engine::GameObject& o) {
        return o.GetComponent<engine::MeshRenderer>()->materialsVersion();
    }
    std::unique_ptr<engine::HeadlessHost> host;
    std::shared_ptr<engine::Material> glass;
    game::SeeThroughController* controller = nullptr;
    engine::GameObject* target = nullptr;
};

}  // namespace

// No target, or fading switched off: a building in the line of sight stays as it is.
TEST(SeeThrough, NoTargetOrFadingOffDoesNothing) {
    for (bool withTarget : {false, true}) {
        SCOPED_TRACE(withTarget ? "fading off" : "no target");
        Street s;
        auto& b = s.Building("Block", {0, 2, 0});
        s.controller->target = withTarget ? s.target : nullptr;
        if (withTarget) s.controller->fadeObjects = false;
        s.host->Step(10);
        EXPECT_FALSE(b.GetComponent<game::ObjectFader>()->isFaded());
        EXPECT_TRUE(s.controller->faded().empty());
    }
}

// In the way for many frames: one swap to glass, and one back once the view is clear.
// Buildings on other layers, or beside the line of sight, stay as they are.
TEST(SeeThrough, OccluderFadesOnceAndComesBackWhenClear) {
    Street s;
    s.controller->target = s.target;
    auto& block = s.Building("Block", {0, 2, 0});
    auto& other = s.Building("OtherLayer", {0, 2, 4}, 0);
    auto& aside = s.Building("Aside", {8, 2, 0});
    auto original = Street::Slot0(block);
    const uint64_t before = Street::Swaps(block);
    s.host->Step(60);
    EXPECT_EQ(Street::Slot0(block), s.glass);
    EXPECT_EQ(Street::Swaps(block), before + 1) << "faded once, not every frame";
    EXPECT_FALSE(other.GetComponent<game::ObjectFader>()->isFaded());
    EXPECT_FALSE(aside.GetComponent<game::ObjectFader>()->isFaded());
    // The car drives in front of the block: nothing in the way any more.
    s.target->transform().SetPosition({0, 2, -4});
    s.host->Step(30);
    EXPECT_EQ(Street::Slot0(block), original);
    EXPECT_EQ(Street::Swaps(block), before + 2);
    EXPECT_TRUE(s.controller->faded().empty());
}

// Two in the way; one moves aside while the other stays: both stay glassy until neither is
// in the way.
TEST(SeeThrough, EveryFadedOccluderWaitsForAClearView) {
    Street s;
    s.controller->target = s.target;
    auto& near = s.Building("Near", {0, 2, -3});
    auto& far = s.Building("Far", {0, 2, 4});
    s.host->Step(5);
    ASSERT_TRUE(near.GetComponent<game::ObjectFader>()->isFaded());
    ASSERT_TRUE(far.GetComponent<game::ObjectFader>()->isFaded());
    near.transform().SetPosition({20, 2, -3});
    s.host->Step(10);
    EXPECT_TRUE(near.GetComponent<game::ObjectFader>()->isFaded()) << "still waiting";
    EXPECT_TRUE(far.GetComponent<game::ObjectFader>()->isFaded());
    far.transform().SetPosition({-20, 2, 4});
    s.host->Step(10);
    EXPECT_FALSE(near.GetComponent<game::ObjectFader>()->isFaded());
    EXPECT_FALSE(far.GetComponent<game::ObjectFader>()->isFaded());
}

// Faders linked both ways fade and come back together, each swapping once.
TEST(SeeThrough, LinkedFadersFollowOnceEach) {
    Street s;
    s.controller->target = s.target;
    auto& front = s.Building("Front", {0, 2, 0});
    auto& roof = s.Building("Roof", {30, 2, 0});
    auto& sign = s.Building("Sign", {-30, 2, 0});
    auto* a = front.GetComponent<game::ObjectFader>();
    auto* b = roof.GetComponent<game::ObjectFader>();
    auto* c = sign.GetComponent<game::ObjectFader>();
    a->FadeAlsoObjects = {b};
    b->FadeAlsoObjects = {a, c};
    c->FadeAlsoObjects = {a};
    const uint64_t roofBefore = Street::Swaps(roof), signBefore = Street::Swaps(sign);
    s.host->Step(20);
    EXPECT_TRUE(b->isFaded() && c->isFaded());
    EXPECT_EQ(Street::Swaps(roof), roofBefore + 1);
    EXPECT_EQ(Street::Swaps(sign), signBefore + 1);
    s.target->transform().SetPosition({0, 2, -6});
    s.host->Step(5);
    EXPECT_FALSE(a->isFaded() || b->isFaded() || c->isFaded());
    EXPECT_EQ(Street::Swaps(roof), roofBefore + 2);
}

// Without the material in the registry the slot goes empty (drawn as nothing); an object
// without a renderer passes the state on to its links.
TEST(SeeThrough, MissingMaterialAndRendererlessFaders) {
    engine::HostOptions o;
    o.inMemoryPreferences = true;
    engine::HeadlessHost host(o);
    engine::Engine& e = host.engine();
    auto& shell = e.CreateObject("Shell");
    auto& shellFader = shell.AddComponent<game::ObjectFader>();
    auto& wall = e.CreateObject("Wall");
    wall.AddComponent<engine::MeshRenderer>(engine::Mesh::Box({1, 1, 1}),
                                            std::make_shared<engine::Material>());
    auto& wallFader = wall.AddComponent<game::ObjectFader>();
    shellFader.FadeAlsoObjects = {&wallFader};
    host.Step(1);
    EXPECT_EQ(wallFader.fadeMaterial(), nullptr);
    shellFader.Fade(true);
    EXPECT_TRUE(wallFader.isFaded());
    EXPECT_EQ(wall.GetComponent<engine::MeshRenderer>()->sharedMaterials()[0], nullptr);
    shellFader.Fade(false);
    EXPECT_NE(wall.GetComponent<engine::MeshRenderer>()->sharedMaterials()[0], nullptr);
}

// The spawner creates the followed object where it stands and hands it to the controller.
TEST(SeeThrough, SpawnerHandsItsCopyToTheController) {
    Street s;
    auto& spot = s.e().CreateObject("Spawn");
    spot.transform().SetPosition({5, 0, 5});
    auto& spawner = spot.AddComponent<game::Spawner>();
    spawner.PlayerObject = {"Player", [](engine::GameObject&) {}};
    s.host->Step(1);
    ASSERT_NE(s.controller->target.get(), nullptr);
    EXPECT_EQ(s.controller->target->name, "Player(Clone)");
    EXPECT_NEAR(s.controller->target->transform().position().x, 5, 1e-4);
    EXPECT_TRUE(s.controller->enabled());
}
