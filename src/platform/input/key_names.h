#pragma once

#include <optional>
#include <string_view>

#include "platform/input/input.h"

namespace engine {

// The keys' names as the game shows and stores them ("W", "Space", "Up", "F12"); empty for
// Key::None and anything out of range.
std::string_view KeyName(Key key);
// The key of a name, exactly as KeyName writes it; nothing for an unknown name.
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace engine
