/*
 * Keeps a mesh's arrays, bounds and version in step, and ties its GPU copies to its lifetime.
 * Devices that hold a copy are recorded as they take it, and the destructor releases those copies
 * by the mesh's id. Direct edits of the arrays must end with MarkChanged(), which refits the
 * bounds and raises the version; Validate() and Append() make that call themselves.
 */
#include "platform/graphics/mesh.h"

#include <atomic>
#include <map>
#include <tuple>

#include "platform/engine/log.h"
#include "platform/graphics/graphics_device.h"

namespace engine {

namespace {
std::atomic<uint64_t> g_nextMeshId{1};
}

Mesh::Mesh() : id_(g_nextMeshId++) {}
Mesh::~Mesh() {
    gpuCopies_.ReleaseMesh(id_);
}

void Mesh::NoteGpuCopy(GraphicsDevice& device) const {
    gpuCopies_.Add(device.link());
}

// The new object takes its own id, starts at version 1 and has no GPU copies recorded, so
// destroying either mesh releases only what was uploaded under its own id.
Mesh::Mesh(const Mesh& o)
    : name(o.name),
      positions(o.positions),
      normals(o.normals),
      uvs(o.uvs),
      colors(o.colors),
      indices(o.indices),
      bounds_(o.bounds_),
      id_(g_nextMeshId++) {}

// The target keeps its id and recorded GPU copies; the raised version is what shows those copies
// to be out of date.
Mesh& Mesh::operator=(const Mesh& o) {
    if (this == &o) return *this;
    name = o.name;
    positions = o.positions;
    normals = o.normals;
    uvs = o.uvs;
    colors = o.colors;
    indices = o.indices;
    MarkChanged();
    return *this;
}

void Mesh::MarkChanged() {
    ++version_;
    if (positions.empty()) {
        bounds_ = Bounds();
        return;
    }
    Vec3 lo = positions[0], hi = positions[0];
    for (const Vec3& p : positions) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    bounds_.SetMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), Vec3::Zero());
    // Vertices at the same spot share smoothing only when they came as one vertex; builders
    // split hard edges themselves.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // Left unnormalised on purpose of weighting: the length is twice the triangle's area, so
        // larger faces pull the shared normal harder.
        Vec3 n = Vec3::Cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    // A vertex that no triangle uses, or whose faces cancel out, has a zero sum without a
    // direction and gets the up vector.
    for (Vec3& n : normals) n = n.SqrLength() > 0 ? n.Normalized() : Vec3::Up();
    ++version_;
}

bool Mesh::Validate() {
    bool ok = true;
    if (indices.size() % 3 != 0) {
        LogError("Mesh " + name + ": index count is not a multiple of three");
        // Rounds down to whole triangles, 7 indices to 6, so that the loop below can read i + 2
        // without passing the end.
        indices.resize(indices.size() / 3 * 3);
        ok = false;
    }
    std::vector<uint32_t> kept;
    kept.reserve(indices.size());
    for (size_t i = 0; i < indices.size(); i += 3) {
        if (indices[i] < positions.size() && indices[i + 1] < positions.size() &&
            indices[i + 2] < positions.size()) {
            kept.insert(kept.end(), indices.begin() + static_cast<long>(i),
                        indices.begin() + static_cast<long>(i) + 3);
        } else {
            ok = false;
        }
    }
    if (!ok) LogError("Mesh " + name + ": triangles with indices past the vertices were dropped");
    indices = std::move(kept);
    if (normals.size() != positions.size()) RecalculateNormals();
    if (!uvs.empty() && uvs.size() != positions.size()) uvs.resize(positions.size());
    if (!colors.empty() && colors.size() != positions.size())
        colors.resize(positions.size(), Color::White());
    MarkChanged();
    return ok;
}

void Mesh::Append(const Mesh& other, const Mat4& m, Color color) {
    // Taken before any position is added: with 4 vertices already here, the other mesh's index 2
    // becomes 6.
    const uint32_t base = static_cast<uint32_t>(positions.size());
    // Colours stay absent while both meshes lack them and the tint is white. Once they are needed,
    // the existing vertices are padded with white so that entry i still belongs to position i.
    const bool hadColors = !colors.empty() || !other.colors.empty() || !(color == Color::White());
    if (hadColors && colors.size() < positions.size())
        colors.resize(positions.size(), Color::White());
    if (uvs.size() < positions.size()) uvs.resize(positions.size());
    if (normals.size() < positions.size()) normals.resize(positions.size(), Vec3::Up());
    for (size_t i = 0; i < other.positions.size(); ++i) {
        positions.push_back(m.MultiplyPoint(other.positions[i]));
        Vec3 n = i < other.normals.size() ? other.normals[i] : Vec3::Up();
        normals.push_back(m.MultiplyVector(n).Normalized());
        uvs.push_back(i < other.uvs.size() ? other.uvs[i] : Vec2());
        if (hadColors) {
            Color c = i < other.colors.size() ? other.colors[i] : Color::White();
            // The tint also multiplies colours the other mesh brings; where it has none, white
            // times the tint gives the tint itself.
            colors.push_back({c.r * color.r, c.g * color.g, c.b * color.b, c.a * color.a});
        }
    }
    for (uint32_t idx : other.indices) indices.push_back(base + idx);
    MarkChanged();
}

}  // namespace engine
