#pragma once

#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace engine {
class GameObject;
class Text;
class Texture;
}  // namespace engine

namespace Zembla {
class MapIcon;
}

namespace game::navigation {

class RouteGuide;

// What the player picked on the full map. A click, a tap or the accept press (Enter, the pad's
// South, at the crosshair) on an icon picks it: a ring goes round it and the panel shows its name
// and description with "Set route". Picking it again, or the button, sets the route there; while
// the route leads there the button reads "Clear route" and clears it. A click on open map, or the
// back press (Escape, Start, East) lets go of the pick before it closes the map.
class MapSelection : public engine::Component {
public:
    engine::Ref<RouteGuide> route;
    engine::Ref<engine::GameObject> panel;  // shown while something is picked
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> description;
    engine::Ref<engine::Text> buttonLabel;

    void Start() override;
    void Update() override;

    // Picks an icon (null lets go). The player's own arrow and the ring are never picked.
    void Pick(Zembla::MapIcon* icon);
    Zembla::MapIcon* picked() const;
    // The panel's button: sets the route to the pick, or clears the route that leads there.
    void Press();
    // Lets go of a pick: true when there was one.
    bool LetGo();

private:
    void OnMapClick();
    bool RouteLeadsToPick() const;

    engine::Ref<Zembla::MapIcon> picked_;
    engine::Ref<Zembla::MapIcon> ring_;
    std::shared_ptr<engine::Texture> ring_picture_;
};

}  // namespace game::navigation
