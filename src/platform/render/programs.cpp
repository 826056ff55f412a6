/*
 * Compiles the GLSL programs the renderer draws with and ties their samplers to fixed texture
 * units. One fragment source becomes a table of mesh programs, specialised by preprocessor defines
 * for shadow variant, pattern and texture. The drawing code picks a program by those three indices
 * and binds its textures to the units chosen here.
 */
#include "platform/render/programs.h"

#include <string>

#include "platform/render/shaders.h"

namespace engine::render {

bool Programs::Build() {
    bool ok = true;
    for (int s = 0; s < shaders::kShadowVariants; ++s)
        for (int k = 0; k < shaders::kPatternCount; ++k)
            for (int t = 0; t < 2; ++t) {
                // GLSL wants #version ahead of everything else, so the defines go between it and
                // the shared source. s=1, k=0, t=1 yields "mesh101".
                const std::string source =
                    "#version 330 core\n#define PATTERN " + std::to_string(k) +
                    "\n#define SHADOW_TAPS " + std::to_string(shaders::kShadowTapsOf[s]) +
                    "\n#define HAS_TEXTURE " + std::to_string(t) + "\n" + shaders::kMeshFragment;
                const std::string name =
                    "mesh" + std::to_string(s) + std::to_string(k) + std::to_string(t);
                // Build stands left of && so that the remaining programs are still attempted after
                // a failure.
                ok = meshVariants[s][k][t].Build(name.c_str(), shaders::kMeshVertex,
                                                 source.c_str()) &&
                     ok;
            }
    ok = depth.Build("depth", shaders::kDepthVertex, shaders::kDepthFragment) && ok;
    ok = sky.Build("sky", shaders::kSkyDrawVertex, shaders::kSkyDrawFragment) && ok;
    ok = skyBake.Build("sky bake", shaders::kSkyVertex, shaders::kSkyBakeFragment) && ok;
    ok = sprite.Build("sprite", shaders::kSpriteVertex, shaders::kSpriteFragment) && ok;
    ok = fxaa.Build("fxaa", shaders::kSkyVertex, shaders::kFxaaFragment) && ok;
    if (ok) {
        for (auto& row : meshVariants)
            for (auto& pair : row)
                for (GlProgram& p : pair) {
                    // Unit 0 holds the material's texture and unit 1 the shadow map, as
                    // BindMaterial and SetupMeshProgram bind them.
                    p.Use();
                    p.Set("uMainTex", 0);
                    p.Set("uShadowMap", 1);
                }
        sky.Use();
        sky.Set("uSkyCube", 0);
        skyBake.Use();
        skyBake.Set("uPanorama", 0);
        sprite.Use();
        sprite.Set("uTex", 0);
        fxaa.Use();
        fxaa.Set("uScene", 0);
        glUseProgram(0);
    }
    return ok;
}

}  // namespace engine::render
