#include "world/front_end.h"

#include "camera/see_through_controller.h"
#include "frontend/tutorial.h"
#include "frontend/ui_control_helper.h"
#include "platform/engine/transform.h"
#include "platform/ui/button.h"
#include "platform/vehicle/car.h"
#include "platform/vehicle/car_camera.h"
#include "world/menu_widgets.h"
#include "world/title_scene.h"

namespace game::world {
namespace {

// Leaving an event's results (its exit or its retry) resets the focus latch, so the next panel
// to open, the next results too, gets the focus again. The end panels' exit buttons carry the
// menu controller's field names ("raceStart01ResumeButton" ... "raceStartPBResumeButton").
void ResetLatchOnLeavingResults(engine::Engine& e, UIControlHelper& helper) {
    engine::Ref<UIControlHelper> h = helper;
    auto resetLatch = [h] {
        if (h) h->ResetCount();
    };
    auto isExit = [](const std::string& name) {
        return name.rfind("raceStart", 0) == 0 && name.size() > 12 &&
               name.compare(name.size() - 12, 12, "ResumeButton") == 0;
    };
    for (engine::Button* button : e.FindObjectsOfType<engine::Button>(true)) {
        if (!isExit(button->gameObject().name)) continue;
        button->onClick.AddListener(resetLatch);
        if (engine::Transform* panel = button->transform().parent())
            if (engine::Transform* retry = panel->Find("RetryGame"))
                if (auto* b = retry->gameObject().GetComponent<engine::Button>())
                    b->onClick.AddListener(resetLatch);
    }
}

}  // namespace

void BuildFrontEnd(engine::Engine& e) {
    // Above the driving display, so the menus take the pointer first.
    auto& canvas = widgets::Canvas(e, "MenuCanvas", 10);
    UIControlHelper& helper = BuildPauseMenu(e, canvas);
    BuildSettingsPanel(e, canvas, helper);
    BuildTutorialPanel(e, canvas, helper);
    ResetLatchOnLeavingResults(e, helper);
    e.CreateObject("RatingCheck").AddComponent<RatingCheck>();
    // Started straight into the city (tests, the demo) there is no music from the title yet.
    BuildMusic(e);
    if (auto* chase = e.FindObjectOfType<vehicle::CarCamera>(true))
        BuildSeeThrough(e, chase->gameObject());
}

}  // namespace game::world
