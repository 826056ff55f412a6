#pragma once

#include "platform/render/gl_program.h"
#include "platform/render/shaders.h"

namespace engine::render {

// The renderer's GLSL programs, built once per context.
struct Programs {
    // The mesh program per shadow variant and surface pattern; `mesh` is the plain one without
    // shadows.
    GlProgram meshVariants[shaders::kShadowVariants][shaders::kPatternCount];
    GlProgram& mesh = meshVariants[0][0];
    GlProgram depth;
    GlProgram sky;
    GlProgram skyBake;
    GlProgram sprite;
    GlProgram fxaa;
    // Builds all of them; false (after error lines) when one fails.
    bool Build();
    void Abandon() {
        for (auto& row : meshVariants)
            for (GlProgram& p : row) p.Abandon();
        depth.Abandon();
        sky.Abandon();
        skyBake.Abandon();
        sprite.Abandon();
        fxaa.Abandon();
    }
};

}  // namespace engine::render
