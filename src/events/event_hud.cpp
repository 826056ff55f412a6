/*
 * Builds the events' widgets and hands them out as pointers; filling, showing and hiding them
 * afterwards is up to the holder of those pointers. BuildEventHud has to run first, because
 * BuildStartButton and BuildEndPanel hang their widgets on the canvas in the EventHud it returns.
 * Boxes, texts and buttons share one path: Label adds text to a clear Box, and MakeButton adds a
 * button and a Label to a white one. Each group of widgets is switched off once it is built, so
 * the canvas starts out empty to the eye.
 */
#include "events/event_hud.h"

#include <algorithm>

#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace game::events {
namespace {

using engine::Vec2;

const engine::Color kWhite{1, 1, 1, 1};
const engine::Color kGold{1.0f, 0.82f, 0.2f, 1};
const engine::Color kShade{0.03f, 0.03f, 0.05f, 0.72f};

engine::GameObject& Box(engine::Engine& e, engine::GameObject& parent, const std::string& name,
                        Vec2 anchor, Vec2 position, Vec2 size, engine::Color color) {
    return engine::CreateUIPanel(e, name, &parent, anchor, position, size, color);
}

engine::Text& Label(engine::Engine& e, engine::GameObject& parent, const std::string& name,
                    Vec2 anchor, Vec2 position, Vec2 size, int fontSize, engine::Color color,
                    engine::TextAnchor align = engine::TextAnchor::MiddleCenter) {
    // The clear panel only supplies the rectangle the text is laid out in; the returned Text sits
    // on that same object, so hiding its gameObject hides the label.
    engine::GameObject& o = Box(e, parent, name, anchor, position, size, engine::Color::Clear());
    auto& t = o.AddComponent<engine::Text>();
    t.fontSize = fontSize;
    t.color = color;
    t.alignment = align;
    t.bold = true;
    // The text takes no pointer hits, since on a button it covers the image that is meant to
    // receive them.
    t.raycastTarget = false;
    return t;
}

engine::Button& MakeButton(engine::Engine& e, engine::GameObject& parent, const std::string& name,
                           const std::string& label, Vec2 anchor, Vec2 position, Vec2 size,
                           engine::Color color) {
    engine::GameObject& o = Box(e, parent, name, anchor, position, size, kWhite);
    // The pointer is used unchecked, so this relies on the panel coming with an Image. The same
    // image takes the pointer and shows the state colours.
    auto* image = o.GetComponent<engine::Image>();
    image->raycastTarget = true;
    auto& button = o.AddComponent<engine::Button>();
    button.targetGraphic = image;
    // The button's colour comes from its states, so the one that holds the gamepad's focus
    // turns gold and stands out from its neighbours.
    auto shade = [&color](float k) {
        // Scales the three colour channels and keeps alpha, so a pressed or disabled button is
        // darker but no more see-through.
        return engine::Color{color.r * k, color.g * k, color.b * k, color.a};
    };
    button.colors.normalColor = color;
    // The added 0.05 brightens even a channel close to zero, which scaling alone would hardly
    // change, and the cap keeps channels within 1. The start button's red goes 0.85 * 1.2 + 0.05 =
    // 1.07 and is cut to 1, while its green goes from 0.3 to 0.41.
    button.colors.highlightedColor = {std::min(1.0f, color.r * 1.2f + 0.05f),
                                      std::min(1.0f, color.g * 1.2f + 0.05f),
                                      std::min(1.0f, color.b * 1.2f + 0.05f), color.a};
    button.colors.pressedColor = shade(0.7f);
    button.colors.selectedColor = kGold;
    button.colors.disabledColor = shade(0.5f);
    Label(e, o, "Text", {0.5f, 0.5f}, {0, 0}, size, 44, kWhite).text = label;
    return button;
}

}  // namespace

