/*
 * Sweeps the ghost folder for leftover temporary files, builds the one HUD box, looks up the drift
 * manager and hands both to a new EventGhost for each event.
 */
#include "ghosts/ghost_content.h"

#include "driving/drift_manager.h"
#include "ghosts/ghost_files.h"
#include "ghosts/ghost_hud.h"
#include "map/save_files.h"

namespace game::ghosts {

std::vector<EventGhost*> BuildGhostContent(engine::Engine& e,
                                           const std::vector<TimedEvent*>& events) {
    // Ghost writes a crash cut short leave temporary files; old ones belong to no write.
    Zembla::save_files::RemoveTempFiles(e.app().persistentDataPath / kGhostFolder, false,
                                        kGhostExtension);
    const GhostHud hud = BuildGhostHud(e);
    DriftManager* drift = nullptr;
    // Without a drift manager the HUD's gap is reckoned against a player score of 0.
    if (engine::GameObject* canvas = e.Find("VexaCanvas"))
        drift = canvas->GetComponent<DriftManager>();
    engine::GameObject& root = e.CreateObject("GhostRuns");
    std::vector<EventGhost*> ghosts;
    for (TimedEvent* event : events) {
        // A null event gets no ghost, so the result can be shorter than the list and need not
        // match it by index.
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
