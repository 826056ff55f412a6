#include "navigation/road_arrows.h"

#include <cmath>

#include "navigation/route_guide.h"
#include "platform/engine/engine.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh.h"
#include "platform/graphics/mesh_renderer.h"

namespace game::navigation {
namespace {

// Just above the asphalt, under the kerbs' height, so the arrows read as paint.
constexpr float kLift = 0.07f;

}  // namespace

std::shared_ptr<engine::Mesh> RoadArrows::ArrowMesh(float width) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "RouteArrow";
    const float h = width * 0.5f, len = width * 0.9f, thick = width * 0.34f;
    // A chevron: two bars meeting at the tip, on the ground and facing up.
    const engine::Vec3 tip{0, 0, len * 0.5f}, inner{0, 0, len * 0.5f - thick};
    const engine::Vec3 left{-h, 0, -len * 0.5f}, right{h, 0, -len * 0.5f};
    const engine::Vec3 leftIn{-h + thick * 0.8f, 0, -len * 0.5f};
    const engine::Vec3 rightIn{h - thick * 0.8f, 0, -len * 0.5f};
    mesh->positions = {tip, right, rightIn, inner, leftIn, left};
    // Clockwise seen from above.
    mesh->indices = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5};
    mesh->normals.assign(mesh->positions.size(), {0, 1, 0});
    mesh->MarkChanged();
    return mesh;
}

void RoadArrows::Start() {
    auto mesh = ArrowMesh(4.2f);
    auto material = std::make_shared<engine::Material>(engine::ShaderKind::Unlit, "RouteArrow");
    material->SetColor({0.2f, 0.8f, 1.0f, 1});
    for (int i = 0; i < count; ++i) {
        auto& o = engine().CreateObject("RouteArrow", &gameObject());
        auto& r = o.AddComponent<engine::MeshRenderer>(mesh, material);
        r.castShadows = false;
        r.receiveShadows = false;
        r.staticBatching = false;
        o.SetActive(false);
        arrows_.emplace_back(&o);
    }
}

void RoadArrows::LateUpdate() {
    std::vector<engine::Vec3> way;
    if (RouteGuide* r = route.get(); r && r->active()) way = r->Ahead();
    // Walk along the way, dropping an arrow every `spacing` metres from `first` on.
    size_t segment = 1;
    float along = 0;       // metres into the current segment
    float wanted = first;  // metres from the start of the way to the next arrow
    float walked = 0;      // metres of the way before the current segment
    for (auto& ref : arrows_) {
        engine::GameObject* arrow = ref.get();
        if (!arrow) continue;
        bool placed = false;
        while (segment < way.size()) {
            const engine::Vec3 a = way[segment - 1], b = way[segment];
            const float len = engine::Vec3::Distance(a, b);
            if (walked + len >= wanted && len > 0.01f) {
                along = wanted - walked;
                const engine::Vec3 dir = (b - a) / len;
                const engine::Vec3 at = a + dir * along;
                const float yaw = std::atan2(dir.x, dir.z) * engine::kRad2Deg;
                arrow->transform().SetPositionAndRotation({at.x, kLift, at.z},
                                                          engine::Quat::Euler(0, yaw, 0));
                placed = true;
                wanted += spacing;
                break;
            }
            walked += len;
            ++segment;
        }
        if (arrow->activeSelf() != placed) arrow->SetActive(placed);
    }
}

}  // namespace game::navigation
