/*
 * Keeps GPU copies of textures, render targets and meshes, keyed by object id and remade when the
 * source's version, or a render target's size or depth, no longer matches. A lookup such as
 * TextureFor or GeometryFor uploads on demand, and the release calls drop an entry by id. Mesh
 * data passes through MeshToVertices into one interleaved layout and then UploadGeometry, which
 * ties each cached mesh to a shared instance buffer that UploadInstances refills. All of it except
 * Abandon needs the GL context current.
 */
#include "platform/render/gpu_cache.h"

#include <cstddef>

#include "platform/engine/log.h"
#include "platform/graphics/mesh.h"
#include "platform/graphics/texture.h"

namespace engine::render {

namespace {
// Adding 0.5 rounds to nearest, as the cast truncates: 0.5 becomes 127.5 + 0.5 = 128. Clamping
// first keeps a tint above 1 from wrapping around.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f);
}
}  // namespace

// Zeroing the names makes a second call harmless and lets UploadGeometry build the geometry anew.
void GpuGeometry::Free() {
    if (vao) glDeleteVertexArrays(1, &vao);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (ibo) glDeleteBuffers(1, &ibo);
    vao = vbo = ibo = 0;
    indexCount = 0;
}

// Records the layout in the bound vertex array, reading from whatever buffer is bound to
// GL_ARRAY_BUFFER at that moment, so both must be bound first.
void BindMeshVertexAttributes() {
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(kAttrPosition);
    glVertexAttribPointer(kAttrPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(kAttrNormal);
    glVertexAttribPointer(kAttrNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(kAttrUv);
    glVertexAttribPointer(kAttrUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    glEnableVertexAttribArray(kAttrColor);
    // Normalized, so byte 255 reaches the shader as 1.0.
    glVertexAttribPointer(kAttrColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, color)));
}

// Existing GL names are reused, so a changed mesh keeps its vertex array and only its contents are
// replaced.
void UploadGeometry(GpuGeometry& g, const std::vector<MeshVertex>& vertices,
                    const std::vector<uint32_t>& indices, GLuint instanceBuffer) {
    if (!g.vao) glGenVertexArrays(1, &g.vao);
    if (!g.vbo) glGenBuffers(1, &g.vbo);
    if (!g.ibo) glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    // The index buffer binding is stored in the vertex array, so this must come after the array is
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4),
                 indices.data(), GL_STATIC_DRAW);
    BindMeshVertexAttributes();
    // A matrix attribute takes four consecutive slots of four floats, one per column, at byte
    // offsets 0, 16, 32 and 48. The divisor of 1 steps to the next matrix once per instance
    // instead of once per vertex. Without an instance buffer the slots are disabled and the draw
    // reads the constant values set by SetConstantModel.
    for (GLuint i = 0; i < 4; ++i) {
        if (instanceBuffer) {
            glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
            glEnableVertexAttribArray(kAttrModel + i);
            glVertexAttribPointer(kAttrModel + i, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                                  reinterpret_cast<void*>(sizeof(float) * 4 * i));
            glVertexAttribDivisor(kAttrModel + i, 1);
        } else {
            glDisableVertexAttribArray(kAttrModel + i);
        }
    }
    // Unbound so that a later index buffer binding elsewhere cannot alter this vertex array.
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(indices.size());
}

// These values belong to the context, not to a vertex array, so they hold for later draws until
// set again. They matter only where the matrix slots are disabled.
void SetConstantModel(const Mat4& m) {
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttrib4f(kAttrModel + i, m.m[i * 4], m.m[i * 4 + 1], m.m[i * 4 + 2],
                         m.m[i * 4 + 3]);
}

