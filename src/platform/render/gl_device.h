#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/graphics/graphics_device.h"
#include "platform/render/gl_targets.h"
#include "platform/render/gpu_cache.h"
#include "platform/render/programs.h"
#include "platform/render/scene_renderer.h"

namespace engine {
class Engine;
}

namespace engine::render {

// The OpenGL side of the neutral graphics layer: it owns the GPU copies of textures and meshes,
// the frame targets and the programs, runs immediate-mode drawing against real framebuffers and
// draws cameras through the scene renderer. Needs the window's context current.
class GlDevice final : public GraphicsDevice {
public:
    GlDevice();
    ~GlDevice() override;
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;
    bool ok() const { return ok_; }

    // --- GraphicsDevice ---
    void Clear(RenderTexture* target, bool clearDepth, bool clearColor, Color color) override;
    void Draw(const ImmediateDraw& draw) override;
    void ReadPixels(RenderTexture* source, Rect area, Texture& out) override;
    void RenderCamera(Camera& camera) override;
    // The same without following the scene first (the frame loop has just done that).
    void RenderPreparedCamera(Camera& camera);
    void ReleaseTexture(uint64_t id) override;
    void ReleaseMesh(uint64_t id) override;
    Vec2 ScreenSize() const override;

    // --- Frames ---
    // Sizes the frame targets for a drawing area of width x height with the 3D picture drawn at
    // `renderScale` of it (brought up to full size by ResolveScene).
    // With `onWindow` the final picture is drawn straight into the window's own buffer, which
    // saves a full-screen copy each frame; otherwise into a frame target of the device.
    void BeginFrame(int width, int height, float renderScale, bool onWindow = false);
    // The screen's size in pixels, which the renderer keeps up with the window.
    void SetScreenSize(int width, int height) {
        screenWidth_ = width;
        screenHeight_ = height;
    }
    // Where screen cameras draw.
    CameraTarget screenTarget() const;
    // Scales the 3D picture up into the final picture when it was drawn smaller.
    void ResolveScene();
    // The framebuffer of the final picture (3D plus UI) of the current frame: 0 when it is the
    // window's own.
    GLuint finalFramebuffer() const { return finalOnWindow_ ? 0 : final_.framebuffer; }
    bool finalOnWindow() const { return finalOnWindow_; }
    // Copies the final picture to the window when it was drawn elsewhere.
    void Present(int windowWidth, int windowHeight);
    // RGBA rows of the final picture, bottom row first.
    void ReadFinal(Texture& out);

    GpuCache& cache() { return cache_; }
    Programs& programs() { return programs_; }
    VertexStream& stream() { return stream_; }
    SceneRenderer& scene() { return scene_; }
    // The context is already gone: drop every GL name without deleting.
    void Abandon();
    // Makes the device's GL context current. Calls from outside the frame loop (a map repaint, a
    // texture released from its destructor) run it first, so with two windows in a process each
    // device works in its own context.
    void SetMakeCurrent(std::function<void()> makeCurrent) {
        makeCurrent_ = std::move(makeCurrent);
    }

private:
    void MakeCurrent() const {
        if (makeCurrent_) makeCurrent_();
    }
    GLuint FramebufferOf(RenderTexture* target, int& width, int& height);

    bool ok_ = false;
    GpuCache cache_;
    Programs programs_;
    VertexStream stream_;
    SceneRenderer scene_;
    FrameTarget final_;
    int screenWidth_ = Screen::kHeadlessWidth, screenHeight_ = Screen::kHeadlessHeight;
    FrameTarget scene3d_;                   // used only when the 3D scale is below 1
    int sceneWidth_ = 0, sceneHeight_ = 0;  // the part of scene3d_ the 3D picture covers
    FrameTarget cameraScratch_;             // depth for cameras that draw into depthless textures
    bool scratchUsed_ = false;              // since the last frame began
    bool separateScene_ = false;
    bool finalOnWindow_ = false;
    std::vector<MeshVertex> scratch_;
    std::function<void()> makeCurrent_;
};

}  // namespace engine::render
