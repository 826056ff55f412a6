/*
 * Builds one program per sprite mode from shared shader source and hands them out with the latest
 * matrix and tint. The setters only store a value and raise a counter; Use uploads both values
 * when the variant's own mark differs from it.
 */
#include "platform/render/sprite_programs.h"

#include <string>

namespace engine::render {

bool SpritePrograms::Build() {
    bool ok = true;
    for (int m = 0; m < shaders::kSpriteModeCount; ++m) {
        const std::string name = "sprite" + std::to_string(m);
        const std::string fragment =
            shaders::Compose(shaders::kSpriteFragment, "#define MODE " + std::to_string(m) + "\n");
        // Build stands left of &&, so one failure does not keep later variants from being built.
        ok = variants_[m].Build(name.c_str(), shaders::Compose(shaders::kSpriteVertex).c_str(),
                                fragment.c_str()) &&
             ok;
        if (variants_[m].valid()) {
            variants_[m].Use();
            variants_[m].Set("uTex", 0);
        }
        seen_[m] = 0;
    }
    glUseProgram(0);
    return ok;
}

void SpritePrograms::SetMatrix(const Mat4& matrix) {
    matrix_ = matrix;
    ++change_;
}

void SpritePrograms::SetTint(Color tint) {
    tint_ = tint;
    ++change_;
}

GlProgram& SpritePrograms::Use(shaders::SpriteMode mode) {
    // A mode out of range falls back to the textured variant.
    const int m = mode >= 0 && mode < shaders::kSpriteModeCount ? mode : shaders::kSpriteTextured;
    GlProgram& p = variants_[m];
    p.Use();
    if (seen_[m] != change_) {
        p.Set("uMatrix", matrix_);
        p.Set("uTint", tint_);
        seen_[m] = change_;
    }
    return p;
}

void SpritePrograms::Abandon() {
    for (GlProgram& p : variants_) p.Abandon();
}

}  // namespace engine::render
