#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace engine {
class BoxCollider;
struct Bounds;
}  // namespace engine

namespace Zembla {

// The rectangle of the world the map covers: a unit box centred on the object, scaled by its
// scale and turned by its rotation. Width is scale.x, depth scale.z; scale.y plays no part.
class MapZone : public engine::Component {
public:
    // The box collider on the same object: an editing aid that never takes part in play.
    engine::Ref<engine::BoxCollider> collide;

    void Awake() override;

    // Moves the object to the box centre and scales it to the box size; the rotation stays.
    void SetBounds(const engine::Bounds& bound);

    engine::Vec3 GetCenter() const;
    // The zone's yaw in degrees, in [0, 360).
    float GetRotation() const;
    engine::Vec2 GetSize() const;
    engine::Vec2 GetExtents() const;

    // Strictly inside the zone's footprint; the height of the point is ignored.
    bool IsInside(engine::Vec3 pos) const;
    // (-1, -1) at one corner, (1, 1) at the opposite one; not clamped outside the zone.
    engine::Vec2 GetNormalizedPos(engine::Vec3 pos) const;
    // The point of the zone's middle plane at a normalised map position.
    engine::Vec3 GetWorldPosition(engine::Vec2 map_pos) const;
};

}  // namespace Zembla
