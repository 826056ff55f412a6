#include "map/fog_index.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "map/map_scene_data.h"
#include "map/map_tool.h"
#include "map_scene_fixture.h"

namespace map_test {
namespace {

class FogIndexTest : public MapScene {};

// Random points inside the zone and a margin around it, plus the points right at circle edges
// where rounding decides.
std::vector<engine::Vec3> Points(std::mt19937& rng, int count, engine::Vec3 centre, float half) {
    std::uniform_real_distribution<float> u(-half * 1.3f, half * 1.3f), h(-20, 20);
    std::vector<engine::Vec3> out;
    for (int i = 0; i < count; ++i) out.push_back({centre.x + u(rng), h(rng), centre.z + u(rng)});
    return out;
}

// Points where the index and the linear scan disagree. The first few go through the scan exactly
// as the manager describes it, the rest through the same scan with the centres worked out once.
int Mismatches(Zembla::FogIndex& index, const std::shared_ptr<Zembla::MapSceneData>& data,
               const std::vector<engine::Vec3>& points) {
    const auto circles = Zembla::FogCirclesOf(*data);
    int bad = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const bool linear = i < 300 ? Zembla::IsRevealedLinear(*data, points[i])
                                    : Zembla::IsRevealedLinear(circles, points[i]);
        bad += index.IsRevealed(data, points[i]) != linear;
    }
    return bad;
}

TEST_F(FogIndexTest, GivesTheLinearScansAnswersOnTheFullGridAndAfterChanges) {
    auto& s = AddSettings({-400, 0.5f, -60}, {720, 390});
    auto data = std::make_shared<Zembla::MapSceneData>();
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> radius(0, 14);
    for (int x = 0; x <= 100; ++x)
        for (int y = 0; y <= 100; ++y)
            if ((x * 7 + y * 13) % 3 != 0) data->Reveal({x, y}, radius(rng));
    Zembla::FogIndex index;
    auto points = Points(rng, 20000, {-400, 0, -60}, 360);
    EXPECT_EQ(Mismatches(index, data, points), 0);

    // Grown radii, new points, a radius of 0, odd radii and one huge circle.
    data->Reveal({5, 5}, 40);
    data->Reveal({0, 0}, 0);
    data->Reveal({50, 50}, std::numeric_limits<float>::quiet_NaN());
    data->Reveal({200, -40}, 30);  // a grid point outside the zone
    EXPECT_EQ(Mismatches(index, data, points), 0);
    data->Reveal({99, 0}, 100000);
    EXPECT_EQ(Mismatches(index, data, points), 0);

    // Moving the zone moves every circle.
    auto fresh = std::make_shared<Zembla::MapSceneData>();
    for (int i = 0; i <= 100; i += 4) fresh->Reveal({i, 100 - i}, 9);
    EXPECT_EQ(Mismatches(index, fresh, points), 0);
    s.zone->transform().SetPosition({-380, 0, -40});
    s.zone->transform().SetRotation(engine::Quat::Euler(0, 30, 0));
    EXPECT_EQ(Mismatches(index, fresh, points), 0);
    s.data->fog_precision = 40;
    EXPECT_EQ(Mismatches(index, fresh, points), 0);

    // Points on circle rims, where only the exact same comparison agrees.
    std::vector<engine::Vec3> rims;
    for (const auto& [p, r] : fresh->fog_reveal) {
        const engine::Vec3 c = Zembla::MapTool::GetFogWorldPos(p);
        rims.push_back({c.x + r, 0, c.z});
        rims.push_back({c.x, 0, c.z - std::nextafter(r, 0.0f)});
    }
    EXPECT_EQ(Mismatches(index, fresh, rims), 0);
    EXPECT_FALSE(index.IsRevealed(fresh, {std::numeric_limits<float>::quiet_NaN(), 0, 0}));
    EXPECT_FALSE(index.IsRevealed(nullptr, {0, 0, 0}));
}

}  // namespace
}  // namespace map_test
