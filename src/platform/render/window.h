#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

struct WindowOptions {
    std::string title = "Sideslip";
    int width = 1280;
    int height = 720;
    // No visible window: SDL's "offscreen" video driver with an EGL context (Mesa's llvmpipe
    // when there is no GPU). Frames are drawn and can be read back, nothing is shown.
    bool offscreen = false;
    bool vsync = true;
    bool fullscreen = false;
    bool resizable = true;
};

// The game's window with its OpenGL 3.3 core context. Create it before the engine that renders
// into it, so that it outlives the renderer.
class Window {
public:
    // Null (after an error line saying why) when no window or no OpenGL 3.3 context can be had.
    static std::unique_ptr<Window> Create(const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // F11: between a borderless full-screen window on the current display and the window.
    void ToggleFullscreen();
    void SetFullscreen(bool fullscreen);
    bool fullscreen() const { return fullscreen_; }

    // Waits for the display's refresh at each swap (adaptive where the driver has it) or not.
    void SetVsync(bool on);
    bool vsync() const { return vsync_; }
    // The window's own size, in the desktop's units, and setting it (not while full screen).
    int width() const;
    int height() const;
    void SetSize(int width, int height);

    // Size of the drawing area in pixels (larger than the window size on high-DPI screens).
    int drawableWidth() const;
    int drawableHeight() const;
    void SetTitle(const std::string& title);
    void SwapBuffers();
    void MakeCurrent();
    bool offscreen() const { return offscreen_; }
    // Bits of depth in the window's own buffer (0 when it has none).
    int depthBits() const { return depthBits_; }
    // Text of the GL_RENDERER string, for logs ("llvmpipe ...").
    const std::string& rendererName() const { return rendererName_; }

    SDL_Window* sdlWindow() const { return window_; }
    // Reads false once the window (and so its GL context) is gone.
    std::weak_ptr<bool> aliveToken() const { return alive_; }

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool offscreen_ = false;
    int depthBits_ = 0;
    bool fullscreen_ = false;
    bool vsync_ = false;
    std::string rendererName_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
