#pragma once

#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

namespace game {

// Shows or hides a scene object the scene may have left out.
inline void SetShown(engine::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}
inline void SetShown(const engine::Ref<engine::GameObject>& o, bool shown) {
    SetShown(o.get(), shown);
}

}  // namespace game