EventHud BuildEventHud(engine::Engine& e) {
    EventHud hud;
    engine::GameObject& canvas = engine::CreateUIObject(e, "EventCanvas", nullptr);
    canvas.AddComponent<engine::Canvas>().sortingOrder = 5;
    hud.canvas = &canvas;

    // This pointer is the Text itself, with no box around it, so it is switched through its
    // gameObject, unlike the boxed widgets below.
    hud.countdown =
        &Label(e, canvas, "CountdownDisplay", {0.5f, 0.5f}, {0, 120}, {900, 300}, 240, kGold);
    hud.countdown->outlineWidth = 5;  // over the sky and the road, readable on both
    hud.countdown->gameObject().SetActive(false);

    // Under the minimap, which holds the top right corner.
    engine::GameObject& timer =
        Box(e, canvas, "RaceTimer", {1, 1}, {-30, -384}, {300, 130}, kShade);
    // Captions never change, so they are written here and not kept in EventHud; only texts that
    // change during a run get a field.
    Label(e, timer, "Caption", {0.5f, 1}, {0, -4}, {300, 36}, 26, kWhite).text = "TIME";
    hud.timeText = &Label(e, timer, "TimeText", {0.5f, 0}, {0, 4}, {300, 96}, 80, kGold);
    timer.SetActive(false);
    hud.timer = &timer;

    engine::GameObject& total =
        Box(e, canvas, "RaceTotalScore", {0.5f, 1}, {-430, -96}, {200, 56}, kShade);
    // This box holds a caption and no figure, which is why EventHud has no text pointer for it.
    Label(e, total, "Caption", {0.5f, 0.5f}, {0, 0}, {200, 56}, 30, kWhite).text = "SCORE";
    total.SetActive(false);
    hud.totalScore = &total;

    // Under the pause button, which holds the top left corner.
    engine::GameObject& level =
        Box(e, canvas, "PizzaLevel", {0, 1}, {30, -170}, {260, 130}, kShade);
    Label(e, level, "Caption", {0.5f, 1}, {0, -4}, {260, 36}, 26, kWhite).text = "LEVEL";
    hud.pizzaLevelText =
        &Label(e, level, "PizzaLevelText", {0.5f, 0}, {0, 4}, {260, 96}, 80, kGold);
    level.SetActive(false);
    hud.pizzaLevel = &level;

    engine::GameObject& message =
        Box(e, canvas, "PizzaMessage", {0.5f, 0.5f}, {0, -150}, {760, 150}, kShade);
    // Neither line is given any text here, so both have to be set before the box is shown.
    hud.pizzaLine1 = &Label(e, message, "Line1", {0.5f, 1}, {0, -10}, {740, 70}, 54, kGold);
    hud.pizzaLine2 = &Label(e, message, "Line2", {0.5f, 0}, {0, 10}, {740, 56}, 38, kWhite);
    message.SetActive(false);
    hud.pizzaMessage = &message;

    engine::GameObject& wrong =
        Box(e, canvas, "WrongCar", {0.5f, 0.5f}, {0, 60}, {900, 200}, kShade);
    Label(e, wrong, "Line1", {0.5f, 1}, {0, -12}, {880, 70}, 54, kGold).text = "Wrong car!";
    // Two lines' room: the whole sentence shows, wrapped.
    Label(e, wrong, "Line2", {0.5f, 0}, {0, 14}, {880, 100}, 36, kWhite).text =
        "Deliveries take the Pizza Boi.\nBuy it at the dealer.";
    wrong.SetActive(false);
    hud.wrongCar = &wrong;
    // The struct is returned by value but holds plain pointers, so copies of it refer to the same
    // widgets and are only good while those objects exist.
    return hud;
}

engine::Button& BuildStartButton(engine::Engine& e, EventHud& hud, const std::string& name,
                                 const std::string& label) {
    // Each start button gets the same anchor, offset and size, so two shown at once would cover
    // each other.
    engine::Button& b = MakeButton(e, *hud.canvas, name, label, {1, 0.5f}, {-60, 60}, {420, 130},
                                   {0.85f, 0.3f, 0.08f, 0.92f});
    b.gameObject().SetActive(false);
    return b;
}

EndPanel BuildEndPanel(engine::Engine& e, EventHud& hud, const std::string& owner,
                       const std::string& title, const std::string& resumeButtonName) {
    EndPanel p;
    engine::GameObject& root = Box(e, *hud.canvas, owner + "RaceEndMenu", {0.5f, 0.5f}, {0, 0},
                                   {1000, 860}, {0.04f, 0.04f, 0.07f, 0.88f});
    root.GetComponent<engine::Image>()->raycastTarget = true;  // shields the game below
    p.root = &root;
    Label(e, root, "Title", {0.5f, 1}, {0, -20}, {960, 80}, 64, kGold).text = title;
    p.score = &Label(e, root, "ScoreText", {0.5f, 1}, {0, -110}, {960, 70}, 56, kWhite);
    p.cash = &Label(e, root, "CashText", {0.5f, 1}, {0, -180}, {960, 60}, 44, kGold);
    p.totalCash = &Label(e, root, "TotalCashText", {0.5f, 1}, {0, -240}, {960, 56}, 40, kWhite);
    Label(e, root, "BestCaption", {0.5f, 1}, {0, -310}, {960, 46}, 32, kGold).text = "BEST SCORES";
    // Rows are 50 apart and 46 high, which leaves a gap of 4; the offsets run from -362 for the
    // first to -612 for the sixth. Ranks align right and scores align left, so they meet along one
    // column edge whatever their width.
    for (int i = 0; i < 6; ++i) {
        auto& rank =
            Label(e, root, "Rank" + std::to_string(i + 1), {0.5f, 1}, {-160, -362 - 50.0f * i},
                  {80, 46}, 34, kWhite, engine::TextAnchor::MiddleRight);
        rank.text = std::to_string(i + 1) + ".";
        auto& line =
            Label(e, root, "ScoreLine" + std::to_string(i + 1), {0.5f, 1}, {60, -362 - 50.0f * i},
                  {340, 46}, 34, kWhite, engine::TextAnchor::MiddleLeft);
        // Only the score texts are handed out, with lines[0] being rank 1; the rank numbers are
        // fixed.
        p.lines.emplace_back(&line);
    }
    // WireEventsToMenu finds both buttons by name under the panel's root, so "RetryGame" must
    // match the text used there and resumeButtonName the row's resumeButton. Under another name a
    // button would miss its latch and rating listeners. The retry name can repeat between events
    // because each search stays inside one panel.
    p.retry = &MakeButton(e, root, "RetryGame", "RETRY", {0.5f, 0}, {-200, 30}, {340, 110},
                          {0.85f, 0.3f, 0.08f, 1});
    p.exit = &MakeButton(e, root, resumeButtonName, "EXIT", {0.5f, 0}, {200, 30}, {340, 110},
                         {0.2f, 0.45f, 0.75f, 1});
    root.SetActive(false);
    return p;
}

}  // namespace game::events
