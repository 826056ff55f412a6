// The store's behaviour on files that are not as it left them: one damaged page, a damaged or
// emptied write-ahead log, an empty file, a read-only medium, a full disk. Each keeps every value
// that still exists somewhere and says in one line what happened.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/engine/log.h"
#include "platform/engine/preferences.h"
#include "platform/engine/preferences_wal.h"
#include "small_disk.h"
#include "store_files.h"
#include "temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using storetest::ReadBytes;
using storetest::WriteBytes;

std::string Wal(const fs::path& store) {
    return store.native() + "-wal";
}

class StoreRecovery : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testsupport::MakeTempFolder("sideslip-recovery");
        SetLogEcho(false);
    }
    void TearDown() override {
        SetLogEcho(true);
        storetest::RemoveFolder(dir_);
    }
    fs::path File() const { return dir_ / "preferences.sqlite"; }

    // The store and its log as a crash leaves them: `before` was saved and closed cleanly, then
    // `after` was committed to the log and the game died before closing.
    void Crash(const std::function<void(Preferences&)>& before,
               const std::function<void(Preferences&)>& after) {
        const fs::path live = dir_ / "live" / "preferences.sqlite";
        { before(*std::make_unique<Preferences>(live)); }
        Preferences p(live);
        after(p);
        fs::copy_file(live, File(), fs::copy_options::overwrite_existing);
        fs::copy_file(Wal(live), Wal(File()), fs::copy_options::overwrite_existing);
    }

    std::vector<fs::path> Aside() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_))
            if (entry.path().filename().string().find(".damaged-") != std::string::npos)
                found.push_back(entry.path());
        std::sort(found.begin(), found.end());
        return found;
    }

    fs::path dir_;
};

// The player's store of 33 values with two bytes of one page flipped, as a bad sector leaves it:
// every value comes back, the damaged file is kept aside, and the line says where each came from.
TEST_F(StoreRecovery, OneDamagedPageLosesNoValue) {
    auto fill = [](Preferences& p) {
        p.SetInt("TotalCash", 5000);
        for (int i = 1; i <= 32; ++i)
            p.SetString("Key" + std::to_string(i),
                        "value-number-" + std::to_string(i) + "-padding-padding");
    };
    for (const bool withBackup : {true, false}) {
        SCOPED_TRACE(withBackup ? "with the backup of the last close" : "without a backup");
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        { fill(*std::make_unique<Preferences>(File())); }
        if (!withBackup) fs::remove(File().native() + ".backup");
        std::string bytes = ReadBytes(File());
        ASSERT_GE(bytes.size(), 3u * 1024u);
        bytes[2056] = '\x00';
        bytes[2057] = '\x99';
        WriteBytes(File(), bytes);

        LogCapture log;
        Preferences prefs(File());
        ASSERT_TRUE(prefs.IsPersistent());
        ASSERT_EQ(log.CountLevel(LogLevel::Error), 1);
        const std::string line = log.Lines().front().text;
        const auto aside = Aside();  // the store first, then an empty log SQLite made there
        ASSERT_FALSE(aside.empty());
        EXPECT_EQ(ReadBytes(aside[0]), bytes) << "the damaged file is kept as it was";
        EXPECT_NE(line.find("moved aside to '" + aside[0].string() + "'"), std::string::npos)
            << line;
        EXPECT_NE(line.find("kept 32 of its values in a fresh store, 1 could not be read"),
                  std::string::npos)
            << line;
        EXPECT_EQ(prefs.GetInt("TotalCash"), 5000);
        if (withBackup) {
            EXPECT_NE(line.find("; 1 more came from the backup of "), std::string::npos) << line;
            EXPECT_EQ(prefs.Size(), 33u);
            for (int i = 1; i <= 32; ++i)
                EXPECT_EQ(prefs.GetString("Key" + std::to_string(i)),
                          "value-number-" + std::to_string(i) + "-padding-padding");
        } else {
            EXPECT_EQ(prefs.Size(), 32u);
        }
        prefs = Preferences();
        LogCapture again;
        EXPECT_EQ(Preferences(File()).Size(), withBackup ? 33u : 32u);
        EXPECT_EQ(again.CountLevel(LogLevel::Error) + again.CountLevel(LogLevel::Warning), 0);
    }
}

