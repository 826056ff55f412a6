#pragma once

#include "platform/render/gl_program.h"

namespace engine::render {

// The renderer's GLSL programs, built once per context.
struct Programs {
    GlProgram mesh;
    GlProgram depth;
    GlProgram sky;
    GlProgram sprite;
    GlProgram fxaa;
    // Builds all of them; false (after error lines) when one fails.
    bool Build();
    void Abandon() {
        mesh.Abandon();
        depth.Abandon();
        sky.Abandon();
        sprite.Abandon();
        fxaa.Abandon();
    }
};

}  // namespace engine::render
