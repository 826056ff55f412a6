#pragma once

#include <vector>

#include "platform/engine/math.h"
#include "platform/graphics/geometry.h"
#include "platform/render/draw_list.h"
#include "platform/render/gl_api.h"

namespace engine::render {

class GlProgram;
class GpuCache;
class StaticBatcher;

// The sun's shadow map: one orthographic depth view that follows the camera, with the texel grid
// kept still under camera moves so shadow edges do not crawl.
class ShadowMap {
public:
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // Draws the casters; `focus` is the point the camera looks at, `radius` how far around it
    // shadows reach.
    void Render(Vec3 sunDirection, Vec3 focus, float radius, int resolution,
                const StaticBatcher& batcher, const std::vector<LooseItem>& loose,
                uint32_t cullingMask, GlProgram& depthProgram, GpuCache& cache);
    // World position to shadow-map texture coordinates and depth, all 0..1.
    const Mat4& shadowMatrix() const { return shadowMatrix_; }
    // Whether any of `world` lies inside the map: geometry wholly outside it receives no shadow,
    // so it can be drawn without looking the map up at all.
    bool Reaches(const Bounds& world) const;
    GLuint texture() const { return texture_; }
    float texelSize() const { return resolution_ > 0 ? 1.0f / resolution_ : 0.0f; }
    void Abandon() {
        texture_ = framebuffer_ = 0;
        resolution_ = 0;
    }

private:
    bool Ensure(int resolution);
    GLuint texture_ = 0, framebuffer_ = 0;
    int resolution_ = 0;
    Mat4 shadowMatrix_;
    std::vector<Mat4> scratch_;
};

}  // namespace engine::render
