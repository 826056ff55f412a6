#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/math.h"
#include "platform/graphics/geometry.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

namespace engine::render {

struct GpuGeometry;

// A renderer outside the merged batches, as the passes of one frame need it.
struct LooseItem {
    const Material* material = nullptr;
    const GpuGeometry* geometry = nullptr;
    uint64_t meshId = 0;
    Mat4 model;
    Bounds bounds;
    int layer = 0;
    bool castShadows = true;
    bool transparent = false;
};

}  // namespace engine::render
