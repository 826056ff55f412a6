/*
 * Builds one labelled control per call on a settings page, drawing its place from the page's
 * NextRow, so the order of the calls decides which row a setting gets; the widget itself comes
 * from the menu widgets and is returned for the caller to wire up.
 */
#include "frontend/settings_rows.h"

#include "frontend/menu_widgets.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace game::settings_rows {
namespace w = widgets;
namespace {

constexpr float kLabelX = -330;
constexpr float kControlX = 120;

void RowLabel(engine::Engine& e, SettingsPage& page, const std::string& text, float y) {
    engine::Text& label =
        w::Label(e, page.root(), text + "Label", {kLabelX, y}, {220, 70}, 28, text);
    label.alignment = engine::TextAnchor::MiddleLeft;
}

}  // namespace

engine::Toggle& Toggle(engine::Engine& e, SettingsPage& page, std::string name,
                       const std::string& label) {
    return w::Toggle(e, page.root(), std::move(name), label, page.NextRow());
}

engine::Dropdown& Choice(engine::Engine& e, SettingsPage& page, std::string name,
                         const std::string& label, const std::vector<std::string>& options) {
    // Asked for once and used twice: a second NextRow call for the control would set it on another
    // row than its label.
    const engine::Vec2 row = page.NextRow();
    RowLabel(e, page, label, row.y);
    return w::Dropdown(e, page.root(), std::move(name), options, {kControlX, row.y});
}

engine::Slider& Percent(engine::Engine& e, SettingsPage& page, std::string name,
                        const std::string& label) {
    const engine::Vec2 row = page.NextRow();
    RowLabel(e, page, label, row.y);
    return w::PercentSlider(e, page.root(), std::move(name), {kControlX, row.y});
}

}  // namespace game::settings_rows
