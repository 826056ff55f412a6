#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/graphics/registry.h"

namespace engine {

// Tyre marks on the ground: wheels add one section per step while they slide, and each section
// joins the previous one of the same wheel into a quad. The marks live in a ring of `maxMarks`
// sections (the oldest are overwritten) and fade out over their last `fadeSeconds` of life.
class Skidmarks : public Component {
public:
    struct Section {
        Vec3 position;
        Vec3 normal;
        Vec3 left, right;  // edge points, lifted a little off the ground
        float intensity = 0;
        double time = 0;  // game time when laid
        int lastIndex = -1;
    };

    int maxMarks = 2048;
    float markWidth = 0.3f;
    float groundOffset = 0.02f;
    float minDistance = 0.1f;  // closer sections are skipped (the last index is returned again)
    float lifetime = 40;       // seconds a mark stays
    float fadeSeconds = 10;    // of which the last ones fade it out
    Color color{0.08f, 0.08f, 0.08f, 1};

    // Adds a section at a contact point and returns its index, to pass as `lastIndex` next time;
    // pass -1 to start a new mark. Intensity (0..1) is the mark's opacity. Returns -1 when the
    // intensity is zero or less.
    int AddSkidMark(Vec3 position, Vec3 normal, float intensity, int lastIndex);
    void Clear();

    const std::vector<Section>& sections() const { return sections_; }
    int sectionCount() const { return static_cast<int>(sections_.size()); }
    // Opacity of a section at a given game time, fading included.
    float OpacityAt(const Section& s, double now) const;
    // Grows with every change of the sections.
    uint64_t version() const { return version_; }

    static const LiveList<Skidmarks>& live(Engine& engine);

protected:
    void OnBecameLive() override;
    void OnBecameDormant() override;

private:
    std::vector<Section> sections_;
    int next_ = 0;
    uint64_t version_ = 1;
};

}  // namespace engine
