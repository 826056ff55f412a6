/*
 * Shares roots by exact name, skipping destroyed ones so a dying object is not handed out.
 */
#include "core/scene_roots.h"

namespace game {

engine::GameObject& RootNamed(engine::Engine& e, const std::string& name) {
    for (engine::GameObject* root : e.RootObjects())
        if (root->name == name && !root->IsDestroyed()) return *root;
    return e.CreateObject(name);
}

}  // namespace game
