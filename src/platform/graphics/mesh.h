#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/gpu_copies.h"

namespace engine {

class GraphicsDevice;

// Triangle geometry: positions with optional normals, texture coordinates and colours (one each
// per position when present), and indices, three per triangle. Front faces wind clockwise seen
// from outside. After editing the arrays directly, call MarkChanged() so the backend uploads them
// again and the bounds follow.
class Mesh {
public:
    Mesh();
    ~Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<Color> colors;
    std::vector<uint32_t> indices;

    void MarkChanged();
    // Face normals averaged per shared position.
    void RecalculateNormals();
    const Bounds& bounds() const { return bounds_; }
    size_t triangleCount() const { return indices.size() / 3; }
    // Indices past the positions are dropped with an error line; missing normals are computed.
    bool Validate();
    // Appends another mesh, carried through `transform`, painted with `color` when the other mesh
    // has no colours of its own.
    void Append(const Mesh& other, const Mat4& transform, Color color = Color::White());

    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }
    // A device now holds a GPU copy of this mesh; it is released there when the mesh goes.
    void NoteGpuCopy(GraphicsDevice& device) const;

    // Builders; every one is centred on the origin unless said otherwise.
    static std::shared_ptr<Mesh> Box(Vec3 size = Vec3::One());
    // A flat rectangle in the XZ plane facing +Y, split into segments per side.
    static std::shared_ptr<Mesh> Plane(float width = 10, float depth = 10, int segments = 1);
    // Upright along Y.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2, int sides = 16);
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int rings = 12, int sectors = 16);
    // A car body of the given outer size, front toward +Z, its bottom at y = 0: a chassis box,
    // a cabin with sloped windscreen and rear window, and a sloped bonnet. Wheels are separate
    // objects.
    static std::shared_ptr<Mesh> CarBody(Vec3 size = {1.8f, 1.4f, 4.2f});
    // A quad in the XY plane facing -Z (toward a camera looking down +Z), for billboards.
    static std::shared_ptr<Mesh> Quad(float width = 1, float height = 1);

private:
    Bounds bounds_;
    uint64_t id_;
    uint64_t version_ = 1;
    mutable GpuCopies gpuCopies_;
};

}  // namespace engine
