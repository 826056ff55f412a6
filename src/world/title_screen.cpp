/*
 * Polls input until the first press starts loading the city, then shows the progress on the bar.
 */
#include "world/title_screen.h"

#include "platform/engine/engine.h"
#include "world/game_scenes.h"

namespace game::world {

void TitleScreen::Update() {
    engine::Input& in = engine().input();
    if (!loading_) {
        const engine::GamepadState* pad = in.gamepad();
        bool padPressed = pad && pad->pressedThisFrame.any();
        if (in.anyKeyDown() || padPressed || in.touchCount() > 0) {
            loading_ = engine().scenes().LoadSceneAsync(kCityScene);
            if (prompt) prompt->text = "Loading the city...";
        }
        return;
    }
    // The bar is full at a progress of 0.9, so 0.45 shows as half.
    if (progressBar) progressBar->SetFillAmount(loading_->progress() / 0.9f);
}

}  // namespace game::world
