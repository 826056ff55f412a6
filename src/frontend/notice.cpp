#include "frontend/notice.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace game {
namespace {

constexpr const char* kNoticeObject = "Notice";
// Over every other canvas, menus and the loading screen included.
constexpr int kNoticeSortingOrder = 1000;
// Saving is tried again this often while it fails, so freed space is used without waiting for
// the next change.
constexpr float kRetrySeconds = 3;

bool Failing(engine::PreferencesState s) {
    return s == engine::PreferencesState::DiskFull || s == engine::PreferencesState::WriteFailing;
}

NoticeBoard& Board(engine::Engine& e) {
    for (engine::GameObject* root : e.RootObjects())
        if (root->name == kNoticeObject)
            if (auto* board = root->GetComponent<NoticeBoard>()) return *board;
    auto& root = engine::CreateUIObject(e, kNoticeObject, nullptr);
    root.AddComponent<engine::Canvas>().sortingOrder = kNoticeSortingOrder;
    // A dark band under the text keeps it readable over the sky and the road alike.
    auto& panel =
        engine::CreateUIPanel(e, "NoticePanel", &root, kNoticeAtTheTop.anchor,
                              kNoticeAtTheTop.position, {1100, 64}, {0.05f, 0.06f, 0.09f, 0.88f});
    auto& label = engine::CreateUIObject(e, "NoticeText", &panel, {0.5f, 0.5f}, {0, 0}, {1070, 60});
    auto& text = label.AddComponent<engine::Text>();
    text.fontSize = 30;
    text.color = {1, 0.86f, 0.35f, 1};
    text.alignment = engine::TextAnchor::MiddleCenter;
    text.resizeTextForBestFit = true;
    text.resizeTextMinSize = 16;
    text.resizeTextMaxSize = 30;
    text.raycastTarget = false;
    panel.SetActive(false);
    auto& board = root.AddComponent<NoticeBoard>();
    board.panel = panel;
    board.text = text;
    e.DontDestroyOnLoad(root);
    return board;
}

}  // namespace

void ShowNotice(engine::Engine& engine, const std::string& text, float seconds) {
    Board(engine).Show(text, seconds);
}

void InstallNotices(engine::Engine& engine, NoticePlace place) {
    NoticeBoard& board = Board(engine);
    if (!board.panel) return;
    auto* rect = board.panel->GetComponent<engine::RectTransform>();
    rect->anchorMin = rect->anchorMax = rect->pivot = place.anchor;
    rect->SetAnchoredPosition(place.position);
}

void NoticeBoard::Show(const std::string& line, float seconds) {
    if (text) text->text = line;
    if (panel) panel->SetActive(true);
    left_ = seconds;
}

std::string NoticeBoard::TextFor(engine::PreferencesState from, engine::PreferencesState to) {
    if (to == engine::PreferencesState::DiskFull && !Failing(from))
        return "The disk is full: progress cannot be saved until there is room again";
    if (to == engine::PreferencesState::WriteFailing && !Failing(from))
        return "Progress cannot be saved: the data folder cannot be written";
    if (to == engine::PreferencesState::Saving && Failing(from)) return "Progress is saved again";
    return {};
}

void NoticeBoard::Update() {
    engine::Preferences& prefs = engine().prefs();
    const engine::PreferencesState state = prefs.State();
    if (!watching_) {
        // A store that starts out unable to save has said so in the log already; the notice
        // speaks of changes during the run, and once of another copy of the game holding the
        // store, whose values this run shows but does not keep.
        watching_ = true;
        seen_ = state;
        if (state == engine::PreferencesState::InUseElsewhere)
            Show(kAnotherCopy, kNoticeSeconds * 2);
    }
    if (state != seen_) {
        if (const std::string line = TextFor(seen_, state); !line.empty())
            Show(line, kNoticeSeconds);
        seen_ = state;
    }
    const float dt = engine().time().unscaledDeltaTime;
    if (Failing(state) && (sinceRetry_ += dt) >= kRetrySeconds) {
        sinceRetry_ = 0;
        prefs.RetryUnsaved();  // the state change it brings is shown next frame
    }
    // A long frame (a scene loading behind the notice) counts as a short one, so a notice given
    // on the title is still there to be read when the city shows.
    if (left_ > 0 && (left_ -= std::min(dt, engine().time().maximumDeltaTime)) <= 0 && panel)
        panel->SetActive(false);
}

}  // namespace game
