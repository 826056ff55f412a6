/*
 * Builds the shared HUD, sounds and references into one EventScene, then creates the races and the
 * pizza mission from it. WireEvent copies what an event needs out of that scene and connects its
 * buttons to StartRace, RetryGame and EndRace. The "VexaCanvas" object must already carry its
 * drift manager and dashboard, because they are looked up once and a missing one leaves the
 * matching event fields unset.
 */
#include "events/event_content.h"

#include "driving/number_caption.h"
#include "events/event_scene.h"
#include "platform/sound/audio_source.h"
#include "platform/sound/sound_bank.h"
#include "platform/ui/rect_transform.h"

namespace game::events {

// The row supplies names and labels, so events differ here by data alone. The start button is
// returned for the caller's further use.
engine::Button& WireEvent(TimedEvent& event, EventScene& scene) {
    const EventRow& row = event.row();
    engine::Engine& e = event.engine();
    engine::Button& startButton = BuildStartButton(e, scene.hud, row.startButton, row.startLabel);
    const EndPanel panel =
        BuildEndPanel(e, scene.hud, row.panelOwner, row.panelTitle, row.resumeButton);
    const EventHud& hud = scene.hud;
    event.raceStartButton = &startButton.gameObject();
    event.totalScore = hud.totalScore;
    event.timerGO = hud.timer;
    event.timeText = hud.timeText;
    event.countdownDisplay = hud.countdown;
    event.RaceEndMenu = panel.root;
    event.ScoreText = panel.score;
    event.CashText = panel.cash;
    event.TotalCashText = panel.totalCash;
    event.scoreTexts = panel.lines;
    event.cd1 = scene.sounds;
    if (DriftManager* d = scene.drift) {
        event.DriftAccess = d;
        event.totalDriftScoreText = d->totalDriftScoreText;
        event.driftScoreGO = d->driftScoreMenu;
        event.driftPanalGO = d->CurrentScoreMenu;
        // A missing label yields a null rectangle instead of being dereferenced.
        auto rectOf = [](const engine::Ref<engine::Text>& t) -> engine::RectTransform* {
            return t ? t->gameObject().GetComponent<engine::RectTransform>() : nullptr;
        };
        event.CurrentDriftTXT = rectOf(d->currentDriftScoreText);
        event.driftTXT = rectOf(d->driftScoreText);
        event.driftFactor = rectOf(d->driftFactorText);
        // The race's own "SCORE" box labels the total while it runs.
        if (auto* caption = d->gameObject().GetComponentInChildren<NumberCaption>(true))
            caption->yieldTo.emplace_back(hud.totalScore);
    }
    if (vehicle::Dashboard* dash = scene.dashboard) {
        event.Custom = dash;
        event.dashmenu = dash->dashboardPanel;
    }
    // The buttons sit on the HUD, not on the event, so each listener holds a Ref and tests it
    // before calling.
    engine::Ref<TimedEvent> ref(&event);
    startButton.onClick.AddListener([ref] {
        if (ref) ref->StartRace();
    });
    panel.retry->onClick.AddListener([ref] {
        if (ref) ref->RetryGame();
    });
    panel.exit->onClick.AddListener([ref] {
        if (ref) ref->EndRace();
    });
    return startButton;
}

// Uses the same point where StartRace places the car, with the row's radius around it.
city::OpenSpot KeySpotOf(const EventRow& row) {
    return {row.spotName, row.start, row.spotRadius};
}

std::vector<MapPlace> EventMapPlaces() {
    std::vector<MapPlace> places;
    for (const EventRow& row : EventTable()) places.push_back(row.mapPlace);
    return places;
}

// The scene is a local that ends with this call, so events must copy its members and not keep its
// address.
std::vector<TimedEvent*> BuildEventContent(engine::Engine& e, const city::CityLayout& layout) {
    EventScene scene;
    scene.layout = &layout;
    scene.hud = BuildEventHud(e);
    if (engine::GameObject* canvas = e.Find("VexaCanvas")) {
        scene.drift = canvas->GetComponent<DriftManager>();
        scene.dashboard = canvas->GetComponent<vehicle::Dashboard>();
    }
    engine::GameObject& soundObject = e.CreateObject("RaceCountDown");
    auto& source = soundObject.AddComponent<engine::AudioSource>();
    source.playOnAwake = false;
    auto& sounds = soundObject.AddComponent<RaceCountDown>();
    sounds.countdown = source;
    sounds.countdown1 = engine::SoundBank::Of(e).Get(engine::sound_names::kCountdownBeep);
    sounds.countdown2 = engine::SoundBank::Of(e).Get(engine::sound_names::kCountdownGo);
    // Has to be set before the races are built, as WireEvent copies this pointer into cd1.
    scene.sounds = &sounds;

    std::vector<engine::GameObject*> zones = BuildRaces(e, scene);
    std::vector<TimedEvent*> events;
    for (engine::GameObject* zone : zones) events.push_back(zone->GetComponent<TimedEvent>());
    // The mission also receives the race zones, so it is built after them; it goes last, matching
    // the order of eventReceivers().
    events.push_back(&BuildPizzaMission(e, scene, zones));
    return events;
}

}  // namespace game::events
