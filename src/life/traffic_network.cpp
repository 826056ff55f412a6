#include "life/traffic_network.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace game::life {
namespace {

using Interval = std::pair<float, float>;

// The gaps between the merged intervals, and between them and the city's edges.
std::vector<Interval> Gaps(std::vector<Interval> blocks, float lo, float hi) {
    std::sort(blocks.begin(), blocks.end());
    std::vector<Interval> merged;
    for (const auto& b : blocks) {
        if (!merged.empty() && b.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, b.second);
        else
            merged.push_back(b);
    }
    std::vector<Interval> gaps;
    float at = lo;
    for (const auto& m : merged) {
        if (m.first > at) gaps.push_back({at, m.first});
        at = std::max(at, m.second);
    }
    if (hi > at) gaps.push_back({at, hi});
    return gaps;
}

// Street centre lines in the gaps: one in the middle of a normal street, two (one along each
// side) in a wide open stretch, none in a gap too narrow for two lanes.
std::vector<float> StreetLines(const std::vector<Interval>& gaps) {
    const float half = TrafficNetwork::kJunctionHalf;
    std::vector<float> lines;
    for (const auto& g : gaps) {
        const float w = g.second - g.first;
        if (w < 2 * half - 0.5f) continue;
        if (w <= 4 * half) {
            lines.push_back((g.first + g.second) * 0.5f);
        } else {
            lines.push_back(g.first + half);
            lines.push_back(g.second - half);
        }
    }
    return lines;
}

engine::Vec3 RightOf(engine::Vec3 d) {
    return {d.z, 0, -d.x};
}

// Open spots this large are plazas; traffic keeps this far outside their radius.
constexpr float kPlazaRadius = 20.0f;
constexpr float kPlazaClearance = 5.0f;

float DistanceToSegment(engine::Vec3 p, engine::Vec3 a, engine::Vec3 b) {
    const engine::Vec3 ab{b.x - a.x, 0, b.z - a.z}, ap{p.x - a.x, 0, p.z - a.z};
    const float len2 = engine::Vec3::Dot(ab, ab);
    const float t = len2 > 0 ? std::clamp(engine::Vec3::Dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return (ap - ab * t).Length();
}

}  // namespace

TrafficNetwork BuildTrafficNetwork(const city::CityLayout& layout) {
    std::vector<Interval> xs, zs;
    for (const auto& p : layout.pieces) {
        if (p.kind != city::PieceKind::Pavement && p.kind != city::PieceKind::Building) continue;
        xs.push_back({p.center.x - p.size.x / 2, p.center.x + p.size.x / 2});
        zs.push_back({p.center.z - p.size.z / 2, p.center.z + p.size.z / 2});
    }
    TrafficNetwork net;
    const auto& b = layout.bounds;
    net.streetsAlongZ = StreetLines(Gaps(xs, b.minX, b.maxX));
    net.streetsAlongX = StreetLines(Gaps(zs, b.minZ, b.maxZ));
    const int nx = static_cast<int>(net.streetsAlongZ.size());
    const int nz = static_cast<int>(net.streetsAlongX.size());
    if (nx < 2 || nz < 2) return net;
    auto index = [nz](int i, int j) { return i * nz + j; };
    std::vector<engine::Vec3> grid;
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < nz; ++j)
            grid.push_back({net.streetsAlongZ[static_cast<size_t>(i)], 0,
                            net.streetsAlongX[static_cast<size_t>(j)]});
    std::vector<std::pair<int, int>> streets;  // neighbouring grid junctions
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j + 1 < nz; ++j) streets.push_back({index(i, j), index(i, j + 1)});
    for (int j = 0; j < nz; ++j)
        for (int i = 0; i + 1 < nx; ++i) streets.push_back({index(i, j), index(i + 1, j)});

    // The plazas (race starts, the dealer, the pizza shop) are left to the player: no street
    // segment of the traffic runs across one.
    std::erase_if(streets, [&](const std::pair<int, int>& st) {
        for (const auto& spot : layout.openSpots) {
            if (spot.radius < kPlazaRadius) continue;
            const float d = DistanceToSegment(spot.position, grid[static_cast<size_t>(st.first)],
                                              grid[static_cast<size_t>(st.second)]);
            if (d < spot.radius + kPlazaClearance) return true;
        }
        return false;
    });
    // Then no dead ends: a junction left with one street is dropped with it, until every
    // junction has two or more ways on.
    std::vector<int> degree(grid.size());
    for (bool pruned = true; pruned;) {
        std::fill(degree.begin(), degree.end(), 0);
        for (const auto& st : streets) {
            ++degree[static_cast<size_t>(st.first)];
            ++degree[static_cast<size_t>(st.second)];
        }
        const size_t before = streets.size();
        std::erase_if(streets, [&](const std::pair<int, int>& st) {
            return degree[static_cast<size_t>(st.first)] < 2 ||
                   degree[static_cast<size_t>(st.second)] < 2;
        });
        pruned = streets.size() != before;
    }

    std::vector<int> compact(grid.size(), -1);
    for (const auto& st : streets)
        for (int g : {st.first, st.second})
            if (compact[static_cast<size_t>(g)] < 0) {
                compact[static_cast<size_t>(g)] = static_cast<int>(net.junctions.size());
                net.junctions.push_back({grid[static_cast<size_t>(g)], {}});
            }
    for (const auto& st : streets) {
        const int a = compact[static_cast<size_t>(st.first)];
        const int c = compact[static_cast<size_t>(st.second)];
        for (auto [from, to] : {std::pair{a, c}, std::pair{c, a}}) {
            TrafficNetwork::Lane lane;
            lane.from = from;
            lane.to = to;
            const engine::Vec3 p0 = net.junctions[static_cast<size_t>(from)].center;
            const engine::Vec3 p1 = net.junctions[static_cast<size_t>(to)].center;
            lane.direction = (p1 - p0).Normalized();
            const engine::Vec3 side = RightOf(lane.direction) * TrafficNetwork::kLaneOffset;
            lane.start = p0 + lane.direction * TrafficNetwork::kJunctionHalf + side;
            lane.end = p1 - lane.direction * TrafficNetwork::kJunctionHalf + side;
            net.junctions[static_cast<size_t>(from)].outgoing.push_back(
                static_cast<int>(net.lanes.size()));
            net.lanes.push_back(lane);
        }
    }
    return net;
}

