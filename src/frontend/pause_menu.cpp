#include "core/update_cash.h"
#include "frontend/front_end.h"
#include "frontend/map_buttons.h"
#include "frontend/menu_widgets.h"
#include "frontend/music_player.h"
#include "frontend/pause_hold.h"
#include "frontend/set_shown.h"
#include "frontend/ui_control_helper.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace game {
namespace w = widgets;
namespace {

void MusicButtons(engine::Engine& e, engine::GameObject& menu) {
    auto& control = menu.AddComponent<MusicPlayerControl>();
    engine::Ref<MusicPlayerControl> c = control;
    w::Button(e, menu, "Play", "Play", {-215, -120}, {200, 70}).onClick.AddListener([c] {
        if (c) c->Play();
    });
    w::Button(e, menu, "Stop", "Stop", {0, -120}, {200, 70}).onClick.AddListener([c] {
        if (c) c->Stop();
    });
    w::Button(e, menu, "Next", "Next", {215, -120}, {200, 70}).onClick.AddListener([c] {
        if (c) c->Next();
    });
    engine::Text& song = w::Label(e, menu, "song", {0, -195}, {640, 50}, 28, "");
    song.color = {0.8f, 0.85f, 0.95f, 1};
    control.song = song;
}

}  // namespace

UIControlHelper& BuildPauseMenu(engine::Engine& e, engine::GameObject& canvas) {
    auto& helperObject = e.CreateObject("UIControlHelper");
    auto& helper = helperObject.AddComponent<UIControlHelper>();
    engine::Ref<UIControlHelper> h = helper;
    // The driving display goes away and the car stops taking the player's input while the menu
    // is open (a running race's clock holds while the display is hidden); resuming gives back
    // what the menu took.
    auto& hold = helperObject.AddComponent<PauseHold>();
    hold.helper = helper;
    engine::Ref<PauseHold> holdRef = hold;
    auto& gameControl = e.CreateObject("GameControl");
    auto& mappy = gameControl.AddComponent<MappyBoi>();
    engine::Ref<MappyBoi> boi = mappy;

    // The pause button, top left, clear of the dashboard's buttons.
    auto& options = w::Button(e, canvas, "Options", "II", {0, 0}, {110, 90});
    auto* rt = options.GetComponent<engine::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 1};
    rt->SetAnchoredPosition({85, -65});

    auto& shade = w::Screen(e, canvas, "OptionsMenus", {0, 0, 0, 0.55f});
    auto& menu = w::Panel(e, shade, "PauseMenu", {0.5f, 0.5f}, {0, 0}, {720, 860}, w::kPanelColor);
    w::Label(e, menu, "Heading", {0, 360}, {640, 90}, 64, "PAUSED").color = w::kTitleColor;
    engine::Text& cashText = w::Label(e, menu, "MenuCashText", {0, 290}, {640, 50}, 32, "");
    // Shared with the dealer and the garage (their texts join it); named after its component, as
    // the dealer's cash panel is the field `Cash`.
    auto& cash = e.CreateObject("UpdateCash").AddComponent<UpdateCash>();
    cash.MenuCashText = cashText;

    auto& resume = w::Button(e, menu, "Resume", "Resume", {0, 190});
    auto& map = w::Button(e, menu, "Map", "Map", {0, 95});
    auto& settings = w::Button(e, menu, "DeepOptions", "Settings", {0, 0});
    MusicButtons(e, menu);
    auto& quit = w::Button(e, menu, "Quit", "Quit", {0, -320});
    shade.SetActive(false);

    helper.Options = options.gameObject();
    helper.OptionsButton = options;
    helper.OptionsMenus = shade;
    helper.Resume = resume.gameObject();
    helper.ResumeButton = resume;
    helper.Map = map.gameObject();
    helper.DeepOptions = settings.gameObject();
    mappy.optionsmenu = shade;
    mappy.cash = cashText.gameObject();

    engine::Ref<engine::GameObject> optionsRef = options.gameObject(), menuRef = shade,
                                    mapRef = map.gameObject(), cashRef = cashText.gameObject();
    engine::Ref<UpdateCash> cashDisplay = cash;
    engine::Ref<engine::RectTransform> settingsPlace =
        settings.GetComponent<engine::RectTransform>();
    engine::Engine* engine = &e;
    options.onClick.AddListener([=] {
        if (!h) return;
        SetShown(optionsRef.get(), false);
        SetShown(menuRef.get(), true);
        // The map button shows only when the city has a map to open; without it the settings
        // button moves up into its place.
        const bool hasMap = boi && boi->mapAvailable();
        SetShown(mapRef.get(), hasMap);
        if (settingsPlace) settingsPlace->SetAnchoredPosition({0, hasMap ? 0.0f : 95.0f});
        if (cashDisplay) cashDisplay->UpdateCashAmount();
        if (holdRef) holdRef->Take();
        h->ResetCount();
        w::OfferFirstSelection(*engine, h->Resume.get());
    });
    resume.onClick.AddListener([=] {
        if (!h) return;
        SetShown(menuRef.get(), false);
        SetShown(optionsRef.get(), true);
        if (holdRef) holdRef->GiveBack();
        h->ResetCount();
        h->DeSelectButton();
    });
    map.onClick.AddListener([=] {
        if (!boi || !boi->mapAvailable()) return;
        SetShown(menuRef.get(), false);
        SetShown(cashRef.get(), false);
        boi->OnClickMap();
    });
    if (e.app().platform == engine::Platform::AndroidLike)
        quit.gameObject().SetActive(false);  // phones leave with the back key
    else
        quit.onClick.AddListener([engine] { engine->app().Quit(); });
    return helper;
}

}  // namespace game
