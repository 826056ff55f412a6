#pragma once

#include <filesystem>
#include <functional>

#include "frontend/front_end.h"
#include "frontend/settings_menu.h"
#include "frontend/ui_control_helper.h"
#include "frontend_test_util.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"

namespace frontendtest {

// The front end on its own, with stand-ins for the traffic and pedestrian parents that other
// parts of the city own. `before` fills the store before anything is built.
struct Menus : Game {
    explicit Menus(std::function<void(engine::Preferences&)> before = {},
                   std::filesystem::path dir = {},
                   engine::Platform platform = engine::Platform::Desktop)
        : Game(std::move(dir), platform) {
        if (before) before(e().prefs());
        e().CreateObject("EventSystem").AddComponent<engine::EventSystem>();
        for (const char* name : {"trafficOBJ", "trafficwaypointsOBJ", "pedsOBJ"})
            parents.push_back(&e().CreateObject(name));
        {
            engine::Engine::AwakeBatch batch(e());
            game::BuildFrontEnd(e());
        }
        menu = e().FindObjectOfType<game::SettingsMenu>();
        helper = e().FindObjectOfType<game::UIControlHelper>();
    }
    void OpenSettings() {
        helper->OptionsButton->onClick.Invoke();
        helper->DeepOptions->GetComponent<engine::Button>()->onClick.Invoke();
        Step(1);
    }
    void ShowPage(const char* tab) { Click(*e().Find(tab)->GetComponent<engine::Button>()); }
    // A click on a widget through the pointer, as a player would.
    void Click(engine::Component& widget) {
        auto* rt = widget.GetComponent<engine::RectTransform>();
        in().ClickMouse(engine::MouseButton::Left, rt->ScreenRect().center(), next());
        Step(2);
    }
    std::vector<engine::GameObject*> parents;
    game::SettingsMenu* menu = nullptr;
    game::UIControlHelper* helper = nullptr;
};

}  // namespace frontendtest
