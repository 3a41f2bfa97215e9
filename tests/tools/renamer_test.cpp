// SPDX-License-Identifier: MIT
#include "tools/renamer.h"

#include <gtest/gtest.h>

#include "support/dumps.h"

namespace orbelune::tools {

using namespace orbelune::model;
namespace {

// Checks which names a program can carry, then renames one program inside a bank dump. A name
// needs one to sixteen printable ASCII characters, and the other records must come back byte for
// byte.
TEST(Rename, RefusesNamesThatCannotBeStored) {
    for (const std::string_view bad : {std::string_view(""), std::string_view("Seventeen letters"),
                                        std::string_view("Caf\xC3\xA9"), std::string_view("Tab\there")}) {
        EXPECT_TRUE(refusalOfName(bad)) << bad;
    }
    for (const std::string_view good : {"A", "Sixteen letters!", " ~{}[]|"}) EXPECT_FALSE(refusalOfName(good));
}

TEST(Rename, ChangesOnlyTheProgramAtThePosition) {
    const testing::Bytes bank = testing::bankOfRecords(3);
    const std::optional<RenamedDump> renamed = renamedDump(bank, sysex::DumpKind::Bank, 1, "Warm Pad");
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->oldName, "Program 2       ");
    ASSERT_EQ(renamed->dump.size(), bank.size());
    for (std::size_t at = 0; at < bank.size(); ++at) {
        // Dividing by 291 gives the record a byte belongs to; only record 1, bytes 291 to 581, may
        // differ.
        if (at / 291 != 1) {
            EXPECT_EQ(renamed->dump[at], bank[at]) << at;
        }
    }
    EXPECT_EQ(renamed->dump[291 + 265], 'W');
    // Positions count from zero, so three records end at position 2.
    EXPECT_FALSE(renamedDump(bank, sysex::DumpKind::Bank, 3, "Warm Pad"));
}

}  // namespace
}  // namespace orbelune::tools