std::vector<engine::Vec3> JunctionPath(const TrafficNetwork& net, int fromLane, int toLane) {
    const auto& a = net.lanes[static_cast<size_t>(fromLane)];
    const auto& b = net.lanes[static_cast<size_t>(toLane)];
    std::vector<engine::Vec3> path{a.end};
    const float turn = engine::Vec3::Dot(a.direction, b.direction);
    if (std::fabs(turn) < 0.5f) {
        // The two lane lines cross at right angles: the corner keeps both on their own lanes.
        engine::Vec3 corner = a.end;
        if (std::fabs(a.direction.x) > 0.5f)
            corner.x = b.start.x;
        else
            corner.z = b.start.z;
        path.push_back(corner);
    }
    path.push_back(b.start);
    return path;
}

std::optional<LanePlace> NearestLanePlace(const TrafficNetwork& net, engine::Vec3 at,
                                          engine::Vec3 forward) {
    std::optional<LanePlace> best;
    float bestScore = 0;
    for (const TrafficNetwork::Lane& lane : net.lanes) {
        const engine::Vec3 span = lane.end - lane.start;
        const float length = span.Length();
        if (length < 1e-3f) continue;
        engine::Vec3 offset = at - lane.start;
        offset.y = 0;
        const float along = std::clamp(engine::Vec3::Dot(offset, lane.direction), 0.0f, length);
        const engine::Vec3 point = lane.start + lane.direction * along;
        engine::Vec3 gap = at - point;
        gap.y = 0;
        // Distance first; of a street's two lanes (7 m apart) the one the car faces wins.
        const float score = gap.Length() - 4.0f * engine::Vec3::Dot(forward, lane.direction);
        if (!best || score < bestScore) {
            best = LanePlace{point, lane.direction};
            bestScore = score;
        }
    }
    return best;
}

}  // namespace game::life
