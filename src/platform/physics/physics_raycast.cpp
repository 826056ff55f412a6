// Ray tests. Bullet's broadphase picks the objects whose bounds the ray crosses; boxes, spheres
// and capsules are then intersected exactly (Bullet's iterative convex ray test loses
// centimetres on the large boxes of a city and can flip normals), anything else goes to Bullet's
// test for that shape.

#include "platform/physics/physics_raycast.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::physics_detail {

namespace {

constexpr float kParallel = 1e-12f;

// Ray o + t d against an axis-aligned box of half extents `half` centred on the origin.
bool RayBox(const btVector3& o, const btVector3& d, const btVector3& half, float& t,
            btVector3& normal) {
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < kParallel) {
            if (std::fabs(o[i]) > half[i]) return false;
            continue;
        }
        float t1 = (-half[i] - o[i]) / d[i];
        float t2 = (half[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > enter) {
            enter = t1;
            axis = i;
        }
        leave = std::min(leave, t2);
        if (enter > leave) return false;
    }
    if (axis < 0 || enter < 0 || enter > 1) return false;  // inside, behind or beyond
    normal.setZero();
    normal[axis] = d[axis] > 0 ? -1.0f : 1.0f;
    t = enter;
    return true;
}

// First entry into a sphere of radius r at c; false when o is inside.
bool RaySphere(const btVector3& o, const btVector3& d, const btVector3& c, float r, float& t) {
    btVector3 m = o - c;
    float a = d.dot(d), b = m.dot(d), k = m.dot(m) - r * r;
    if (k < 0 || a < kParallel) return false;
    float disc = b * b - a * k;
    if (disc < 0) return false;
    t = (-b - std::sqrt(disc)) / a;
    return t >= 0 && t <= 1;
}

bool RayCapsule(const btVector3& o, const btVector3& d, int up, float halfHeight, float r, float& t,
                btVector3& normal) {
    // Inside when closer to the core segment than the radius.
    btVector3 nearest(0, 0, 0);
    nearest[up] = std::clamp(o[up], -halfHeight, halfHeight);
    if ((o - nearest).length2() < r * r) return false;
    // The capsule is a cylinder side and two spheres; its first entry is the earliest of theirs.
    float best = 2;
    btVector3 bestNormal(0, 0, 0);
    btVector3 op = o, dp = d;
    op[up] = 0;
    dp[up] = 0;
    float a = dp.dot(dp);
    if (a > kParallel) {
        float b = op.dot(dp), k = op.dot(op) - r * r;
        float disc = b * b - a * k;
        if (disc >= 0) {
            float tc = (-b - std::sqrt(disc)) / a;
            float along = o[up] + tc * d[up];
            if (tc >= 0 && tc <= 1 && std::fabs(along) <= halfHeight) {
                best = tc;
                bestNormal = (op + dp * tc) / r;
            }
        }
    }
    for (float side : {-1.0f, 1.0f}) {
        btVector3 c(0, 0, 0);
        c[up] = side * halfHeight;
        float ts = 0;
        if (RaySphere(o, d, c, r, ts) && ts < best) {
            best = ts;
            bestNormal = (o + d * ts - c) / r;
        }
    }
    if (best > 1) return false;
    t = best;
    normal = bestNormal;
    return true;
}

// Bullet's own test of one shape, for meshes, hulls and shapes the module does not own.
bool RayGeneric(const btCollisionObject* object, const btCollisionShape* shape,
                const btTransform& pose, const btVector3& from, const btVector3& to,
                RayHitRecord& out) {
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
    btCollisionWorld::rayTestSingle(a, b, const_cast<btCollisionObject*>(object), shape, pose, cb);
    // Bullet reports a ray that starts inside a convex shape as a hit right at the start.
    if (!cb.hasHit() || cb.m_closestHitFraction <= 1e-6f) return false;
    out.fraction = cb.m_closestHitFraction;
    out.normal = cb.m_hitNormalWorld;
    return true;
}

