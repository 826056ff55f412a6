/*
 * Tests replacing a set of files in a folder as one step, using real files in a temporary folder.
 * New files are put and old ones named for removal, then a commit applies both; without it the
 * folder keeps its old contents. A committed swap is described by a manifest in .swap-ready, from
 * which FinishFolderSwap completes work that was cut short.
 */
#include "platform/engine/folder_swap.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// A file that can't be opened reads as an empty string, so a missing file shows up as a failed
// comparison.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The parent folders come first because ofstream doesn't create them. The temporary stream closes
// at the end of its statement, so the text is written out before the caller goes on.
void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

std::vector<std::uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

class FolderSwapTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::MakeTempFolder("folder-swap");
        Write(dir / "store.db", "old store");
        Write(dir / "store.db-wal", "old log");
        Write(dir / "a.map", "old a");
        Write(dir / "b.map", "old b");
        Write(dir / "screenshot.png", "not part of it");
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(FolderSwapTest, CommitPutsTheNewFilesAndRemovesTheOldOnes) {
    {
        engine::FolderSwap swap(dir);
        ASSERT_TRUE(swap.Put("store.db", Bytes("new store")));
        ASSERT_TRUE(swap.Put("ghosts/Race01.ghost", Bytes("ghost")));
        ASSERT_TRUE(swap.Put("a.map", Bytes("new a")));
        swap.Remove("store.db-wal");
        swap.Remove("b.map");
        swap.Remove("a.map");  // also put: the new one stays
        ASSERT_TRUE(swap.Commit()) << swap.error();
    }
    EXPECT_EQ(Read(dir / "store.db"), "new store");
    EXPECT_EQ(Read(dir / "a.map"), "new a");
    EXPECT_EQ(Read(dir / "ghosts/Race01.ghost"), "ghost");
    EXPECT_FALSE(fs::exists(dir / "store.db-wal"));
    EXPECT_FALSE(fs::exists(dir / "b.map"));
    EXPECT_EQ(Read(dir / "screenshot.png"), "not part of it");
    EXPECT_FALSE(fs::exists(dir / ".swap-ready"));
    EXPECT_FALSE(fs::exists(dir / ".swap-staging"));
}

TEST_F(FolderSwapTest, AnUncommittedSwapChangesNothing) {
    {
        engine::FolderSwap swap(dir);
        ASSERT_TRUE(swap.Put("store.db", Bytes("new store")));
        swap.Remove("a.map");
    }  // gone without a commit, as after a refusal
    // ... and the staging folder of one killed before its commit is dropped at the next start.
    Write(dir / ".swap-staging/files/store.db", "half written");
    std::string report;
    // Having nothing to finish counts as success: without .swap-ready the swap was not committed,
    // so the half-written store.db is dropped rather than moved into place.
    EXPECT_TRUE(engine::FinishFolderSwap(dir, report));
    EXPECT_EQ(Read(dir / "store.db"), "old store");
    EXPECT_EQ(Read(dir / "a.map"), "old a");
    EXPECT_FALSE(fs::exists(dir / ".swap-staging"));
}

// A swap killed after its commit, part-way through its moves, is finished at the next start,
// however far it had got.
TEST_F(FolderSwapTest, ACommittedSwapCutShortIsFinishedAtTheNextStart) {
    const std::string manifest =
        "sideslip folder swap 1\nremove store.db-wal\nremove b.map\nput store.db\nput a.map\nend\n";
    // Round 0 has moved nothing, round 1 has done both removals and moved store.db, and round 2
    // has moved a.map too, leaving the manifest behind. Finishing must therefore accept entries
    // that are already done.
    for (int movedAlready = 0; movedAlready <= 2; ++movedAlready) {
        if (movedAlready > 0) SetUp();
        Write(dir / ".swap-ready/MANIFEST", manifest);
        Write(dir / ".swap-ready/files/store.db", "new store");
        Write(dir / ".swap-ready/files/a.map", "new a");
        if (movedAlready >= 1) {
            fs::remove(dir / "store.db-wal");
            fs::remove(dir / "b.map");
            fs::rename(dir / ".swap-ready/files/store.db", dir / "store.db");
        }
        if (movedAlready >= 2) fs::rename(dir / ".swap-ready/files/a.map", dir / "a.map");
        std::string report;
        ASSERT_TRUE(engine::FinishFolderSwap(dir, report)) << report;
        EXPECT_EQ(Read(dir / "store.db"), "new store") << movedAlready;
        EXPECT_EQ(Read(dir / "a.map"), "new a") << movedAlready;
        EXPECT_FALSE(fs::exists(dir / "store.db-wal")) << movedAlready;
        EXPECT_FALSE(fs::exists(dir / "b.map")) << movedAlready;
        EXPECT_FALSE(fs::exists(dir / ".swap-ready")) << movedAlready;
        // The framework's own TearDown clears the last round's folder, just as its SetUp prepared
        // the first one.
        if (movedAlready < 2) TearDown();
    }
}

TEST_F(FolderSwapTest, RefusesPathsThatLeaveTheFolder) {
    for (const char* bad :
         {"", "/etc/passwd", "../outside", "a/../../b", "a//b", "./a", "a/", "a\\b", "a\nb"})
        EXPECT_FALSE(engine::FolderSwap::IsSafePath(bad)) << bad;
    EXPECT_TRUE(engine::FolderSwap::IsSafePath("ghosts/Race01.ghost"));
    engine::FolderSwap swap(dir);
    // The swap remembers this refusal, so the commit fails even if a caller ignores the result of
    // Put.
    EXPECT_FALSE(swap.Put("../escape", Bytes("x")));
    EXPECT_FALSE(swap.Commit()) << "a refused path fails the whole swap";
    EXPECT_FALSE(fs::exists(dir.parent_path() / "escape"));
}

}  // namespace
