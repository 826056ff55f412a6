// Set-up shared by the client tests that draw the real city offscreen.
#pragma once

#include <memory>

#include "core/preference_keys.h"
#include "platform/host/headless_host.h"
#include "platform/render/window.h"
#include "world/game_scenes.h"

namespace clienttest {

inline constexpr const char* kNoOffscreenContext =
    "No offscreen OpenGL 3.3 context can be made here";

// An offscreen window of the given size, or null where this machine cannot make an OpenGL
// context (the test then skips with kNoOffscreenContext).
inline std::unique_ptr<engine::Window> OffscreenWindow(int width = 1280, int height = 720) {
    engine::WindowOptions o;
    o.offscreen = true;
    o.vsync = false;
    o.width = width;
    o.height = height;
    return engine::Window::Create(o);
}

// Host options for a test that keeps nothing: the preferences live in memory.
inline engine::HostOptions InMemoryHost() {
    engine::HostOptions o;
    o.inMemoryPreferences = true;
    return o;
}

// Loads the city for a returning player (the first-run tutorial would hold the car) and runs
// `frames` frames, so that the showroom stands and its car can be taken.
inline void OpenCityAsReturningPlayer(engine::HeadlessHost& host, int frames) {
    engine::Engine& e = host.engine();
    game::world::RegisterGameScenes(e);
    e.prefs().SetInt(game::keys::kHasPlayedBefore, 1);
    e.scenes().LoadScene(game::world::kCityScene);
    host.Step(frames);
}

}  // namespace clienttest
