#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh.h"
#include "platform/graphics/registry.h"

namespace engine {

// Draws a mesh with materials at its object's transform.
//
// Materials follow the shared/instance rule of common engines: `sharedMaterials()` are the
// materials as assigned (possibly used by many renderers); the first call of `material()` or
// `materials()` replaces them with copies that belong to this renderer alone, so changing those
// changes only this renderer. The mesh has one index list; material slots past the first are kept
// but only the first one is drawn.
class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);

    std::shared_ptr<Mesh> mesh;
    bool castShadows = true;
    bool receiveShadows = true;
    // False for things that move now and then (traffic, pedestrians, props): they stay on the
    // instanced path instead of being merged into a static batch that each move would rebuild.
    bool staticBatching = true;

    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> list);
    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> m);

    // This renderer's own copy of the first material (made on first use).
    std::shared_ptr<Material> material();
    // This renderer's own copies of every material (made on first use).
    std::vector<std::shared_ptr<Material>> materials();
    // Assigns the first slot (or the whole list); what is assigned counts as this renderer's own.
    void SetMaterial(std::shared_ptr<Material> m);
    void SetMaterials(std::vector<std::shared_ptr<Material>> list);

    // World-space box around the mesh; empty box at the object's position without a mesh.
    Bounds bounds() const;
    // Grows whenever the material slots are reassigned or instanced.
    uint64_t materialsVersion() const { return materialsVersion_; }

    static const LiveList<MeshRenderer>& live(Engine& engine);

protected:
    void OnBecameLive() override;
    void OnBecameDormant() override;

private:
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> instanced_;
    uint64_t materialsVersion_ = 1;
};

}  // namespace engine
