/*
 * Checks the scratch folders made for measuring steps. ScratchFolderOwner reads the process id
 * from a name of the form orvanta-kind-id-number. A ScratchFolder makes a fresh folder under the
 * temporary directory and removes it, contents and all, when the object goes.
 */
#include "job/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "support/test_platform.h"

namespace orvanta {
namespace {

namespace fs = std::filesystem;

TEST(ScratchFolder, ItsNameTellsTheProcessThatMadeIt) {
    // Names without the id, with an empty, non-numeric or zero id, with another prefix or with no
    // kind give 0.
    const std::pair<const char*, long> rows[] = {
        {"orvanta-measure-4242-17", 4242},
        {"orvanta-sound-1-99", 1},
        {"orvanta-measure-17", 0},  // made before names held the process
        {"orvanta-measure--17", 0},
        {"orvanta-measure-x42-17", 0},
        {"orvanta-measure-0-17", 0},
        {"other-measure-4242-17", 0},
        {"orvanta-4242-17", 0},
        {"orvanta-", 0},
    };
    for (const auto& [name, owner] : rows) {
        EXPECT_EQ(ScratchFolderOwner(name), owner) << name;
    }
}

TEST(ScratchFolder, IsItsOwnAndGoesWithTheObject) {
    const fs::path temporary = testing::MakeTemporaryFolder("orvanta-scratch-test");
    std::vector<std::pair<const char*, std::optional<std::string>>> earlier;
    // All three variables point at one test folder, so the placement holds whichever one the
    // platform reads, and their earlier values are put back afterwards.
    for (const char* name : {"TMPDIR", "TMP", "TEMP"}) {  // POSIX's, and Windows' two
        const char* value = std::getenv(name);
        earlier.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        testing::SetEnvironment(name, temporary.string());
    }
    fs::path made;
    {
        const ScratchFolder first("measure");
        // Two folders of the same kind in one process must still differ.
        const ScratchFolder second("measure");
        made = first.path();
        ASSERT_FALSE(made.empty());
        EXPECT_TRUE(fs::is_directory(made));
        EXPECT_EQ(made.parent_path(), temporary);
        EXPECT_NE(second.path(), made);
        // A file inside shows that removal takes the contents too.
        std::ofstream(made / "sound.f32") << "samples";
    }
    EXPECT_FALSE(fs::exists(made));
    for (const auto& [name, value] : earlier) {
        value ? testing::SetEnvironment(name, *value) : testing::UnsetEnvironment(name);
    }
    fs::remove_all(temporary);
}

}  // namespace
}  // namespace orvanta
