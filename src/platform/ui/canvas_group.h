#pragma once

#include "platform/engine/component.h"

namespace engine {

class GameObject;

// What the canvas groups at and above an object allow, combined.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// Fades and locks a whole subtree of widgets at once: its alpha multiplies the opacity of every
// graphic below it, and its flags switch off interaction and pointer hits below it. Groups nest
// (alphas multiply, flags combine with "and") up to a group that ignores its parents.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined effect of the enabled groups on the object and its ancestors.
    static GroupState Resolve(const GameObject& object);
};

}  // namespace engine
