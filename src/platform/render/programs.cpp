#include "platform/render/programs.h"

#include <string>

#include "platform/render/shaders.h"

namespace engine::render {

bool Programs::Build() {
    bool ok = true;
    const std::string vertex = shaders::Compose(shaders::kMeshVertex);
    for (int s = 0; s < shaders::kShadowVariants; ++s)
        for (int k = 0; k < shaders::kPatternCount; ++k)
            for (int t = 0; t < 2; ++t) {
                const std::string source = shaders::Compose(
                    shaders::kMeshFragment,
                    "#define PATTERN " + std::to_string(k) + "\n#define SHADOW_TAPS " +
                        std::to_string(shaders::kShadowTapsOf[s]) + "\n#define HAS_TEXTURE " +
                        std::to_string(t) + "\n");
                const std::string name =
                    "mesh" + std::to_string(s) + std::to_string(k) + std::to_string(t);
                ok =
                    meshVariants[s][k][t].Build(name.c_str(), vertex.c_str(), source.c_str()) && ok;
            }
    auto build = [&](GlProgram& p, const char* name, const char* vs, const char* fs) {
        ok = p.Build(name, shaders::Compose(vs).c_str(), shaders::Compose(fs).c_str()) && ok;
    };
    build(depth, "depth", shaders::kDepthVertex, shaders::kDepthFragment);
    build(sky, "sky", shaders::kSkyDrawVertex, shaders::kSkyDrawFragment);
    build(skyBake, "sky bake", shaders::kSkyVertex, shaders::kSkyBakeFragment);
    ok = sprite.Build() && ok;
    if (ok) {
        for (auto& row : meshVariants)
            for (auto& pair : row)
                for (GlProgram& p : pair) {
                    p.Use();
                    p.Set("uMainTex", 0);
                    p.Set("uShadowMap", 1);
                }
        sky.Use();
        sky.Set("uSkyCube", 0);
        skyBake.Use();
        skyBake.Set("uPanorama", 0);
        glUseProgram(0);
    }
    return ok;
}

}  // namespace engine::render
