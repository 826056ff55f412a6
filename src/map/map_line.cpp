/*
 * Holds the registry of lines: Awake adds a handle, OnDestroy takes it out, and GetAll hands the
 * views raw pointers in creation order.
 */
#include "map/map_line.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

namespace Zembla {
namespace {

std::vector<engine::Ref<MapLine>>& Lines() {
    static std::vector<engine::Ref<MapLine>> list;
    return list;
}

}  // namespace

void MapLine::Awake() {
    Lines().emplace_back(this);
}

void MapLine::OnDestroy() {
    auto& list = Lines();
    // Handles that have gone empty are swept out in the same pass.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](const auto& r) { return !r || r.get() == this; }),
               list.end());
}

void MapLine::SetPoints(std::vector<engine::Vec3> points) {
    points_ = std::move(points);
    // Rises even when the new points equal the old ones.
    ++version_;
}

bool MapLine::IsShown() const {
    return !IsDestroyed() && gameObject().activeInHierarchy() && points_.size() >= 2;
}

// Hidden lines are included, so a caller tests IsShown before drawing.
std::vector<MapLine*> MapLine::GetAll() {
    auto& list = Lines();
    // Handles whose line went without an OnDestroy (an engine torn down in a test) drop out.
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& r) { return !r; }),
               list.end());
    std::vector<MapLine*> out;
    for (const auto& r : list) out.push_back(r.get());
    return out;
}

void MapLine::ClearRegistry() {
    Lines().clear();
}

}  // namespace Zembla
