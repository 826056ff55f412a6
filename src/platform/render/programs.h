#pragma once

#include "platform/render/gl_program.h"
#include "platform/render/shaders.h"
#include "platform/render/sprite_programs.h"

namespace engine::render {

// The renderer's GLSL programs, built once per context.
struct Programs {
    // The mesh program per shadow variant, surface pattern and whether the material has a
    // texture: a software rasteriser pays for a texture lookup behind a uniform branch too.
    GlProgram meshVariants[shaders::kShadowVariants][shaders::kPatternCount][2];
    GlProgram depth;
    GlProgram sky;
    GlProgram skyBake;
    SpritePrograms sprite;
    // Builds all of them; false (after error lines) when one fails.
    bool Build();
    void Abandon() {
        for (auto& row : meshVariants)
            for (auto& pair : row)
                for (GlProgram& p : pair) p.Abandon();
        depth.Abandon();
        sky.Abandon();
        skyBake.Abandon();
        sprite.Abandon();
    }
};

}  // namespace engine::render
