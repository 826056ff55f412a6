#pragma once

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace engine {
class GameObject;
}

namespace game {

// On the first run the tutorial panel shows in place of the car selection; closing it is
// remembered, and the selection shows at once from then on.
class Tutorial : public engine::Component {
public:
    engine::Ref<engine::GameObject> selector;
    engine::Ref<engine::GameObject> carname;
    engine::Ref<engine::GameObject> cardeets;
    engine::Ref<engine::GameObject> tut;

    void Start() override;
    void EndTut();

private:
    void ShowSelection();
};

// Two counters kept towards a reminder to rate the game. The game shows no reminder itself.
class RatingCheck : public engine::Component {
public:
    int races = 0;
    int racesNew = 0;

    void CheckRating();
};

}  // namespace game