// Frames SQLite would not replay are copied aside with the store before the first commit
// overwrites them; a log cut short by a kill is normal and says nothing.
TEST_F(StoreRecovery, ALogThatWillNotReplayIsCopiedAsideFirst) {
    const struct {
        const char* name;
        std::function<void(std::string& wal)> damage;
        const char* says;  // empty: nothing to say
    } cases[] = {
        {"a flipped byte in an early frame",
         [](std::string& wal) { wal[32 + 2 * (24 + 1024) + 24 + 100] ^= 0x40; }, "frame 3 of "},
        {"a log whose bytes were zeroed",
         [](std::string& wal) { std::fill(wal.begin(), wal.end(), '\0'); },
         "its header is damaged, so none of its "},
        {"a last frame cut short", [](std::string& wal) { wal.resize(wal.size() - 500); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Crash([](Preferences& p) { p.SetInt("TotalCash", 1000); },
              [](Preferences& p) {
                  for (int i = 0; i < 20; ++i) p.SetInt("Later" + std::to_string(i), i);
                  p.SetInt("TotalCash", 7777);
              });
        std::string wal = ReadBytes(Wal(File()));
        ASSERT_GT(wal.size(), 10u * 1048u);
        c.damage(wal);
        WriteBytes(Wal(File()), wal);
        const std::string store = ReadBytes(File());

        LogCapture log;
        {
            Preferences prefs(File());
            ASSERT_TRUE(prefs.IsPersistent());
            prefs.SetInt("Written", 1);  // a commit that overwrites the frames it did not replay
            if (!*c.says) {
                EXPECT_EQ(log.CountLevel(LogLevel::Error) + log.CountLevel(LogLevel::Warning), 0);
                EXPECT_EQ(prefs.GetInt("TotalCash"), 1000) << "the cut commit was never returned";
                EXPECT_TRUE(Aside().empty());
                continue;
            }
            ASSERT_EQ(log.CountLevel(LogLevel::Error), 1);
            const std::string& line = log.Lines().front().text;
            EXPECT_NE(line.find("the write-ahead log of '" + File().string() + "' is damaged"),
                      std::string::npos)
                << line;
            EXPECT_NE(line.find(c.says), std::string::npos) << line;
            EXPECT_NE(line.find("Changes saved after the damaged part are missing"),
                      std::string::npos)
                << line;
            EXPECT_LT(prefs.GetInt("TotalCash"), 7777);
        }
        const auto aside = Aside();
        ASSERT_EQ(aside.size(), 2u) << "the store and its log, side by side";
        EXPECT_EQ(ReadBytes(aside[0]), store);
        EXPECT_EQ(ReadBytes(aside[1]), wal);
        EXPECT_EQ(aside[1].string(), aside[0].string() + "-wal");
    }
}

// The check reads logs as SQLite writes them, here ones made by another program.
TEST(WalCheck, ReadsLogsSQLiteWrote) {
    const std::string dir = std::string(SIDESLIP_TEST_DATA) + "/wal/";
    const auto check = [&](const char* name) {
        const std::string bytes = ReadBytes(dir + name);
        EXPECT_FALSE(bytes.empty()) << name;
        return prefs_wal::CheckWal(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    };
    EXPECT_TRUE(check("three-commits.wal").replaysInFull);
    const auto damaged = check("damaged-first-frame.wal");
    EXPECT_FALSE(damaged.replaysInFull);
    EXPECT_EQ(damaged.why, "frame 1 of 5 is damaged, so 4 later frame(s) of it will not replay");
}

// A folder or a pipe where the store should be is named and left alone; the game runs unsaved
// instead of waiting on the pipe for ever.
TEST_F(StoreRecovery, SomethingElseInTheStoresPlaceIsNamedAndLeftAlone) {
    for (const bool pipe : {false, true}) {
        fs::remove_all(File());
        if (pipe) {
            ASSERT_EQ(mkfifo(File().c_str(), 0644), 0);
        } else {
            fs::create_directory(File());
        }
        LogCapture log;
        Preferences prefs(File());
        EXPECT_EQ(prefs.State(), PreferencesState::Unavailable);
        EXPECT_EQ(log.Count(LogLevel::Error, "Preferences: '" + File().string() + "' is " +
                                                 (pipe ? "a named pipe" : "a folder") +
                                                 ", not a store; running with unsaved "
                                                 "preferences"),
                  1);
        prefs.SetInt("TotalCash", 5);
        EXPECT_EQ(prefs.GetInt("TotalCash"), 5);
        EXPECT_EQ(fs::status(File()).type(), pipe ? fs::file_type::fifo : fs::file_type::directory);
    }
}

TEST_F(StoreRecovery, AnEmptyStoreFileIsSaid) {
    WriteBytes(File(), "");
    LogCapture log;
    Preferences prefs(File());
    EXPECT_TRUE(prefs.IsPersistent());
    EXPECT_EQ(log.Count(LogLevel::Warning, "Preferences file '" + File().string() +
                                               "' was empty (0 bytes): starting with empty "
                                               "preferences"),
              1);
}

// A store the game may not write is read with its log: the last commits are there, and the files
// stay exactly as they were.
TEST_F(StoreRecovery, ARead_onlyStoreIsReadWithItsLog) {
    Crash([](Preferences& p) { p.SetInt("TotalCash", 1000); },
          [](Preferences& p) { p.SetInt("TotalCash", 7777); });
    testsupport::SmallDisk disk("4m");
    fs::path file = File();
    if (geteuid() == 0) {
        // Root writes through permission bits: a read-only medium it is.
        if (!disk.mounted()) GTEST_SKIP() << disk.error();
        file = disk.folder() / "preferences.sqlite";
        fs::copy_file(File(), file);
        fs::copy_file(Wal(File()), Wal(file));
        ASSERT_TRUE(disk.SetReadOnly(true));
    } else {
        fs::permissions(File(), fs::perms::owner_read);
        fs::permissions(Wal(File()), fs::perms::owner_read);
        fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    }
    const std::string store = ReadBytes(file), wal = ReadBytes(Wal(file));
    {
        LogCapture log;
        Preferences prefs(file);
        EXPECT_EQ(prefs.State(), PreferencesState::ReadOnly);
        EXPECT_EQ(prefs.GetInt("TotalCash"), 7777);
        ASSERT_EQ(log.CountLevel(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains("changes will not be saved")) << log.Lines().front().text;
        prefs.SetInt("TotalCash", 1);
    }
    EXPECT_EQ(ReadBytes(file), store);
    EXPECT_EQ(ReadBytes(Wal(file)), wal);
    if (disk.mounted()) disk.SetReadOnly(false);
}

class FullDisk : public ::testing::Test {
protected:
    void SetUp() override {
        SetLogEcho(false);
        if (!disk_.mounted()) GTEST_SKIP() << disk_.error();
    }
    void TearDown() override { SetLogEcho(true); }
    fs::path File() const { return disk_.folder() / "preferences.sqlite"; }

    // Saves cash of 100, fills the disk, sets values until a save fails for lack of space, then
    // pays out 5,000 more.
    void PayOutOnAFullDisk(Preferences& prefs) {
        prefs.SetInt("TotalCash", 100);
        disk_.Fill();
        for (int i = 0; i < 400 && prefs.State() == PreferencesState::Saving; ++i)
            prefs.SetString("Scratch", std::string(900, static_cast<char>('a' + i % 26)));
        ASSERT_EQ(prefs.State(), PreferencesState::DiskFull);
        prefs.SetInt("TotalCash", 5100);
    }

    testsupport::SmallDisk disk_{"512k"};
};

// The race pays out while the disk is full: the cash stays in the game, and once there is room
// it is saved at the latest when the game closes, without a further change.
TEST_F(FullDisk, APayoutIsKeptAndSavedOnceThereIsRoom) {
    LogCapture log;
    {
        Preferences prefs(File());
        PayOutOnAFullDisk(prefs);
        EXPECT_EQ(prefs.GetInt("TotalCash"), 5100);
        EXPECT_GE(prefs.UnsavedCount(), 1u);
        ASSERT_EQ(log.CountLevel(LogLevel::Error), 1) << "said once, not on every change";
        EXPECT_TRUE(
            log.Contains("it is kept in memory and saved with the next change that can "
                         "be written, or when the game closes"))
            << log.Lines().front().text;
        EXPECT_FALSE(prefs.RetryUnsaved());
        disk_.Free();
    }
    EXPECT_TRUE(log.Contains("change(s) kept in memory to"));
    LogCapture reopened;
    Preferences prefs(File());
    EXPECT_EQ(prefs.GetInt("TotalCash"), 5100);
    EXPECT_EQ(reopened.CountLevel(LogLevel::Error) + reopened.CountLevel(LogLevel::Warning), 0);
}

TEST_F(FullDisk, ALaterChangeOrARetrySavesEverythingKept) {
    Preferences prefs(File());
    PayOutOnAFullDisk(prefs);
    prefs.SetInt("OwnsTheEloy", 1);
    disk_.Free();
    LogCapture log;
    EXPECT_TRUE(prefs.RetryUnsaved());
    EXPECT_EQ(prefs.State(), PreferencesState::Saving);
    EXPECT_EQ(prefs.UnsavedCount(), 0u);
    EXPECT_TRUE(log.Contains("works again"));
    prefs = Preferences();
    Preferences reopened(File());
    EXPECT_EQ(reopened.GetInt("TotalCash"), 5100);
    EXPECT_EQ(reopened.GetInt("OwnsTheEloy"), 1);
}

// Still full when the game closes: the line names what this run could not keep, and the file
// holds what was saved before (nothing half-written).
TEST_F(FullDisk, StillFullAtCloseSaysWhatIsLost) {
    LogCapture log;
    {
        Preferences prefs(File());
        PayOutOnAFullDisk(prefs);
    }
    EXPECT_EQ(log.CountContaining("before closing"), 1);
    EXPECT_EQ(log.CountContaining("are lost: "), 1);
    EXPECT_TRUE(log.Contains("'TotalCash'"));
    disk_.Free();
    Preferences reopened(File());
    EXPECT_EQ(reopened.GetInt("TotalCash"), 100);
}

}  // namespace
}  // namespace engine
