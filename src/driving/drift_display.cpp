/*
 * Moves the drift texts by local position, leaving their active state alone, and reads the panels
 * afresh each call.
 */
#include "driving/drift_display.h"

#include "platform/engine/transform.h"

namespace game {
namespace {

// An unset text is skipped and the others still move.
void Place(const engine::Ref<engine::RectTransform>& rect, engine::Vec3 p) {
    if (rect) rect->transform().SetLocalPosition(p);
}

// A missing panel counts as down, so with neither set StillCounting is false.
bool Up(const engine::Ref<engine::GameObject>& panel) {
    return panel && panel->activeInHierarchy();
}

}  // namespace

void DriftDisplay::MoveTextsOutOfView() const {
    Place(currentDrift_, kOutOfView);
    Place(driftScore_, kOutOfView);
    Place(driftFactor_, kOutOfView);
}

void DriftDisplay::TextsToDrivingPlaces() const {
    Place(currentDrift_, kCurrentDriftPlace);
    Place(driftScore_, kDriftScorePlace);
    Place(driftFactor_, kDriftFactorPlace);
}

bool DriftDisplay::StillCounting() const {
    return Up(countingPanel_) || Up(shownPanel_);
}

}  // namespace game
