#pragma once

#include "platform/render/gl_program.h"
#include "platform/render/shaders.h"
#include "platform/render/sprite_programs.h"

namespace engine::render {

// The renderer's GLSL programs, built once per context.
struct Programs {
    // The mesh program for a shadow variant, surface pattern and whether the material has a
    // texture (a software rasteriser pays for a texture lookup behind a uniform branch too).
    // Built on first use: a city needs a third of the thirty, and each costs memory in the
    // driver. One that fails to build falls back to the plain one (after an error line).
    GlProgram& Mesh(int shadowVariant, int pattern, bool textured);
    GlProgram depth;
    GlProgram sky;
    GlProgram skyBake;
    SpritePrograms sprite;
    // Builds the plain mesh program and the others; false (after error lines) when one fails.
    bool Build();
    void Abandon() {
        for (auto& row : meshVariants_)
            for (auto& pair : row)
                for (GlProgram& p : pair) p.Abandon();
        depth.Abandon();
        sky.Abandon();
        skyBake.Abandon();
        sprite.Abandon();
    }

private:
    bool BuildMesh(int shadowVariant, int pattern, bool textured);
    GlProgram meshVariants_[shaders::kShadowVariants][shaders::kPatternCount][2];
    bool meshTried_[shaders::kShadowVariants][shaders::kPatternCount][2] = {};
};

}  // namespace engine::render
