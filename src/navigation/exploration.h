#pragma once

#include <memory>
#include <string>
#include <vector>

#include "city/city_layout.h"
#include "navigation/street_graph.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game::navigation {

// How much of the city's streets the player has seen: the share of street length under lifted
// fog, for the whole city and each district, and the nearest street point still under fog (a
// "?" marker on the map to drive to). It follows the fog, so it is kept with the fog's save.
// Worked out at most once a second, and only when the fog changed or the car moved on.
class Exploration : public engine::Component {
public:
    struct Share {
        std::string title;  // "City", "Harbour", "Old Town", "Downtown"
        float seen_metres = 0, total_metres = 0;
        float percent() const { return total_metres > 0 ? 100 * seen_metres / total_metres : 0; }
    };

    // Street points this far apart along each street are tested against the fog.
    static constexpr float kSampleMetres = 5;

    std::shared_ptr<const StreetGraph> graph;
    std::vector<city::District> districts;
    // One text per share, in the order of shares(): "City 12%".
    std::vector<engine::Ref<engine::Text>> texts;
    // Moved to the nearest unexplored street point; switched off when none is left.
    engine::Ref<engine::GameObject> marker;

    void Start() override;
    void Update() override;

    // Works the shares and the marker out now.
    void Refresh();
    const std::vector<Share>& shares() const { return shares_; }
    bool HasUnexplored() const { return has_unexplored_; }
    engine::Vec3 NearestUnexplored() const { return nearest_; }

    // "City 12%": the share rounded down, so 100% means every street.
    static std::string Caption(const Share& share);

private:
    struct Sample {
        engine::Vec3 point;
        float metres;
        int district;  // index into districts, -1 outside them all
    };
    void BuildSamples();
    bool NeedsRefresh() const;

    std::vector<Sample> samples_;
    std::vector<Share> shares_;
    bool has_unexplored_ = false;
    engine::Vec3 nearest_;
    float timer_ = 1;
    // What the last refresh saw: the fog set and its change counter, the car's place.
    const void* fog_seen_ = nullptr;
    int fog_version_ = -1;
    engine::Vec3 car_seen_;
};

}  // namespace game::navigation
