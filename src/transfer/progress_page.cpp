/*
 * Builds the settings page that exports the player's progress and imports it again, and runs its
 * buttons. AddProgressPage makes the widgets and ties them to a ProgressPage component, whose
 * Update refreshes the file list when the page comes into view. Importing takes two presses on a
 * file, one to arm and one to replace, and a file from the platform's dialog has to be picked
 * before that. Where the platform hands files over, an export goes out as bytes; elsewhere it is
 * written to the exports folder. Finish carries out the replacement and restarts the scene if it
 * worked.
 */
#include "transfer/progress_page.h"

#include <algorithm>
#include <ctime>

#include "frontend/menu_widgets.h"
#include "frontend/notice.h"
#include "frontend/settings_pages.h"
#include "frontend/ui_control_helper.h"
#include "map/map_autosave.h"
#include "map/map_data.h"
#include "platform/engine/log.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/text.h"
#include "transfer/progress_bundle.h"
#include "transfer/progress_import.h"
#include "transfer/progress_transfer.h"

namespace game::transfer {
namespace w = widgets;
namespace {

namespace fs = std::filesystem;

constexpr const char* kExportsFolder = "exports";
constexpr const char* kImportLabel = "Import";
constexpr const char* kConfirmLabel = "Yes, replace my progress";
constexpr const char* kFromDeviceLabel = "A file from this device";
constexpr const char* kDialogsHint = "Export downloads the progress file; Import asks for one.";

// The formatted text and its ending zero must fit in 64 characters; the stamp used by Export takes
// 17.
std::string LocalStamp(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

void SetLabel(engine::Button* button, const char* label) {
    if (!button) return;
    if (auto* text = button->GetComponentInChildren<engine::Text>()) text->text = label;
}

}  // namespace

fs::path ProgressPage::exportsFolder() const {
    return engine().app().persistentDataPath / kExportsFolder;
}

void ProgressPage::Say(const std::string& line) {
    if (status) status->text = line;
}

// Takes back the confirmation and drops the picked file with it, so the next import from the
// device asks for a file again. Code that still needs the file must move it out first.
void ProgressPage::Disarm() {
    armed_ = false;
    picked_.reset();
    SetLabel(importButton.get(), kImportLabel);
}

// Only changes the state and the wording; the replacement happens when Import runs again and finds
// armed_ set.
void ProgressPage::Arm(const std::string& shownName) {
    armed_ = true;
    SetLabel(importButton.get(), kConfirmLabel);
    Say("Importing " + shownName +
        " replaces your cash, cars, best scores, map and ghosts. Press again to go ahead.");
}

void ProgressPage::Update() {
    // Each time the page comes into view it lists what there is now and asks nothing yet.
    const bool shown = page && page->activeInHierarchy();
    // Acts only on the change from hidden to shown. Doing this every frame would reset the
    // selection and take back a confirmation before the second press.
    if (shown && !shown_) {
        Refresh();
        Disarm();
    }
    shown_ = shown;
}

// Fills choices_ and the dropdown side by side, so the dropdown's index is also the index into
// choices_. The one exception is the "No progress files yet" line, which has no entry behind it;
// Import's range test covers that case.
void ProgressPage::Refresh() {
    choices_.clear();
    engine::FileHandover* handover = engine().app().fileHandover();
    // Where the platform has a dialog for it, the player picks a file of their own first.
    if (handover) choices_.emplace_back();
    // An exports folder that does not exist yet only sets this code, and the list goes on without
    // it.
    std::error_code ec;
    for (fs::directory_iterator it(exportsFolder(), ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == kProgressExtension && it->is_regular_file(ec))
            choices_.push_back(it->path());
    // Newest first: the names carry the time they were made.
    std::sort(choices_.begin() + (handover ? 1 : 0), choices_.end(), std::greater<>());
    // The backup lies in the data folder itself, not among the exports, and is added after the
    // sort so that it stays last whatever its name.
    const fs::path backup = engine().app().persistentDataPath / kBackupFileName;
    if (fs::is_regular_file(backup, ec)) choices_.push_back(backup);
    if (choice) {
        choice->ClearOptions();
        std::vector<std::string> names;
        for (const fs::path& p : choices_)
            names.push_back(p.empty()                         ? kFromDeviceLabel
                            : p.filename() == kBackupFileName ? "Progress before the last import"
                                                              : p.filename().string());
        if (names.empty()) names.push_back("No progress files yet");
        choice->AddOptions(names);
        // The list was rebuilt, so an old index could point at another file; the selection goes
        // back to the first entry.
        choice->SetValueWithoutNotify(0);
    }
    if (folderText)
        folderText->text = handover ? std::string(kDialogsHint)
                                    : "Progress files are kept in " + exportsFolder().string() +
                                          ". Copy one there to import it.";
}

void ProgressPage::Export() {
    // The export may rebuild the list and move the selection, so a confirmation given for an
    // earlier choice must not survive it.
    Disarm();
    // The fog lifted since the last autosave goes into the file too.
    if (auto* autosave = engine().FindObjectOfType<MapAutosave>(true)) autosave->SaveIfChanged();
    // Year first, with every part padded to a fixed width, makes the names sort by time as plain
    // text, which Refresh relies on: of two files from one day, 090000 comes before 173000.
    const std::string name = "progress-" + LocalStamp("%Y-%m-%d-%H%M%S") + kProgressExtension;
    if (engine::FileHandover* handover = engine().app().fileHandover()) {
        ExportedProgress exported =
            ExportBytes(engine().app().persistentDataPath, engine().prefs());
        // Only the bytes are moved out; `described` is still needed for the two messages below.
        handover->Offer({name, std::move(exported.bytes)});
        engine::LogInfo("Exported the progress (" + exported.described + ") as " + name);
        return Say("Exported " + exported.described + " as " + name + ", a download.");
    }
    const fs::path file = exportsFolder() / name;
    const TransferResult result =
        ExportProgress(engine().app().persistentDataPath, engine().prefs(), file);
    engine::LogInfo(result.message);
    Say(result.onScreen);
    // Lists the new file at once. The status line is left alone, so the result stays readable.
    Refresh();
}

void ProgressPage::Import() {
    const int index = choice ? choice->value() : 0;
    // Also catches the empty list, where the dropdown shows its placeholder at index 0 but
    // choices_ has nothing there.
    if (index < 0 || index >= static_cast<int>(choices_.size())) {
        Say("There is no progress file to import. Copy one into " + exportsFolder().string() + ".");
        return;
    }
    const fs::path file = choices_[static_cast<std::size_t>(index)];
    const fs::path& folder = engine().app().persistentDataPath;
    // The empty path is the entry Refresh puts first when the platform has a file dialog.
    if (file.empty()) {
        // A file of the player's own, through the platform's dialog: asked for first, then
        // confirmed like any other.
        if (!picked_) return AskForFile();
        if (!armed_) return Arm(picked_->name);
        // Moved into a local before Disarm, which resets picked_. The lambda may refer to locals
        // because Finish uses its result before returning.
        const engine::HandedFile picked = std::move(*picked_);
        Disarm();
        return Finish([&] { return ImportBytes(folder, picked.bytes, picked.name); });
    }
    if (!armed_) return Arm(file.filename().string());
    // Disarmed before the import runs, so after a failure the button asks for confirmation again.
    Disarm();
    Finish([&] { return ImportProgress(folder, file); });
}

void ProgressPage::AskForFile() {
    engine::FileHandover* handover = engine().app().fileHandover();
    if (!handover) return;
    Say("Choose the progress file to import.");
    // The answer may come after the page is gone, for instance after a scene reload, so the
    // callback holds a Ref and tests it instead of keeping a bare `this`.
    engine::Ref<ProgressPage> self(this);
    handover->Pick(kProgressExtension, kMaxProgressBytes, [self](engine::HandedFile file) {
        if (!self) return;
        self->picked_ = std::move(file);
        self->Arm(self->picked_->name);
    });
}

// Runs the given import with the store closed, as ReplaceProgress requires. A failure leaves the
// scene running and shows its reason on the page.
void ProgressPage::Finish(const std::function<TransferResult()>& import) {
    engine::Engine& e = engine();
    TransferResult result;
    // The store is closed while its file is replaced and opened again on the new one.
    e.ReopenPreferences([&] { result = import(); });
    engine::LogInfo(result.message);
    if (!result.ok) return Say(result.onScreen);
    // The city starts again from the imported progress: its map is read from the new saves.
    Zembla::MapData::Unload();
    // The page goes away with the scene, so success is told through a notice instead of the status
    // line.
    ShowNotice(e, result.onScreen, 8);
    e.scenes().ReloadActiveScene();
}

// Does nothing in a scene without settings pages. Called again on the same pages it would add
// another page, as it does not look for an existing one.
void AddProgressPage(engine::Engine& e) {
    auto* pages = e.FindObjectOfType<SettingsPages>(true);
    if (!pages) return;
    SettingsPage& page = pages->AddPage("Progress", "Progress");
    auto& component = page.root().AddComponent<ProgressPage>();
    // The click handlers capture this Ref and test it, so a click that outlives the component has
    // no effect.
    engine::Ref<ProgressPage> self(&component);
    component.page = &page.root();

    engine::Text& intro =
        w::Label(e, page.root(), "ProgressIntro", page.NextRow(100), {860, 100}, 28,
                 "Take your progress (cash, cars, upgrades, best scores, the map and the ghosts) "
                 "to another machine, or bring it here.");
    intro.alignment = engine::TextAnchor::MiddleCenter;
    auto& exportButton =
        w::Button(e, page.root(), "ExportProgress", "Export", page.NextRow(100), {560, 80});
    exportButton.onClick.AddListener([self] {
        if (self) self->Export();
    });
    // The row is taken once because the label and the dropdown share its height; a second NextRow
    // call would put them on different rows.
    const engine::Vec2 row = page.NextRow();
    w::Label(e, page.root(), "ImportChoiceLabel", {-330, row.y}, {220, 70}, 28, "File").alignment =
        engine::TextAnchor::MiddleLeft;
    component.choice = w::Dropdown(e, page.root(), "ImportChoice", {}, {120, row.y});
    auto& importButton =
        w::Button(e, page.root(), "ImportProgress", kImportLabel, page.NextRow(100), {560, 80});
    importButton.onClick.AddListener([self] {
        if (self) self->Import();
    });
    component.importButton = importButton;
    engine::Text& status =
        w::Label(e, page.root(), "ProgressStatus", page.NextRow(120), {860, 120}, 26, "");
    status.alignment = engine::TextAnchor::MiddleCenter;
    component.status = status;
    engine::Text& folder =
        w::Label(e, page.root(), "ProgressFolder", page.NextRow(90), {860, 90}, 22, "");
    folder.alignment = engine::TextAnchor::MiddleCenter;
    folder.color = {1, 1, 1, 0.7f};
    component.folderText = folder;

    // The keys and the pad go down the page in its order: the tab, Export, the file, Import,
    // then Back.
    engine::Button* tab = pages->tab(pages->pageCount() - 1);
    engine::Button* previousTab = pages->tab(pages->pageCount() - 2);
    auto* helper = e.FindObjectOfType<UIControlHelper>(true);
    // Stays null when there is no helper or no back object; going down from Import then leads
    // nowhere.
    engine::Button* back = helper && helper->closeDeepOptions
                               ? helper->closeDeepOptions->GetComponent<engine::Button>()
                               : nullptr;
    // Sets the links of one control only, so each neighbour needs its own call for the way back.
    // `s` must not be null, while the targets may be.
    auto chain = [](engine::Selectable* s, engine::Selectable* up, engine::Selectable* down,
                    engine::Selectable* left = nullptr) {
        s->navigation.mode = engine::Navigation::Mode::Explicit;
        s->navigation.selectOnUp = up;
        s->navigation.selectOnDown = down;
        s->navigation.selectOnLeft = left;
    };
    if (tab) chain(tab, nullptr, &exportButton, previousTab);
    chain(&exportButton, tab, component.choice.get());
    chain(component.choice.get(), &exportButton, &importButton);
    chain(&importButton, component.choice.get(), back);
}

}  // namespace game::transfer
