// Two engines, each drawing into a window of its own, in one process: every GL call of an
// engine's device, including a release from a texture's destructor, runs in that device's own
// context, whichever window drew last.

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/engine.h"
#include "platform/graphics/immediate.h"
#include "platform/graphics/texture.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "test_support.h"

namespace {

struct Client {
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Engine> engine;
};

Client MakeClient() {
    Client c;
    engine::WindowOptions o;
    o.offscreen = true;
    o.width = 64;
    o.height = 64;
    c.window = engine::Window::Create(o);
    if (!c.window) return c;
    c.engine = std::make_unique<engine::Engine>(testsupport::InMemoryOptions());
    if (!engine::Renderer::Install(*c.engine, *c.window)) c.engine.reset();
    return c;
}

// Runs a frame of the engine (its renderer makes its window's context current on the way), then
// clears a new render texture of the engine to `colour`, as a map repaint would in the next
// frame's Update.
std::unique_ptr<engine::RenderTexture> Painted(engine::Engine& e, engine::Color colour) {
    e.Step(1.0f / 60);
    auto t = std::make_unique<engine::RenderTexture>(8, 8, 0);
    engine::GL& gl = engine::GL::Of(e);
    gl.SetActiveTarget(t.get());
    gl.Clear(true, true, colour);
    gl.SetActiveTarget(nullptr);
    return t;
}

engine::Color Centre(engine::Engine& e, engine::RenderTexture& t) {
    return engine::Graphics::ReadPixels(e, t)->GetPixel(4, 4);
}

TEST(TwoRenderers, EachDeviceWorksInItsOwnContext) {
    Client a = MakeClient();
    Client b = MakeClient();
    if (!a.engine || !b.engine) GTEST_SKIP() << "No two offscreen OpenGL 3.3 contexts here";

    // Both contexts hand out the same names, so a call in the wrong context would reach the
    // other engine's objects.
    auto red = Painted(*a.engine, {1, 0, 0, 1});
    auto green = Painted(*b.engine, {0, 1, 0, 1});
    EXPECT_EQ(Centre(*a.engine, *red), (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(Centre(*b.engine, *green), (engine::Color{0, 1, 0, 1}));

    // B's context is current when A's target goes; A's device deletes it in A's context and
    // B's target stays whole.
    red.reset();
    EXPECT_EQ(Centre(*b.engine, *green), (engine::Color{0, 1, 0, 1}));
    auto blue = Painted(*a.engine, {0, 0, 1, 1});
    EXPECT_EQ(Centre(*a.engine, *blue), (engine::Color{0, 0, 1, 1}));
    EXPECT_EQ(Centre(*b.engine, *green), (engine::Color{0, 1, 0, 1}));

    // Engines go before their windows.
    blue.reset();
    green.reset();
    a.engine.reset();
    b.engine.reset();
}

}  // namespace
