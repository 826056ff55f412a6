#include "frontend/sky_box_rotate.h"

#include "platform/engine/engine.h"
#include "platform/graphics/light.h"
#include "platform/graphics/material.h"

namespace game {

void SkyBoxRotate::Update() {
    auto& sky = engine::RenderSettings::Of(engine()).skybox;
    if (!sky) return;
    // Time since the program started, so the sky keeps turning across scene loads.
    sky->SetFloat("_Rotation", static_cast<float>(engine().time().unscaledTime));
}

}  // namespace game
