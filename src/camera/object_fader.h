#pragma once

#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

namespace game {

// Lets its object turn see-through: Fade(true) puts the see-through material in the first
// material slot, Fade(false) puts the object's own back. Linked faders follow along.
class ObjectFader : public engine::Component {
public:
    static constexpr const char* kFadeMaterialPath = "Material/RainWater_Mat";

    std::vector<engine::Ref<ObjectFader>> FadeAlsoObjects;

    void Start() override;
    void Fade(bool isFaded);
    bool isFaded() const { return isAlreadyFaded; }
    const std::shared_ptr<engine::Material>& fadeMaterial() const { return FadeMaterial; }

private:
    std::shared_ptr<engine::Material> MaterialToFade;
    std::shared_ptr<engine::Material> FadeMaterial;
    engine::Ref<engine::MeshRenderer> objrenderer;
    std::vector<std::shared_ptr<engine::Material>> materials;
    bool isAlreadyFaded = false;
};

}  // namespace game
