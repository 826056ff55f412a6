/*
 * Compiles the renderer's GLSL programs and hands out mesh variants on demand. Build() makes the
 * plain variant and the fixed programs up front, while Mesh() has BuildMesh() compile another
 * variant when it is first asked for. BuildMesh() bakes the pattern, shadow taps and texture use
 * into the source as defines. Sampler units are set once after a build, because a program keeps
 * them.
 */
#include "platform/render/programs.h"

#include <algorithm>
#include <string>

#include "platform/render/shaders.h"

namespace engine::render {

bool Programs::BuildMesh(int s, int k, bool textured) {
    const int t = textured ? 1 : 0;
    // Set before compiling, so a variant that fails is not tried again at every request.
    meshTried_[s][k][t] = true;
    const std::string source = shaders::Compose(
        shaders::kMeshFragment, "#define PATTERN " + std::to_string(k) + "\n#define SHADOW_TAPS " +
                                    std::to_string(shaders::kShadowTapsOf[s]) +
                                    "\n#define HAS_TEXTURE " + std::to_string(t) + "\n");
    const std::string name = "mesh" + std::to_string(s) + std::to_string(k) + std::to_string(t);
    GlProgram& p = meshVariants_[s][k][t];
    if (!p.Build(name.c_str(), shaders::Compose(shaders::kMeshVertex).c_str(), source.c_str()))
        return false;
    // Mesh() can compile in the middle of a frame, so the program in use is put back afterwards.
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    p.Use();
    p.Set("uMainTex", 0);
    p.Set("uShadowMap", 1);
    glUseProgram(static_cast<GLuint>(current));
    return true;
}

GlProgram& Programs::Mesh(int s, int k, bool textured) {
    s = std::clamp(s, 0, shaders::kShadowVariants - 1);
    k = std::clamp(k, 0, shaders::kPatternCount - 1);
    GlProgram& p = meshVariants_[s][k][textured ? 1 : 0];
    if (!p.valid() && !meshTried_[s][k][textured ? 1 : 0]) BuildMesh(s, k, textured);
    return p.valid() ? p : meshVariants_[0][0][0];
}

bool Programs::Build() {
    bool ok = BuildMesh(0, 0, false);
    auto build = [&](GlProgram& p, const char* name, const char* vs, const char* fs) {
        // The build stands left of && so that it still runs after an earlier one has failed.
        ok = p.Build(name, shaders::Compose(vs).c_str(), shaders::Compose(fs).c_str()) && ok;
    };
    build(depth, "depth", shaders::kDepthVertex, shaders::kDepthFragment);
    build(sky, "sky", shaders::kSkyDrawVertex, shaders::kSkyDrawFragment);
    build(skyBake, "sky bake", shaders::kSkyVertex, shaders::kSkyBakeFragment);
    ok = sprite.Build() && ok;
    if (ok) {
        sky.Use();
        sky.Set("uSkyCube", 0);
        skyBake.Use();
        skyBake.Set("uPanorama", 0);
        glUseProgram(0);
    }
    return ok;
}

}  // namespace engine::render