bool RayShape(const btCollisionObject* object, const btCollisionShape* shape,
              const btTransform& pose, const btVector3& from, const btVector3& to,
              RayHitRecord& out) {
    if (!ColliderOfShape(shape)) return RayGeneric(object, shape, pose, from, to, out);
    const btVector3 o = pose.invXform(from);
    const btVector3 d = pose.invXform(to) - o;
    float t = 0;
    btVector3 n(0, 1, 0);
    bool hit = false;
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            hit = RayBox(o, d, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), t,
                         n);
            break;
        case SPHERE_SHAPE_PROXYTYPE: {
            float r = static_cast<const btSphereShape*>(shape)->getRadius();
            hit = RaySphere(o, d, btVector3(0, 0, 0), r, t);
            if (hit) n = (o + d * t) / r;
            break;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto* capsule = static_cast<const btCapsuleShape*>(shape);
            hit = RayCapsule(o, d, capsule->getUpAxis(), capsule->getHalfHeight(),
                             capsule->getRadius(), t, n);
            break;
        }
        default:
            return RayGeneric(object, shape, pose, from, to, out);
    }
    if (!hit) return false;
    out.fraction = t;
    out.normal = pose.getBasis() * n;
    return true;
}

// Collects the objects whose bounds the segment crosses.
struct BroadphaseRay : btBroadphaseRayCallback {
    BroadphaseRay(const btVector3& from, const btVector3& to, const QueryFilter& f) : filter(f) {
        btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1.0f / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = dir.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        if (filter.Object(proxy))
            objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    const QueryFilter& filter;
    std::vector<const btCollisionObject*> objects;
};

}  // namespace

bool QueryFilter::Object(const btBroadphaseProxy* proxy) const {
    const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (obj == ignore) return false;
    const ObjectTag* tag = TagOf(obj);
    if (!tag) {
        return foreignObjects && (proxy->m_collisionFilterGroup & mask) &&
               (group & proxy->m_collisionFilterMask);
    }
    if (tag->trigger && !includeTriggers) return false;
    if (bulletFilter)
        return (proxy->m_collisionFilterGroup & mask) && (group & proxy->m_collisionFilterMask);
    return static_cast<uint32_t>(proxy->m_collisionFilterGroup) & layerMask;
}

bool QueryFilter::Part(const Collider* c) const {
    if (!c) return foreignObjects;
    int layer = c->state().layer;
    if (bulletFilter) return (world->GroupOf(layer) & mask) && (group & world->MaskOf(layer));
    return (layerMask >> layer) & 1u;
}

std::vector<RayHitRecord> CastRay(WorldState& w, const btVector3& from, const btVector3& to,
                                  const QueryFilter& filter, bool closestOnly) {
    std::vector<RayHitRecord> hits;
    BroadphaseRay broad(from, to, filter);
    w.broadphase.rayTest(from, to, broad);
    auto add = [&](const RayHitRecord& h) {
        if (closestOnly) {
            if (hits.empty())
                hits.push_back(h);
            else if (h.fraction < hits[0].fraction)
                hits[0] = h;
            return;
        }
        // A mesh may report several faces; keep the nearest per collider.
        auto same = std::find_if(hits.begin(), hits.end(), [&](const RayHitRecord& o) {
            return o.object == h.object && o.collider == h.collider;
        });
        if (same == hits.end())
            hits.push_back(h);
        else if (h.fraction < same->fraction)
            *same = h;
    };
    for (const btCollisionObject* obj : broad.objects) {
        const ObjectTag* tag = TagOf(obj);
        RayHitRecord rec;
        rec.object = obj;
        if (tag && !tag->collider) {
            // A body: each child on its own, with its own layer.
            const auto* compound = static_cast<const btCompoundShape*>(obj->getCollisionShape());
            for (int i = 0; i < compound->getNumChildShapes(); ++i) {
                const btCollisionShape* child = compound->getChildShape(i);
                rec.collider = ColliderOfShape(child);
                if (!filter.Part(rec.collider)) continue;
                btTransform pose = obj->getWorldTransform() * compound->getChildTransform(i);
                if (RayShape(obj, child, pose, from, to, rec)) add(rec);
            }
            continue;
        }
        rec.collider = tag ? tag->collider : nullptr;
        if (!filter.Part(rec.collider)) continue;
        if (RayShape(obj, obj->getCollisionShape(), obj->getWorldTransform(), from, to, rec))
            add(rec);
    }
    return hits;
}

}  // namespace engine::physics_detail
