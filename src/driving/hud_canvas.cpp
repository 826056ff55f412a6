/*
 * Creates one object holding both canvas and dashboard, which event wiring later finds by name.
 */
#include "driving/hud_canvas.h"

#include "platform/ui/canvas.h"

namespace game {

vehicle::Dashboard& CreateVexaCanvas(engine::Engine& engine) {
    engine::GameObject& o = engine.CreateObject("VexaCanvas");
    o.AddComponent<engine::Canvas>();
    return o.AddComponent<vehicle::Dashboard>();
}

}  // namespace game
