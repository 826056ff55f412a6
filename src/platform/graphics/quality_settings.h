#pragma once

#include <string>
#include <vector>

namespace engine {

class Engine;

// What one quality level asks of the renderer.
struct QualityLevel {
    const char* name;
    float renderScale;  // the 3D scene is drawn at this fraction of the window size
    bool shadows;
    int shadowResolution;  // texels per side of the sun's shadow map
    float shadowDistance;  // metres around the camera's focus that receive shadows
    float drawDistance;    // metres; farther geometry is not drawn
    int maxParticles;      // per particle system
    int shadowTaps;        // filtered shadow-map taps per pixel: 1, or 4 for softer edges
    bool windowDetail;     // facades show floors and windows rather than flat paint
};

// The six graphics quality levels, 0 "Very Low" to 5 "Ultra". The chosen level lives in the
// preferences store under "KorvoGraphicsQuality", so it is remembered across runs; the renderer
// reads it every frame, so a change applies from the next frame on.
class QualitySettings {
public:
    static constexpr const char* kPrefsKey = "KorvoGraphicsQuality";
    static constexpr int kLevelCount = 6;
    // The level used while the store holds none.
    static constexpr int kDefaultLevel = 5;

    // The stored level, clamped to 0..5.
    static int GetQualityLevel(Engine& engine);
    // Clamps to 0..5 (with a warning when out of range) and stores the level.
    static void SetQualityLevel(Engine& engine, int level);
    // The settings of the current level.
    static const QualityLevel& Current(Engine& engine);
    static const QualityLevel& Level(int level);
    // "Very Low", "Low", "Medium", "High", "Very High", "Ultra": the entries of a quality dropdown.
    static const std::vector<std::string>& names();

    // The dynamic 3D resolution: the frame rate it holds by scaling the 3D picture, 60 or 30, or
    // 0 when the picture keeps the level's own size. Stored under "KorvoDynamicResolution" once
    // the player chooses; until then it holds 60 below High and is off from High up. A stored
    // value that is none of those counts as not chosen.
    static constexpr const char* kDynamicResolutionKey = "KorvoDynamicResolution";
    static constexpr int kFirstLevelWithoutDynamicResolution = 3;
    static int DynamicResolutionTarget(Engine& engine);
    // Stores 0, 30 or 60; any other value stores the nearest of them, with a warning.
    static void SetDynamicResolutionTarget(Engine& engine, int framesPerSecond);
    // Whether `framesPerSecond` is a target the setting can hold.
    static bool IsDynamicResolutionTarget(int framesPerSecond);
};

}  // namespace engine