// Appends to both lists, so several meshes can be merged into one by calling it repeatedly. A null
// transform leaves positions and normals as they are.
void MeshToVertices(const Mesh& mesh, const Mat4* transform, Color tint,
                    std::vector<MeshVertex>& vertices, std::vector<uint32_t>& indices) {
    // Taken before anything is added: with 100 vertices already there, the triangle 0, 1, 2
    // becomes 100, 101, 102.
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    const size_t n = mesh.positions.size();
    Mat4 normalMatrix;
    if (transform) {
        // Inverse transpose keeps normals right under non-uniform scale.
        Mat4 inv = transform->Inverse();
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) normalMatrix.At(r, c) = inv.At(c, r);
    }
    for (size_t i = 0; i < n; ++i) {
        Vec3 p = mesh.positions[i];
        // Normals, texture coordinates and colours may be shorter than the positions; a vertex
        // past the end of one gets a default.
        Vec3 nn = i < mesh.normals.size() ? mesh.normals[i] : Vec3::Up();
        if (transform) {
            p = transform->MultiplyPoint(p);
            nn = normalMatrix.MultiplyVector(nn).Normalized();
        }
        Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2();
        Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::White();
        MeshVertex v{{p.x, p.y, p.z},
                     {nn.x, nn.y, nn.z},
                     {uv.x, uv.y},
                     {ToByte(c.r * tint.r), ToByte(c.g * tint.g), ToByte(c.b * tint.b),
                      ToByte(c.a * tint.a)}};
        vertices.push_back(v);
    }
    // Leftover indices that form no whole triangle are dropped: 8 indices give 6.
    const size_t count = mesh.indices.size() / 3 * 3;
    for (size_t i = 0; i < count; i += 3) {
        uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        // Checked against this mesh's own vertex count before the base is added; in a merged list
        // a bad index could otherwise land on another mesh's vertices.
        if (a >= n || b >= n || c >= n) continue;
        indices.insert(indices.end(), {base + a, base + b, base + c});
    }
}

// The 1 x 1 white texture stands in where there is none, so a shader that multiplies by the
// texture keeps its colour unchanged. The instance buffer gets only a name here; its storage comes
// with UploadInstances.
GpuCache::GpuCache() {
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    const uint8_t px[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenBuffers(1, &instanceBuffer_);
}

GpuCache::~GpuCache() {
    for (auto& [id, e] : textures_) Free(e);
    for (auto& [id, g] : meshes_) g.Free();
    if (white_) glDeleteTextures(1, &white_);
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
}

// Drops the names without any GL delete call, and the zeros make the destructor skip its own
// deletes.
void GpuCache::Abandon() {
    textures_.clear();
    meshes_.clear();
    white_ = 0;
    instanceBuffer_ = 0;
}

void GpuCache::Free(TextureEntry& e) {
    if (e.framebuffer) glDeleteFramebuffers(1, &e.framebuffer);
    if (e.depth) glDeleteRenderbuffers(1, &e.depth);
    if (e.texture) glDeleteTextures(1, &e.texture);
    // A blank entry reads as not yet made, so the next lookup builds it again.
    e = TextureEntry{};
}

void GpuCache::ApplySampling(TextureEntry& e, const Texture& t, bool mipmaps) {
    int filter = static_cast<int>(t.filterMode), wrap = static_cast<int>(t.wrapMode);
    // Unchanged settings cost no GL calls. An upload passes `mipmaps` as true and so gets past
    // this test, because new pixels need new mip levels.
    if (filter == e.filter && wrap == e.wrap && !mipmaps) return;
    e.filter = filter;
    e.wrap = wrap;
    GLint mag = t.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    GLint min = mag;
    // Trilinear without mipmaps, as for render textures, stays at plain linear: a mipmap filter on
    // a texture lacking its smaller levels would make it incomplete.
    if (mipmaps && t.filterMode == FilterMode::Trilinear) {
        glGenerateMipmap(GL_TEXTURE_2D);
        min = GL_LINEAR_MIPMAP_LINEAR;
    }
    GLint w = t.wrapMode == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
}

// Returns a name and does not promise that it is bound: the cached path leaves the bindings alone,
// while an upload binds the texture to the active unit.
GLuint GpuCache::TextureFor(const Texture* t) {
    if (!t) return white_;
    if (t->isRenderTexture()) {
        // Made (cleared) on first use, like a target nobody drew into yet.
        FramebufferFor(*const_cast<RenderTexture*>(static_cast<const RenderTexture*>(t)));
        TextureEntry& e = textures_[t->id()];
        glBindTexture(GL_TEXTURE_2D, e.texture);
        ApplySampling(e, *t, false);
        return e.texture;
    }
    TextureEntry& e = textures_[t->id()];
    // The version is the only test here, so edited pixels reach the GPU once the texture's version
    // has moved on.
    if (e.texture && e.version == t->version()) return e.texture;
    if (!e.texture) {
        glGenTextures(1, &e.texture);
        // Tells the texture which device holds a copy, once for each GL name made.
        if (owner_) t->NoteGpuCopy(*owner_);
    }
    glBindTexture(GL_TEXTURE_2D, e.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const auto& px = t->pixels();
    // Four bytes a pixel, so a 4 x 4 texture needs exactly 64.
    const bool full = px.size() == static_cast<size_t>(t->width()) * t->height() * 4;
    // The same size allows overwriting the existing storage; a new size, or a pixel list of the
    // wrong length, allocates it again. In the latter case GL gets a null pointer, as it would
    // otherwise read past the end of the list, and the contents are undefined.
    if (e.width == t->width() && e.height == t->height() && full) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t->width(), t->height(), GL_RGBA, GL_UNSIGNED_BYTE,
                        px.data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, full ? px.data() : nullptr);
    }
    e.width = t->width();
    e.height = t->height();
    e.version = t->version();
    e.filter = -1;
    ApplySampling(e, *t, true);
    return e.texture;
}

