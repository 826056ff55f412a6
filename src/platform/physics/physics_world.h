#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/engine_module.h"
#include "platform/engine/math.h"
#include "platform/physics/physics_types.h"

namespace engine {

class Engine;
namespace physics_detail {
struct WorldState;
}

// The physics simulation of a running game. Each fixed step it places bodies that code moved,
// advances the simulation by exactly that step, copies the poses back to the transforms and then
// delivers trigger and collision events.
class PhysicsWorld : public EngineModule {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    void OnFixedStep(float dt) override;

    Vec3 gravity() const;
    void SetGravity(Vec3 g);

    // Whether colliders on layers a and b pass through each other (and miss each other's
    // triggers). Symmetric; by default every layer collides with every layer.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;
    // The layers that a collider on `layer` collides with, as a mask.
    uint32_t LayerCollisionMask(int layer) const;

    // Queries see colliders as they were placed at the last step (or at creation); call
    // SyncTransforms() first to see transform moves made since.
    std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction,
                                      float maxDistance = kMaxQueryDistance,
                                      uint32_t layerMask = kDefaultRaycastLayers,
                                      bool includeTriggers = false);
    // Every collider the ray passes through, nearest first.
    std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction,
                                       float maxDistance = kMaxQueryDistance,
                                       uint32_t layerMask = kDefaultRaycastLayers,
                                       bool includeTriggers = false);
    // Sweeps a sphere from origin along direction; the first collider it touches.
    std::optional<RaycastHit> SphereCast(Vec3 origin, float radius, Vec3 direction,
                                         float maxDistance = kMaxQueryDistance,
                                         uint32_t layerMask = kDefaultRaycastLayers,
                                         bool includeTriggers = false);
    // Colliders touching or inside the sphere, in creation order.
    std::vector<Collider*> OverlapSphere(Vec3 center, float radius, uint32_t layerMask = kAllLayers,
                                         bool includeTriggers = false);

    // Places every body and collider at its transform now instead of at the next step.
    void SyncTransforms();

    physics_detail::WorldState& state() const { return *state_; }

private:
    std::unique_ptr<physics_detail::WorldState> state_;
};

// Installs the physics module on the engine (once; later calls return the same module).
PhysicsWorld& InstallPhysics(Engine& engine);

}  // namespace engine
