#pragma once

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/vehicle/dashboard.h"

namespace game {

// Shows a panel exactly while the dashboard is in one mode: the garage's upgrade panel is the
// dashboard's customization panel (mode 1), so it opens and closes with that mode.
class ShowWithDashboardMode : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel;
    vehicle::DashboardMode mode = vehicle::DashboardMode::Customization;

    void LateUpdate() override;

private:
    engine::Ref<vehicle::Dashboard> dashboard_;
};

}  // namespace game
