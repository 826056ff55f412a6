#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "city_fixture.h"
#include "core/preference_keys.h"
#include "frontend/ui_control_helper.h"
#include "platform/engine/file_handover.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/text.h"
#include "progress_fixture.h"
#include "transfer/progress_bundle.h"
#include "transfer/progress_import.h"

namespace {

using namespace transfertest;

// The platform's dialogs as a player works them: what the game offered, and the file they pick
// once the game has asked for one.
struct PlayersDialogs final : engine::FileHandover {
    std::vector<engine::HandedFile> offered;
    std::function<void(engine::HandedFile)> waiting;
    std::size_t maxBytes = 0;
    void Offer(const engine::HandedFile& file) override { offered.push_back(file); }
    void Pick(const std::string& extension, std::size_t max,
              std::function<void(engine::HandedFile)> chosen) override {
        EXPECT_EQ(extension, ".sideslip");
        maxBytes = max;
        waiting = std::move(chosen);
    }
};

// The city's Progress page where the platform hands files over through its own dialogs (the
// browser's download and upload).
class ProgressPageDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        root = testsupport::MakeTempFolder("progress-dialogs");
        testsupport::GameStart start;
        start.dataDir = root;
        game.emplace(start);
        auto owned = std::make_unique<PlayersDialogs>();
        dialogs = owned.get();
        e().app().SetFileHandover(std::move(owned));
        game->LoadCity();
        e().prefs().SetInt(game::keys::kTotalCash, 5000);
        auto* helper = e().FindObjectOfType<game::UIControlHelper>();
        helper->OptionsButton->onClick.Invoke();
        helper->DeepOptions->GetComponent<engine::Button>()->onClick.Invoke();
        game->host().Step(1);
        Press("ProgressTab");
    }
    void TearDown() override {
        game.reset();
        fs::remove_all(root);
    }
    engine::Engine& e() { return game->e(); }
    void Press(const char* name) {
        e().Find(name)->GetComponent<engine::Button>()->onClick.Invoke();
        game->host().Step(2);
    }
    std::string Shown(const char* name) {
        return e().Find(name)->GetComponent<engine::Text>()->text;
    }
    // Export, then the cash spent, so an import shows whether it came back.
    std::vector<std::uint8_t> ExportedThenSpent() {
        Press("ExportProgress");
        EXPECT_EQ(dialogs->offered.size(), 1u);
        if (dialogs->offered.empty()) return {};
        e().prefs().SetInt(game::keys::kTotalCash, 10);
        return dialogs->offered.back().bytes;
    }

    fs::path root;
    std::optional<testsupport::GameHost> game;
    PlayersDialogs* dialogs = nullptr;
};

// Export is a download of the whole progress, with nothing left in the data folder; Import first
// asks for the player's own file, then asks once more before it replaces anything.
TEST_F(ProgressPageDialogs, ExportIsADownloadAndImportTakesThePlayersFileOnceConfirmed) {
    const std::vector<std::uint8_t> bytes = ExportedThenSpent();
    const engine::HandedFile& download = dialogs->offered.front();
    EXPECT_TRUE(download.name.starts_with("progress-") && download.name.ends_with(".sideslip"))
        << download.name;
    const auto decoded = game::transfer::DecodeProgress(bytes);
    ASSERT_TRUE(decoded.bundle) << decoded.problem;
    EXPECT_EQ(decoded.bundle->StoreInt(game::keys::kTotalCash), 5000);
    EXPECT_FALSE(fs::exists(root / "exports"));
    EXPECT_NE(Shown("ProgressStatus").find("as " + download.name + ", a download."),
              std::string::npos)
        << Shown("ProgressStatus");

    EXPECT_EQ(e().Find("ImportChoice")->GetComponent<engine::Dropdown>()->captionText->text,
              "A file from this device");
    Press("ImportProgress");
    ASSERT_TRUE(dialogs->waiting);
    EXPECT_EQ(dialogs->maxBytes, game::transfer::kMaxProgressBytes);
    dialogs->waiting({"from-my-laptop.sideslip", bytes});
    EXPECT_EQ(Shown("ProgressStatus"),
              "Importing from-my-laptop.sideslip replaces your cash, cars, best scores, map and "
              "ghosts. Press again to go ahead.");
    EXPECT_EQ(e().prefs().GetInt(game::keys::kTotalCash), 10);
    Press("ImportProgress");
    EXPECT_EQ(e().prefs().GetInt(game::keys::kTotalCash), 5000);
    EXPECT_TRUE(fs::exists(root / game::transfer::kBackupFileName));
}

// A picked file cut short on its way is refused with the reason, and nothing changes.
TEST_F(ProgressPageDialogs, APickedFileCutShortIsRefusedAndChangesNothing) {
    std::vector<std::uint8_t> bytes = ExportedThenSpent();
    bytes.resize(bytes.size() / 2);
    Press("ImportProgress");
    ASSERT_TRUE(dialogs->waiting);
    dialogs->waiting({"cut-short.sideslip", bytes});
    Press("ImportProgress");
    EXPECT_TRUE(Shown("ProgressStatus").starts_with("Cannot import cut-short.sideslip: "))
        << Shown("ProgressStatus");
    EXPECT_TRUE(Shown("ProgressStatus").ends_with("Nothing was changed."));
    EXPECT_EQ(e().prefs().GetInt(game::keys::kTotalCash), 10);
}

}  // namespace
