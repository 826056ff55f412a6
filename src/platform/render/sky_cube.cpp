#include "platform/render/sky_cube.h"

#include "platform/engine/log.h"
#include "platform/render/gl_program.h"

namespace engine::render {

namespace {

// For each cube face, the direction of its pixel at (x, y) in -1..1 is basis * (x, y, 1), with
// the faces laid out the way GL looks cube maps up (s to the right, t up the rendered face).
struct FaceBasis {
    float m[9];  // column-major 3x3
};
constexpr FaceBasis kFaces[6] = {
    {{0, 0, -1, 0, -1, 0, 1, 0, 0}},   // +X: (1, -y, -x)
    {{0, 0, 1, 0, -1, 0, -1, 0, 0}},   // -X: (-1, -y, x)
    {{1, 0, 0, 0, 0, 1, 0, 1, 0}},     // +Y: (x, 1, y)
    {{1, 0, 0, 0, 0, -1, 0, -1, 0}},   // -Y: (x, -1, -y)
    {{1, 0, 0, 0, -1, 0, 0, 0, 1}},    // +Z: (x, -y, 1)
    {{-1, 0, 0, 0, -1, 0, 0, 0, -1}},  // -Z: (-x, -y, -1)
};

}  // namespace

SkyCube::~SkyCube() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_) glDeleteTextures(1, &texture_);
}

bool SkyCube::Ensure() {
    if (texture_) return true;
    if (failed_) return false;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_CUBE_MAP, texture_);
    for (int face = 0; face < 6; ++face)
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGBA16F, kFaceSize, kFaceSize, 0,
                     GL_RGBA, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X,
                           texture_, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        LogWarning("The sky could not be baked into a cube map; it is painted every frame");
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteTextures(1, &texture_);
        texture_ = framebuffer_ = 0;
        failed_ = true;
        return false;
    }
    // Filtering across face edges, so the seams of the cube do not show in the sky (always so
    // in OpenGL ES).
#ifndef __EMSCRIPTEN__
    glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
#endif
    return true;
}

bool SkyCube::Update(const SkyLook& look, GlProgram& bake, GLuint fullViewVao) {
    if (!Ensure()) return false;
    if (baked_ && look == look_) return true;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, kFaceSize, kFaceSize);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    bake.Use();
    bake.Set("uSkyColor", look.sky);
    bake.Set("uHorizonColor", look.horizon);
    bake.Set("uGroundColor", look.ground);
    bake.Set("uHasPanorama", look.panorama ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, look.panorama);
    glBindVertexArray(fullViewVao);
    const GLint basis = bake.Location("uFaceBasis");
    for (int face = 0; face < 6; ++face) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                               GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, texture_, 0);
        glUniformMatrix3fv(basis, 1, GL_FALSE, kFaces[face].m);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    look_ = look;
    baked_ = true;
    return true;
}

}  // namespace engine::render
