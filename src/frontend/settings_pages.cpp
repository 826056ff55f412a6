/*
 * Builds a row of tabs with one page behind each, and keeps one page active at a time. AddPage
 * creates both objects, then spaces all the tabs again; tab clicks, AddPage and the keys read in
 * Update all go through ShowPage, which sets shown_. Pages are appended and not removed, so the
 * index a tab's listener captured stays right.
 */
#include "frontend/settings_pages.h"

#include <algorithm>

#include "frontend/menu_widgets.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace game {
namespace w = widgets;
namespace {

constexpr float kTabHeight = 64;
constexpr float kTabGap = 10;
constexpr int kTabFontSize = 32;
constexpr engine::Color kShownTabText = w::kTitleColor;
constexpr engine::Color kOtherTabText = w::kTextColor;

}  // namespace

// Returns the row's centre and moves the top down past it. On a page 634 high the top starts at
// 317: the first row of 80 is centred at 277, the second at 197.
engine::Vec2 SettingsPage::NextRow(float height) {
    const float centre = nextTop_ - height / 2;
    nextTop_ -= height;
    return {0, centre};
}

// The returned reference stays good when later pages make the vector grow, because the page itself
// is held by a unique_ptr. Set the public sizes first: they are read here.
SettingsPage& SettingsPages::AddPage(const std::string& name, const std::string& title) {
    engine::Engine& e = engine();
    const float height = pageTop - pageBottom;
    auto& root = w::Panel(e, gameObject(), name + "Page", {0.5f, 0.5f},
                          {0, (pageTop + pageBottom) / 2}, {width, height}, {0, 0, 0, 0});
    auto& tab = w::Button(e, gameObject(), name + "Tab", title, {0, tabsY}, {160, kTabHeight});
    const int index = static_cast<int>(pages_.size());
    tab.onClick.AddListener([this, index] { ShowPage(index); });
    pages_.push_back({std::make_unique<SettingsPage>(root, height), tab});
    LayOutTabs();
    // Hides the new page unless it is the shown one. shown_ starts at 0, so the first page added
    // is the one that appears.
    ShowPage(shown_);
    return *pages_.back().page;
}

engine::Button* SettingsPages::tab(int index) const {
    if (index < 0 || index >= pageCount()) return nullptr;
    return pages_[static_cast<size_t>(index)].tab.get();
}

void SettingsPages::LayOutTabs() {
    const float n = static_cast<float>(pages_.size());
    // Five tabs in a width of 900 get (900 - 40) / 5 = 172 each, centred from -364 to 364, with
    // font size 31. The caller has just added a page, so n is at least 1.
    const float tabWidth = (width - kTabGap * (n - 1)) / n;
    for (size_t i = 0; i < pages_.size(); ++i) {
        engine::Button* tab = pages_[i].tab.get();
        if (!tab) continue;
        auto* rt = tab->GetComponent<engine::RectTransform>();
        rt->sizeDelta = {tabWidth, kTabHeight};
        rt->SetAnchoredPosition(
            {-width / 2 + tabWidth / 2 + static_cast<float>(i) * (tabWidth + kTabGap), tabsY});
        // Pages may be added while the panel is hidden: its tabs are styled all the same.
        if (auto* label = tab->GetComponentInChildren<engine::Text>(true)) {
            if (auto* lrt = label->GetComponent<engine::RectTransform>())
                lrt->sizeDelta = {tabWidth, kTabHeight};
            // One size for every title, small enough for a word of eight letters in a tab.
            label->fontSize = std::min(kTabFontSize, static_cast<int>(tabWidth / 5.4f));
            label->bold = true;
            // Many pages make narrow tabs: a long title takes a smaller size rather than being
            // cut off.
            label->resizeTextForBestFit = true;
            label->resizeTextMinSize = 18;
            label->resizeTextMaxSize = kTabFontSize;
        }
    }
}

void SettingsPages::ShowPage(int index) {
    if (index < 0 || index >= pageCount()) return;
    shown_ = index;
    for (int i = 0; i < pageCount(); ++i) {
        const Entry& entry = pages_[static_cast<size_t>(i)];
        entry.page->root().SetActive(i == index);
        if (engine::Button* tab = entry.tab.get())
            if (auto* label = tab->GetComponentInChildren<engine::Text>(true))
                label->color = i == index ? kShownTabText : kOtherTabText;
    }
}

void SettingsPages::Update() {
    if (locked) return;
    const engine::Input& in = engine().input();
    const engine::GamepadState* pad = in.gamepad();
    // If both directions are pressed in one frame, the later test wins and the step is back.
    int step = 0;
    if (in.GetKeyDown(engine::Key::PageDown) ||
        (pad && pad->WasPressedThisFrame(engine::PadButton::RightShoulder)))
        step = 1;
    if (in.GetKeyDown(engine::Key::PageUp) ||
        (pad && pad->WasPressedThisFrame(engine::PadButton::LeftShoulder)))
        step = -1;
    if (step == 0 || pageCount() == 0) return;
    // Adding the count keeps the sum from going negative, so stepping wraps: with five pages, back
    // from 0 gives 4 % 5 = 4, and on from 4 gives 10 % 5 = 0.
    ShowPage((shown_ + step + pageCount()) % pageCount());
    // A player on the keys or the pad carries on from the new page's tab.
    auto* es = engine::EventSystem::Of(engine());
    // The old selection may sit on the page just hidden. With nothing selected, as for a mouse
    // player, nothing is selected now.
    if (es && es->currentSelectedGameObject())
        if (engine::Button* shownTab = tab(shown_))
            es->SetSelectedGameObject(&shownTab->gameObject());
}

}  // namespace game
