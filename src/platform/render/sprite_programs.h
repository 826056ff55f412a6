#pragma once

#include <cstdint>

#include "platform/engine/math.h"
#include "platform/render/gl_program.h"
#include "platform/render/shaders.h"

namespace engine::render {

// The sprite program, one variant per SpriteMode, and the values its callers set for all of them
// (the matrix and the tint): each variant takes them on its next Use, so a run of quads that
// switches modes sets them once.
class SpritePrograms {
public:
    // False (after error lines) when a variant fails to build.
    bool Build();
    void SetMatrix(const Mat4& matrix);
    void SetTint(Color tint);
    // Puts the variant for `mode` in use with the current matrix and tint; returns it for the
    // mode's own uniforms.
    GlProgram& Use(shaders::SpriteMode mode);
    void Abandon();

private:
    GlProgram variants_[shaders::kSpriteModeCount];
    Mat4 matrix_ = Mat4::Identity();
    Color tint_ = Color::White();
    uint64_t change_ = 1;                            // counts SetMatrix and SetTint calls
    uint64_t seen_[shaders::kSpriteModeCount] = {};  // the change each variant last took
};

}  // namespace engine::render
