/*
 * Gives render tests a scene to draw and a way to read the picture back. The suite shares one
 * window, while each test builds its own engine and renderer, adds a camera, light or boxes
 * through the helpers, then calls Frame to step once and fetch the pixels. The window has to
 * outlive the engines drawing into it, so it is deleted after the last test.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/engine.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/light.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/graphics/quality_settings.h"
#include "platform/graphics/texture.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"

namespace rendertest {

// One offscreen window for the whole suite (contexts are slow to make); a fresh engine and
// renderer per test. Tests skip when this machine cannot make an offscreen OpenGL context.
class OffscreenRender : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine::WindowOptions o;
        o.offscreen = true;
        o.width = 320;
        o.height = 180;
        // The raw static pointer owns the window until TearDownTestSuite. It stays null when
        // creation fails, which is what SetUp checks.
        window_ = engine::Window::Create(o).release();
    }
    static void TearDownTestSuite() {
        delete window_;
        window_ = nullptr;
    }
    void SetUp() override {
        if (!window_) GTEST_SKIP() << "No offscreen OpenGL 3.3 context can be made here";
        ResetEngine();
        ASSERT_NE(renderer_, nullptr);
    }
    // A fresh engine with its renderer, as at the start of a test.
    void ResetEngine() {
        // Drop the pointer first, since the old renderer belongs to the engine about to go. The
        // old engine is destroyed before its successor is built.
        renderer_ = nullptr;
        engine_.reset();
        engine::EngineOptions opts;
        opts.inMemoryPreferences = true;
        opts.dataDir = ::testing::TempDir() + "sideslip-render-test";
        engine_ = std::make_unique<engine::Engine>(opts);
        renderer_ = engine::Renderer::Install(*engine_, *window_);
    }
    void TearDown() override { engine_.reset(); }

    engine::Camera& AddCamera(engine::Vec3 position = {0, 1, 0}) {
        auto& go = engine_->CreateObject("Main Camera");
        go.tag = "MainCamera";
        go.transform().SetPosition(position);
        auto& cam = go.AddComponent<engine::Camera>();
        cam.farClipPlane = 500;
        return cam;
    }
    engine::Light& AddSun() {
        auto& go = engine_->CreateObject("Sun");
        go.transform().SetRotation(engine::Quat::Euler(50, -30, 0));
        return go.AddComponent<engine::Light>();
    }
    engine::MeshRenderer& AddBox(engine::Vec3 position, engine::Vec3 size, engine::Color color) {
        auto& go = engine_->CreateObject("Box");
        go.transform().SetPosition(position);
        auto mat = std::make_shared<engine::Material>(engine::ShaderKind::LitOpaque);
        mat->SetColor(color);
        return go.AddComponent<engine::MeshRenderer>(engine::Mesh::Box(size), mat);
    }
    std::shared_ptr<engine::Texture> Frame() {
        // One step of 1/60 s has to run first, so that the pixels show the scene as it is now.
        engine_->Step(1.0f / 60);
        return renderer_->ReadPixels();
    }

    static engine::Window* window_;
    std::unique_ptr<engine::Engine> engine_;
    engine::Renderer* renderer_ = nullptr;
};

// Red must be more than twice green and twice blue, so {0.8, 0.3, 0.3} passes and a bright grey
// does not.
inline bool Reddish(engine::Color c) {
    return c.r > 0.35f && c.r > 2 * c.g && c.r > 2 * c.b;
}
inline bool SkyBlue(engine::Color c) {
    return c.b > 0.45f && c.b > c.r + 0.1f;
}

}  // namespace rendertest
