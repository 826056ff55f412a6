#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "map/vector2i_data.h"
#include "platform/engine/math.h"

namespace Zembla {

class MapSceneData;

// The point-in-fog test done the plain way: every stored circle in turn, a hit when the point's
// distance along the ground (heights left out) to the circle's world centre is less than the
// radius.
bool IsRevealedLinear(const MapSceneData& data, engine::Vec3 world_pos);

// The stored circles with their world centres worked out once (the same arithmetic as above),
// and the same linear scan over them: for checking and timing many points against one set.
struct FogCircle {
    engine::Vec3 centre;
    float radius;
};
std::vector<FogCircle> FogCirclesOf(const MapSceneData& data);
bool IsRevealedLinear(const std::vector<FogCircle>& circles, engine::Vec3 world_pos);

// The same answers as IsRevealedLinear, found through a uniform grid over the world: each
// circle is listed in the cells its reach touches, so a test looks only at the circles of the
// point's own cell and runs the very same comparison on them. The grid follows the scene data
// by its change counter and rebuilds itself when the zone or the grid precision change, since
// those move every circle's centre.
class FogIndex {
public:
    bool IsRevealed(const std::shared_ptr<MapSceneData>& data, engine::Vec3 world_pos);
    // Brings the index up to date with the data and the current zone.
    void Sync(const std::shared_ptr<MapSceneData>& data);
    size_t circleCount() const { return circles_.size(); }

private:
    struct Circle {
        engine::Vec3 centre;
        float radius;
    };
    // What places the circles' centres: the zone (by its transform's change counter) and the
    // grid precision.
    struct Frame {
        const void* settings = nullptr;
        const void* zone = nullptr;
        unsigned long long zoneVersion = 0;
        int32_t precision = 0;
        bool valid = false;
        bool operator==(const Frame&) const = default;
    };
    static Frame CurrentFrame();
    void Rebuild(const MapSceneData& data);
    void Insert(uint32_t index);
    static uint64_t CellKey(int32_t cx, int32_t cz);
    int32_t CellOf(float v) const;

    std::weak_ptr<MapSceneData> source_;
    const MapSceneData* sourcePtr_ = nullptr;
    int32_t version_ = -1;
    size_t entries_ = 0;
    Frame frame_;
    float cell_ = 16.0f;
    std::vector<Circle> circles_;
    std::vector<uint32_t> wide_;  // circles too wide to list cell by cell: always tested
    std::unordered_map<uint64_t, std::vector<uint32_t>> cells_;
};

}  // namespace Zembla
