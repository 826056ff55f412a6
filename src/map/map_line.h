#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace Zembla {

// A line the map views draw above the fog (a route, say): a polyline of world positions in one
// colour, `width` render-texture pixels wide at the views' own scale (as `icon_size` is for
// icons). Lines register themselves in a static list, in creation order; a line whose object is
// inactive, or that has fewer than two points, is not drawn.
class MapLine : public engine::Component {
public:
    engine::Color color{0.2f, 0.75f, 1.0f, 1};
    float width = 8;

    void Awake() override;
    void OnDestroy() override;

    void SetPoints(std::vector<engine::Vec3> points);
    void Clear() { SetPoints({}); }
    const std::vector<engine::Vec3>& points() const { return points_; }
    bool IsShown() const;
    // Counts every change of the points, so a view repaints when the line changes.
    uint64_t version() const { return version_; }

    static std::vector<MapLine*> GetAll();
    static void ClearRegistry();

private:
    std::vector<engine::Vec3> points_;
    uint64_t version_ = 0;
};

}  // namespace Zembla
