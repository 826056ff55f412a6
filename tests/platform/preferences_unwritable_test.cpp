// A store that cannot be written this run (a read-only folder, or another copy of the game that
// holds its lock) is still read: the player keeps their cash and cars, and is told once that
// changes will not be saved.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <functional>
#include <memory>

#include "platform/engine/log.h"
#include "platform/engine/preferences.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::Preferences;

// SetUp's store is destroyed when SetUp returns, so its values are on disk and the file is closed
// before a situation takes hold of it.
class UnwritableStore : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testsupport::MakeTempFolder("sideslip-unwritable");
        engine::SetLogEcho(false);
        Preferences p(File());
        p.SetInt("TotalCash", 1234);
        p.SetFloat("MusicVolume", 0.25f);
        p.SetString("last_save_map", "Harbour");
    }
    void TearDown() override {
        engine::SetLogEcho(true);
        std::error_code ec;
        // An ASSERT that fails leaves the test body before undo() runs, so the folder may still be
        // read-only here, and its entries could not be deleted. The error_code forms keep a failed
        // cleanup from throwing.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }
    fs::path File() const { return dir_ / "preferences.sqlite"; }
    const fs::path& dir() const { return dir_; }

private:
    fs::path dir_;
};

// Each situation makes the store unwritable and returns what undoes it.
struct Situation {
    const char* name;
    bool needsNonRoot;  // root writes through permission bits
    std::function<std::function<void()>(const UnwritableStore&, const fs::path& dir,
                                        const fs::path& file)>
        make;
};

TEST_F(UnwritableStore, IsPlayedWithItsStoredValuesAndLeftUnchanged) {
    const Situation situations[] = {
        {"another copy holds the lock", false,
         [](const UnwritableStore&, const fs::path&, const fs::path& file) {
             // The returned undo owns the second store, which stays open until undo resets it. A
             // shared_ptr is used because std::function needs a callable that can be copied.
             auto holder = std::make_shared<Preferences>(file);
             return [holder]() mutable { holder.reset(); };
         }},
        {"the folder is read-only", true,
         [](const UnwritableStore&, const fs::path& dir, const fs::path&) {
             // Replaces the folder's permissions but not the file's: files can still be listed and
             // opened, but none can be created or removed.
             fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
             return [dir] { fs::permissions(dir, fs::perms::owner_all); };
         }},
    };
    for (const Situation& s : situations) {
        SCOPED_TRACE(s.name);
        if (s.needsNonRoot && geteuid() == 0) continue;
        auto undo = s.make(*this, dir(), File());
        {
            // Must be in place before the store is opened, since the warning is expected from the
            // constructor.
            LogCapture log;
            Preferences prefs(File());
            EXPECT_FALSE(prefs.IsPersistent());
            EXPECT_EQ(prefs.GetInt("TotalCash"), 1234);
            EXPECT_FLOAT_EQ(prefs.GetFloat("MusicVolume"), 0.25f);
            EXPECT_EQ(prefs.GetString("last_save_map"), "Harbour");
            // Fatal on a mismatch, because the next line reads Lines()[0] for its failure message.
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_TRUE(log.Contains("changes will not be saved")) << log.Lines()[0].text;
            EXPECT_FALSE(log.Contains("moved aside"));
            prefs.SetInt("TotalCash", 99);
            prefs.DeleteKey("last_save_map");
            EXPECT_EQ(prefs.GetInt("TotalCash"), 99) << "the run goes on with its own changes";
            EXPECT_EQ(log.Lines().size(), 1u) << "said once, not on every change";
        }
        // Runs after prefs has gone out of scope, so the reopened store is alone on the file. It
        // must find 1234, not the 99 set in memory.
        undo();
        Preferences reopened(File());
        EXPECT_TRUE(reopened.IsPersistent());
        EXPECT_EQ(reopened.GetInt("TotalCash"), 1234);
        EXPECT_EQ(reopened.GetString("last_save_map"), "Harbour");
        // An unwritable store must not be mistaken for a corrupt one, so no file with "damaged" in
        // its name may appear.
        for (const auto& entry : fs::directory_iterator(dir()))
            EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos);
    }
}

}  // namespace
