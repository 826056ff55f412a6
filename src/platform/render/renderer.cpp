#include "platform/render/renderer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/immediate.h"
#include "platform/graphics/quality_settings.h"
#include "platform/graphics/texture.h"
#include "platform/input/input.h"
#include "platform/render/gl_device.h"
#include "platform/render/screenshot.h"
#include "platform/render/ui_renderer.h"
#include "platform/render/window.h"

namespace engine {
namespace {

// The frame-time overlay's top, as a fraction of the screen's height from the top.
constexpr float kOverlayTop = 0.56f;

}  // namespace

Renderer::Renderer(Engine& engine, Window& window)
    : engine_(engine), window_(window), windowAlive_(window.aliveToken()) {
    window_.MakeCurrent();
    device_ = std::make_unique<render::GlDevice>();
    device_->SetMakeCurrent([this] {
        if (auto alive = windowAlive_.lock(); alive && *alive) window_.MakeCurrent();
    });
    ui_ = std::make_unique<render::UiRenderer>(device_->cache(), device_->programs().sprite,
                                               device_->stream());
    device_->scene().SetWorldTextHook([this](Camera& camera, const Mat4& viewProj, int height) {
        ui_->DrawTextMeshes(engine_, camera, viewProj, height);
    });
    gl_ = &GL::Of(engine_);
    gl_->SetDevice(device_.get());
    const int stored =
        engine_.prefs().GetInt(QualitySettings::kPrefsKey, QualitySettings::kDefaultLevel);
    if (stored < 0 || stored >= QualitySettings::kLevelCount)
        LogWarning("Stored graphics quality " + std::to_string(stored) +
                   " does not exist, drawing at level " +
                   std::to_string(QualitySettings::GetQualityLevel(engine_)));
    const int dynamic = engine_.prefs().GetInt(QualitySettings::kDynamicResolutionKey, -1);
    if (dynamic != -1 && !QualitySettings::IsDynamicResolutionTarget(dynamic))
        LogWarning("Stored 3D resolution setting " + std::to_string(dynamic) +
                   " does not exist, using the level's default");
    clock_ = [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    UpdateScreenSize();
}

Renderer::~Renderer() {
    // Unregisters only its own device, so one that was installed later stays in place.
    if (&gl_->device() == device_.get()) gl_->SetDevice(nullptr);
    gl_->ResetState();
    // expired() comes first because lock() on an expired token gives a null pointer, which must
    // not be dereferenced.
    if (windowAlive_.expired() || !*windowAlive_.lock()) {
        // The context went with the window: nothing left to delete.
        ui_->Abandon();
        device_->Abandon();
    } else {
        // Deleting GL objects acts on the current context, so this one must be bound before the
        // resets below.
        window_.MakeCurrent();
    }
    ui_.reset();
    device_.reset();
}

Renderer* Renderer::Install(Engine& engine, Window& window) {
    // On failure the module stays in the engine and goes on clearing frames; only the caller's
    // pointer is null.
    auto& r = engine.AddModule<Renderer>(engine, window);
    if (!r.ok()) {
        LogError("The renderer could not build its shaders; nothing will be drawn");
        return nullptr;
    }
    return &r;
}

bool Renderer::ok() const {
    return device_ && device_->ok();
}

// Hands one drawable size, in pixels, to Screen, the device and input together, so layout,
// rendering and pointer coordinates agree.
void Renderer::UpdateScreenSize() {
    const int w = window_.drawableWidth(), h = window_.drawableHeight();
    Screen::SetSize(engine_, w, h);
    device_->SetScreenSize(w, h);
    engine_.input().SetScreenSize({static_cast<float>(w), static_cast<float>(h)});
}

void Renderer::OnFrameBegin() {
    UpdateScreenSize();
}

void Renderer::OnFrameEnd() {
    const Input& in = engine_.input();
    if (in.GetKeyDown(Key::F3)) overlay_ = !overlay_;

    const double now = clock_();
    const double dt = haveLastFrame_ ? now - lastFrame_ : 0.0;
    FollowFrameTime(dt, haveLastFrame_);
    if (haveLastFrame_) {
        windowSeconds_ += dt;
        ++framesInWindow_;
        if (windowSeconds_ >= 0.5) {
            fps_ = static_cast<float>(framesInWindow_ / windowSeconds_);
            frameMs_ = static_cast<float>(windowSeconds_ * 1000.0 / framesInWindow_);
            windowSeconds_ = 0;
            framesInWindow_ = 0;
        }
    }
    lastFrame_ = now;
    haveLastFrame_ = true;

    RenderFrame();
    if (in.GetKeyDown(Key::F12)) {
        const std::filesystem::path shot = TakeScreenshot();
        if (onScreenshot) onScreenshot(shot);
    }
    Present();
}

void Renderer::FollowFrameTime(double frameSeconds, bool measured) {
    const int target = QualitySettings::DynamicResolutionTarget(engine_);
    const int level = QualitySettings::GetQualityLevel(engine_);
    if (target != dynamicTarget_ || level != dynamicLevel_) {
        // From the level's own size, so switching it on changes nothing until frames are slow.
        dynamic_.Reset(QualitySettings::Level(level).renderScale);
        dynamicTarget_ = target;
        dynamicLevel_ = level;
        return;
    }
    if (target > 0 && measured) dynamic_.Update(frameSeconds, 1.0 / target);
}

float Renderer::sceneScale() const {
    if (dynamicTarget_ > 0) return dynamic_.scale();
    return QualitySettings::Current(engine_).renderScale;
}

void Renderer::RenderFrame() {
    window_.MakeCurrent();
    UpdateScreenSize();
    const int w = Screen::width(engine_), h = Screen::height(engine_);
    device_->BeginFrame(w, h, sceneScale(), DrawsOnWindow());
    render::SceneRenderer& scene = device_->scene();
    scene.ResetStats();

    // Cameras that draw into textures come first so that screen cameras can show their output.
    std::vector<Camera*> cameras;
    for (Camera* c : Camera::live(engine_).items()) cameras.push_back(c);
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
        if (ta != tb) return ta;
        return a->depth < b->depth;
    });
    const render::CameraTarget screen = device_->screenTarget();
    // Black behind everything, unless the first screen camera clears the whole screen anyway.
    bool coveredByCamera = false;
    for (Camera* c : cameras) {
        if (c->targetTexture) continue;
        coveredByCamera = (c->clearFlags == CameraClearFlags::Skybox ||
                           c->clearFlags == CameraClearFlags::SolidColor) &&
                          c->rect == Rect(0, 0, 1, 1);
        break;
    }
    if (!coveredByCamera || !ok()) {
        glBindFramebuffer(GL_FRAMEBUFFER, screen.framebuffer);
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        render::ClearDepthTo(1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (ok()) {
        scene.Prepare(engine_);
        for (Camera* c : cameras) device_->RenderPreparedCamera(*c);
    }
    device_->ResolveScene();

    glBindFramebuffer(GL_FRAMEBUFFER, device_->finalFramebuffer());
    if (ok()) ui_->DrawCanvases(engine_, w, h);
    if (overlay_ && ok()) DrawOverlay(w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    lastStats_ = scene.stats();
    frameInBackBuffer_ = true;
    // One line for the first driver error, so a broken frame is not silent.
    if (GLenum err = glGetError(); err != GL_NO_ERROR && !warnedGlError_) {
        warnedGlError_ = true;
        char code[16];
        std::snprintf(code, sizeof code, "0x%04x", err);
        LogWarning(std::string("OpenGL reported error ") + code + " while drawing a frame");
    }
}

void Renderer::Present() {
    window_.MakeCurrent();
    // Nobody sees an offscreen window; its frames are read from the frame target.
    if (!window_.offscreen()) device_->Present(window_.drawableWidth(), window_.drawableHeight());
    window_.SwapBuffers();
    // What a swapped back buffer holds is up to the driver from here on.
    frameInBackBuffer_ = false;
}

bool Renderer::DrawsOnWindow() const {
    // The 3D scene may be drawn into the final picture directly, which then needs depth.
    return window_.depthBits() >= 16;
}

void Renderer::DrawOverlay(int width, int height) {
    char line[160];
    std::snprintf(line, sizeof line,
                  "%.0f fps  %.2f ms  |  %d draws  %d batches  %d loose  q%d  3D %.2f",
                  static_cast<double>(fps_), static_cast<double>(frameMs_), lastStats_.drawCalls,
                  lastStats_.batches, lastStats_.looseObjects,
                  QualitySettings::GetQualityLevel(engine_), static_cast<double>(sceneScale()));
    const float size = std::max(14.0f, height / 45.0f);
    glBindFramebuffer(GL_FRAMEBUFFER, device_->finalFramebuffer());
    // At the right edge, below the minimap and the race timer and above the touch pads, where
    // it covers none of the HUD's buttons and boxes.
    ui_->DrawOverlayText(line, {width - size * 0.6f, height * kOverlayTop}, size, Color{1, 1, 1, 1},
                         Color{0, 0, 0, 0.55f}, width, height);
}

std::shared_ptr<Texture> Renderer::ReadPixels() {
    auto out = std::make_shared<Texture>();
    window_.MakeCurrent();
    // A frame drawn straight into the window is gone once swapped: draw it again to read it.
    if (device_->finalOnWindow() && !frameInBackBuffer_) RenderFrame();
    // After a redraw the pixels show the scene as it stands at this call, not as it stood when the
    // last frame was shown.
    device_->ReadFinal(*out);
    return out;
}

bool Renderer::SaveScreenshot(const std::filesystem::path& path) {
    auto picture = ReadPixels();
    return render::WritePng(*picture, path);
}

std::filesystem::path Renderer::TakeScreenshot() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char stamp[64];
    std::strftime(stamp, sizeof stamp, "screenshot-%Y%m%d-%H%M%S", &tm);
    const std::filesystem::path folder = engine_.app().persistentDataPath / "screenshots";
    std::filesystem::path path = folder / (std::string(stamp) + ".png");
    // Two shots in one second keep both.
    for (int i = 2; std::filesystem::exists(path) && i < 100; ++i)
        path = folder / (std::string(stamp) + "-" + std::to_string(i) + ".png");
    if (!SaveScreenshot(path)) return {};
    LogInfo("Screenshot saved to " + path.string());
    return path;
}

}  // namespace engine
