/*
 * Tests writing a job's output beside its target and then replacing the target. SafeOutput::Create
 * reserves a pending file in the target's folder with the target's extension. The job writes
 * there, and commit() moves it onto the target, giving no value on success and a reason on
 * failure. Dropping the object without a commit removes the pending file. Pending names carry the
 * maker's process id, which PendingFileOwner reads back so Create can sweep away what ended
 * processes left.
 */
#include "job/safe_output.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>

#include "platform/new_file.h"
#include "support/encoder_folder.h"
#include "support/files.h"

namespace orvanta {
namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary folder and a target path inside it, which doesn't exist until a
// test writes it.
class SafeOutputTest : public ::testing::Test {
protected:
    testing::EncoderFolder scratch;  // a temporary folder
    fs::path target = scratch.root() / "fixed.mp4";
};

TEST_F(SafeOutputTest, CommitReplacesTheTargetAndDiscardLeavesItUntouched) {
    // The earlier content must outlive a dropped output and give way to a committed one.
    std::ofstream(target) << "earlier";
    {
        std::optional<SafeOutput> output = SafeOutput::Create(target.string());
        ASSERT_TRUE(output);
        EXPECT_EQ(fs::path(output->pendingPath()).parent_path(), scratch.root());
        EXPECT_EQ(fs::path(output->pendingPath()).extension(), ".mp4");
        EXPECT_TRUE(fs::exists(output->pendingPath()));
        std::ofstream(output->pendingPath()) << "partial";
        // Dropped without a commit: as after a failed or cancelled job.
    }
    EXPECT_EQ(testing::FileContents(target), "earlier");
    EXPECT_FALSE(testing::PendingFileIn(scratch.root()));

    std::optional<SafeOutput> output = SafeOutput::Create(target.string());
    ASSERT_TRUE(output);
    const std::string pending = output->pendingPath();
    std::ofstream(pending) << "corrected";
    // An empty optional means the move worked.
    EXPECT_FALSE(output->commit());
    EXPECT_EQ(testing::FileContents(target), "corrected");
    EXPECT_FALSE(fs::exists(pending));
}

// Windows has no mode bits to keep, and its paths end at 260 characters whatever the name's length.
#ifndef _WIN32
TEST_F(SafeOutputTest, ReplacedFileKeepsItsPermissions) {
    std::ofstream(target) << "private";
    // The replaced file must keep exactly these owner-only bits after the commit.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    std::optional<SafeOutput> output = SafeOutput::Create(target.string());
    ASSERT_TRUE(output);
    EXPECT_FALSE(output->commit());
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

#endif

TEST_F(SafeOutputTest, FailedMoveKeepsThePendingFileAndSaysWhy) {
    // A folder with something inside at the target path makes the move fail, so commit must give a
    // non-empty reason and leave the pending file where it is.
    fs::create_directory(target);  // a folder where the file should go
    fs::create_directory(target / "inside");
    std::optional<SafeOutput> output = SafeOutput::Create(target.string());
    ASSERT_TRUE(output);
    const std::optional<std::string> failure = output->commit();
    ASSERT_TRUE(failure);
    EXPECT_FALSE(failure->empty());
    EXPECT_TRUE(fs::exists(output->pendingPath()));
}

TEST(PendingFileOwner, ItsNameTellsTheProcessThatMadeIt) {
    // A name holds an owner only as base.pending-id-tag with an optional extension, where the tag
    // is six lowercase letters or digits. An upper-case or short tag, an extra suffix, or a
    // missing or zero id gives 0.
    const std::pair<const char*, long> rows[] = {
        {"fixed.pending-4242-k3j9x0.mp4", 4242},
        {"my.holiday Fix.pending-1-000000.mkv", 1},
        {"noextension.pending-77-abcdef", 77},
        {"fixed.pending-k3j9x0.mp4", 0},  // made before names held the process
        {"fixed.pending-4242-K3J9X0.mp4", 0},
        {"fixed.pending-4242-k3j9.mp4", 0},
        {"fixed.pending-4242-k3j9x0.mp4.part", 0},
        {"fixed.pending-0-k3j9x0.mp4", 0},
        {"fixed.mp4", 0},
    };
    for (const auto& [name, owner] : rows) {
        EXPECT_EQ(PendingFileOwner(name), owner) << name;
    }
}

#ifndef _WIN32
// A run killed outright leaves its pending file; the next output made in that folder removes
// it, and only it: not one whose process runs, nor a file that merely looks alike.
TEST_F(SafeOutputTest, APendingFileOfAProcessThatEndedGoesWithTheNextOutput) {
    // A child that exits at once and is reaped leaves an id that no longer runs, while the test's
    // parent process gives one that still runs.
    const pid_t ended = ::fork();
    if (ended == 0) {
        ::_exit(0);
    }
    ASSERT_GT(ended, 0);
    ::waitpid(ended, nullptr, 0);
    const std::string dead = "fixed.pending-" + std::to_string(ended) + "-abc123.mp4";
    const std::string alive = "other.pending-" + std::to_string(::getppid()) + "-abc123.mp4";
    // This name has the ended process's id but an extra suffix, so it fails the name pattern and
    // must stay.
    const std::string alike = "fixed.pending-" + std::to_string(ended) + "-abc123.mp4.txt";
    for (const std::string& name : {dead, alive, alike}) {
        std::ofstream(scratch.root() / name) << "partial";
    }
    std::optional<SafeOutput> output = SafeOutput::Create(target.string());
    ASSERT_TRUE(output);
    EXPECT_FALSE(fs::exists(scratch.root() / dead));
    EXPECT_TRUE(fs::exists(scratch.root() / alive));
    EXPECT_TRUE(fs::exists(scratch.root() / alike));
    EXPECT_EQ(PendingFileOwner(fs::path(output->pendingPath()).filename().string()), ::getpid());
}
#endif

TEST_F(SafeOutputTest, NewFileIsCreatedOnlyWhereNothingStands) {
    // CreateNewFile succeeds only where neither a file nor a folder stands, and it leaves an
    // existing file's content alone.
    EXPECT_TRUE(CreateNewFile(target.string()));
    EXPECT_TRUE(fs::exists(target));
    std::ofstream(target) << "earlier";
    EXPECT_FALSE(CreateNewFile(target.string()));
    EXPECT_EQ(testing::FileContents(target), "earlier");
    EXPECT_FALSE(CreateNewFile(scratch.root().string()));  // a folder stands there
}

#ifndef _WIN32
TEST_F(SafeOutputTest, TargetWithTheLongestNameGetsATemporaryFileBesideIt) {
    // These lengths reach the 255-byte name limit, so the longer pending name must still fit
    // within it, keep .mp4 and sit in the same folder.
    for (const std::size_t length : {240u, 241u, 255u}) {
        const fs::path longTarget = scratch.root() / (std::string(length - 4, 'a') + ".mp4");
        std::optional<SafeOutput> output = SafeOutput::Create(longTarget.string());
        ASSERT_TRUE(output) << length;
        const fs::path pending(output->pendingPath());
        EXPECT_EQ(pending.parent_path(), scratch.root());
        EXPECT_EQ(pending.extension(), ".mp4");
        EXPECT_LE(pending.filename().string().size(), 255u);
        EXPECT_FALSE(output->commit());
        EXPECT_TRUE(fs::exists(longTarget));
    }
}

#endif

TEST_F(SafeOutputTest, CannotCreateInAMissingFolder) {
    // Create fails rather than making the missing folder.
    EXPECT_FALSE(SafeOutput::Create((scratch.root() / "missing" / "x.mp4").string()));
}

TEST_F(SafeOutputTest, SameFileByAnyFormOfItsPath) {
    const fs::path source = scratch.root() / "clip.mp4";
    std::ofstream(source) << "video";
    fs::create_directory(scratch.root() / "sub");
    // IsSameFile goes by the file a path leads to, so a link and dot segments match, while paths
    // to files that don't exist match nothing.
    EXPECT_TRUE(IsSameFile(source.string(), source.string()));
    std::error_code noLinks;  // wine cannot make symbolic links
    fs::create_symlink(source, scratch.root() / "link.mp4", noLinks);
    if (!noLinks) {
        EXPECT_TRUE(IsSameFile(source.string(), (scratch.root() / "link.mp4").string()));
    }
    EXPECT_TRUE(IsSameFile(source.string(), (scratch.root() / "sub" / ".." / "clip.mp4").string()));
    EXPECT_TRUE(IsSameFile(source.string(), (scratch.root() / "." / "clip.mp4").string()));
    EXPECT_FALSE(IsSameFile(source.string(), (scratch.root() / "other.mp4").string()));
    EXPECT_FALSE(IsSameFile(source.string(), target.string()));
}

}  // namespace
}  // namespace orvanta
