/*
 * Measures explored street length by cutting each street into short samples and asking the map
 * manager which of them are revealed. Start builds the samples once, so graph and districts must
 * be set before it runs. After that Update polls once a second and Refresh recounts all samples,
 * then writes the captions and moves the marker.
 */
#include "navigation/exploration.h"

#include <cmath>
#include <limits>

#include "map/map_icon.h"
#include "map/map_manager.h"
#include "map/map_scene_data.h"
#include "platform/engine/engine.h"
#include "platform/ui/text.h"

namespace game::navigation {

std::string Exploration::Caption(const Share& share) {
    return share.title + " " + std::to_string(static_cast<int>(std::floor(share.percent()))) + "%";
}

void Exploration::BuildSamples() {
    samples_.clear();
    shares_.assign(1, Share{"City"});
    // Share 0 is the whole city, so district k is always found at index k + 1.
    for (const city::District& d : districts) shares_.push_back({city::DistrictTitle(d.name)});
    if (!graph) return;
    for (size_t e = 0; e < graph->edges.size(); ++e) {
        const float len = graph->edges[e].length;
        // Rounding up keeps samples at most 5 m long. A 12 m edge gets 3 samples of 4 m, at 1/6,
        // 1/2 and 5/6 of its length.
        const int n = std::max(1, static_cast<int>(std::ceil(len / kSampleMetres)));
        for (int i = 0; i < n; ++i) {
            const engine::Vec3 p =
                graph->PointOn(static_cast<int>(e), (static_cast<float>(i) + 0.5f) / n);
            int district = -1;
            // The first district that contains the point wins, so no sample counts for two
            // districts.
            for (size_t k = 0; k < districts.size() && district < 0; ++k) {
                const city::CityBounds& a = districts[k].area;
                if (p.x >= a.minX && p.x < a.maxX && p.z >= a.minZ && p.z <= a.maxZ)
                    district = static_cast<int>(k);
            }
            samples_.push_back({p, len / static_cast<float>(n), district});
        }
    }
    for (const Sample& s : samples_) {
        shares_[0].total_metres += s.metres;
        if (s.district >= 0) shares_[static_cast<size_t>(s.district) + 1].total_metres += s.metres;
    }
}

void Exploration::Start() {
    BuildSamples();
    Refresh();
}

bool Exploration::NeedsRefresh() const {
    Zembla::MapManager* manager = Zembla::MapManager::Get();
    if (!manager) return false;
    const auto fog = manager->GetMapSceneData();
    // The pointer is compared as well as the version, because another fog set could carry the same
    // version number.
    if (fog.get() != fog_seen_ || fog->fog_reveal.version() != fog_version_) return true;
    Zembla::MapIcon* player = Zembla::MapIcon::GetPlayer();
    // Measured from the car's place at the last refresh, so slow driving adds up too.
    return player && engine::Vec3::Distance(player->GetWorldPos(), car_seen_) > 20;
}

void Exploration::Update() {
    // Unscaled time keeps the check going when game time is slowed or paused.
    timer_ += engine().time().unscaledDeltaTime;
    if (timer_ < 1) return;
    timer_ = 0;
    if (NeedsRefresh()) Refresh();
}

void Exploration::Refresh() {
    Zembla::MapManager* manager = Zembla::MapManager::Get();
    if (!manager) return;
    const auto fog = manager->GetMapSceneData();
    fog_seen_ = fog.get();
    fog_version_ = fog->fog_reveal.version();
    Zembla::MapIcon* player = Zembla::MapIcon::GetPlayer();
    car_seen_ = player ? player->GetWorldPos() : engine::Vec3{};
    const engine::Vec3 car{car_seen_.x, 0, car_seen_.z};

    for (Share& s : shares_) s.seen_metres = 0;
    float nearest = std::numeric_limits<float>::max();
    has_unexplored_ = false;
    for (const Sample& s : samples_) {
        if (manager->IsRevealed(s.point)) {
            shares_[0].seen_metres += s.metres;
            if (s.district >= 0)
                shares_[static_cast<size_t>(s.district) + 1].seen_metres += s.metres;
            continue;
        }
        const float d = engine::Vec3::Distance(s.point, car);
        // Strictly nearer, so of two equally distant points the first sample stays.
        if (d < nearest) {
            nearest = d;
            nearest_ = s.point;
            has_unexplored_ = true;
        }
    }
    for (size_t i = 0; i < texts.size() && i < shares_.size(); ++i)
        if (engine::Text* t = texts[i].get()) t->text = Caption(shares_[i]);
    if (engine::GameObject* m = marker.get()) {
        // With everything revealed nearest_ still holds an old point, so the marker is only
        // switched off.
        if (has_unexplored_) m->transform().SetPosition(nearest_);
        if (m->activeSelf() != has_unexplored_) m->SetActive(has_unexplored_);
    }
}

}  // namespace game::navigation
