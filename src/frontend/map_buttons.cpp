/*
 * Links the pause menu's map button with the map's close button through one flag, optionsOpen.
 * OnClickMap() sets it to 1, and CloseMap() restores the menu only while it is 1, then clears it.
 * In gamepad mode both also notify the menu controller.
 */
#include "frontend/map_buttons.h"

#include "frontend/ui_control_helper.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace game {

void MappyBoi::Start() {
    UIControlHelper = engine().FindObjectOfType<game::UIControlHelper>();
}

void MappyBoi::OnClickMap() {
    if (openFullMap)
        openFullMap();
    else
        engine::LogWarning("There is no map in this scene to open");
    optionsOpen = 1;
    if (UIControlHelper && UIControlHelper->gamepadMode()) UIControlHelper->Mapisactive();
}

void MapExit::Start() {
    if (engine::GameObject* control = engine().Find("GameControl"))
        closemap = control->GetComponent<MappyBoi>();
    UIControlHelper = engine().FindObjectOfType<game::UIControlHelper>();
}

void MapExit::CloseMap() {
    MappyBoi* boi = closemap.get();
    if (!boi || boi->optionsOpen != 1) {
        engine::LogInfo("Menu not open");
        return;
    }
    if (boi->cash) boi->cash->SetActive(true);
    if (boi->optionsmenu) boi->optionsmenu->SetActive(true);
    // Cleared so that a second close logs and returns instead of showing the menu again.
    boi->optionsOpen = 0;
    if (UIControlHelper && UIControlHelper->gamepadMode()) UIControlHelper->ExitMap();
}

}  // namespace game
