/*
 * Checks the SQLite-backed Preferences store by writing through it, closing it and reading back
 * what reached the disk. The fixture gives a test its own temporary folder, and LogCapture counts
 * the lines the store logs while it opens and runs. RunSql and QueryText reach the same file
 * without going through the store, to plant odd content or inspect the result. The kill and
 * full-disk tests write in a forked child and judge the file in the parent. A second opener of a
 * store in use runs unsaved, so tests end a scope or assign an empty Preferences before they
 * reopen the file.
 */
#include "platform/engine/preferences.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <set>
#include <vector>

#include "kill_campaign.h"
#include "platform/engine/log.h"
#include "store_files.h"
#include "temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

using storetest::ReadBytes;
using storetest::WriteBytes;

// Runs SQL on the file with a connection of its own, as another tool would.
void RunSql(const fs::path& file, const std::string& sql) {
    // A failed ASSERT returns from this function only, so the calling test carries on after it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The text is copied before sqlite3_free releases it; error stays null when the SQL succeeds.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    // Asserted after the close, because a failing ASSERT returns at once and would leave the
    // connection open on the file.
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Gives the first column of the first row as text. A failed open, a failed prepare or a result
// without rows gives "<error>", while an SQL NULL gives an empty string, so the two can be told
// apart. The read-only open also means that a missing file is not created by asking about it.
std::string QueryText(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string result = "<error>";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(s, 0);
            result = text ? reinterpret_cast<const char*>(text) : "";
        }
        // Finalizing a null statement does nothing, so this also covers a failed prepare.
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return result;
}

// A forked child that hangs fails its test instead of hanging the run.
constexpr int kChildTimeoutMs = 30000;

// Compares representations, not values: 0.0f == -0.0f is true, but their sign bits differ and this
// returns false.
bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// googletest builds a new fixture object for each test and runs TearDown even after a failed
// assertion, so no store file passes from one test to the next.
class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testsupport::MakeTempFolder("sideslip-prefs");
        SetLogEcho(false);
    }
    void TearDown() override {
        SetLogEcho(true);
        storetest::RemoveFolder(dir_);
    }

    // The engine hands the store a path inside a folder that may not exist yet (and whose name
    // may hold characters that mean something in a URI).
    fs::path File() const { return dir_ / "persistent data #1?%20" / "preferences.sqlite"; }

    // Lists everything with the damaged marker in its name, including "-wal" and "-shm"
    // companions. Sorting puts a moved store before its companions, since a name sorts ahead of
    // the same name with a suffix. The store's folder must exist, or the iterator throws.
    std::vector<fs::path> DamagedFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(File().parent_path()))
            if (entry.path().filename().string().find(".damaged-") != std::string::npos)
                found.push_back(entry.path());
        std::sort(found.begin(), found.end());
        return found;
    }

    // A real store large enough to span many pages, closed cleanly (WAL checkpointed).
    std::string RealStoreBytes() {
        {
            // The inner scope closes the store before its bytes are read; until then part of the
            // data could still be in the WAL.
            Preferences prefs(File());
            // 300 values of 200 bytes make 60,000 bytes of text, more than 14 pages of 4096 bytes,
            // so damage to one page can leave others readable. The letter follows from the index:
            // key27 holds 'b', as 27 % 26 is 1.
            for (int i = 0; i < 300; ++i)
                prefs.SetString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
        }
        std::string bytes = ReadBytes(File());
        // Removed so that the next store made at this path starts empty.
        fs::remove(File());
        return bytes;
    }

    // The files of a store as a crash leaves them: commits still in the WAL, not yet copied
    // into the database file.
    std::pair<std::string, std::string> CrashedStoreBytes() {
        std::pair<std::string, std::string> bytes;
        {
            // This first store is closed at the end of its block, which brings its 300 values into
            // the database file.
            Preferences prefs(File());
            for (int i = 0; i < 300; ++i)
                prefs.SetString("key" + std::to_string(i), std::string(100, 's'));
        }
        {
            Preferences prefs(File());
            for (int i = 0; i < 5; ++i) prefs.SetInt("unsaved" + std::to_string(i), i);
            // Both files are read while the store is still open. Closing it would copy the five
            // new commits into the database file and there would be no WAL left to capture.
            bytes = {ReadBytes(File()), ReadBytes(File().native() + "-wal")};
        }
        fs::remove(File());
        return bytes;
    }

    fs::path dir_;
};

