#pragma once

#include <string>

#include "platform/engine/engine.h"

namespace game {

// The root object of this name in the scene being built or running, or a new empty one, so
// that whichever part of the scene comes first makes it and the others share it. (Lookups by
// name skip a scene that is still being built in the background; this one does not.)
engine::GameObject& RootNamed(engine::Engine& e, const std::string& name);

// The first component of type T anywhere in the scene being built or running, or null.
template <class T>
T* FindInScene(engine::Engine& e) {
    for (engine::GameObject* root : e.RootObjects())
        if (!root->IsDestroyed())
            if (T* t = root->GetComponentInChildren<T>(true)) return t;
    return nullptr;
}

}  // namespace game
