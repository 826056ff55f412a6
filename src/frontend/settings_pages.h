#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace engine {
class Button;
class Engine;
class GameObject;
}  // namespace engine

namespace game {

// The height of one row of a settings page, in canvas units.
inline constexpr float kSettingsRowHeight = 80;

// One page of the settings panel. Its rows stack from the top of the page down: ask for the
// next row's place and build the row's widgets there, on root().
class SettingsPage {
public:
    SettingsPage(engine::GameObject& root, float height) : root_(&root), nextTop_(height / 2) {}
    engine::GameObject& root() const { return *root_; }
    // The centre of the next row of `height` units, in the page's own units (x 0 is the
    // middle of the page).
    engine::Vec2 NextRow(float height = kSettingsRowHeight);
    // How far down the page the rows have reached.
    float usedHeight(float pageHeight) const { return pageHeight / 2 - nextTop_; }

private:
    engine::GameObject* root_;
    float nextTop_;
};

// The settings panel's pages behind a row of tabs. Clicking a tab, or pressing it with Enter
// or the pad's South, shows its page; the pad's shoulder buttons and Page Up and Page Down
// step through the pages while the panel is open. Only the shown page's widgets are live, so
// the keys and the pad navigate between the tabs and that page's rows alone.
class SettingsPages : public engine::Component {
public:
    // Where the tabs and the pages sit on the panel, in the panel's units.
    float tabsY = 322;
    float pageTop = 284;
    float pageBottom = -350;
    float width = 900;
    // While set, the shoulders and the page keys leave the shown page alone (a page is waiting
    // for a key of its own).
    bool locked = false;

    // Adds a page and its tab (objects "<name>Tab" and "<name>Page"), laid out with the others.
    SettingsPage& AddPage(const std::string& name, const std::string& title);
    void ShowPage(int index);
    int shownPage() const { return shown_; }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    SettingsPage& page(int index) { return *pages_[static_cast<size_t>(index)].page; }
    engine::Button* tab(int index) const;

    void Update() override;

private:
    struct Entry {
        std::unique_ptr<SettingsPage> page;
        engine::Ref<engine::Button> tab;
    };
    void LayOutTabs();

    std::vector<Entry> pages_;
    int shown_ = 0;
};

}  // namespace game
