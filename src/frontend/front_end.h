#pragma once

#include "platform/engine/engine.h"

namespace game {

class UIControlHelper;

// The city's menus: the pause button and pause menu with the music buttons, the settings
// panel, the first-run tutorial, the menu controller that gives them the gamepad focus, the
// map button's companions on "GameControl" and the rating counters. (The title scene is
// BuildTitle, frontend/title_scene.h.)
void BuildFrontEnd(engine::Engine& e);

// --- The pieces, each in its own file. ---
// The pause button, the pause menu and what opens and closes it. Returns the menu controller.
UIControlHelper& BuildPauseMenu(engine::Engine& e, engine::GameObject& canvas);
// The settings panel ("deepOptions") and the SettingsMenu that applies the stored settings.
void BuildSettingsPanel(engine::Engine& e, engine::GameObject& canvas, UIControlHelper& helper);
// The tutorial panel ("tutPanel") and the Tutorial component.
void BuildTutorialPanel(engine::Engine& e, engine::GameObject& canvas, UIControlHelper& helper);

}  // namespace game