// Keys and values at the edges the game (or a hand-edited file) can produce.
struct Edge {
    std::string key;
    Preferences::Value value;
};

// The s suffix keeps embedded NULs: "a\0b\0"s has four characters, where a plain literal converted
// to a string would stop after the first. The three spellings of TotalCash have different values,
// so a store that folded case would lose two of them.
std::vector<Edge> EdgeValues() {
    const float inf = std::numeric_limits<float>::infinity();
    return {
        {"int zero", 0},
        {"int min", std::numeric_limits<std::int32_t>::min()},
        {"int max", std::numeric_limits<std::int32_t>::max()},
        {"int -1", -1},
        {"float tenth", 0.1f},
        {"float -0", -0.0f},
        {"float denormal", std::numeric_limits<float>::denorm_min()},
        {"float max", std::numeric_limits<float>::max()},
        {"float lowest", std::numeric_limits<float>::lowest()},
        {"float +inf", inf},
        {"float -inf", -inf},
        {"float nan", std::numeric_limits<float>::quiet_NaN()},
        {"float pi", 3.14159265f},
        {"string empty", ""s},
        {"string unicode", "Größe — ドリフト 🚗"s},
        {"string nul", "a\0b\0"s},
        {"string long", std::string(100000, 'z')},
        {"string quote", "'); DROP TABLE preferences; --"s},
        {"", "value under the empty key"s},
        {"ключ 🔑", 7},
        {"a\0b"s, 8},
        {"TotalCash", 100},
        {"totalcash", 200},
        {"TOTALCASH", 300},
    };
}

// get_if returns null for a type the value does not hold, so one of the three calls runs for each
// entry of EdgeValues.
void SetEdge(Preferences& prefs, const Edge& e) {
    if (const auto* i = std::get_if<std::int32_t>(&e.value)) prefs.SetInt(e.key, *i);
    if (const auto* f = std::get_if<float>(&e.value)) prefs.SetFloat(e.key, *f);
    if (const auto* s = std::get_if<std::string>(&e.value)) prefs.SetString(e.key, *s);
}

void ExpectEdges(const Preferences& prefs, const char* when) {
    const auto edges = EdgeValues();
    // Catches keys that were merged or cut short as well as leftovers from elsewhere.
    EXPECT_EQ(prefs.Size(), edges.size()) << when;
    for (const Edge& e : edges) {
        SCOPED_TRACE(std::string(when) + ": key '" + e.key + "'");
        // Stops at the first missing key. The defaults passed below are values that EdgeValues
        // does not contain, so a read that falls back to its default cannot look like a match.
        ASSERT_TRUE(prefs.HasKey(e.key));
        if (const auto* i = std::get_if<std::int32_t>(&e.value)) {
            EXPECT_EQ(prefs.GetInt(e.key, 12345), *i);
        } else if (const auto* f = std::get_if<float>(&e.value)) {
            const float got = prefs.GetFloat(e.key, 12345.0f);
            // NaN compares unequal even to itself, and only its being NaN is required, not its
            // exact bits.
            if (std::isnan(*f)) {
                EXPECT_TRUE(std::isnan(got));
            } else {
                // A bit comparison is needed for the -0.0f entry, which == would accept as 0.0f.
                EXPECT_TRUE(SameBits(got, *f)) << got << " vs " << *f;
            }
        } else {
            EXPECT_EQ(prefs.GetString(e.key, "default"), std::get<std::string>(e.value));
        }
    }
}

TEST_F(PreferencesTest, EdgeKeysAndValuesRoundTripExactlyThroughARestart) {
    {
        Preferences prefs(File());
        ASSERT_TRUE(prefs.IsPersistent());
        for (const Edge& e : EdgeValues()) SetEdge(prefs, e);
        ExpectEdges(prefs, "before restart");
    }
    // Created before the store, so that messages logged while it loads are counted too.
    LogCapture log;
    Preferences reopened(File());
    ExpectEdges(reopened, "after restart");
    EXPECT_EQ(log.CountLevel(LogLevel::Warning) + log.CountLevel(LogLevel::Error), 0);

    // Without a path the store lives in memory only, and it must treat the same edge values the
    // same way.
    Preferences memory;
    EXPECT_FALSE(memory.IsPersistent());
    for (const Edge& e : EdgeValues()) SetEdge(memory, e);
    ExpectEdges(memory, "in memory");
}

