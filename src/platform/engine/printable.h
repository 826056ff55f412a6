#pragma once

#include <string>
#include <string_view>

namespace engine {

// Text as it may safely reach a terminal or a log file. Bytes from a save file, a script or an
// argument could otherwise move the cursor, retitle the window, clear the screen or reorder what
// is shown: control characters (C0 but the tab, DEL, C1), bytes that are not UTF-8 and the
// Unicode bidirectional controls come out as escapes ("\n", "\x1B", "\u202E"). Printable UTF-8,
// the tab and the backslash pass unchanged, so ordinary text reads as it was written.
std::string Printable(std::string_view text);

}  // namespace engine
