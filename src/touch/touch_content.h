#pragma once

#include <functional>

#include "platform/engine/engine.h"
#include "touch/touch_layout_editor.h"
#include "touch/touch_layout_keeper.h"

// Touch controls where the thumbs are: the player's places of the on-screen driving controls,
// kept per layout and screen shape, and the editor that sets them (touch/README.md).
namespace game::touch {

struct TouchLayoutContent {
    TouchLayoutKeeper* keeper = nullptr;
    TouchLayoutEditor* editor = nullptr;
};

// "TouchLayout" with the keeper, the editor's canvas "TouchLayoutEditor" (hidden) and the
// "EditTouchLayout" button on the settings' Controls page that opens it. Needs "VexaCanvas" with
// the dashboard, whose on-screen controls it places, and the menus.
TouchLayoutContent BuildTouchLayout(engine::Engine& engine);

}  // namespace game::touch
