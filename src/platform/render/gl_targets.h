#pragma once

#include <vector>

#include "platform/render/gl_api.h"
#include "platform/render/gpu_cache.h"

namespace engine::render {

// An offscreen colour + depth/stencil target the renderer draws frames into.
struct FrameTarget {
    GLuint framebuffer = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    // (Re)makes the target when the size changed; returns whether it is usable.
    bool Ensure(int w, int h);
    void Free();
    void Abandon() { *this = FrameTarget{}; }
};

// Streams small vertex lists (triangles or lines) through one dynamic buffer.
class VertexStream {
public:
    VertexStream();
    ~VertexStream();
    VertexStream(const VertexStream&) = delete;
    VertexStream& operator=(const VertexStream&) = delete;
    void Draw(const std::vector<MeshVertex>& vertices, GLenum mode);
    void Draw(const MeshVertex* vertices, size_t count, GLenum mode);
    void Abandon() { vao_ = vbo_ = 0; }

private:
    GLuint vao_ = 0, vbo_ = 0;
    size_t capacity_ = 0;
};

}  // namespace engine::render
