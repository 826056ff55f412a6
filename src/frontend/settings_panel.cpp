#include "core/preference_keys.h"
#include "frontend/front_end.h"
#include "frontend/menu_widgets.h"
#include "frontend/settings_menu.h"
#include "frontend/ui_control_helper.h"
#include "platform/engine/engine.h"
#include "platform/graphics/quality_settings.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace game {
namespace w = widgets;
namespace {

engine::Text& RowLabel(engine::Engine& e, engine::GameObject& panel, const char* text, float y) {
    engine::Text& label =
        w::Label(e, panel, std::string(text) + "Label", {-330, y}, {220, 70}, 28, text);
    label.alignment = engine::TextAnchor::MiddleLeft;
    return label;
}

}  // namespace

void BuildSettingsPanel(engine::Engine& e, engine::GameObject& canvas, UIControlHelper& helper) {
    auto& settings = e.CreateObject("SettingsMenu").AddComponent<SettingsMenu>();
    engine::Ref<SettingsMenu> s = settings;
    engine::Ref<UIControlHelper> h = helper;

    auto& shade = w::Screen(e, canvas, "deepOptions", {0, 0, 0, 0.55f});
    auto& panel =
        w::Panel(e, shade, "SettingsPanel", {0.5f, 0.5f}, {0, 0}, {960, 960}, w::kPanelColor);
    w::Label(e, panel, "Heading", {0, 400}, {800, 90}, 60, "SETTINGS").color = w::kTitleColor;

    RowLabel(e, panel, "Graphics", 300);
    auto& quality =
        w::Dropdown(e, panel, "qualityDropdown", engine::QualitySettings::names(), {120, 300});
    quality.onValueChanged.AddListener([s](int level) {
        if (s) s->SetQuality(level);
    });
    auto& traffic = w::Toggle(e, panel, "trafficToggle", "Switch traffic off", {0, 210});
    traffic.onValueChanged.AddListener([s](bool on) {
        if (s) s->SetTraffic(on);
    });
    auto& peds = w::Toggle(e, panel, "pedsToggle", "Switch pedestrians off", {0, 130});
    peds.onValueChanged.AddListener([s](bool on) {
        if (s) s->SetPeds(on);
    });
    auto& mph = w::Toggle(e, panel, "MPHToggle", "Speed in miles per hour", {0, 50});
    mph.onValueChanged.AddListener([s](bool on) {
        if (s) s->UnitsMPH(on);
    });
    auto& bt = w::Toggle(e, panel, "BTToggle", "Gamepad mode", {0, -30});
    bt.onValueChanged.AddListener([s](bool on) {
        if (s) s->SetBT(on);
    });
    RowLabel(e, panel, "Touch layout", -120);
    auto& layout =
        w::Dropdown(e, panel, "MobileController",
                    {"Touch buttons", "Tilt steering", "Steering wheel", "Joystick"}, {120, -120});
    layout.onValueChanged.AddListener([s](int index) {
        if (s) s->ChooseMobileController(index);
    });

    auto& music = w::Button(e, panel, "OpenURL", "Music", {-290, -230}, {270, 70});
    music.onClick.AddListener([s] {
        if (s) s->OpenURL();
    });
    auto& chat = w::Button(e, panel, "OpenDiscord", "Chat", {0, -230}, {270, 70});
    chat.onClick.AddListener([s] {
        if (s) s->OpenDiscord();
    });
    auto& site = w::Button(e, panel, "OpenWebsite", "Website", {290, -230}, {270, 70});
    site.onClick.AddListener([s] {
        if (s) s->OpenWebsite();
    });
    auto& close = w::Button(e, panel, "closeDeepOptions", "Back", {0, -360});
    shade.SetActive(false);

    settings.qualityDropdown = quality;
    settings.trafficToggle = traffic;
    settings.pedsToggle = peds;
    settings.MPHToggle = mph;
    settings.BTToggle = bt;
    helper.deepOptions = shade;
    helper.closeDeepOptions = close.gameObject();

    engine::Ref<engine::GameObject> shadeRef = shade;
    engine::Ref<engine::Dropdown> layoutRef = layout;
    engine::Ref<engine::GameObject> links[] = {music.gameObject(), chat.gameObject(),
                                               site.gameObject()};
    engine::Engine* engine = &e;
    auto open = [=] {
        if (!s || !h) return;
        if (h->OptionsMenus) h->OptionsMenus->SetActive(false);
        if (shadeRef) shadeRef->SetActive(true);
        s->CurrentQuality();
        if (layoutRef)
            layoutRef->SetValueWithoutNotify(engine->prefs().GetInt(keys::kMobileController, 0));
        // A link this build has no address for has no button.
        const std::string* urls[] = {&s->musicArtistUrl, &s->chatServerUrl, &s->websiteUrl};
        for (int i = 0; i < 3; ++i)
            if (links[i]) links[i]->SetActive(!urls[i]->empty());
        h->ResetCount();
        w::OfferFirstSelection(*engine, h->closeDeepOptions.get());
        if (h->gamepadMode()) h->Deepoptionsactive();
    };
    if (auto* button =
            helper.DeepOptions ? helper.DeepOptions->GetComponent<engine::Button>() : nullptr)
        button->onClick.AddListener(open);
    close.onClick.AddListener([=] {
        if (!h) return;
        if (shadeRef) shadeRef->SetActive(false);
        if (h->OptionsMenus) h->OptionsMenus->SetActive(true);
        w::OfferFirstSelection(*engine, h->DeepOptions.get());
        h->ExitDeepOptions();
    });
}

}  // namespace game
