#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/engine_module.h"
#include "platform/graphics/dynamic_resolution.h"
#include "platform/render/scene_renderer.h"

namespace engine {

class Engine;
class GL;
class Texture;
class Window;

namespace render {
class GlDevice;
class UiRenderer;
}  // namespace render

// Draws the engine's frames into a window: at the end of every frame, each live camera (those
// with a target texture first, then the screen cameras, each group by depth), then every canvas
// and the 3D text, then the F3 overlay, and shows the result. Also serves as its engine's graphics
// device (GL::device(): immediate-mode drawing into render textures, read-backs, Camera::Render)
// while it lives.
//
// With the dynamic 3D resolution on (QualitySettings::DynamicResolutionTarget), the 3D picture is
// drawn at the scale that holds the chosen frame rate, measured on the frames' wall time.
//
// F12 saves a screenshot PNG into the data folder; F3 shows frames per second, frame time and
// the 3D scale.
// The window must outlive the renderer (create it before the engine).
class Renderer : public EngineModule {
public:
    Renderer(Engine& engine, Window& window);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Installs a renderer for `window` into the engine; null (after an error line) when the
    // window's OpenGL context cannot run the renderer's shaders.
    static Renderer* Install(Engine& engine, Window& window);

    // False when the shaders could not be built; frames are then only cleared.
    bool ok() const;

    void OnFrameBegin() override;
    void OnFrameEnd() override;

    // Draws a frame now without input handling or presenting (OnFrameEnd does this, then shows
    // it); tests and benchmarks can call it directly.
    void RenderFrame();
    // Shows the last frame in the window.
    void Present();

    // The last frame as RGBA pixels, bottom row first.
    std::shared_ptr<Texture> ReadPixels();
    // Writes the last frame as a PNG (folders are created); false after an error line.
    bool SaveScreenshot(const std::filesystem::path& path);

    bool overlayVisible() const { return overlay_; }
    void SetOverlayVisible(bool visible) { overlay_ = visible; }
    // Smoothed over about half a second of frames.
    float framesPerSecond() const { return fps_; }
    float frameMilliseconds() const { return frameMs_; }
    const render::FrameStats& stats() const { return lastStats_; }
    // The fraction of the window's size the 3D picture is drawn at.
    float sceneScale() const;
    // Where frame times come from: seconds on a steady clock unless a test sets its own.
    void SetFrameClock(std::function<double()> clock) { clock_ = std::move(clock); }
    // F12: saves the frame as "screenshot-<date>-<time>.png" in the data folder's "screenshots"
    // folder. Returns the file written, or an empty path after an error line.
    std::filesystem::path TakeScreenshot();
    // Told of each F12 shot (the file, or an empty path when it could not be written), so the
    // game can say where it went.
    std::function<void(const std::filesystem::path&)> onScreenshot;

private:
    void UpdateScreenSize();
    // Feeds one frame's time to the dynamic resolution, starting it over when its target or the
    // quality level changed.
    void FollowFrameTime(double frameSeconds, bool measured);
    void DrawOverlay(int width, int height);
    // Whether frames are drawn straight into the window's buffer rather than into a frame
    // target that is copied there.
    bool DrawsOnWindow() const;

    Engine& engine_;
    GL* gl_ = nullptr;  // the engine's drawing context, which draws through our device
    Window& window_;
    std::weak_ptr<bool> windowAlive_;
    std::unique_ptr<render::GlDevice> device_;
    std::unique_ptr<render::UiRenderer> ui_;
    bool overlay_ = false;
    bool warnedGlError_ = false;
    bool frameInBackBuffer_ = false;  // the last drawn frame is still in the window's buffer
    float fps_ = 0, frameMs_ = 0;
    int framesInWindow_ = 0;
    double windowSeconds_ = 0;
    double lastFrame_ = 0;
    bool haveLastFrame_ = false;
    std::function<double()> clock_;
    DynamicResolution dynamic_;
    int dynamicTarget_ = -1;  // frames per second it aims at; -1 before the first frame
    int dynamicLevel_ = -1;   // the quality level it started from
    render::FrameStats lastStats_;
};

}  // namespace engine