// Returns the existing framebuffer while size and depth still match; the version is not compared,
// as the picture lives on the GPU. A rebuild loses what was drawn before and leaves the new
// framebuffer bound with its viewport set.
GLuint GpuCache::FramebufferFor(RenderTexture& rt) {
    TextureEntry& e = textures_[rt.id()];
    const bool wantDepth = rt.hasDepth();
    if (e.framebuffer && e.width == rt.width() && e.height == rt.height() &&
        (e.depth != 0) == wantDepth)
        return e.framebuffer;
    Free(e);
    if (owner_) rt.NoteGpuCopy(*owner_);
    glGenTextures(1, &e.texture);
    glBindTexture(GL_TEXTURE_2D, e.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rt.width(), rt.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    ApplySampling(e, rt, false);
    glGenFramebuffers(1, &e.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, e.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, e.texture, 0);
    if (wantDepth) {
        glGenRenderbuffers(1, &e.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, e.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, rt.width(), rt.height());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, e.depth);
    }
    // A failure is only logged. The entry is still stored and its name returned, so the message is
    // not repeated until the target is rebuilt.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        LogError("Render texture " + rt.name + " could not be made (" + std::to_string(rt.width()) +
                 " x " + std::to_string(rt.height()) + ")");
    glViewport(0, 0, rt.width(), rt.height());
    // Fresh storage holds undefined contents, so it is cleared to transparent black and the
    // farthest depth. Scissor and write masks also limit glClear, and state left by an earlier
    // draw could leave part of it untouched.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    ClearDepthTo(1);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | (wantDepth ? GL_DEPTH_BUFFER_BIT : 0));
    e.width = rt.width();
    e.height = rt.height();
    e.version = rt.version();
    return e.framebuffer;
}

// The pointer refers to the cache's own entry, so releasing the mesh or abandoning the cache ends
// its use.
const GpuGeometry* GpuCache::GeometryFor(const Mesh& mesh) {
    GpuGeometry& g = meshes_[mesh.id()];
    if (g.vao && g.version == mesh.version()) return &g;
    if (!g.vao && owner_) mesh.NoteGpuCopy(*owner_);
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    vertices.reserve(mesh.positions.size());
    indices.reserve(mesh.indices.size());
    MeshToVertices(mesh, nullptr, Color::White(), vertices, indices);
    // MeshToVertices skips triangles with a bad index, so the counts differ: 9 indices with one
    // bad triangle leave 6. Testing for version 0 keeps a mesh that changes often from repeating
    // the warning.
    if (indices.size() != mesh.indices.size() / 3 * 3 && g.version == 0)
        LogWarning("Mesh " + mesh.name + " has triangles past its vertices; they are not drawn");
    UploadGeometry(g, vertices, indices, instanceBuffer_);
    g.version = mesh.version();
    return &g;
}

// An unknown id is ignored, so a texture that was never uploaded can be released too. Render
// textures share this map, and their framebuffer and depth go with them.
void GpuCache::ReleaseTexture(uint64_t id) {
    auto it = textures_.find(id);
    if (it == textures_.end()) return;
    Free(it->second);
    textures_.erase(it);
}

void GpuCache::ReleaseMesh(uint64_t id) {
    auto it = meshes_.find(id);
    if (it == meshes_.end()) return;
    it->second.Free();
    meshes_.erase(it);
}

// Replaces the whole content, starting at offset 0, so a batch must be drawn before the next one
// is uploaded. The buffer keeps its name even when it grows, because the vertex arrays made by
// UploadGeometry refer to it.
void GpuCache::UploadInstances(const std::vector<Mat4>& matrices) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const size_t bytes = matrices.size() * sizeof(Mat4);
    if (bytes > instanceCapacity_) {
        // At least doubling keeps growth rare: at 64 bytes a matrix, a buffer for 10 holds 640
        // bytes, and an 11th raises it to 1280 instead of 704.
        instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
                     GL_STREAM_DRAW);
    } else {
        // Orphan so the driver need not wait for the previous draw.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), matrices.data());
}

}  // namespace engine::render
