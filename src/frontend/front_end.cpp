#include "frontend/front_end.h"

#include "frontend/menu_widgets.h"
#include "frontend/notice.h"
#include "frontend/title_scene.h"
#include "frontend/tutorial.h"
#include "frontend/ui_control_helper.h"

namespace game {

void BuildFrontEnd(engine::Engine& e) {
    // Above the driving display, so the menus take the pointer first.
    auto& canvas = widgets::Canvas(e, "MenuCanvas", 10);
    UIControlHelper& helper = BuildPauseMenu(e, canvas);
    BuildSettingsPanel(e, canvas, helper);
    BuildTutorialPanel(e, canvas, helper);
    e.CreateObject("RatingCheck").AddComponent<RatingCheck>();
    // Started straight into the city (tests, the demo) there is no music from the title yet.
    BuildMusic(e);
    InstallNotices(e);
}

}  // namespace game
