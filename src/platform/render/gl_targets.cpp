/*
 * Builds the offscreen targets that frames are drawn into and streams short-lived vertex lists to
 * the GPU. A target is remade only when its size changes, while the vertex stream replaces its
 * buffer contents on each draw. Both own GL names, and zeroing those names is what lets an
 * abandoned object be destroyed without touching GL.
 */
#include "platform/render/gl_targets.h"

#include <cstddef>

#include "platform/engine/log.h"

namespace engine::render {

bool FrameTarget::Ensure(int w, int h) {
    // A matching size returns at once, with the old picture kept and nothing bound; only a remake
    // leaves the new framebuffer bound.
    if (framebuffer && w == width && h == height) return true;
    // Free resets the whole struct, so the new size is stored after it.
    Free();
    width = w;
    height = h;
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // There is only level 0, and GL's default minifying filter expects mipmaps, so without this
    // the texture could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        LogError("Frame target " + std::to_string(w) + " x " + std::to_string(h) +
                 " could not be made");
        // Leaves framebuffer at 0, so the next call tries again even at the same size.
        Free();
        return false;
    }
    return true;
}

void FrameTarget::Free() {
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (depth) glDeleteRenderbuffers(1, &depth);
    if (color) glDeleteTextures(1, &color);
    *this = FrameTarget{};
}

VertexStream::VertexStream() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Slots 4..7 stay disabled in this vertex array, so the model matrix comes from
    // SetConstantModel().
    BindMeshVertexAttributes();
    glBindVertexArray(0);
}

VertexStream::~VertexStream() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
}

void VertexStream::Draw(const std::vector<MeshVertex>& v, GLenum mode) {
    Draw(v.data(), v.size(), mode);
}

void VertexStream::Draw(const MeshVertex* v, size_t count, GLenum mode) {
    if (count == 0) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const size_t bytes = count * sizeof(MeshVertex);
    // Growth at least doubles: at 36 bytes a vertex, 100 vertices reserve 3600 bytes, and 101 then
    // need 3636 and reserve 7200.
    if (bytes > capacity_) capacity_ = std::max(bytes, capacity_ * 2);
    // Fresh storage on each draw means the driver need not wait for earlier draws that still read
    // the old data.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), v);
    glDrawArrays(mode, 0, static_cast<GLsizei>(count));
    glBindVertexArray(0);
}

}  // namespace engine::render
