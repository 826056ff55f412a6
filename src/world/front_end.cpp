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

// The races and the pizza mission name their start buttons and their end panels' buttons the
// way the menu controller's fields are named; hand each over, so the gamepad can reach them.
// Leaving an end panel (its exit or retry) resets the focus latch, so the next panel to open,
// the next race's end panel too, gets the focus again.
void WireEventButtons(engine::Engine& e, UIControlHelper& helper) {
    using Field = engine::Ref<engine::GameObject> UIControlHelper::*;
    const std::pair<const char*, Field> fields[] = {
        {"raceStart01Button", &UIControlHelper::raceStart01Button},
        {"raceStart02Button", &UIControlHelper::raceStart02Button},
        {"raceStart03Button", &UIControlHelper::raceStart03Button},
        {"raceStart04Button", &UIControlHelper::raceStart04Button},
        {"raceStart05Button", &UIControlHelper::raceStart05Button},
        {"raceStart06Button", &UIControlHelper::raceStart06Button},
        {"raceStartPBButton", &UIControlHelper::raceStartPBButton},
        {"raceStart01ResumeButton", &UIControlHelper::raceStart01ResumeButton},
        {"raceStart02ResumeButton", &UIControlHelper::raceStart02ResumeButton},
        {"raceStart03ResumeButton", &UIControlHelper::raceStart03ResumeButton},
        {"raceStart04ResumeButton", &UIControlHelper::raceStart04ResumeButton},
        {"raceStart05ResumeButton", &UIControlHelper::raceStart05ResumeButton},
        {"raceStart06ResumeButton", &UIControlHelper::raceStart06ResumeButton},
        {"raceStartPBResumeButton", &UIControlHelper::raceStartPBResumeButton},
    };
    engine::Ref<UIControlHelper> h = helper;
    auto resetLatch = [h] {
        if (h) h->ResetCount();
    };
    for (engine::Button* button : e.FindObjectsOfType<engine::Button>(true)) {
        engine::GameObject& o = button->gameObject();
        for (const auto& [name, field] : fields) {
            if (o.name != name || helper.*field) continue;
            helper.*field = o;
            if (o.name.find("Resume") == std::string::npos) continue;
            button->onClick.AddListener(resetLatch);
            if (engine::Transform* panel = o.transform().parent())
                if (engine::Transform* retry = panel->Find("RetryGame"))
                    if (auto* b = retry->gameObject().GetComponent<engine::Button>())
                        b->onClick.AddListener(resetLatch);
        }
    }
}

}  // namespace

void BuildFrontEnd(engine::Engine& e) {
    // Above the driving display, so the menus take the pointer first.
    auto& canvas = widgets::Canvas(e, "MenuCanvas", 10);
    UIControlHelper& helper = BuildPauseMenu(e, canvas);
    BuildSettingsPanel(e, canvas, helper);
    BuildTutorialPanel(e, canvas, helper);
    WireEventButtons(e, helper);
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
