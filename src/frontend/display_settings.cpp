/*
 * Keeps the player's window choices in two places at once: the preference store, which outlasts
 * the run, and the application's display request. ApplyStoredDisplay fills the request from the
 * store, while the setters write both. The window size goes only to the store and is read back
 * through StoredWindowSize. Numbers are range-checked on the way in and again on the way out.
 */
#include "frontend/display_settings.h"

#include <cstdlib>

#include "core/preference_keys.h"
#include "platform/engine/engine.h"

namespace game {
namespace {

constexpr int kMinSide = 64;
constexpr int kMaxSide = 16384;
constexpr int kMaxCap = 1000;

bool SensibleSide(int v) {
    return v >= kMinSide && v <= kMaxSide;
}

}  // namespace

void ApplyStoredDisplay(engine::Engine& engine) {
    auto& prefs = engine.prefs();
    engine::DisplayRequest& d = engine.app().display;
    d.fullscreen = prefs.GetInt(keys::kFullscreen, 0) == 1;
    d.vsync = prefs.GetInt(keys::kVsync, 1) != 0;
    const int cap = prefs.GetInt(keys::kFrameRateCap, 0);
    // A damaged value is no cap rather than a game held at a crawl.
    d.frameCap = cap >= 10 && cap <= kMaxCap ? cap : 0;
}

void SetFullscreen(engine::Engine& engine, bool fullscreen) {
    engine.app().display.fullscreen = fullscreen;
    engine.prefs().SetInt(keys::kFullscreen, fullscreen ? 1 : 0);
}

void SetVsync(engine::Engine& engine, bool vsync) {
    engine.app().display.vsync = vsync;
    engine.prefs().SetInt(keys::kVsync, vsync ? 1 : 0);
}

void SetFrameCap(engine::Engine& engine, int framesPerSecond) {
    // Caps outside 10 to 1000 become 0, so 5 and 5000 both mean no cap; the request and the store
    // get the same corrected value.
    const int cap = framesPerSecond >= 10 && framesPerSecond <= kMaxCap ? framesPerSecond : 0;
    engine.app().display.frameCap = cap;
    engine.prefs().SetInt(keys::kFrameRateCap, cap);
}

void RememberWindowSize(engine::Engine& engine, int width, int height) {
    // One bad side rejects the whole size, which keeps the last good pair in the store.
    if (!SensibleSide(width) || !SensibleSide(height)) return;
    auto& prefs = engine.prefs();
    if (prefs.GetInt(keys::kWindowWidth, 0) != width) prefs.SetInt(keys::kWindowWidth, width);
    if (prefs.GetInt(keys::kWindowHeight, 0) != height) prefs.SetInt(keys::kWindowHeight, height);
}

std::optional<std::pair<int, int>> StoredWindowSize(engine::Engine& engine) {
    // An absent entry reads as 0, which fails the range check below and so yields no size.
    const int w = engine.prefs().GetInt(keys::kWindowWidth, 0);
    const int h = engine.prefs().GetInt(keys::kWindowHeight, 0);
    if (!SensibleSide(w) || !SensibleSide(h)) return std::nullopt;
    return std::make_pair(w, h);
}

const std::vector<int>& FrameCapChoices() {
    static const std::vector<int> caps{0, 30, 60, 120, 144};
    return caps;
}

std::vector<std::string> FrameCapNames() {
    std::vector<std::string> names;
    for (int cap : FrameCapChoices())
        names.push_back(cap == 0 ? "No cap" : std::to_string(cap) + " fps");
    return names;
}

int FrameCapIndex(int framesPerSecond) {
    const std::vector<int>& caps = FrameCapChoices();
    int best = 0;
    // The strict comparison leaves a tie with the earlier choice: 45 is 15 away from both 30 and
    // 60, and gives index 1, the 30.
    for (size_t i = 0; i < caps.size(); ++i)
        if (std::abs(caps[i] - framesPerSecond) < std::abs(caps[best] - framesPerSecond))
            best = static_cast<int>(i);
    return best;
}

}  // namespace game
