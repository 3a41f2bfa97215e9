// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "cli_runner.h"
#include "support/dumps.h"

namespace orbelune::cli {
namespace {

using testing::Bytes;
using testing::runCli;
using testing::ScratchFolder;

TEST(LibraryCommand, AddsFindsAndCounts) {
    ScratchFolder folder;
    std::filesystem::create_directories(folder.path() / "sounds");
    folder.write("sounds/a.syx", testing::programRecord(2, 4, 0, "Glass Pad"));
    folder.write("sounds/b.syx", Bytes(30, 'x'));
    const std::string db = (folder.path() / "index.sqlite3").string();
    const std::string sounds = (folder.path() / "sounds").string();

    const auto added = runCli({"library", "--library", db, "add", sounds});
    EXPECT_EQ(added.status, 0);
    EXPECT_EQ(added.out, "1 files indexed (1 programs), 0 unchanged, 0 dropped, 1 refused\n");
    EXPECT_EQ(added.err, "orbelune-cli: " + sounds + "/b.syx: not indexed: Sorry, not a valid SysEx file\n");

    const auto found = runCli({"library", "find", "glass", "--library", db, "--json"});
    EXPECT_EQ(found.status, 0);
    EXPECT_EQ(found.out, "[\n  {\"file\": \"" + sounds +
                             "/a.syx\", \"position\": 1, \"kind\": \"program\", \"bank\": \"C\", \"number\": 5, "
                             "\"name\": \"Glass Pad       \", \"sound\": \"" +
                             found.out.substr(found.out.find("\"sound\": \"") + 10, 16) + "\"}]\n");
    const auto same = runCli({"library", "--library", db, "find", "--sound", sounds + "/a.syx:1"});
    EXPECT_EQ(same.out, "  Glass Pad         C-5    " + sounds + "/a.syx:1\n1 program\n");

    EXPECT_EQ(runCli({"library", "--library", db, "stats", "--json"}).out.substr(0, 42),
              "{\"files\": 1, \"programs\": 1, \"sounds\": 1, \"");
}

TEST(LibraryCommand, SaysWhyALibraryCannotBeOpened) {
    ScratchFolder folder;
    const auto notALibrary = folder.write("notes.txt", Bytes(4096, 'n')).string();
    const auto result = runCli({"library", "--library", notALibrary, "stats"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "orbelune-cli: " + notALibrary + ": file is not a database\n");
}

}  // namespace
}  // namespace orbelune::cli
