/*
 * Holds a renderer's material slots and lists the renderer with its engine while it is live.
 * instanced_ runs parallel to materials_: a false flag marks a slot as still shared, and
 * material() or materials() copies such a slot before handing it out. The setters replace slots
 * and flags together, so the two lists keep the same length, and raise the version.
 */
#include "platform/graphics/mesh_renderer.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/graphics/graphics_registry.h"

namespace engine {

namespace {
LiveList<MeshRenderer>& Live(Engine& engine) {
    return GraphicsRegistry::Of(engine).renderers;
}
}  // namespace

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> material)
    : mesh(std::move(m)) {
    if (material) SetSharedMaterial(std::move(material));
}

const LiveList<MeshRenderer>& MeshRenderer::live(Engine& engine) {
    return Live(engine);
}
void MeshRenderer::OnBecameLive() {
    Live(engine()).Add(this);
}
void MeshRenderer::OnBecameDormant() {
    Live(engine()).Remove(this);
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> list) {
    materials_ = std::move(list);
    instanced_.assign(materials_.size(), false);
    ++materialsVersion_;
}

std::shared_ptr<Material> MeshRenderer::sharedMaterial() const {
    return materials_.empty() ? nullptr : materials_[0];
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (materials_.empty()) {
        materials_.push_back(std::move(m));
        instanced_.push_back(false);
    } else {
        materials_[0] = std::move(m);
        instanced_[0] = false;
    }
    ++materialsVersion_;
}

std::shared_ptr<Material> MeshRenderer::material() {
    if (materials_.empty()) return nullptr;
    // The copy is made once; with the flag set, later calls return the same object. An empty slot
    // is flagged too, but stays null and leaves the version alone.
    if (!instanced_[0] && materials_[0]) {
        materials_[0] = std::make_shared<Material>(*materials_[0]);
        materials_[0]->name += " (Instance)";
        ++materialsVersion_;
    }
    instanced_[0] = true;
    return materials_[0];
}

// Slots already owned are skipped, so the version grows by one per copy made. The returned list is
// itself a copy: replacing its entries does not change the slots.
std::vector<std::shared_ptr<Material>> MeshRenderer::materials() {
    for (size_t i = 0; i < materials_.size(); ++i) {
        if (!instanced_[i] && materials_[i]) {
            materials_[i] = std::make_shared<Material>(*materials_[i]);
            materials_[i]->name += " (Instance)";
            ++materialsVersion_;
        }
        instanced_[i] = true;
    }
    return materials_;
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> m) {
    if (materials_.empty()) {
        materials_.push_back(std::move(m));
        // Flagged as owned, so material() later returns this very object instead of a copy.
        instanced_.push_back(true);
    } else {
        materials_[0] = std::move(m);
        instanced_[0] = true;
    }
    ++materialsVersion_;
}

void MeshRenderer::SetMaterials(std::vector<std::shared_ptr<Material>> list) {
    materials_ = std::move(list);
    instanced_.assign(materials_.size(), true);
    ++materialsVersion_;
}

Bounds MeshRenderer::bounds() const {
    if (!mesh) return Bounds(transform().position(), Vec3::Zero());
    return mesh->bounds().Transformed(transform().localToWorldMatrix());
}

}  // namespace engine
