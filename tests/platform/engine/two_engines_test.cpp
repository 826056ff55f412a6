// Two engines in one process (a preview beside the game, tests beside a client) share nothing:
// each sees only its own cameras, lights, event systems and input.

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/engine.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/light.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/ui/event_system.h"
#include "test_support.h"

namespace {

struct World {
    engine::Camera* camera = nullptr;
    engine::Light* sun = nullptr;
    engine::EventSystem* events = nullptr;
};

World Populate(engine::Engine& e) {
    World w;
    auto& cam = e.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    w.camera = &cam.AddComponent<engine::Camera>();
    w.sun = &e.CreateObject("Sun").AddComponent<engine::Light>();
    w.events = &e.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
    e.CreateObject("Box").AddComponent<engine::MeshRenderer>();
    e.Step(1.0f / 60);
    return w;
}

void ExpectOwn(engine::Engine& e, const World& w) {
    EXPECT_EQ(engine::Camera::main(e), w.camera);
    ASSERT_EQ(engine::Camera::live(e).items().size(), 1u);
    EXPECT_EQ(engine::Light::sun(e), w.sun);
    EXPECT_EQ(engine::Light::live(e).items().size(), 1u);
    EXPECT_EQ(engine::EventSystem::Of(e), w.events);
    EXPECT_EQ(engine::MeshRenderer::live(e).items().size(), 1u);
}

TEST(TwoEngines, KeepSeparateCamerasLightsAndEventSystems) {
    auto a = std::make_unique<engine::Engine>(testsupport::InMemoryOptions());
    engine::Engine b(testsupport::InMemoryOptions());
    const World inA = Populate(*a);
    const World inB = Populate(b);
    {
        SCOPED_TRACE("both running");
        ExpectOwn(*a, inA);
        ExpectOwn(b, inB);
    }

    // Losing the main camera, the sun and the event system in one engine leaves the other's.
    a->Destroy(&inA.camera->gameObject());
    a->Destroy(&inA.sun->gameObject());
    a->Destroy(&inA.events->gameObject());
    a->Step(1.0f / 60);
    EXPECT_EQ(engine::Camera::main(*a), nullptr);
    EXPECT_EQ(engine::Light::sun(*a), nullptr);
    EXPECT_EQ(engine::EventSystem::Of(*a), nullptr);
    {
        SCOPED_TRACE("after the first engine's went");
        ExpectOwn(b, inB);
    }

    // An engine that goes away takes nothing of the other with it.
    a.reset();
    SCOPED_TRACE("after the first engine was destroyed");
    ExpectOwn(b, inB);
}

TEST(TwoEngines, KeepSeparateInput) {
    engine::Engine a(testsupport::InMemoryOptions());
    engine::Engine b(testsupport::InMemoryOptions());
    engine::ScriptedInput script;
    script.HoldKey(engine::Key::Space, 1, 5);
    a.SetInputSource(&script);
    a.Step(1.0f / 60);
    b.Step(1.0f / 60);
    EXPECT_TRUE(a.input().GetKey(engine::Key::Space));
    EXPECT_FALSE(b.input().GetKey(engine::Key::Space));
    EXPECT_FALSE(b.input().anyKey());
}

}  // namespace
