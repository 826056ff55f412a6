#pragma once

// Private to the physics module: the Bullet objects behind the components and the world.

#include <btBulletDynamicsCommon.h>

#include <compare>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace engine::physics_detail {

struct WorldState;

// userIndex of every collision object and shape the module owns.
constexpr int kOwnedTag = 0x51de5;
// Solid pairs closer than this count as touching (resting contacts hover around zero).
constexpr float kContactOffset = 0.01f;

// Stored in the userPointer of each owned collision object.
struct ObjectTag {
    Rigidbody* body = nullptr;     // the body the object moves with, null when static
    Collider* collider = nullptr;  // the collider of a standalone object; null for a body
    bool trigger = false;
};

struct BodyState {
    explicit BodyState(Rigidbody& owner);
    ~BodyState();

    Rigidbody* owner;
    WorldState* world = nullptr;  // set while the component is live in a world
    size_t index = 0;             // position in WorldState::bodies
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    ObjectTag tag;
    std::vector<Collider*> solids;    // compound children, in child order after a rebuild
    std::vector<Collider*> triggers;  // standalone objects that follow the body
    btVector3 com{0, 0, 0};           // centre of mass in the object's unscaled frame
    bool comOverride = false;
    btVector3 inertia{1, 1, 1};
    bool inWorld = false;
    bool dirty = false;  // compound and mass properties to rebuild
    bool queued = false;
    uint64_t stamp = 0;  // transform chain stamp at the last placement
    Vec3 scale = Vec3::One();
    float dampingDt = -1;  // step length the Bullet damping was worked out for
    btVector3 preStepVelocity{0, 0, 0};
    btTransform written = btTransform::getIdentity();  // last pose copied to the transform
};

enum class Placement { None, Standalone, Compound };

struct ColliderState {
    explicit ColliderState(Collider& owner) : owner(&owner) {}
    ~ColliderState();

    Collider* owner;
    WorldState* world = nullptr;
    size_t index = 0;                      // position in WorldState::colliders
    std::unique_ptr<btTriangleMesh> mesh;  // triangles of a concave mesh shape
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // standalone object (static or trigger)
    ObjectTag tag;
    Rigidbody* body = nullptr;  // the body it is part of
    Placement placement = Placement::None;
    btTransform local = btTransform::getIdentity();  // relative to the body's object, or world
    bool ownerResolved = false;
    bool shapeDirty = true;
    bool queued = false;
    uint64_t stamp = 0;
    Vec3 scale = Vec3::One();
    int layer = 0;
    bool trigger = false;
    float volume = 0;
};

struct PairKey {
    uint64_t a = 0, b = 0;  // collider serials, a < b
    bool trigger = false;
    auto operator<=>(const PairKey&) const = default;
};

struct PairRecord {
    Collider* a = nullptr;
    Collider* b = nullptr;
};

enum class EventType { Enter, Stay, Exit, Collision };

struct PendingEvent {
    EventType type = EventType::Enter;
    PairKey key;
    Ref<Collider> self, other;
    Ref<GameObject> selfObject, selfBodyObject;
    Collision collision;
};

class FilterCallback : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

struct WorldState {
    explicit WorldState(PhysicsWorld& module);
    ~WorldState();

    PhysicsWorld* module;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    FilterCallback filter;
    uint32_t layerMasks[kLayerCount];

    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> colliders;
    std::vector<Collider*> dirtyColliders;
    std::vector<Rigidbody*> dirtyBodies;
    bool topologyDirty = false;
    float lastDt = 0.02f;

    std::map<PairKey, PairRecord> pairs;
    std::deque<PendingEvent> events;
    bool dispatching = false;
    bool tearingDown = false;

    // --- Registration (physics_sync.cpp) ---
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void AddCollider(Collider& c);
    // Exits of the collider's trigger pairs are delivered, unless it is being freed.
    void RemoveCollider(Collider& c, bool freeing = false);
    void MarkDirty(Collider& c, bool shapeChanged);
    void MarkDirty(Rigidbody& rb);
    // Re-adds a body so that pair filtering (kinematic, layers) is worked out again.
    void Refilter(Rigidbody& rb);
    void RefilterAll();

    // --- Placement (physics_sync.cpp) ---
    // Builds and places whatever is dirty. Queries call it so that new colliders show at once.
    void Flush();
    // Before a step: picks up transform moves made by code.
    void SyncFromTransforms();
    // After a step: copies body poses to the transforms.
    void SyncToTransforms();
    void PlaceBodyTriggers(Rigidbody& rb);
    void UpdateDamping(Rigidbody& rb, float dt);

    // --- Events (physics_events.cpp) ---
    void CollectContacts();
    void DropPairsOf(Collider& c, bool deliverExits);
    void Drain();

    // --- Helpers ---
    int GroupOf(int layer) const { return static_cast<int>(1u << (layer & 31)); }
    int MaskOf(int layer) const { return static_cast<int>(layerMasks[layer & 31]); }
    bool LayersCollide(int a, int b) const { return (layerMasks[a & 31] >> (b & 31)) & 1u; }

private:
    void ResolveOwner(Collider& c);
    void Detach(Collider& c);
    void Place(Collider& c);
    void PlaceStandalone(Collider& c);
    void RebuildBody(Rigidbody& rb);
    void ComputeMassProperties(Rigidbody& rb);
    void ApplyBodyFilter(Rigidbody& rb);
    void WakeAround(const btCollisionObject& object);
};

// --- Shared helpers ---
const ObjectTag* TagOf(const btCollisionObject* object);
Collider* ColliderOfShape(const btCollisionShape* shape);
// The collider behind a collision object (childIndex picks a compound child).
Collider* ResolveCollider(const btCollisionObject* object, int childIndex);
// Mixes the pointer and version of every object from `from` up to (not including) `stopAt`.
uint64_t ChainStamp(const GameObject* from, const GameObject* stopAt);
btTransform ObjectPose(const GameObject& object);
// Pose of the body's object as the Bullet body has it.
btTransform BodyObjectPose(const BodyState& b);
// Builds the Bullet shape of a collider for the given world scale; null when it has none.
void BuildShape(Collider& c, Vec3 scale);
// Mass, flags, gravity and axis locks of the Bullet body from the component's settings.
void ApplyMotionType(Rigidbody& rb);
Vec3 ColliderCenter(const Collider& c);
Vec3 Abs(Vec3 v);
bool IsFinite(Vec3 v);

}  // namespace engine::physics_detail
