#pragma once

#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace engine {
class GameObject;
}

namespace game {

class UIControlHelper;

// The pause menu's map button: opens the full-screen map and remembers that it came from the
// pause menu, so closing the map brings the menu back. Lives on "GameControl".
class MappyBoi : public engine::Component {
public:
    engine::Ref<engine::GameObject> optionsmenu;
    engine::Ref<engine::GameObject> cash;
    engine::Ref<game::UIControlHelper> UIControlHelper;
    int optionsOpen = 0;

    // Opens the full map through the map manager. The map is another subsystem: whoever adds
    // the map manager to the scene sets this; while it is unset there is no map to open.
    std::function<void()> openFullMap;
    bool mapAvailable() const { return static_cast<bool>(openFullMap); }

    void Start() override;
    void OnClickMap();
};

// The full map's close button: brings the pause menu back when the map came from it.
class MapExit : public engine::Component {
public:
    engine::Ref<MappyBoi> closemap;
    engine::Ref<game::UIControlHelper> UIControlHelper;

    void Start() override;
    void CloseMap();
};

}  // namespace game
