#include "world/front_end.h"

#include "camera/see_through_controller.h"
#include "frontend/tutorial.h"
#include "frontend/ui_control_helper.h"
#include "platform/vehicle/car.h"
#include "platform/vehicle/car_camera.h"
#include "world/menu_widgets.h"
#include "world/title_scene.h"

namespace game::world {

void BuildFrontEnd(engine::Engine& e) {
    // Above the driving display, so the menus take the pointer first.
    auto& canvas = widgets::Canvas(e, "MenuCanvas", 10);
    UIControlHelper& helper = BuildPauseMenu(e, canvas);
    BuildSettingsPanel(e, canvas, helper);
    BuildTutorialPanel(e, canvas, helper);
    e.CreateObject("RatingCheck").AddComponent<RatingCheck>();
    // Started straight into the city (tests, the demo) there is no music from the title yet.
    BuildMusic(e);
    if (auto* chase = e.FindObjectOfType<vehicle::CarCamera>(true))
        BuildSeeThrough(e, chase->gameObject());
}

void HandCarToFrontEnd(engine::Engine& e, vehicle::Car& car) {
    if (auto* helper = e.FindObjectOfType<UIControlHelper>(true)) helper->paused = car;
    if (auto* see = e.FindObjectOfType<SeeThroughController>(true)) see->target = car.gameObject();
}

}  // namespace game::world
