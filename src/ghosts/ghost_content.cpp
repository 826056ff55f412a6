#include "ghosts/ghost_content.h"

#include "driving/drift_manager.h"
#include "ghosts/ghost_hud.h"

namespace game::ghosts {

std::vector<EventGhost*> BuildGhostContent(engine::Engine& e,
                                           const std::vector<TimedEvent*>& events) {
    const GhostHud hud = BuildGhostHud(e);
    DriftManager* drift = nullptr;
    if (engine::GameObject* canvas = e.Find("VexaCanvas"))
        drift = canvas->GetComponent<DriftManager>();
    engine::GameObject& root = e.CreateObject("GhostRuns");
    std::vector<EventGhost*> ghosts;
    for (TimedEvent* event : events) {
        if (!event) continue;
        auto& ghost = root.AddComponent<EventGhost>();
        ghost.event = event;
        ghost.drift = drift;
        ghost.hud = hud;
        ghosts.push_back(&ghost);
    }
    return ghosts;
}

}  // namespace game::ghosts
