#pragma once

#include <string>
#include <vector>

#include "frontend/settings_pages.h"
#include "platform/engine/engine.h"

namespace engine {
class Dropdown;
class Slider;
class Toggle;
}  // namespace engine

// Rows of the settings pages, each built at the page's next free row.
namespace game::settings_rows {

// A switch across the row, its label inside.
engine::Toggle& Toggle(engine::Engine& e, SettingsPage& page, std::string name,
                       const std::string& label);
// A label on the left and a choice on the right.
engine::Dropdown& Choice(engine::Engine& e, SettingsPage& page, std::string name,
                         const std::string& label, const std::vector<std::string>& options);
// A label on the left and a 0..100% slider on the right.
engine::Slider& Percent(engine::Engine& e, SettingsPage& page, std::string name,
                        const std::string& label);

}  // namespace game::settings_rows
