#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

// Layers are 0..31; a layer mask has bit (1 << layer) set for every layer it lets through.
constexpr int kLayerCount = 32;
constexpr int kDefaultLayer = 0;
constexpr int kIgnoreRaycastLayer = 2;
constexpr uint32_t kAllLayers = 0xffffffffu;
// What queries look at unless told otherwise: every layer but "Ignore Raycast".
constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);

// Longest distance a query looks when given an unbounded one.
constexpr float kMaxQueryDistance = 100000.0f;

// One hit of a ray or sphere cast. The pointers stay valid until the end of the frame.
struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;  // the collider's own object
    Rigidbody* rigidbody = nullptr;    // the body the collider belongs to, or null when static
    Vec3 point;
    Vec3 normal;  // surface normal at the hit, pointing back toward the caster
    float distance = 0;
};

struct ContactPoint {
    Vec3 point;
    Vec3 normal;           // points from the other collider toward this one
    float separation = 0;  // negative while the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What OnCollisionEnter receives: everything is seen from the receiving side.
struct Collision {
    Collider* collider = nullptr;      // the other collider
    GameObject* gameObject = nullptr;  // the other collider's own object
    Rigidbody* rigidbody = nullptr;    // the other collider's body, or null when it is static
    // Velocity of the other side relative to this one just before the contact began.
    Vec3 relativeVelocity;
    std::vector<ContactPoint> contacts;
};

}  // namespace engine
