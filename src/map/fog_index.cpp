#include "map/fog_index.h"

#include <cmath>

#include "map/map_scene_data.h"
#include "map/map_settings.h"
#include "map/map_tool.h"
#include "map/map_zone.h"
#include "platform/engine/transform.h"

namespace Zembla {
namespace {

// The one comparison both tests make, so their answers cannot drift apart. Distances run along
// the ground, as the map draws the circles: the zone's middle plane can lie well above the
// streets (half the tallest tower), and counting that height would leave fog where the map
// shows the streets clear.
bool Covers(engine::Vec3 centre, float radius, engine::Vec3 flat) {
    return engine::Vec3::Distance({centre.x, 0, centre.z}, flat) < radius;
}

// Circles reaching over more cells than this go on the always-tested list instead.
constexpr int64_t kMaxCellsPerCircle = 1024;

}  // namespace

bool IsRevealedLinear(const MapSceneData& data, engine::Vec3 world_pos) {
    const engine::Vec3 flat{world_pos.x, 0, world_pos.z};
    for (const auto& [point, radius] : data.fog_reveal)
        if (Covers(MapTool::GetFogWorldPos(point), radius, flat)) return true;
    return false;
}

std::vector<FogCircle> FogCirclesOf(const MapSceneData& data) {
    std::vector<FogCircle> out;
    out.reserve(data.fog_reveal.size());
    for (const auto& [point, radius] : data.fog_reveal)
        out.push_back({MapTool::GetFogWorldPos(point), radius});
    return out;
}

bool IsRevealedLinear(const std::vector<FogCircle>& circles, engine::Vec3 world_pos) {
    const engine::Vec3 flat{world_pos.x, 0, world_pos.z};
    for (const FogCircle& c : circles)
        if (Covers(c.centre, c.radius, flat)) return true;
    return false;
}

FogIndex::Frame FogIndex::CurrentFrame() {
    Frame f;
    MapLevelSettings* s = MapLevelSettings::Get();
    // Two invalid frames compare equal, so missing settings do not by themselves force a rebuild
    // on each Sync.
    if (!s || !s->IsValid()) return f;
    f.settings = s;
    f.zone = s->zone.get();
    f.zoneVersion = s->zone->transform().version();
    f.precision = s->data->fog_precision;
    f.valid = true;
    return f;
}

uint64_t FogIndex::CellKey(int32_t cx, int32_t cz) {
    // The inner cast to uint32_t stops a negative cz from sign-extending over cx: cells 1 and -1
    // give 0x00000001FFFFFFFF.
    return (static_cast<uint64_t>(static_cast<uint32_t>(cx)) << 32) | static_cast<uint32_t>(cz);
}

int32_t FogIndex::CellOf(float v) const {
    // Floor, not truncation: with cells of 20, -5 falls in cell -1 and 5 in cell 0. The clamp
    // keeps the cast in range and the cell counts in Insert free of overflow.
    const double c = std::floor(static_cast<double>(v) / cell_);
    return static_cast<int32_t>(std::clamp(c, -1.0e9, 1.0e9));
}

void FogIndex::Insert(uint32_t index) {
    const Circle& c = circles_[index];
    if (!(c.radius > 0)) return;  // a radius of 0, below or NaN covers nothing
    // A little margin, so that rounding in the distance can never reach a cell not listed.
    const float reach = c.radius * 1.0001f + 0.01f;
    if (!std::isfinite(reach) || !std::isfinite(c.centre.x) || !std::isfinite(c.centre.z)) {
        wide_.push_back(index);
        return;
    }
    // A radius of 10 at the origin with cells of 20 reaches 10.011 each way, so it is listed in
    // cells -1 and 0 on both axes, four in all.
    const int32_t x0 = CellOf(c.centre.x - reach), x1 = CellOf(c.centre.x + reach);
    const int32_t z0 = CellOf(c.centre.z - reach), z1 = CellOf(c.centre.z + reach);
    if (static_cast<int64_t>(x1 - x0 + 1) * (z1 - z0 + 1) > kMaxCellsPerCircle) {
        wide_.push_back(index);
        return;
    }
    for (int32_t x = x0; x <= x1; ++x)
        for (int32_t z = z0; z <= z1; ++z) cells_[CellKey(x, z)].push_back(index);
}

void FogIndex::Rebuild(const MapSceneData& data) {
    circles_.clear();
    wide_.clear();
    cells_.clear();
    entries_ = 0;
    frame_ = CurrentFrame();
    MapLevelSettings* s = MapLevelSettings::Get();
    const float typical = s && s->data ? s->data->fog_reveal_radius : 10.0f;
    // A usual radius of 10 gives cells of 20; one of 0.5 or less, or not finite, gives 16.
    cell_ = std::isfinite(typical) && typical > 0.5f ? typical * 2.0f : 16.0f;
    circles_.reserve(data.fog_reveal.size());
    for (const auto& [point, radius] : data.fog_reveal) {
        circles_.push_back({MapTool::GetFogWorldPos(point), radius});
        Insert(static_cast<uint32_t>(circles_.size() - 1));
    }
    entries_ = data.fog_reveal.size();
    version_ = data.fog_reveal.version();
}

void FogIndex::Sync(const std::shared_ptr<MapSceneData>& data) {
    if (!data) return;
    // The address alone could belong to new data allocated where the old was freed; the weak
    // pointer tells them apart.
    if (data.get() != sourcePtr_ || source_.lock() != data || !(CurrentFrame() == frame_)) {
        source_ = data;
        sourcePtr_ = data.get();
        Rebuild(*data);
        return;
    }
    const auto& fog = data->fog_reveal;
    // A radius written through Find or an iterator does not raise the version and goes unseen
    // here; Set does raise it.
    if (fog.version() == version_) return;
    // Entries are never removed and keep their order: grown radii are listed again (the old,
    // smaller listing is a subset and harmless), new entries are added at the end.
    size_t i = 0;
    for (const auto& [point, radius] : fog) {
        if (i < entries_) {
            if (circles_[i].radius != radius) {
                circles_[i].radius = radius;
                Insert(static_cast<uint32_t>(i));
            }
        } else {
            circles_.push_back({MapTool::GetFogWorldPos(point), radius});
            Insert(static_cast<uint32_t>(i));
        }
        ++i;
    }
    entries_ = fog.size();
    version_ = fog.version();
}

bool FogIndex::IsRevealed(const std::shared_ptr<MapSceneData>& data, engine::Vec3 world_pos) {
    if (!data) return false;
    Sync(data);
    const engine::Vec3 flat{world_pos.x, 0, world_pos.z};
    for (uint32_t i : wide_)
        if (Covers(circles_[i].centre, circles_[i].radius, flat)) return true;
    // CellOf needs a finite value, as casting NaN to an integer is undefined.
    if (!std::isfinite(flat.x) || !std::isfinite(flat.z)) return false;
    auto it = cells_.find(CellKey(CellOf(flat.x), CellOf(flat.z)));
    if (it == cells_.end()) return false;
    for (uint32_t i : it->second)
        if (Covers(circles_[i].centre, circles_[i].radius, flat)) return true;
    return false;
}

}  // namespace Zembla
