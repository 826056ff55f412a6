#pragma once

#include <vector>

#include "platform/engine/math.h"
#include "platform/render/gpu_cache.h"

namespace engine {
class Camera;
class Engine;
}  // namespace engine

namespace engine::render {

class SpritePrograms;
class VertexStream;

// Particles (camera-facing soft sprites) and skid marks (quads on the ground), both alpha blended
// over the opaque scene without writing depth.
class EffectsPass {
public:
    void DrawSkidmarks(Engine& engine, const Camera& camera, const Mat4& viewProj,
                       SpritePrograms& sprite, VertexStream& stream);
    void DrawParticles(Engine& engine, const Camera& camera, const Mat4& viewProj,
                       SpritePrograms& sprite, VertexStream& stream, GpuCache& cache);

private:
    std::vector<MeshVertex> vertices_;
    std::vector<std::pair<float, int>> order_;
};

}  // namespace engine::render
