/*
 * Stores position, rotation and scale relative to the parent and works out world values on demand
 * by recursing up the parent chain. No world value is cached, so a read costs more the deeper the
 * object sits, and moving a parent needs no update of its children, whose version() stays the
 * same. World setters convert into the parent's space and then go through the local setters, which
 * raise the version. The links themselves, parent_ and children_, live in GameObject, and
 * SetParent and SetSiblingIndex edit them there.
 */
#include "platform/engine/transform.h"

#include <algorithm>

#include "platform/engine/game_object.h"

namespace engine {

Transform* Transform::parent() const {
    GameObject* p = owner_->parent_;
    return p ? &p->transform() : nullptr;
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
    const Transform* p = parent();
    // The parent's rotation goes on the left, so it is applied after the local one. Normalizing
    // keeps rounding errors from building up along a deep chain.
    return p ? (p->rotation() * localRotation_).Normalized() : localRotation_;
}

Vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    // Multiplies axis by axis and ignores rotations, so under a rotated parent with uneven scale
    // the result is only an approximation.
    return p ? Vec3::Scale(p->lossyScale(), localScale_) : localScale_;
}

void Transform::SetPosition(Vec3 world) {
    const Transform* p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(Quat world) {
    const Transform* p = parent();
    // Multiplying by the parent's inverse on the left cancels what rotation() will multiply back
    // in.
    SetLocalRotation(p ? p->rotation().Inverse() * world : world);
}

void Transform::SetPositionAndRotation(Vec3 world, Quat rot) {
    // The two calls are independent, since each converts through the parent only. The version
    // rises by two.
    SetPosition(world);
    SetRotation(rot);
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    // Scale, then rotate, then move; the parent then does the same to the result. With scale 2, no
    // rotation and position (5, 0, 0), the local point (1, 0, 0) becomes (7, 0, 0) in the parent's
    // space.
    Vec3 p = localRotation_ * Vec3::Scale(localScale_, local) + localPosition_;
    const Transform* par = parent();
    return par ? par->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Transform* par = parent();
    // The steps of TransformPoint are undone in reverse, outermost ancestor first. In the example
    // there, 7 - 5 = 2, and 2 / 2 gives back 1.
    Vec3 p = par ? par->InverseTransformPoint(world) : world;
    Vec3 unrotated = localRotation_.Inverse() * (p - localPosition_);
    // An axis scaled to zero has lost its coordinate, so it yields 0 instead of an infinity or
    // NaN.
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
            safeDiv(unrotated.z, localScale_.z)};
}

Mat4 Transform::localToWorldMatrix() const {
    Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
    const Transform* par = parent();
    return par ? par->localToWorldMatrix() * local : local;
}

void Transform::Translate(Vec3 delta, Space space) {
    // A Self delta is turned by the rotation but not scaled, so its length is in world units even
    // on a scaled object.
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vec3 axis, float degrees, Space space) {
    Quat q = Quat::AngleAxis(degrees, axis);
    // Multiplying on the right turns about the object's own axes; multiplying the world rotation
    // on the left turns about the world's axes.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(Vec3 euler, Space space) {
    Quat q = Quat::Euler(euler);
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::LookAt(Vec3 target, Vec3 up) {
    Vec3 dir = target - position();
    // A target within about a millionth of a unit gives no usable direction, so the rotation is
    // kept.
    if (dir.SqrLength() < 1e-12f) return;
    SetRotation(Quat::LookRotation(dir, up));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* np = newParent ? &newParent->gameObject() : nullptr;
    if (np == owner_->parent_) return;
    // The walk starts at the new parent itself, so parenting an object to itself is refused too.
    for (GameObject* p = np; p; p = p->parent_)
        if (p == owner_) return;  // would make a cycle
    // The world values must be read before the links change, because the getters follow parent_.
    Vec3 pos = position();
    Quat rot = rotation();
    Vec3 scale = lossyScale();
    if (GameObject* old = owner_->parent_) {
        auto& siblings = old->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), owner_), siblings.end());
    }
    owner_->parent_ = np;
    // The object becomes the last of its new siblings.
    if (np) np->children_.push_back(owner_);
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        Vec3 ps = newParent ? newParent->lossyScale() : Vec3::One();
        // Local scale is world scale over parent scale: 6 under a parent of 2 becomes 3. For a
        // zero parent scale no quotient exists, so the world figure is stored as it is.
        auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
        SetLocalScale({safeDiv(scale.x, ps.x), safeDiv(scale.y, ps.y), safeDiv(scale.z, ps.z)});
    }
    // Raises the version even when the local values were kept, since the world pose may have
    // changed with the parent.
    Touch();
    owner_->RefreshHierarchyActivity(np ? np->activeInHierarchy() : true);
}

int Transform::childCount() const {
    return static_cast<int>(owner_->children_.size());
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return &owner_->children_[static_cast<size_t>(index)]->transform();
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        // "Body/Arm" looks for "Body" among the children, then for "Arm" below it. The first match
        // at each level is final: a later sibling of the same name is not tried if the rest of the
        // path fails. An empty path returns this transform.
        std::string_view part = path.substr(0, slash);
        Transform* next = nullptr;
        for (GameObject* c : current->owner_->children_)
            if (c->name == part && !c->IsDestroyed()) {
                next = &c->transform();
                break;
            }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform& other) const {
    // The walk begins at this transform, so a transform counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent())
        if (t == &other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    GameObject* p = owner_->parent_;
    if (!p) return 0;
    auto& siblings = p->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), owner_) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    GameObject* p = owner_->parent_;
    if (!p) return;
    auto& siblings = p->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), owner_), siblings.end());
    // Clamped after the removal, when size() is the slot past the last remaining sibling. This is
    // what lets SetAsLastSibling pass a huge index: with three siblings, two remain and the index
    // becomes 2.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, owner_);
    Touch();
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent()) t = t->parent();
    return *t;
}

}  // namespace engine
