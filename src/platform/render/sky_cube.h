#pragma once

#include <cstdint>

#include "platform/engine/math.h"
#include "platform/render/gl_api.h"

namespace engine::render {

class GlProgram;

// What the sky looks like before the sun is added: its three colours and an optional panorama.
// The cube is baked again only when one of these changes.
struct SkyLook {
    Vec3 sky, horizon, ground;
    GLuint panorama = 0;  // GL texture, 0 for the painted gradient and clouds
    uint64_t panoramaId = 0, panoramaVersion = 0;

    bool operator==(const SkyLook&) const = default;
};

// The sky's colours baked into a small cube map, so that drawing the sky costs one filtered
// lookup per pixel instead of a few octaves of cloud noise: on a software rasteriser the sky
// covers a third of the view and was one of the dearest things in the frame.
class SkyCube {
public:
    static constexpr int kFaceSize = 128;

    SkyCube() = default;
    ~SkyCube();
    SkyCube(const SkyCube&) = delete;
    SkyCube& operator=(const SkyCube&) = delete;

    // Bakes the faces with `bake` when `look` differs from the last bake. Leaves the framebuffer
    // binding, viewport and scissor to the caller, who sets them afterwards. False when the cube
    // could not be made (the sky is then drawn the slow way).
    bool Update(const SkyLook& look, GlProgram& bake, GLuint fullViewVao);
    GLuint texture() const { return texture_; }
    void Abandon() { texture_ = framebuffer_ = 0; }

private:
    bool Ensure();

    GLuint texture_ = 0, framebuffer_ = 0;
    bool baked_ = false, failed_ = false;
    SkyLook look_{};
};

}  // namespace engine::render
