/*
 * Builds tyre-mark geometry one section at a time and works out how far a section has faded.
 * AddSkidMark takes the index it returned earlier, links the new section to that one and derives
 * the edge points from the direction between them. OpacityAt works from age alone, so an expired
 * section keeps its slot until it is overwritten or Clear runs.
 */
#include "platform/graphics/skidmarks.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/graphics/graphics_registry.h"

namespace engine {

namespace {
LiveList<Skidmarks>& Live(Engine& engine) {
    return GraphicsRegistry::Of(engine).skidmarks;
}
}  // namespace

const LiveList<Skidmarks>& Skidmarks::live(Engine& engine) {
    return Live(engine);
}
void Skidmarks::OnBecameLive() {
    Live(engine()).Add(this);
}
void Skidmarks::OnBecameDormant() {
    Live(engine()).Remove(this);
}

int Skidmarks::AddSkidMark(Vec3 position, Vec3 normal, float intensity, int lastIndex) {
    if (intensity <= 0) return -1;
    intensity = std::min(intensity, 1.0f);
    const int cap = std::max(2, maxMarks);
    // An index kept from before Clear can lie past the end; it then starts a new mark.
    if (lastIndex >= static_cast<int>(sections_.size())) lastIndex = -1;
    if (lastIndex >= 0 &&
        (sections_[lastIndex].position - position).SqrLength() < minDistance * minDistance)
        return lastIndex;

    Section s;
    s.normal = normal.SqrLength() > 1e-8f ? normal.Normalized() : Vec3::Up();
    s.position = position + s.normal * groundOffset;
    s.intensity = intensity;
    s.time = engine().time().time;
    s.lastIndex = lastIndex;
    if (lastIndex >= 0) {
        Section& prev = sections_[lastIndex];
        Vec3 along = s.position - prev.position;
        // Half the width goes to each side: with markWidth 0.3 the edges lie 0.15 from the centre.
        Vec3 side = Vec3::Cross(along, s.normal).Normalized() * (markWidth * 0.5f);
        s.left = s.position + side;
        s.right = s.position - side;
        if (prev.lastIndex < 0) {
            // The first section of a mark takes the direction of the second.
            prev.left = prev.position + side;
            prev.right = prev.position - side;
        }
    } else {
        // There is no direction yet, so the section has zero width until a second one joins it.
        s.left = s.right = s.position;
    }

    int index;
    if (static_cast<int>(sections_.size()) < cap) {
        sections_.push_back(s);
        index = static_cast<int>(sections_.size()) - 1;
    } else {
        index = next_;
        // Whoever pointed at the overwritten section now starts a fresh mark.
        for (Section& other : sections_)
            if (other.lastIndex == index) other.lastIndex = -1;
        // The new section may continue from the very slot it is about to take, which would link it
        // to itself.
        if (s.lastIndex == index) s.lastIndex = -1;
        sections_[index] = s;
        next_ = (next_ + 1) % cap;
    }
    ++version_;
    return index;
}

void Skidmarks::Clear() {
    sections_.clear();
    next_ = 0;
    ++version_;
}

float Skidmarks::OpacityAt(const Section& s, double now) const {
    double age = now - s.time;
    if (lifetime <= 0) return s.intensity;
    if (age >= lifetime) return 0;
    double fadeStart = lifetime - std::max(0.0f, fadeSeconds);
    // With fadeSeconds at 0, fadeStart equals lifetime and this returns, so the division below
    // never sees zero.
    if (age <= fadeStart) return s.intensity;
    // With lifetime 40 and fadeSeconds 10, fading starts at age 30, and at age 35 half the
    // intensity is left.
    return s.intensity * static_cast<float>(1.0 - (age - fadeStart) / (lifetime - fadeStart));
}

}  // namespace engine
