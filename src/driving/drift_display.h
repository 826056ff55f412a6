#pragma once

#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/ui/rect_transform.h"

namespace game {

// The drift display as the timed events borrow it: the three drift texts, which go out of view
// while a countdown or the results are up and back to their driving places for driving, and the
// two panels that are up exactly while a drift is still counted or still shown. The drift HUD
// lays its texts out at the same places (driving/drift_hud.cpp), so they are written here once.
class DriftDisplay {
public:
    static constexpr engine::Vec3 kOutOfView{0, 500, 0};
    static constexpr engine::Vec3 kCurrentDriftPlace{0, -57.14f, 0};  // the last drift
    static constexpr engine::Vec3 kDriftScorePlace{0, -91.57f, 0};    // the running score
    static constexpr engine::Vec3 kDriftFactorPlace{0, -22, 0};       // the multiplier

    DriftDisplay(const engine::Ref<engine::RectTransform>& currentDrift,
                 const engine::Ref<engine::RectTransform>& driftScore,
                 const engine::Ref<engine::RectTransform>& driftFactor,
                 const engine::Ref<engine::GameObject>& countingPanel,
                 const engine::Ref<engine::GameObject>& shownPanel)
        : currentDrift_(currentDrift),
          driftScore_(driftScore),
          driftFactor_(driftFactor),
          countingPanel_(countingPanel),
          shownPanel_(shownPanel) {}

    void MoveTextsOutOfView() const;
    void TextsToDrivingPlaces() const;
    // A drift is still being counted or a finished one is still shown: its score is not yet in
    // the drift total.
    bool StillCounting() const;

private:
    const engine::Ref<engine::RectTransform>& currentDrift_;
    const engine::Ref<engine::RectTransform>& driftScore_;
    const engine::Ref<engine::RectTransform>& driftFactor_;
    const engine::Ref<engine::GameObject>& countingPanel_;
    const engine::Ref<engine::GameObject>& shownPanel_;
};

}  // namespace game
