#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/gl_api.h"

namespace engine {
class GraphicsDevice;
class Mesh;
class RenderTexture;
class Texture;
}  // namespace engine

namespace engine::render {

// One vertex as the mesh programs read it.
struct MeshVertex {
    float position[3];
    float normal[3];
    float uv[2];
    uint8_t color[4];
};

// Vertex attribute slots shared by every program.
enum AttributeSlot : GLuint {
    kAttrPosition = 0,
    kAttrNormal = 1,
    kAttrUv = 2,
    kAttrColor = 3,
    kAttrModel = 4,  // a mat4 per instance: slots 4..7
};

// Points the bound vertex array's attributes at MeshVertex fields in the bound array buffer.
void BindMeshVertexAttributes();

// A vertex array with its buffers.
struct GpuGeometry {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    uint64_t version = 0;
    void Free();
};

// Builds a GpuGeometry from vertices and indices; `instanced` links slots 4..7 to the shared
// instance buffer, otherwise they read the constant value set with SetConstantModel().
void UploadGeometry(GpuGeometry& g, const std::vector<MeshVertex>& vertices,
                    const std::vector<uint32_t>& indices, GLuint instanceBuffer);
void SetConstantModel(const Mat4& m);
// Converts a mesh into vertices; triangles with indices past the vertices are dropped.
void MeshToVertices(const Mesh& mesh, const Mat4* transform, Color tint,
                    std::vector<MeshVertex>& vertices, std::vector<uint32_t>& indices);

// The GPU copies of textures, render textures and meshes, keyed by the objects' ids and brought
// up to date when their version moves.
class GpuCache {
public:
    GpuCache();
    ~GpuCache();
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;
    // The device these copies belong to: every texture and mesh uploaded here is told so, and
    // releases its copy through that device when it goes.
    void SetOwner(GraphicsDevice* owner) { owner_ = owner; }

    // The GL texture to sample; a white texel for null.
    GLuint TextureFor(const Texture* texture);
    // The framebuffer that draws into a render texture (made or resized as needed).
    GLuint FramebufferFor(RenderTexture& target);
    // The geometry of a mesh, with slots 4..7 fed from instanceBuffer().
    const GpuGeometry* GeometryFor(const Mesh& mesh);

    void ReleaseTexture(uint64_t id);
    void ReleaseMesh(uint64_t id);
    GLuint white() const { return white_; }
    GLuint instanceBuffer() const { return instanceBuffer_; }
    // Uploads model matrices into the shared instance buffer.
    void UploadInstances(const std::vector<Mat4>& matrices);
    // The context is gone: forget every GL name without deleting.
    void Abandon();

private:
    struct TextureEntry {
        GLuint texture = 0;
        GLuint framebuffer = 0;
        GLuint depth = 0;
        uint64_t version = 0;
        int width = 0, height = 0;
        int filter = -1, wrap = -1;
    };
    void Free(TextureEntry& e);
    void ApplySampling(TextureEntry& e, const Texture& t, bool mipmaps);

    GraphicsDevice* owner_ = nullptr;
    std::unordered_map<uint64_t, TextureEntry> textures_;
    std::unordered_map<uint64_t, GpuGeometry> meshes_;
    GLuint white_ = 0;
    GLuint instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;
};

}  // namespace engine::render
