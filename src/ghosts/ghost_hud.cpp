/*
 * Builds and drives a small two-line score box. BuildGhostHud makes the box once, hidden; Show
 * writes both lines and brings it up, and Hide puts it away. The struct holds references, so its
 * copies work the same box and the last Show or Hide decides what is seen.
 */
#include "ghosts/ghost_hud.h"

#include <cstdint>

#include "core/number_format.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace game::ghosts {
namespace {

const engine::Color kGhostBlue{0.62f, 0.86f, 1.0f, 1};
const engine::Color kAhead{0.45f, 1.0f, 0.45f, 1};
const engine::Color kBehind{1.0f, 0.5f, 0.42f, 1};
const engine::Color kEven{1, 1, 1, 1};

// Grouped by thousands; 0 shows as "0" rather than nothing.
std::string Grouped(std::int64_t v) {
    return v == 0 ? "0" : FormatScore(v);
}

engine::Text& Line(engine::Engine& e, engine::GameObject& box, const char* name, float y,
                   int size) {
    // Anchored to the middle of the box's top edge, so a more negative y sits lower.
    engine::GameObject& o =
        engine::CreateUIPanel(e, name, &box, {0.5f, 1}, {0, y}, {340, 50}, engine::Color::Clear());
    auto& t = o.AddComponent<engine::Text>();
    t.fontSize = size;
    t.bold = true;
    t.alignment = engine::TextAnchor::MiddleCenter;
    t.raycastTarget = false;
    return t;
}

}  // namespace

std::string GhostScoreLine(int score) {
    return "GHOST " + Grouped(score);
}

std::string GhostGapLine(int playerScore, int ghostScore) {
    // Widened before subtracting, so no pair of int scores can overflow and the sign can be
    // flipped below without loss.
    const std::int64_t gap = static_cast<std::int64_t>(playerScore) - ghostScore;
    if (gap == 0) return "EVEN";
    // The word carries the sign, so the number goes in positive: player 1000 against ghost 1350
    // gives BEHIND 350.
    return (gap > 0 ? "AHEAD " : "BEHIND ") + Grouped(gap > 0 ? gap : -gap);
}

void GhostHud::Show(int ghostScore, int playerScore) {
    if (box && !box->activeSelf()) box->SetActive(true);
    if (score) score->text = GhostScoreLine(ghostScore);
    if (gap) {
        gap->text = GhostGapLine(playerScore, ghostScore);
        // The same three cases as GhostGapLine, so colour and word agree.
        gap->color = playerScore > ghostScore ? kAhead : playerScore < ghostScore ? kBehind : kEven;
    }
}

void GhostHud::Hide() {
    if (box && box->activeSelf()) box->SetActive(false);
}

GhostHud BuildGhostHud(engine::Engine& e) {
    engine::GameObject& canvas = engine::CreateUIObject(e, "GhostCanvas", nullptr);
    canvas.AddComponent<engine::Canvas>().sortingOrder = 5;
    // Right of the drift total, as the race's SCORE box stands left of it.
    engine::GameObject& box = engine::CreateUIPanel(e, "GhostScore", &canvas, {0.5f, 1}, {430, -78},
                                                    {340, 104}, {0.03f, 0.03f, 0.05f, 0.72f});
    GhostHud hud;
    hud.box = &box;
    hud.score = &Line(e, box, "GhostScoreText", -4, 34);
    hud.score->color = kGhostBlue;
    hud.gap = &Line(e, box, "GhostGapText", -52, 30);
    box.SetActive(false);
    return hud;
}

}  // namespace game::ghosts
