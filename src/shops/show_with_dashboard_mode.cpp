/*
 * Follows the dashboard's mode by polling it each LateUpdate; without a dashboard the panel is
 * kept hidden.
 */
#include "shops/show_with_dashboard_mode.h"

namespace game {

void ShowWithDashboardMode::LateUpdate() {
    if (!dashboard_) dashboard_ = vehicle::Dashboard::Find(engine());
    if (!panel) return;
    const bool shown = dashboard_ && dashboard_->displayType() == mode;
    if (panel->activeSelf() != shown) panel->SetActive(shown);
}

}  // namespace game
