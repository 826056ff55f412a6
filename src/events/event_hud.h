#pragma once

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace game::events {

// The end panel of one event: score, payout line, new cash, the six best scores, retry and exit.
struct EndPanel {
    engine::GameObject* root = nullptr;
    engine::Text* score = nullptr;
    engine::Text* cash = nullptr;
    engine::Text* totalCash = nullptr;
    std::vector<engine::Ref<engine::Text>> lines;
    engine::Button* retry = nullptr;
    engine::Button* exit = nullptr;
};

// The widgets every event shares, on the canvas "EventCanvas": the big countdown, the clock, the
// race score caption, the pizza level and message box and the wrong-car notice.
struct EventHud {
    engine::GameObject* canvas = nullptr;
    engine::Text* countdown = nullptr;
    engine::GameObject* timer = nullptr;
    engine::Text* timeText = nullptr;
    engine::GameObject* totalScore = nullptr;
    engine::GameObject* pizzaLevel = nullptr;
    engine::Text* pizzaLevelText = nullptr;
    engine::GameObject* pizzaMessage = nullptr;
    engine::Text* pizzaLine1 = nullptr;
    engine::Text* pizzaLine2 = nullptr;
    engine::GameObject* wrongCar = nullptr;
};

EventHud BuildEventHud(engine::Engine& engine);

// A start button named as the menu controller looks it up ("raceStart01Button"), hidden.
engine::Button& BuildStartButton(engine::Engine& engine, EventHud& hud, const std::string& name,
                                 const std::string& label);

// An end panel "<owner>RaceEndMenu" whose exit button carries the menu controller's resume
// name ("raceStart01ResumeButton") and whose retry button is "RetryGame". Hidden.
EndPanel BuildEndPanel(engine::Engine& engine, EventHud& hud, const std::string& owner,
                       const std::string& title, const std::string& resumeButtonName);

}  // namespace game::events
