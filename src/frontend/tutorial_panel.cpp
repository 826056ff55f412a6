/*
 * Builds the tutorial panel, a few pages of text with Back, Next and "Let's drive", and wires it
 * to the Tutorial component and the menu helper. The buttons share one page number, and every way
 * of closing wired here runs through the click of the end button, which ends the tutorial and
 * gives the car back. While the panel is up, a component on it keeps the car from taking control.
 */
#include <algorithm>
#include <memory>

#include "frontend/front_end.h"
#include "frontend/menu_widgets.h"
#include "frontend/pause_hold.h"
#include "frontend/tutorial.h"
#include "frontend/ui_control_helper.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/vehicle/car.h"

namespace game {
namespace w = widgets;
namespace {

struct Page {
    const char* heading;
    const char* body;
};

// Short enough to read in half a minute all together.
constexpr Page kPages[] = {
    {"Driving",
     "Keyboard: W / S or the arrows for throttle and brake, A / D to steer, Space for the "
     "handbrake.\nGamepad: right trigger throttle, left trigger brake, left stick steers, South "
     "handbrake.\nTouch: the on-screen pedals and arrows."},
    {"Sliding and scoring",
     "Kick the back out with the handbrake, then hold the slide on the throttle with the "
     "counter-steer held; lift off to straighten. The faster you slide, the faster the score "
     "grows, and the multiplier climbs every second you keep it going.\nThe slide is banked when "
     "it ends. Touching a wall loses it."},
    {"Races and pizza",
     "Drive into a start zone to race: 60 seconds to drift the highest total. The pizza shop "
     "sends you on timed deliveries. Both pay cash and keep your six best results."},
    {"Shops and map",
     "Spend your cash at the dealer on new cars and at the garage on speed, torque and "
     "suspension.\nThe pause button (top left) opens the map, the music and the settings; "
     "Escape or a gamepad's Start opens it too."},
};
// Taken from the array, so a page added to it is counted in the page limits and in the "1 / 4"
// line without another change.
constexpr int kPageCount = static_cast<int>(sizeof(kPages) / sizeof(kPages[0]));

// While the tutorial is read the car waits (the keys that turn its pages would steer it too),
// and the first arrow key lands on its buttons.
class WhileTutorialShown : public engine::Component {
public:
    engine::Ref<UIControlHelper> helper;
    engine::Ref<engine::GameObject> firstButton;
    void Update() override {
        // Cleared on each update rather than once, so control that other code hands to the car
        // meanwhile is taken away again.
        if (helper && helper->paused) helper->paused->canControl = false;
        // Offered on the first update only; repeating it would pull the focus back while the
        // player moves between the buttons.
        if (!offered_) w::OfferFirstSelection(engine(), firstButton.get());
        offered_ = true;
    }

private:
    bool offered_ = false;
};

}  // namespace

void BuildTutorialPanel(engine::Engine& e, engine::GameObject& canvas, UIControlHelper& helper) {
    // Sits on an object of its own, not on the panel, so hiding the panel does not switch it off.
    auto& tutorial = e.CreateObject("Tutorial").AddComponent<Tutorial>();
    auto& shade = w::Screen(e, canvas, "tutPanel", {0, 0, 0, 0.6f});
    auto& panel =
        w::Panel(e, shade, "TutorialPanel", {0.5f, 0.5f}, {0, 0}, {1200, 760}, w::kPanelColor);
    engine::Text& heading = w::Label(e, panel, "Heading", {0, 290}, {1100, 90}, 56, "");
    heading.color = w::kTitleColor;
    engine::Text& body = w::Label(e, panel, "Body", {0, 40}, {1080, 380}, 34, "");
    body.alignment = engine::TextAnchor::UpperLeft;
    engine::Text& counter = w::Label(e, panel, "PageNumber", {0, -200}, {400, 50}, 26, "");

    auto& previous = w::Button(e, panel, "PreviousPage", "Back", {-380, -300}, {300, 80});
    auto& next = w::Button(e, panel, "NextPage", "Next", {0, -300}, {300, 80});
    auto& end = w::Button(e, panel, "EndTut", "Let's drive", {380, -300}, {300, 80});
    shade.SetActive(false);

    tutorial.tut = shade;
    auto& whileShown = shade.AddComponent<WhileTutorialShown>();
    whileShown.helper = helper;
    whileShown.firstButton = end.gameObject();
    // With these two the helper can focus the end button, and Escape, Start or East can click it,
    // which closes the tutorial just as a press on it does.
    helper.tutPanel = shade;
    helper.tutPanelButton = end.gameObject();

    // Shared, because the handlers each keep a copy of the lambda: a plain int would be copied
    // along, and Back and Next would count separately.
    auto page = std::make_shared<int>(0);
    engine::Ref<engine::Text> headingRef = heading, bodyRef = body, counterRef = counter;
    // The pages run from the first to the last: Back stops at the first, Next on the last
    // closes the tutorial as "Let's drive" does.
    auto show = [=](int delta) {
        *page = std::clamp(*page + delta, 0, kPageCount - 1);
        // Back on the first page gives clamp(0 - 1, 0, 3) = 0, so the same page is simply written
        // again.
        if (headingRef) headingRef->text = kPages[*page].heading;
        if (bodyRef) bodyRef->text = kPages[*page].body;
        if (counterRef)
            counterRef->text = std::to_string(*page + 1) + " / " + std::to_string(kPageCount);
    };
    // The labels were created empty; this puts the first page in them.
    show(0);
    previous.onClick.AddListener([show] { show(-1); });
    engine::Ref<engine::Button> endButton = end;
    next.onClick.AddListener([show, page, endButton] {
        // Goes through the end button's own click, so the closing steps below exist once. That
        // listener is added later, but is looked up at the press.
        if (*page == kPageCount - 1) {
            if (endButton) endButton->onClick.Invoke();
            return;
        }
        show(1);
    });
    engine::Ref<Tutorial> t = tutorial;
    engine::Ref<UIControlHelper> h = helper;
    engine::Engine* engine = &e;
    // EndTut comes first: were the panel still showing, its update would take back the control
    // given here.
    end.onClick.AddListener([t, h, engine] {
        if (t) t->EndTut();
        // The car drives on, or once the pause menu (if it is open) closes.
        if (auto* hold = engine->FindObjectOfType<PauseHold>(true))
            hold->Release();
        else if (h && h->paused)
            h->paused->canControl = true;
        if (h) {
            // A count of zero lets the next panel that opens take the focus.
            h->ResetCount();
            h->DeSelectButton();
        }
    });
}

}  // namespace game
