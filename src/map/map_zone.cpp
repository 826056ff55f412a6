#include "map/map_zone.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/physics/collider.h"

namespace Zembla {

void MapZone::Awake() {
    // The zone is drawn only to place it in the level editor; in play it stays invisible and
    // its collider never touches anything. The engine has no editor mode, so it is always play.
    if (auto* renderer = gameObject().GetComponent<engine::MeshRenderer>())
        renderer->SetEnabled(false);
    collide = gameObject().GetComponent<engine::BoxCollider>();
    if (engine::BoxCollider* box = collide.get()) {
        box->SetCenter(engine::Vec3::Zero());
        box->SetSize(engine::Vec3::One());
        box->SetEnabled(false);
    }
}

void MapZone::SetBounds(const engine::Bounds& bound) {
    transform().SetPosition(bound.center);
    transform().SetLocalScale(bound.size());
}

engine::Vec3 MapZone::GetCenter() const {
    return transform().position();
}

float MapZone::GetRotation() const {
    float yaw = std::fmod(transform().eulerAngles().y, 360.0f);
    if (yaw < 0) yaw += 360.0f;
    if (yaw >= 360.0f) yaw -= 360.0f;
    return yaw;
}

engine::Vec2 MapZone::GetSize() const {
    const engine::Vec3 s = transform().localScale();
    return {s.x, s.z};
}

engine::Vec2 MapZone::GetExtents() const {
    const engine::Vec3 s = transform().localScale();
    return {s.x * 0.5f, s.z * 0.5f};
}

bool MapZone::IsInside(engine::Vec3 pos) const {
    const engine::Vec3 local = transform().InverseTransformPoint(pos);
    return local.x > -0.5f && local.x < 0.5f && local.z > -0.5f && local.z < 0.5f;
}

engine::Vec2 MapZone::GetNormalizedPos(engine::Vec3 pos) const {
    const engine::Vec3 local = transform().InverseTransformPoint(pos);
    return {local.x * 2.0f, local.z * 2.0f};
}

engine::Vec3 MapZone::GetWorldPosition(engine::Vec2 map_pos) const {
    return transform().TransformPoint({map_pos.x * 0.5f, 0.0f, map_pos.y * 0.5f});
}

}  // namespace Zembla
