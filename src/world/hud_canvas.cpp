/*
 * Creates the object that carries the driving canvas and returns the dashboard placed on it.
 */
#include "world/hud_canvas.h"

#include "platform/ui/canvas.h"

namespace game::world {

vehicle::Dashboard& CreateVexaCanvas(engine::Engine& engine) {
    engine::GameObject& o = engine.CreateObject("VexaCanvas");
    o.AddComponent<engine::Canvas>();
    return o.AddComponent<vehicle::Dashboard>();
}

}  // namespace game::world
