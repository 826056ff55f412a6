#include "platform/render/window.h"

#include <SDL2/SDL.h>

#include "platform/engine/log.h"
#include "platform/graphics/graphics_device.h"
#include "platform/render/gl_api.h"

namespace engine {

namespace {

// SDL's video part and the GL driver stay loaded for the rest of the process once a window has
// been made: unloading Mesa's driver leaves allocations behind that nothing can free, and tests
// make many windows one after another. The video driver is chosen by the first window.
bool InitVideo(bool offscreen) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (offscreen) {
            // Must win over a SDL_VIDEODRIVER left in the environment.
            SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            LogError(std::string("Could not start SDL video: ") + SDL_GetError());
            return false;
        }
        if (SDL_GL_LoadLibrary(nullptr) != 0) {
            LogError(std::string("Could not load the OpenGL library: ") + SDL_GetError());
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return false;
        }
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool isOffscreen = driver && std::string(driver) == "offscreen";
    if (!offscreen && isOffscreen) {
        // SDL falls back to its offscreen driver when there is no display at all.
        LogWarning("No display is available: SDL could only start its offscreen video driver");
        return false;
    }
    if (offscreen != isOffscreen) {
        LogError(std::string("This process already draws with the ") + (driver ? driver : "no") +
                 " video driver; a " + (offscreen ? "offscreen" : "visible") +
                 " window cannot be made as well");
        return false;
    }
    return true;
}

// The context the renderer is written for: OpenGL 3.3 core, or OpenGL ES 3.0 in the browser
// (what WebGL 2 offers).
#ifdef __EMSCRIPTEN__
constexpr int kContextMajor = 3, kContextMinor = 0;
constexpr int kContextProfile = SDL_GL_CONTEXT_PROFILE_ES;
constexpr const char* kContextName = "OpenGL ES 3.0 (WebGL 2)";
#else
constexpr int kContextMajor = 3, kContextMinor = 3;
constexpr int kContextProfile = SDL_GL_CONTEXT_PROFILE_CORE;
constexpr const char* kContextName = "OpenGL 3.3 core";
#endif

// Empty when the current context is new enough, else what the driver offers.
std::string MissingContextVersion() {
#ifdef __EMSCRIPTEN__
    // WebGL 2 was asked for: a context at all means the browser gave it.
    return {};
#else
    if (epoxy_gl_version() >= 33) return {};
    return std::to_string(epoxy_gl_version() / 10) + "." + std::to_string(epoxy_gl_version() % 10);
#endif
}

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowOptions& options) {
    if (!InitVideo(options.offscreen)) return nullptr;
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kContextMajor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kContextMinor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kContextProfile);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen && !options.offscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (!options.offscreen) flags |= SDL_WINDOW_SHOWN;
    int w = std::max(64, options.width), h = std::max(64, options.height);

    std::unique_ptr<Window> win(new Window());
    win->offscreen_ = options.offscreen;
    win->fullscreen_ = options.fullscreen && !options.offscreen;
    win->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!win->window_) {
        LogError(std::string("Could not create the window: ") + SDL_GetError());
        return nullptr;
    }
    win->context_ = SDL_GL_CreateContext(win->window_);
    if (!win->context_) {
        LogError(std::string("Could not create an ") + kContextName +
                 " context: " + SDL_GetError());
        SDL_DestroyWindow(win->window_);
        win->window_ = nullptr;
        return nullptr;
    }
    SDL_GL_MakeCurrent(win->window_, win->context_);
    if (const std::string offered = MissingContextVersion(); !offered.empty()) {
        LogError("OpenGL 3.3 is needed, the driver offers " + offered);
        return nullptr;  // the destructor frees what was made
    }
    win->SetVsync(options.vsync);
    GLint depthBits = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH,
                                          GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
    win->depthBits_ = depthBits;
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    win->rendererName_ = renderer ? renderer : "unknown";
    return win;
}

Window::~Window() {
    *alive_ = false;
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
}

void Window::SetFullscreen(bool on) {
    if (offscreen_ || on == fullscreen_) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        LogWarning(std::string("Could not switch full screen: ") + SDL_GetError());
        return;
    }
    fullscreen_ = on;
}

void Window::SetVsync(bool on) {
    // An offscreen window never waits: nobody sees its frames.
    const bool wanted = on && !offscreen_;
    MakeCurrent();
    if (wanted) {
        // Adaptive sync first, then plain vsync.
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    vsync_ = on;
}

int Window::width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return h;
}

void Window::SetSize(int width, int height) {
    if (offscreen_ || fullscreen_ || width <= 0 || height <= 0) return;
    SDL_SetWindowSize(window_, width, height);
}

void Window::ToggleFullscreen() {
    SetFullscreen(!fullscreen_);
}

int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return std::max(1, w);
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return std::max(1, h);
}

void Window::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(window_, title.c_str());
}
void Window::SwapBuffers() {
    SDL_GL_SwapWindow(window_);
}
void Window::MakeCurrent() {
    // Cheap when it already is: devices call this before every call from outside the frame.
    if (SDL_GL_GetCurrentContext() == context_ && SDL_GL_GetCurrentWindow() == window_) return;
    SDL_GL_MakeCurrent(window_, context_);
}

}  // namespace engine
