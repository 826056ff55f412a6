#pragma once

#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/scenes.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace game::world {

// The plain start screen: the first key, click, touch or gamepad button loads the city in the
// background and shows the progress.
class TitleScreen : public engine::Component {
public:
    engine::Ref<engine::Text> prompt;
    engine::Ref<engine::Image> progressBar;

    void Update() override;

private:
    std::shared_ptr<engine::AsyncOperation> loading_;
};

}  // namespace game::world
