#include "camera/object_fader.h"

#include "platform/engine/engine.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/graphics/resources.h"

namespace game {

void ObjectFader::Start() {
    objrenderer = GetComponent<engine::MeshRenderer>();
    FadeMaterial = engine::Resources::Get(engine()).Load<engine::Material>(kFadeMaterialPath);
    if (engine::MeshRenderer* r = objrenderer.get()) {
        // The assigned material, not a private copy: the city's buildings share one material
        // per colour, and putting that one back restores the very same look.
        MaterialToFade = r->sharedMaterial();
        materials = r->sharedMaterials();
    }
}

void ObjectFader::Fade(bool isFaded) {
    if (isFaded == isAlreadyFaded) return;
    // The state changes before the links are told, so links that form a cycle end here.
    isAlreadyFaded = isFaded;
    if (engine::MeshRenderer* r = objrenderer.get()) {
        if (materials.empty()) materials.resize(1);
        materials[0] = isFaded ? FadeMaterial : MaterialToFade;
        r->SetSharedMaterials(materials);
    }
    for (const auto& other : FadeAlsoObjects)
        if (ObjectFader* f = other.get()) f->Fade(isFaded);
}

}  // namespace game
