#include "platform/render/programs.h"

#include "platform/render/shaders.h"

namespace engine::render {

bool Programs::Build() {
    bool ok = mesh.Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment);
    ok = depth.Build("depth", shaders::kDepthVertex, shaders::kDepthFragment) && ok;
    ok = sky.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment) && ok;
    ok = sprite.Build("sprite", shaders::kSpriteVertex, shaders::kSpriteFragment) && ok;
    ok = fxaa.Build("fxaa", shaders::kSkyVertex, shaders::kFxaaFragment) && ok;
    if (ok) {
        mesh.Use();
        mesh.Set("uMainTex", 0);
        mesh.Set("uShadowMap", 1);
        sky.Use();
        sky.Set("uPanorama", 0);
        sprite.Use();
        sprite.Set("uTex", 0);
        fxaa.Use();
        fxaa.Set("uScene", 0);
        glUseProgram(0);
    }
    return ok;
}

}  // namespace engine::render
