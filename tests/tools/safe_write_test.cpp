// SPDX-License-Identifier: MIT
#include "tools/safe_write.h"

#include <gtest/gtest.h>

#include "support/dumps.h"
#include "tools/destination_rules.h"

namespace orbelune::tools {

using namespace orbelune::model;
namespace {

using testing::Bytes;
using testing::readFile;
using testing::ScratchFolder;

// Writes whole files in one go and decides whether a destination would hit a source file. The
// write tests count the entries of the folder afterwards, because a scratch file left behind would
// show up as one too many. Links are treated in two ways: the write replaces the link itself,
// while the destination rules follow it to the file it leads to.
std::ptrdiff_t entries(const std::filesystem::path& folder) {
    return std::distance(std::filesystem::directory_iterator(folder), {});
}

TEST(WriteFileReplacing, CreatesOrReplacesTheFileWhole) {
    ScratchFolder folder;
    const auto file = folder.path() / "out.syx";
    EXPECT_EQ(writeFileReplacing(file, Bytes{1, 2, 3}), WriteResult::Written);
    EXPECT_EQ(readFile(file), (Bytes{1, 2, 3}));
    // One byte over three: nothing of the longer content may remain.
    EXPECT_EQ(writeFileReplacing(file, Bytes{4}), WriteResult::Written);
    EXPECT_EQ(readFile(file), (Bytes{4}));
    EXPECT_EQ(entries(folder.path()), 1);
}

TEST(WriteFileReplacing, AReplacedFileKeepsItsPermissions) {
    using std::filesystem::perms;
    ScratchFolder folder;
    // The modes differ in group, execute and other bits, so one fixed mode for new files could not
    // satisfy all three rounds.
    for (const perms mode : {perms::owner_read | perms::owner_write,
                             perms::owner_read | perms::owner_write | perms::group_read,
                             perms::owner_read | perms::owner_write | perms::owner_exec | perms::others_read}) {
        const auto file = folder.write("kept.syx", Bytes{1});
        std::filesystem::permissions(file, mode);
        EXPECT_EQ(writeFileReplacing(file, Bytes{2}), WriteResult::Written);
        EXPECT_EQ(std::filesystem::status(file).permissions(), mode);
        EXPECT_EQ(readFile(file), (Bytes{2}));
        // Gives the next round a newly made file, so no mode is carried over from this one.
        std::filesystem::remove(file);
    }
}

TEST(WriteFileReplacing, FailsWithoutTouchingAnythingWhenTheFileCannotBePutInPlace) {
    ScratchFolder folder;
    const auto aFolder = folder.path() / "taken";
    std::filesystem::create_directory(aFolder);
    // A folder in the way has a result of its own, apart from a path where no file can be made.
    EXPECT_EQ(writeFileReplacing(aFolder, Bytes{1}), WriteResult::NotARegularFile);
    EXPECT_TRUE(std::filesystem::is_directory(aFolder));
    // Here a plain file stands where the path needs a folder.
    EXPECT_EQ(writeFileReplacing(folder.write("file", Bytes{9}) / "out.syx", Bytes{1}), WriteResult::CannotCreate);
    EXPECT_EQ(writeFileReplacing(folder.path() / "missing" / "out.syx", Bytes{1}), WriteResult::CannotCreate);
    // These are the folder "taken" and the plain file "file"; the failed writes added nothing.
    EXPECT_EQ(entries(folder.path()), 2);
}

TEST(WriteFileReplacing, ReplacesALinkItselfNotTheFileItNames) {
    ScratchFolder folder;
    const auto target = folder.write("target.syx", Bytes{7, 7});
    const auto link = folder.path() / "link.syx";
    std::filesystem::create_symlink(target, link);
    EXPECT_EQ(writeFileReplacing(link, Bytes{1}), WriteResult::Written);
    // A write through the link would have put its byte here instead.
    EXPECT_EQ(readFile(target), (Bytes{7, 7}));
    EXPECT_EQ(readFile(link), (Bytes{1}));
}

TEST(DestinationRules, RefuseTheSourceUnderAnyNameAndAnyFileWithItsName) {
    ScratchFolder folder;
    ScratchFolder other;
    const auto picked = folder.write("mine.syx", Bytes{1});
    // The second source file to protect, beside the one picked; a destination may hit neither.
    const auto repaired = other.write("temp.syx", Bytes{2});
    const auto hardLink = folder.path() / "alias.syx";
    std::filesystem::create_hard_link(picked, hardLink);
    const auto softLink = other.path() / "soft.syx";
    std::filesystem::create_symlink(picked, softLink);

    EXPECT_TRUE(destinationOverwritesSource(picked, picked, repaired));
    // No file exists at this path, so only the equal file name can lead to the refusal.
    EXPECT_TRUE(destinationOverwritesSource(other.path() / "mine.syx", picked, repaired));  // name alone
    // The hard link and the symbolic link have names and paths of their own, so comparing texts
    // would miss them; the files themselves have to be compared.
    EXPECT_TRUE(destinationOverwritesSource(hardLink, picked, repaired));
    EXPECT_TRUE(destinationOverwritesSource(softLink, picked, repaired));
    EXPECT_TRUE(destinationOverwritesSource(repaired, picked, repaired));
    // Upper and lower case count as different names.
    EXPECT_FALSE(destinationOverwritesSource(folder.path() / "Mine.syx", picked, repaired));
    EXPECT_FALSE(destinationOverwritesSource(folder.path() / "new.syx", picked, repaired));
    // It has the same content as the picked file, but content plays no part in the rule.
    EXPECT_FALSE(destinationOverwritesSource(folder.write("other.syx", Bytes{1}), picked, repaired));
}

}  // namespace
}  // namespace orbelune::tools
