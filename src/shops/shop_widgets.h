#pragma once

#include <functional>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/math.h"
#include "platform/ui/text.h"

namespace engine {
class Button;
}

// Small builders for the shops' panels: everything is placed by an anchor (which is also the
// pivot), a size and an offset, in the canvas units of a 1920 x 1080 layout.
namespace game::shop_ui {

inline const engine::Color kGold{1.0f, 0.82f, 0.2f, 1};
inline const engine::Color kShade{0.04f, 0.05f, 0.08f, 0.82f};
inline const engine::Color kWhite{1, 1, 1, 1};
// Every Buy button, the dealer's and the garage's alike.
inline const engine::Color kBuy{0.85f, 0.45f, 0.08f, 1};

struct Box {
    engine::Vec2 anchor{0.5f, 0.5f};
    engine::Vec2 size{100, 100};
    engine::Vec2 offset{0, 0};
};

// A full-screen canvas object; the shops sit above the driving HUD and below the menus.
engine::GameObject& MakeCanvas(engine::Engine& e, const std::string& name, int order);
engine::GameObject& MakePanel(engine::Engine& e, engine::GameObject& parent,
                              const std::string& name, Box box, engine::Color color);
engine::Text& MakeText(engine::Engine& e, engine::GameObject& parent, const std::string& name,
                       Box box, const std::string& text, int fontSize,
                       engine::TextAnchor align = engine::TextAnchor::MiddleCenter,
                       engine::Color color = kWhite);
// A button with a label child "Text"; `onClick` may be empty (a button that only shows a state).
// A font size of 0 fits the label to the button's height.
engine::Button& MakeButton(engine::Engine& e, engine::GameObject& parent, const std::string& name,
                           Box box, const std::string& label, engine::Color color,
                           std::function<void()> onClick, int fontSize = 0);

// Leaving a shop: its panel gives way to the full driving dashboard (when there is one).
void ShowFullDashboard(engine::Engine& e);

}  // namespace game::shop_ui