TEST_F(PreferencesTest, AbsentAndWronglyTypedKeysReadAsTheCallersDefaultSilently) {
    Preferences prefs(File());
    LogCapture log;
    EXPECT_EQ(prefs.GetInt("TotalCash"), 0);
    EXPECT_EQ(prefs.GetFloat("x_plus10SpeedOwned"), 0.0f);
    EXPECT_EQ(prefs.GetString("last_save_map"), "");
    EXPECT_EQ(prefs.GetFloat("Car_MaximumSpeed", 182.5f), 182.5f);
    EXPECT_FALSE(prefs.HasKey("TotalCash"));

    prefs.SetInt("i", 5);
    prefs.SetFloat("f", 1.5f);
    prefs.SetString("s", "text");
    // An int of 5 is not converted to 5.0f: a read of another type behaves as if the key were
    // absent and hands back the caller's default.
    EXPECT_EQ(prefs.GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(prefs.GetString("i", "d"), "d");
    EXPECT_EQ(prefs.GetInt("f", -1), -1);
    EXPECT_EQ(prefs.GetString("f", "d"), "d");
    EXPECT_EQ(prefs.GetInt("s", -1), -1);
    EXPECT_EQ(prefs.GetFloat("s", -1.0f), -1.0f);
    EXPECT_EQ(prefs.GetInt("I", -1), -1) << "keys are case-sensitive";
    // The capture has been running since before the first read, so this covers the absent keys as
    // well as the mismatched ones.
    EXPECT_EQ(log.Lines().size(), 0u) << "wrong-type reads are normal game behaviour";
}

TEST_F(PreferencesTest, WritingAnotherTypeReplacesValueAndTypeAlsoAfterRestart) {
    {
        Preferences prefs(File());
        prefs.SetInt("k", 5);
        prefs.SetString("k", "now a string");
        prefs.SetFloat("m", 2.5f);
        prefs.SetInt("m", 9);
        EXPECT_EQ(prefs.GetInt("k", -1), -1);
        EXPECT_EQ(prefs.GetString("k"), "now a string");
        // Four writes to two keys leave two entries: a value of a new type takes the place of the
        // old one instead of sitting beside it.
        EXPECT_EQ(prefs.Size(), 2u);
    }
    Preferences prefs(File());
    // Repeated on the reopened store because the replacement has to hold in the file too, where a
    // leftover row of the old type could come back.
    EXPECT_EQ(prefs.GetInt("k", -1), -1);
    EXPECT_EQ(prefs.GetString("k"), "now a string");
    EXPECT_EQ(prefs.GetFloat("m", -1.0f), -1.0f);
    EXPECT_EQ(prefs.GetInt("m"), 9);
}

TEST_F(PreferencesTest, DeletionsAndRewritesOfTheSameValueSurviveRestart) {
    {
        Preferences prefs(File());
        prefs.SetInt("gone", 1);
        prefs.SetInt("kept", 2);
        prefs.SetFloat("zero", -0.0f);
        prefs.SetFloat("zero", 0.0f);  // differs from -0.0 only in the sign bit
        prefs.DeleteKey("gone");
        // Deleting a key that does not exist must be harmless.
        prefs.DeleteKey("never there");
        prefs.SetInt("kept", 2);
    }
    {
        Preferences prefs(File());
        EXPECT_FALSE(prefs.HasKey("gone"));
        EXPECT_EQ(prefs.GetInt("kept"), 2);
        // If the store skipped the second write because 0.0f == -0.0f, the old sign bit would
        // still be here. The default of -1.0f has its sign bit set, so a missing key fails as
        // well.
        EXPECT_FALSE(std::signbit(prefs.GetFloat("zero", -1.0f)));
        // The wipe and the write after it must reach the file in that order; the reopened store
        // below has exactly one entry.
        prefs.DeleteAll();
        prefs.SetInt("after wipe", 3);
    }
    Preferences prefs(File());
    EXPECT_EQ(prefs.Size(), 1u);
    EXPECT_EQ(prefs.GetInt("after wipe"), 3);
}

// The child opens the store itself after fork (a connection must not cross a fork), reports each
// value whose Set has returned through the pipe, and keeps writing until it is killed.
[[noreturn]] void WriteUntilKilled(const fs::path& file, int pipeOut, int base) {
    SetLogEcho(false);
    Preferences prefs(file);
    // _exit leaves without running destructors or exit handlers, which in a forked child would act
    // on state copied from the parent.
    if (!prefs.IsPersistent()) _exit(2);
    for (int i = base;; ++i) {
        // The order text, half, counter is what the parent relies on: once a counter is in the
        // file, the other two writes of that step must be there too. The 64 text keys are reused
        // in turn, and the changing length makes rows grow and shrink.
        prefs.SetString("text" + std::to_string(i % 64),
                        std::string(i % 300, 'x') + std::to_string(i));
        prefs.SetFloat("half", static_cast<float>(i) * 0.5f);
        prefs.SetInt("counter", i);
        // Sent only after all three Sets have returned, so a number in the pipe is a promise that
        // its values are saved.
        if (write(pipeOut, &i, sizeof i) != sizeof i) _exit(3);
    }
}

// A campaign of kills at points spread over the write loop (during commits, checkpoints and the
// backup at open): no value whose Set had returned is lost, and no file is ever damaged.
TEST_F(PreferencesTest, ReturnedSetsSurviveKillNineAndTheStoreAlwaysOpensClean) {
    constexpr int kTrials = 200;
    testsupport::KillPoints points(12345);
    long long checked = 0;
    for (int round = 0; round < kTrials; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Each round counts from its own base, round 3 from 3,000,000, so a counter left by an
        // earlier round falls short of this round's last report instead of passing as fresh. The
        // highest base, 199,000,000, still fits an int.
        const int base = round * 1000000;
        // Most rounds kill within a few hundred sets; some run past the log's checkpoint.
        const int target =
            base + static_cast<int>(round % 10 == 9 ? 1000 + points.Next(1500) : points.Next(400));
        const auto run =
            testsupport::KillAfter([&](int pipeOut) { WriteUntilKilled(File(), pipeOut, base); },
                                   target, points.Next(400));
        ASSERT_TRUE(run.killed) << "the child ended before the kill";
        const int last = run.last;

        // Checked through a plain SQLite connection before the store opens the file, so that
        // nothing the store does on opening can hide damage.
        ASSERT_EQ(QueryText(File(), "PRAGMA quick_check"), "ok");
        LogCapture log;
        Preferences prefs(File());
        ASSERT_TRUE(prefs.IsPersistent());
        ASSERT_EQ(log.CountLevel(LogLevel::Warning) + log.CountLevel(LogLevel::Error), 0);
        const int counter = prefs.GetInt("counter", -1);
        // The counter may be ahead of the last report, because the kill can land after a commit
        // but before its number is written to the pipe. It may never be behind.
        ASSERT_GE(counter, last) << "a value whose Set had returned was lost";
        // Each round's writes are in order: the counter implies the values written before it.
        ASSERT_EQ(prefs.GetString("text" + std::to_string(counter % 64)),
                  std::string(counter % 300, 'x') + std::to_string(counter));
        // The kill can fall between the next step's half and its counter, so half may be one step
        // ahead: with counter at 10, both 5.0 and 5.5 are valid. Exact comparison works because
        // the child computed the value with the same int-to-float conversion.
        const float half = prefs.GetFloat("half");
        ASSERT_TRUE(half == counter * 0.5f || half == (counter + 1) * 0.5f) << half;
        // Steps base to last make last - base + 1 steps, with three Sets in each.
        checked += 3LL * (last - base + 1);
    }
    EXPECT_TRUE(DamagedFiles().empty());
    std::printf(
        "kill -9 campaign of the store: %d trials, %lld returned Sets checked, 0 lost, "
        "0 damaged\n",
        kTrials, checked);
}

struct DamageCase {
    const char* name;
    // Makes the bad file (and maybe a WAL beside it) from the bytes of a real store.
    std::function<void(const fs::path& file, const std::string& real)> make;
    // Whether some of the store's rows can still be read.
    bool salvageable = false;
};

// The values of the stores RealStoreBytes and CrashedStoreBytes make: whatever is salvaged from
// their damaged bytes must be one of these, never garbage.
std::optional<Preferences::Value> OriginalValue(const std::string& key) {
    // rfind with position 0 is a prefix test. "unsaved3" gives 3, and "key27" gives 200 times 'b',
    // as RealStoreBytes wrote it. Other keys give nullopt, which no salvaged value may match.
    if (key.rfind("unsaved", 0) == 0) return std::stoi(key.substr(7));
    if (key.rfind("key", 0) != 0) return std::nullopt;
    const int i = std::stoi(key.substr(3));
    return std::string(200, static_cast<char>('a' + i % 26));
}

TEST_F(PreferencesTest, DamagedStoreIsMovedAsideUnchangedAndWhatCanBeReadIsKept) {
    // Both helpers use the path of File() and delete the database afterwards, so they have to
    // finish before the cases write there.
    const std::string real = RealStoreBytes();
    ASSERT_GT(real.size(), 8u * 4096u);
    const auto [crashedMain, crashedWal] = CrashedStoreBytes();
    ASSERT_GT(crashedMain.size(), 8u * 4096u);
    ASSERT_GT(crashedWal.size(), 4096u);
    const std::vector<DamageCase> cases = {
        {"garbage",
         [](const fs::path& f, const std::string&) { WriteBytes(f, std::string(5000, '#')); }},
        {"a few bytes of garbage",
         [](const fs::path& f, const std::string&) { WriteBytes(f, "hello"); }},
        {"truncated to half",
         [](const fs::path& f, const std::string& r) { WriteBytes(f, r.substr(0, r.size() / 2)); }},
        {"truncated inside the header",
         [](const fs::path& f, const std::string& r) { WriteBytes(f, r.substr(0, 50)); }},
        {"page of a table overwritten",
         [](const fs::path& f, const std::string& r) {
             std::string bytes = r;
             // With pages of 4096 bytes this overwrites the second page from byte 4104 to 8191.
             // The first page, with the file header and the schema, is untouched, and so are the
             // first 8 bytes of the damaged page, so the file still opens as a database and rows
             // on other pages remain within reach.
             std::fill(bytes.begin() + 4096 + 8, bytes.begin() + 2 * 4096, '\x7f');
             WriteBytes(f, bytes);
         },
         true},
        {"damaged under commits still in the WAL",
         // Closing must not copy the WAL into the file it is about to move aside.
         [&](const fs::path& f, const std::string&) {
             std::string bytes = crashedMain;
             // Only the first page survives, so the file still looks like a database while its
             // content is gone. The matching WAL is put beside it under the name SQLite expects.
             std::fill(bytes.begin() + 4096, bytes.end(), '\x55');
             WriteBytes(f, bytes);
             WriteBytes(fs::path(f.native() + "-wal"), crashedWal);
         }},
        {"garbage with a WAL beside it",
         [](const fs::path& f, const std::string&) {
             // Longer than SQLite's 100-byte file header, so the content has to be rejected and
             // not merely the size. The stray WAL must travel with the file.
             WriteBytes(f, "not a database at all, but long enough to look like one" +
                               std::string(200, '.'));
             WriteBytes(fs::path(f.native() + "-wal"), "wal bytes");
         }},
        {"another program's database",
         [](const fs::path& f, const std::string&) {
             // A healthy SQLite file, but without a preferences table; valid data of someone else
             // must be kept as carefully as a broken store.
             RunSql(f,
                    "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES "
                    "('a', 1);");
         }},
        {"preferences table of another layout",
         [](const fs::path& f, const std::string&) {
             // The table name fits but there is no type column, so checking the name alone would
             // not be enough.
             RunSql(f, "CREATE TABLE preferences (key TEXT, value); PRAGMA user_version = 1;");
         }},
        {"newer schema version",
         [](const fs::path& f, const std::string&) {
             // The columns fit and only the version number differs, which singles out the version
             // check.
             RunSql(f,
                    "CREATE TABLE preferences (key TEXT PRIMARY KEY, type INTEGER, value); PRAGMA "
                    "user_version = 2;");
         }},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Also clears the copies moved aside by the previous case, so DamagedFiles reports this
        // case alone.
        fs::remove_all(File().parent_path());
        fs::create_directories(File().parent_path());
        c.make(File(), real);
        // The database and its WAL are read before the store sees them, as the reference for the
        // byte comparisons below.
        const std::string bad = ReadBytes(File());
        const fs::path wal(File().native() + "-wal");
        const bool hadWal = fs::exists(wal);
        const std::string badWal = hadWal ? ReadBytes(wal) : "";

        LogCapture log;
        Preferences prefs(File());
        ASSERT_EQ(log.CountLevel(LogLevel::Error), 1);
        // Taking the front line also requires that the report about the damage is the first thing
        // logged.
        const std::string& line = log.Lines().front().text;
        EXPECT_NE(line.find(File().string()), std::string::npos) << line;
        EXPECT_NE(line.find("moved aside"), std::string::npos) << line;

        // The store moves with its companions (SQLite may have made an empty WAL and index
        // while reading it); the name without a suffix sorts first.
        const auto damaged = DamagedFiles();
        ASSERT_FALSE(damaged.empty());
        const fs::path& moved = damaged.front();
        EXPECT_EQ(ReadBytes(moved), bad) << "the damaged bytes must be kept as they were";
        EXPECT_NE(line.find(moved.string()), std::string::npos) << line;
        for (std::size_t i = 1; i < damaged.size(); ++i) {
            const std::string suffix = damaged[i].native().substr(moved.native().size());
            EXPECT_TRUE(suffix == "-wal" || suffix == "-shm") << damaged[i];
        }
        if (hadWal) {
            EXPECT_EQ(ReadBytes(moved.native() + "-wal"), badWal);
        }

        EXPECT_TRUE(prefs.IsPersistent());
        // The store must be usable whether or not anything was salvaged; only the case marked
        // salvageable may start with values in it.
        EXPECT_EQ(prefs.Size() > 0, c.salvageable) << prefs.Size();
        if (c.salvageable) {
            EXPECT_NE(line.find("kept " + std::to_string(prefs.Size()) + " of its values"),
                      std::string::npos)
                << line;
            // Keys may be missing after damage, but one that was kept must have its original
            // value.
            for (int i = 0; i < 300; ++i) {
                const std::string key = "key" + std::to_string(i);
                if (prefs.HasKey(key)) {
                    EXPECT_EQ(prefs.GetValue(key), OriginalValue(key)) << key;
                }
            }
        } else {
            EXPECT_NE(line.find("starting with empty preferences"), std::string::npos) << line;
        }
        // Taken before the write below. Salvaged keys have other names than TotalCash, so the
        // reopened store must hold exactly one entry more.
        const std::size_t kept = prefs.Size();
        prefs.SetInt("TotalCash", 42);
        prefs = Preferences();  // close

        LogCapture again;
        Preferences reopened(File());
        EXPECT_EQ(again.CountLevel(LogLevel::Error) + again.CountLevel(LogLevel::Warning), 0);
        EXPECT_EQ(reopened.GetInt("TotalCash"), 42);
        EXPECT_EQ(reopened.Size(), kept + 1);
        // An unchanged count shows that the replacement file is sound: reopening it moved nothing
        // aside again.
        EXPECT_EQ(DamagedFiles().size(), damaged.size());
    }
}

TEST_F(PreferencesTest, RepeatedDamageInTheSameSecondNeverOverwritesAnEarlierCopy) {
    fs::create_directories(File().parent_path());
    for (int i = 0; i < 3; ++i) {
        // Overwrites the fresh store the previous round left at this path; that store was closed
        // when the loop body ended. Each round has its own number, so the copies can be told
        // apart.
        WriteBytes(File(), "garbage number " + std::to_string(i) + std::string(300, '!'));
        LogCapture log;
        Preferences prefs(File());
        EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    }
    // A multiset keeps duplicates, so two copies with equal content would show up as a count of 2
    // instead of vanishing.
    std::multiset<std::string> contents;
    for (const fs::path& p : DamagedFiles()) contents.insert(ReadBytes(p));
    ASSERT_EQ(contents.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(contents.count("garbage number " + std::to_string(i) + std::string(300, '!')),
                  1u);
}

TEST_F(PreferencesTest, RowsThatCannotBeValuesAreSkippedWithAWarningAndKeptInTheFile) {
    {
        Preferences prefs(File());
        prefs.SetInt("good int", 1);
    }
    // The good rows show the type codes: 1 for float and 2 for string, with 0 for int. 4294967296
    // is 2^32, which would become 0 if cut to 32 bits, and 1e300 is far beyond the float range. A
    // NULL under type 1 is valid, since SQLite stores NaN as NULL.
    RunSql(File(),
           "INSERT INTO preferences VALUES ('unknown type', 7, 1);"
           "INSERT INTO preferences VALUES ('int as text', 0, 'twelve');"
           "INSERT INTO preferences VALUES ('int too big', 0, 4294967296);"
           "INSERT INTO preferences VALUES ('float too big', 1, 1e300);"
           "INSERT INTO preferences VALUES ('string as blob', 2, x'00ff');"
           "INSERT INTO preferences VALUES ('type as text', 'int', 1);"
           "INSERT INTO preferences VALUES ('good float', 1, 0.25);"
           "INSERT INTO preferences VALUES ('good nan', 1, NULL);"
           "INSERT INTO preferences VALUES ('good string', 2, 'ok');");
    LogCapture log;
    Preferences prefs(File());
    EXPECT_TRUE(prefs.IsPersistent());
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    // One warning for each row that cannot be a value; the loop below checks that each names its
    // own key.
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 6);
    for (const char* key : {"unknown type", "int as text", "int too big", "float too big",
                            "string as blob", "type as text"}) {
        EXPECT_EQ(log.CountContaining("'"s + key + "'"), 1) << key;
        EXPECT_FALSE(prefs.HasKey(key)) << key;
    }
    EXPECT_EQ(prefs.GetInt("good int"), 1);
    EXPECT_EQ(prefs.GetFloat("good float"), 0.25f);
    EXPECT_TRUE(std::isnan(prefs.GetFloat("good nan")));
    EXPECT_EQ(prefs.GetString("good string"), "ok");
    EXPECT_TRUE(DamagedFiles().empty());

    // A Set replaces a skipped row; the others stay in the file untouched.
    prefs.SetInt("unknown type", 5);
    prefs = Preferences();
    // One row from the store and nine inserted make 10. The Set must replace the row it hits: 11
    // would mean that it was added beside the old one, fewer that skipped rows were dropped.
    EXPECT_EQ(QueryText(File(), "SELECT count(*) FROM preferences"), "10");
    EXPECT_EQ(Preferences(File()).GetInt("unknown type"), 5);
}

TEST_F(PreferencesTest, UnwritableFolderFallsBackToMemoryWithAnErrorLine) {
    fs::create_directories(dir_);
    WriteBytes(dir_ / "a file", "not a folder");
    // Each path fails at a different point: one where a plain file stands in place of a parent
    // folder, one in a folder that accepts no files.
    std::vector<fs::path> paths = {
        dir_ / "a file" / "persistent" / "preferences.sqlite",  // folder can't be created
        "/proc/self/preferences.sqlite",                        // folder refuses new files
    };
    if (geteuid() != 0) {  // root writes through permission bits
        fs::create_directories(dir_ / "locked");
        // Read and execute allow entering and listing the folder, but creating a file in it needs
        // write permission.
        fs::permissions(dir_ / "locked", fs::perms::owner_read | fs::perms::owner_exec);
        paths.push_back(dir_ / "locked" / "preferences.sqlite");
    }
    for (const fs::path& path : paths) {
        SCOPED_TRACE(path.string());
        LogCapture log;
        Preferences prefs(path);
        EXPECT_FALSE(prefs.IsPersistent());
        ASSERT_EQ(log.CountLevel(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains("unsaved")) << log.Lines().front().text;
        prefs.SetInt("TotalCash", 10);
        prefs.SetString("last_save_map", "city");
        // The game must be able to go on with its values for this session even though nothing is
        // saved.
        EXPECT_EQ(prefs.GetInt("TotalCash"), 10);
        EXPECT_EQ(prefs.GetString("last_save_map"), "city");
        EXPECT_EQ(log.CountLevel(LogLevel::Error), 1) << "memory-only Sets log nothing more";
    }
}

TEST_F(PreferencesTest, ReadOnlyStoreFileIsReadButNotWritten) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes through permission bits";
    { Preferences(File()).SetInt("TotalCash", 500); }
    // Taken after the temporary store above has closed, so it is the complete file.
    const std::string before = ReadBytes(File());
    fs::permissions(File(), fs::perms::owner_read);
    LogCapture log;
    Preferences prefs(File());
    EXPECT_FALSE(prefs.IsPersistent());
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    EXPECT_EQ(prefs.GetInt("TotalCash"), 500);
    prefs.SetInt("TotalCash", 600);
    EXPECT_EQ(prefs.GetInt("TotalCash"), 600);
    // The new value lives in memory only; the file must match byte for byte.
    EXPECT_EQ(ReadBytes(File()), before);
    EXPECT_TRUE(DamagedFiles().empty());
}

TEST_F(PreferencesTest, SecondOpenerOfAStoreInUseRunsUnsavedAndLeavesTheFileAlone) {
    // Stays open through the block below, which is what makes the file in use.
    Preferences first(File());
    first.SetInt("TotalCash", 1);
    {
        LogCapture log;
        Preferences second(File());
        EXPECT_FALSE(second.IsPersistent());
        EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
        // A store that is merely in use must not be mistaken for a damaged one, or the first
        // opener would lose its file.
        EXPECT_EQ(log.CountContaining("moved aside"), 0);
        second.SetInt("TotalCash", 2);
    }
    first.SetInt("HasPlayedBefore", 1);
    // Closed first, because the next opener would otherwise run unsaved just as the second one
    // did.
    first = Preferences();
    Preferences reopened(File());
    // 1 and not 2: the second opener's write went to its memory alone.
    EXPECT_EQ(reopened.GetInt("TotalCash"), 1);
    EXPECT_EQ(reopened.GetInt("HasPlayedBefore"), 1);
    EXPECT_TRUE(DamagedFiles().empty());
}

// Exit codes of the write-failure child, for the parent's message.
enum FailureChild { kChildOk = 0, kChildNotOpen = 10, kChildNoFailure, kChildLogged, kChildLimit };

// In a child (the file-size limit is per process): writes fail once the WAL may not grow, then
// work again once the limit is lifted.
[[noreturn]] void WriteThroughAFullDisk(const fs::path& file) {
    SetLogEcho(false);
    // The default action of SIGXFSZ ends the process. Ignored, it lets the write past the limit
    // fail with an error, which the store can then handle.
    signal(SIGXFSZ, SIG_IGN);
    Preferences prefs(file);
    if (!prefs.IsPersistent()) _exit(kChildNotOpen);
    // About 100,000 bytes go into the store first, so that the WAL has a real size to be frozen
    // at.
    for (int i = 0; i < 20; ++i)
        prefs.SetString("before" + std::to_string(i), std::string(5000, 'b'));
    const auto walSize = fs::file_size(fs::path(file.native() + "-wal"));
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit is lowered. Keeping the hard limit lets an unprivileged process raise
    // the soft one again later.
    const rlimit tight{static_cast<rlim_t>(walSize), limit.rlim_max};
    if (setrlimit(RLIMIT_FSIZE, &tight) != 0) _exit(kChildLimit);

    LogCapture log;
    for (int i = 0; i < 10; ++i)
        prefs.SetString("during" + std::to_string(i), std::string(5000, 'd'));
    prefs.DeleteKey("before0");
    // Ten Sets and one delete run under the limit, yet together they may log a single Error, so a
    // full disk does not flood the log.
    if (log.CountLevel(LogLevel::Error) != 1) _exit(kChildNoFailure);
    // A value that could not be saved must still be readable in this session.
    if (prefs.GetString("during9") != std::string(5000, 'd')) _exit(kChildNoFailure);

    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(kChildLimit);
    // This one write has to bring the earlier unsaved changes along, the delete included, and is
    // matched by one Info line.
    prefs.SetInt("after", 1);
    if (log.CountLevel(LogLevel::Error) != 1 || log.CountLevel(LogLevel::Info) != 1)
        _exit(kChildLogged);
    // No destructor runs here, so the store gets no chance to save on closing: what the parent
    // finds was written by the Sets themselves.
    _exit(kChildOk);
}

TEST_F(PreferencesTest, ValuesSetWhileTheDiskIsFullAreSavedOnceWritingWorksAgain) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child never returns from this call, so the rest of the test runs in the parent only.
    if (child == 0) WriteThroughAFullDisk(File());
    int status = 0;
    // Polls about every 10 ms. After the timeout the child is killed, but the loop goes on until
    // waitpid has collected it; WIFEXITED is then false and the test fails.
    for (int waited = 0; waitpid(child, &status, WNOHANG) == 0; waited += 10) {
        if (waited > kChildTimeoutMs) kill(child, SIGKILL);
        usleep(10000);
    }
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), kChildOk);

    LogCapture log;
    Preferences prefs(File());
    EXPECT_EQ(log.CountLevel(LogLevel::Error) + log.CountLevel(LogLevel::Warning), 0);
    // Deletes made while writing failed must be caught up just like Sets.
    EXPECT_FALSE(prefs.HasKey("before0"));
    EXPECT_EQ(prefs.GetString("before19"), std::string(5000, 'b'));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(prefs.GetString("during" + std::to_string(i)), std::string(5000, 'd')) << i;
    EXPECT_EQ(prefs.GetInt("after"), 1);
}

}  // namespace
}  // namespace engine
