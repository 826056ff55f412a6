#pragma once

#include <optional>
#include <string>

#include "platform/engine/preferences.h"

namespace engine {
class GameObject;
}

// How the scenario runner and the browser page's test hook read the running game.

// A stored value with its type: `5 (int)`, `0.5 (float)`, `"text" (string)`.
std::string DescribeStoredValue(const engine::Preferences::Value& v);
// The text an object shows, from its UI text, its 3D text, a dropdown's caption or a button's
// label; nothing when it has none of them.
std::optional<std::string> TextOf(const engine::GameObject& o);
