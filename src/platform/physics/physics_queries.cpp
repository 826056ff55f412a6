// Ray casts, sphere casts and overlap tests.

#include <algorithm>
#include <cmath>

#include "platform/physics/physics_bullet.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/physics_raycast.h"

namespace engine {

using namespace physics_detail;

namespace {

// Sweeps this close to the start are the sphere starting in contact: not hits.
constexpr float kStartEpsilon = 1e-6f;

// Gives the child of a compound that a sweep hit, or -1 for a plain shape; ResolveCollider then
// takes the collider from the object's tag, or falls back to child 0 on a body.
int ChildIndex(const btCollisionObject* obj, const btCollisionWorld::LocalShapeInfo* info) {
    if (!info || !obj->getCollisionShape()->isCompound()) return -1;
    return info->m_triangleIndex;
}

// Keeps the nearest accepted hit of a sphere sweep. Objects are filtered before the narrow test
// and parts after it, because the children of one body may sit on different layers and its proxy
// holds just their union.
class SweepCallback : public btCollisionWorld::ConvexResultCallback {
public:
    explicit SweepCallback(const QueryFilter& filter) : filter_(filter) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter_.Object(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        // Returning the unchanged limit drops this hit and lets the sweep go on looking as far as
        // before.
        if (r.m_hitFraction <= kStartEpsilon) return m_closestHitFraction;
        const btCollisionObject* obj = r.m_hitCollisionObject;
        Collider* c = ResolveCollider(obj, ChildIndex(obj, r.m_localShapeInfo));
        if (!filter_.Part(c)) return m_closestHitFraction;
        found = true;
        hit.object = obj;
        hit.collider = c;
        hit.fraction = r.m_hitFraction;
        hit.normal = normalInWorld ? r.m_hitNormalLocal
                                   : obj->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Bullet gives this point in world space in spite of its name, so SphereCast passes it on
        // untransformed.
        point = r.m_hitPointLocal;
        // Lowering the limit makes Bullet leave out anything farther, so the last accepted hit is
        // the nearest.
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
    bool found = false;
    RayHitRecord hit;
    btVector3 point{0, 0, 0};

private:
    QueryFilter filter_;
};

// Collects the distinct colliders that touch the probe sphere. Bullet reports one contact point at
// a time and may pass the probe as either of the two objects, so the probe's address is needed to
// tell which side is the other one.
class OverlapCallback : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCallback(const QueryFilter& filter, const btCollisionObject* probe)
        : filter_(filter), probe_(probe) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter_.Object(proxy); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        // Bullet also reports pairs that are close but still apart; a distance of exactly 0 counts
        // as touching.
        if (cp.getDistance() > 0) return 0;
        const bool probeFirst = w0->getCollisionObject() == probe_;
        const btCollisionObject* obj =
            probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        int index = probeFirst ? i1 : i0;
        Collider* c = ResolveCollider(obj, obj->getCollisionShape()->isCompound() ? index : -1);
        // Several contact points can name one collider, hence the search before adding.
        if (c && filter_.Part(c) && std::find(found.begin(), found.end(), c) == found.end())
            found.push_back(c);
        return 0;
    }
    std::vector<Collider*> found;

private:
    QueryFilter filter_;
    const btCollisionObject* probe_;
};

// Turns a fraction of the segment into world values: with a length of 8, a fraction of 0.25 gives
// a distance of 2 and a point a quarter of the way along. Without a collider the object and body
// are null.
RaycastHit ToHit(const RayHitRecord& f, const btVector3& from, const btVector3& to, float length) {
    RaycastHit h;
    h.collider = f.collider;
    h.gameObject = f.collider ? &f.collider->gameObject() : nullptr;
    h.rigidbody = f.collider ? f.collider->attachedRigidbody() : nullptr;
    h.point = FromBullet(from.lerp(to, f.fraction));
    h.normal = FromBullet(f.normal.normalized());
    h.distance = f.fraction * length;
    return h;
}

// Checks the input and makes the segment for a cast; false means the query finds nothing.
// Direction (0, 0, 2) with distance 10 ends at origin + (0, 0, 10), since the direction is
// normalised first. Positive infinity becomes kMaxQueryDistance, which also caps finite distances.
bool RayEnds(Vec3 origin, Vec3 direction, float maxDistance, btVector3& from, btVector3& to,
             float& length) {
    Vec3 dir = direction.Normalized();
    if (dir == Vec3::Zero() || !IsFinite(origin) || std::isnan(maxDistance)) return false;
    length =
        std::isfinite(maxDistance) ? std::min(maxDistance, kMaxQueryDistance) : kMaxQueryDistance;
    if (length <= 0) return false;
    from = ToBullet(origin);
    to = ToBullet(origin + dir * length);
    return true;
}

// foreignObjects and bulletFilter keep their false defaults, so these queries go by layer and skip
// objects without a tag.
QueryFilter LayerFilter(const WorldState& w, uint32_t layerMask, bool includeTriggers) {
    QueryFilter f;
    f.layerMask = layerMask;
    f.world = &w;
    f.includeTriggers = includeTriggers;
    return f;
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                uint32_t layerMask, bool includeTriggers) {
    btVector3 from, to;
    float length = 0;
    if (!RayEnds(origin, direction, maxDistance, from, to, length)) return std::nullopt;
    // Applies queued shape, owner and body changes first, or the ray would test stale Bullet
    // objects.
    state_->Flush();
    auto hits = CastRay(*state_, from, to, LayerFilter(*state_, layerMask, includeTriggers), true);
    if (hits.empty()) return std::nullopt;
    return ToHit(hits.front(), from, to, length);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                 uint32_t layerMask, bool includeTriggers) {
    std::vector<RaycastHit> out;
    btVector3 from, to;
    float length = 0;
    if (!RayEnds(origin, direction, maxDistance, from, to, length)) return out;
    state_->Flush();
    auto hits = CastRay(*state_, from, to, LayerFilter(*state_, layerMask, includeTriggers), false);
    std::sort(hits.begin(), hits.end(),
              [](const RayHitRecord& a, const RayHitRecord& b) { return a.fraction < b.fraction; });
    out.reserve(hits.size());
    for (const RayHitRecord& f : hits) out.push_back(ToHit(f, from, to, length));
    return out;
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(Vec3 origin, float radius, Vec3 direction,
                                                   float maxDistance, uint32_t layerMask,
                                                   bool includeTriggers) {
    btVector3 from, to;
    float length = 0;
    if (!std::isfinite(radius) || radius <= 0) return std::nullopt;
    if (!RayEnds(origin, direction, maxDistance, from, to, length)) return std::nullopt;
    state_->Flush();
    btSphereShape sphere(radius);
    SweepCallback cb(LayerFilter(*state_, layerMask, includeTriggers));
    btTransform start(btQuaternion::getIdentity(), from), end(btQuaternion::getIdentity(), to);
    state_->world.convexSweepTest(&sphere, start, end, cb);
    if (!cb.found) return std::nullopt;
    RaycastHit h = ToHit(cb.hit, from, to, length);
    // ToHit put the sphere's centre here, so the touching point replaces it, while the distance
    // stays the centre's travel: radius 1 swept 10 units down from y = 5 onto ground at y = 0
    // stops at fraction 0.4, distance 4, point y = 0.
    h.point = FromBullet(cb.point);
    return h;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, uint32_t layerMask,
                                                   bool includeTriggers) {
    if (!IsFinite(center) || !std::isfinite(radius) || radius <= 0) return {};
    state_->Flush();
    btSphereShape sphere(radius);
    // The probe is not added to the world; contactTest needs just its shape and pose.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(center)));
    OverlapCallback cb(LayerFilter(*state_, layerMask, includeTriggers), &probe);
    state_->world.contactTest(&probe, cb);
    // Sorting by serial makes the result independent of the order in which Bullet finds the pairs.
    std::sort(cb.found.begin(), cb.found.end(),
              [](const Collider* a, const Collider* b) { return a->serial() < b->serial(); });
    return cb.found;
}

// Casts between given end points under Bullet's group and mask rules instead of layers, and also
// sees objects the module does not own. For those the collider is null and the body is looked up
// from the Bullet object.
std::optional<BulletRayHit> BulletRayCast(PhysicsWorld& world, const btVector3& from,
                                          const btVector3& to, int group, int mask,
                                          const btCollisionObject* ignore, bool hitTriggers) {
    WorldState& w = world.state();
    w.Flush();
    QueryFilter filter;
    filter.bulletFilter = true;
    filter.group = group;
    filter.mask = mask;
    filter.world = &w;
    filter.ignore = ignore;
    filter.includeTriggers = hitTriggers;
    filter.foreignObjects = true;
    auto hits = CastRay(w, from, to, filter, true);
    if (hits.empty()) return std::nullopt;
    const RayHitRecord& f = hits.front();
    BulletRayHit hit;
    hit.object = f.object;
    hit.collider = f.collider;
    hit.rigidbody = f.collider ? f.collider->attachedRigidbody() : RigidbodyFromBullet(f.object);
    hit.fraction = f.fraction;
    hit.point = from.lerp(to, f.fraction);
    hit.normal = f.normal.normalized();
    hit.distance = (to - from).length() * f.fraction;
    return hit;
}

}  // namespace engine
