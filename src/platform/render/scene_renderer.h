#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/engine/math.h"
#include "platform/graphics/geometry.h"
#include "platform/render/draw_list.h"
#include "platform/render/effects_pass.h"
#include "platform/render/gl_api.h"
#include "platform/render/shadow_map.h"
#include "platform/render/sky_cube.h"
#include "platform/render/static_batcher.h"

namespace engine {
class Camera;
class Engine;
class Light;
class Material;
}  // namespace engine

namespace engine::render {

class GpuCache;
class GlProgram;
class VertexStream;
struct Programs;

// Where a camera draws: a framebuffer and its size, and how camera pixel rectangles (measured on
// the screen or the target texture) map onto it.
struct CameraTarget {
    GLuint framebuffer = 0;
    int width = 0, height = 0;
    float scaleX = 1, scaleY = 1;  // target pixels per camera pixel
    bool isScreen = true;
    // Rows of the camera's picture below the target's first row: a target that holds one strip
    // of a taller picture draws that strip only.
    int rowOffset = 0;
};

struct FrameStats {
    int drawCalls = 0;
    int batches = 0;  // merged batches drawn
    int looseObjects = 0;
    int mergedObjects = 0;
    int triangles = 0;
};

// Draws the 3D scene of one camera: opaque geometry (merged batches, then instanced loose
// renderers) with the sun, ambient light, shadows and fog, the sky, skid marks, transparent
// meshes back to front, and particles.
class SceneRenderer {
public:
    SceneRenderer(GpuCache& cache, Programs& programs, VertexStream& stream);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Follows what the scene holds; call once per frame before the cameras (Render calls it again
    // when a camera draws in the middle of a frame).
    void Prepare(Engine& engine);
    void Render(Camera& camera, const CameraTarget& target);
    // Draws the scene's 3D text after the transparent meshes (the UI renderer fills it in).
    using WorldTextHook = std::function<void(Camera&, const Mat4& viewProj, int targetHeight)>;
    void SetWorldTextHook(WorldTextHook hook) { worldText_ = std::move(hook); }
    const FrameStats& stats() const { return stats_; }
    void ResetStats() { stats_ = FrameStats{}; }
    void Abandon();

private:
    // The view's values for the mesh programs: kept here and handed to each program on its first
    // use for the view, so programs a view does not use cost nothing.
    struct MeshFrameValues {
        Mat4 viewProj, shadowMatrix;
        Vec3 sunDir, sunColor, ambientSky, ambientGround, cameraPos, fogColor;
        Vec2 fogRange;
        bool windowDetail = true, shadows = false;
        float shadowTexel = 0, shadowStrength = 0;
    };
    void SetupMeshProgram(Engine& engine, const Camera& camera, const Mat4& viewProj, bool shadows,
                          float fogStart, float fogEnd);
    void ApplyFrameValues(GlProgram& program) const;
    // `receivesShadow` false draws without the shadow lookup, for geometry the map does not reach.
    void BindMaterial(const Material* material, bool receivesShadow);
    void DrawOpaque(const Camera& camera, const Mat4& viewProj, float drawDistance);
    void DrawOpaqueGeometry(bool depthOnly);
    void DrawTransparent(const Camera& camera, const Mat4& viewProj, float drawDistance);
    // Bakes the sky's cube when its look changed; false when there is no sky to draw.
    bool PrepareSky(Engine& engine);
    void DrawSky(Engine& engine, const Camera& camera);
    Light* SunOf(Engine& engine) const;

    GpuCache& cache_;
    Programs& programs_;
    VertexStream& stream_;
    StaticBatcher batcher_;
    ShadowMap shadow_;
    SkyCube skyCube_;
    EffectsPass effects_;
    std::vector<LooseItem> loose_;
    std::vector<const LooseItem*> visible_;
    std::vector<std::pair<float, const StaticBatcher::Batch*>> opaqueBatches_;
    std::vector<Mat4> instances_;
    FrameStats stats_;
    WorldTextHook worldText_;
    GLuint skyVao_ = 0;
    int shadowVariant_ = 0;
    GlProgram* boundMesh_ = nullptr;  // the mesh program last put in use
    MeshFrameValues frame_;
    uint64_t frameStamp_ = 0;
    std::unordered_map<const GlProgram*, uint64_t> frameSeen_;  // the stamp each program took
};

}  // namespace engine::render
