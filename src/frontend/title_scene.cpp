/*
 * Assembles the title scene from code. BuildTitle lays down the event system, camera, music and
 * notices, then the canvas with its logos, prompts and two hidden panels, and last hands
 * references to these pieces to LoadingScreenBarSystem and GamepadCheck. The order matters in two
 * places: the gamepad question looks up the event system while it is built, and its buttons call
 * the loading screen component, so both must exist before it. BuildMusic stands apart so that
 * another scene can make the same music object.
 */
#include "frontend/title_scene.h"

#include "frontend/loading_screen.h"
#include "frontend/menu_widgets.h"
#include "frontend/music_player.h"
#include "frontend/notice.h"
#include "frontend/sound_settings.h"
#include "platform/graphics/camera.h"
#include "platform/sound/audio_source.h"
#include "platform/sound/sound_bank.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace game {
namespace w = widgets;
namespace {

constexpr engine::Color kBackground{0.05f, 0.06f, 0.09f, 1};
constexpr engine::Color kOrange{0.95f, 0.45f, 0.1f, 1};

// The studio's mark: an orange diamond with a white kerb stripe, and the name beside it.
engine::GameObject& StudioLogo(engine::Engine& e, engine::GameObject& canvas) {
    // Fully transparent: it only groups the mark and the name, so one reference covers the whole
    // logo.
    auto& logo =
        w::Panel(e, canvas, "studioLogo", {0, 0}, {260, 80}, {440, 90}, engine::Color{0, 0, 0, 0});
    auto& diamond = w::Panel(e, logo, "Mark", {0, 0.5f}, {45, 0}, {56, 56}, kOrange);
    diamond.transform().SetLocalRotation(engine::Quat::Euler(0, 0, 45));
    // A child of the diamond, so it turns along with it and lies at 45 degrees on the screen; its
    // length of 56 equals the diamond's side.
    w::Panel(e, diamond, "Stripe", {0.5f, 0.5f}, {0, 0}, {56, 12}, {1, 1, 1, 1});
    engine::Text& name = w::Label(e, logo, "StudioName", {80, 0}, {340, 60}, 30, "KERBSIDE GAMES");
    name.alignment = engine::TextAnchor::MiddleLeft;
    name.bold = true;
    return logo;
}

// Builds the question shown when gamepad mode is on without a pad, and leaves it hidden. The click
// handlers hold the screen by reference, so that component must live at least as long as the
// buttons.
engine::GameObject& GamepadGonePanel(engine::Engine& e, engine::GameObject& canvas,
                                     LoadingScreenBarSystem& screen) {
    auto& panel =
        w::Panel(e, canvas, "gamepadGone", {0.5f, 0.5f}, {0, 0}, {1100, 520}, w::kPanelColor);
    w::Label(e, panel, "Heading", {0, 170}, {1000, 80}, 52, "No gamepad found").color =
        w::kTitleColor;
    const bool keyboard = e.app().keyboardFirst();
    w::Label(e, panel, "Message", {0, 60}, {1000, 150}, 32,
             keyboard ? "Gamepad mode is on, but no gamepad is connected.\n"
                        "Connect one and keep gamepad mode,\nor play with the keyboard or touch."
                      : "Gamepad mode is on, but no gamepad is connected.\n"
                        "Connect one and keep gamepad mode,\nor switch to touch controls.");
    // Side by side: two buttons, or three where the keyboard comes first.
    const float width = keyboard ? 330 : 440, step = keyboard ? 350 : 500;
    // Centres the row on the panel. With the keyboard the centres are -350, 0 and 350, and buttons
    // 330 wide leave gaps of 20; without it they are -250 and 250, and buttons 440 wide leave a
    // gap of 60. The 1100 wide panel holds both.
    const float left = keyboard ? -step : -step / 2;
    auto& keep = w::Button(e, panel, "KeepGamepad", "Keep gamepad mode", {left, -120}, {width, 90});
    keep.onClick.AddListener([&screen] { screen.KeepGamepad(); });
    auto& kill =
        w::Button(e, panel, "KillGamepad", "Use touch controls", {left + step, -120}, {width, 90});
    kill.onClick.AddListener([&screen] { screen.KillGamepad(); });
    // Left and right move along the row; up and down have no neighbour to go to.
    keep.navigation.mode = kill.navigation.mode = engine::Navigation::Mode::Horizontal;
    if (keyboard) {
        auto& board = w::Button(e, panel, "UseKeyboard", "Use the keyboard",
                                {left + 2 * step, -120}, {width, 90});
        board.onClick.AddListener([&screen] { screen.UseKeyboard(); });
        board.navigation.mode = engine::Navigation::Mode::Horizontal;
    }
    // Gives a pad or the keys a button to start from. Without an event system this is skipped, and
    // nothing is preselected.
    if (auto* es = e.FindObjectOfType<engine::EventSystem>(true))
        es->firstSelectedGameObject = &keep.gameObject();
    panel.SetActive(false);
    return panel;
}

// Returns the whole panel, to be shown or hidden, and passes the inner bar out through barOut,
// because the caller needs both.
engine::GameObject& LoadingPanel(engine::Engine& e, engine::GameObject& canvas,
                                 engine::GameObject*& barOut) {
    auto& panel =
        w::Panel(e, canvas, "loading", {0.5f, 0.5f}, {0, -230}, {1000, 160}, {0, 0, 0, 0});
    w::Label(e, panel, "LoadingText", {0, 50}, {900, 60}, 36, "Loading the city...");
    auto& frame =
        w::Panel(e, panel, "BarFrame", {0.5f, 0.5f}, {0, -20}, {908, 36}, {0.25f, 0.27f, 0.32f, 1});
    // The frame is 908 by 36 and the bar 900 by 28, which leaves a rim of 4 on all sides.
    auto& bar = w::Panel(e, frame, "bar", {0, 0.5f}, {4, 0}, {900, 28}, w::kTitleColor);
    auto* rt = bar.GetComponent<engine::RectTransform>();
    // With the pivot on the left edge, scaling in x stretches the bar to the right only; about its
    // centre it would grow both ways. The position is set after the pivot, so that it places the
    // left edge, 4 inside the frame.
    rt->pivot = {0, 0.5f};
    rt->SetAnchoredPosition({4, 0});
    // The x scale is the filled share: 0 is empty, 0.5 would draw 450 of the 900 units.
    bar.transform().SetLocalScale({0, 0.9f, 1});
    // The spinner: two crossed bars turning beside the progress bar.
    auto& icon = w::Panel(e, panel, "RotateBar", {1, 0.5f}, {10, -20}, {56, 10}, kOrange);
    w::Panel(e, icon, "Cross", {0.5f, 0.5f}, {0, 0}, {10, 56}, kOrange);
    icon.AddComponent<RotateBar>().speed = 240;
    barOut = &bar;
    panel.SetActive(false);
    return panel;
}

}  // namespace

