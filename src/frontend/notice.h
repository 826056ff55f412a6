#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/preferences.h"
#include "platform/engine/ref.h"

namespace engine {
class Engine;
class GameObject;
class Text;
}  // namespace engine

namespace game {

// How long a notice stays on screen unless told otherwise, in real seconds (it runs on while
// the game is paused).
inline constexpr float kNoticeSeconds = 5;

// One line of text across the top of the screen for a few seconds, over every scene and menu:
// what the game has to tell the player that no panel of its own shows (progress that cannot be
// saved, another copy of the game). A new notice replaces the one showing. The notice object
// ("Notice", its text on "NoticeText") outlives scene loads, so the title and the city share it.
void ShowNotice(engine::Engine& engine, const std::string& text, float seconds = kNoticeSeconds);

// Where notices sit: a point of the screen (which is also the point of the band placed there)
// and the band's offset from it in canvas units.
struct NoticePlace {
    engine::Vec2 anchor;
    engine::Vec2 position;
};
// Said once, at the start, when another copy of the game is using the same data folder.
inline constexpr const char* kAnotherCopy =
    "Another copy of Sideslip is using this data folder: changes here will not be saved";

// The city's place: the strip along the top edge, above every panel the city opens (the pause
// menu, the settings, the events' end panels reach no higher), between the pause button and the
// minimap; while driving it lies over the RESET and CAMERA buttons for its few seconds, which
// stay clickable through it.
inline constexpr NoticePlace kNoticeAtTheTop{{0.5f, 1}, {0, -10}};

// Puts the notice object in place (once) with its watch on the preferences store: when saving
// stops for a full disk or an I/O error it says once that progress cannot be saved, retries the
// unsaved values every few seconds, and says when they are saved again. Each scene calls it
// while it is built, with where its notices sit clear of its own widgets.
void InstallNotices(engine::Engine& engine, NoticePlace place = kNoticeAtTheTop);

// The component on the notice object.
class NoticeBoard : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Text> text;

    void Show(const std::string& line, float seconds);
    void Update() override;

    // What is shown for a change of the store's state; empty for none.
    static std::string TextFor(engine::PreferencesState from, engine::PreferencesState to);

private:
    float left_ = 0;
    float sinceRetry_ = 0;
    engine::PreferencesState seen_ = engine::PreferencesState::Saving;
    bool watching_ = false;
};

}  // namespace game
