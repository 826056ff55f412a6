#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/math.h"

namespace engine {
class Button;
class Dropdown;
class Image;
class Slider;
class Text;
class Toggle;
}  // namespace engine

// The look shared by the title, the pause menu, the settings and the tutorial: dark panels,
// white text, buttons that turn orange when selected so keyboard and gamepad players see
// where they are.
namespace game::widgets {

inline constexpr engine::Color kPanelColor{0.06f, 0.07f, 0.10f, 0.94f};
inline constexpr engine::Color kTextColor{1, 1, 1, 1};
inline constexpr engine::Color kTitleColor{1, 0.82f, 0.2f, 1};

// A canvas on its own root object.
engine::GameObject& Canvas(engine::Engine& e, const char* name, int sortingOrder);
// A rectangle at `position` from the anchor point (a fraction of the parent), with a plain
// coloured image unless the colour is fully clear.
engine::GameObject& Panel(engine::Engine& e, engine::GameObject& parent, std::string name,
                          engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                          engine::Color color);
// A full-screen panel that takes the pointer, so nothing below it is clicked through.
engine::GameObject& Screen(engine::Engine& e, engine::GameObject& parent, std::string name,
                           engine::Color color);
engine::Text& Label(engine::Engine& e, engine::GameObject& parent, std::string name,
                    engine::Vec2 position, engine::Vec2 size, int fontSize,
                    const std::string& text);
engine::Button& Button(engine::Engine& e, engine::GameObject& parent, std::string name,
                       const std::string& label, engine::Vec2 position,
                       engine::Vec2 size = {420, 80});
// A labelled switch: the box on the left shows a tick while it is on.
engine::Toggle& Toggle(engine::Engine& e, engine::GameObject& parent, std::string name,
                       const std::string& label, engine::Vec2 position);
// Makes `o` the button the first arrow key or d-pad press selects when nothing is selected, so
// the keys work on an open panel in touch mode too.
void OfferFirstSelection(engine::Engine& e, engine::GameObject* o);

engine::Dropdown& Dropdown(engine::Engine& e, engine::GameObject& parent, std::string name,
                           const std::vector<std::string>& options, engine::Vec2 position);
// A track with a fill and a handle, 0..100 in whole steps, with its value as "80%" on the
// right; left and right (keys, d-pad, stick) step it, the pointer drags it.
engine::Slider& PercentSlider(engine::Engine& e, engine::GameObject& parent, std::string name,
                              engine::Vec2 position);

}  // namespace game::widgets