void BuildMusic(engine::Engine& e) {
    auto& music = e.CreateObject("Music");
    music.tag = "music";
    music.AddComponent<DontKillTheMusic>();
    auto& source = music.AddComponent<engine::AudioSource>();
    // The source neither starts nor repeats on its own, which leaves starting a track to code; the
    // MusicPlayer below gets the source and the list of tracks.
    source.playOnAwake = false;
    source.loop = false;
    source.volume = 0.55f;
    auto& player = music.AddComponent<MusicPlayer>();
    player.myAudio = source;
    player.myMusic = engine::SoundBank::Of(e).MusicTracks();
    source.group = engine::AudioGroup::Music;
    // Brings the stored volumes into the audio module now, so the player's levels hold without the
    // settings having been opened.
    ApplyStoredVolumes(e);
}

void BuildTitle(engine::Engine& e) {
    // Made first, because GamepadGonePanel searches for it further down.
    e.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
    auto& cameraObject = e.CreateObject("Main Camera");
    cameraObject.tag = "MainCamera";
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    // A plain dark backdrop: the sky would wash out the yellow and white text.
    camera.clearFlags = engine::CameraClearFlags::SolidColor;
    camera.backgroundColor = kBackground;
    BuildMusic(e);
    // Below the prompt, clear of the logo and the corners.
    InstallNotices(e, {{0.5f, 0.5f}, {0, -300}});

    auto& canvas = w::Canvas(e, "TitleCanvas", 0);
    // The component is created ahead of the panels, since the buttons of the gamepad question
    // capture it; its references are filled in at the end, once the objects exist.
    auto& screenObject = e.CreateObject("LoadingScreen");
    auto& screen = screenObject.AddComponent<LoadingScreenBarSystem>();
    e.CreateObject("LoadScene").AddComponent<LoadScene>();

    engine::Text& logo = w::Label(e, canvas, "logo", {0, 220}, {1500, 220}, 170, "SIDESLIP");
    logo.bold = true;
    logo.color = w::kTitleColor;
    engine::Text& logo2 =
        w::Label(e, canvas, "logo2", {0, 90}, {1500, 70}, 40, "DRIFT THE OPEN CITY");
    logo2.color = {0.85f, 0.88f, 0.95f, 1};
    auto& studio = StudioLogo(e, canvas);
    auto& version = w::Panel(e, canvas, "version", {1, 0}, {-140, 50}, {240, 50}, {0, 0, 0, 0});
    w::Label(e, version, "Text", {0, 0}, {240, 50}, 26, std::string("v") + SIDESLIP_VERSION)
        .color = {0.7f, 0.72f, 0.78f, 1};

    engine::Text& press =
        w::Label(e, canvas, "pressplay", {0, -90}, {1400, 80}, 48, "Press any key to drive");
    // Takes the same spot as the prompt above, so the two must not show together. This one starts
    // hidden, and GamepadCheck receives both.
    engine::Text& pressPad = w::Label(e, canvas, "pressbutton", {0, -90}, {1400, 80}, 48,
                                      "Press any button on your gamepad to drive");
    pressPad.gameObject().SetActive(false);

    // Filled in by LoadingPanel, so it must be read after that call.
    engine::GameObject* bar = nullptr;
    auto& loading = LoadingPanel(e, canvas, bar);
    auto& gone = GamepadGonePanel(e, canvas, screen);

    screen.bar = bar;
    screen.pressplay = press.gameObject();
    screen.pressbutton = pressPad.gameObject();
    screen.loading = loading;
    screen.gamepadGone = gone;
    screen.logo = logo.gameObject();
    screen.logo2 = logo2.gameObject();
    screen.version = version;
    screen.studioLogo = studio;

    auto& check = screenObject.AddComponent<GamepadCheck>();
    check.defaultMSG = press.gameObject();
    check.gamepadMSG = pressPad.gameObject();
}

}  // namespace game
