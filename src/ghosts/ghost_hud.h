#pragma once

#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/ref.h"
#include "platform/ui/text.h"

namespace game::ghosts {

// The ghost's box on the driving HUD, right of the drift total: its live score ("GHOST 12,340")
// and how the player stands against it ("AHEAD 1,200", "BEHIND 350", "EVEN").
struct GhostHud {
    engine::Ref<engine::GameObject> box;  // "GhostScore", on "GhostCanvas"
    engine::Ref<engine::Text> score;      // "GhostScoreText"
    engine::Ref<engine::Text> gap;        // "GhostGapText"

    void Show(int ghostScore, int playerScore);
    void Hide();
};

GhostHud BuildGhostHud(engine::Engine& engine);

// "GHOST 12,340" ("GHOST 0" at the start).
std::string GhostScoreLine(int score);
// "AHEAD 1,200" while the player's banked total is higher, "BEHIND 1,200" while lower, "EVEN".
std::string GhostGapLine(int playerScore, int ghostScore);

}  // namespace game::ghosts
