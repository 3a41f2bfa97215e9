// SPDX-License-Identifier: MIT
#include "tools/extractor.h"

#include <gtest/gtest.h>

#include "support/dumps.h"
#include "support/shown.h"

namespace orbelune::tools {

using namespace orbelune::model;
namespace {

using testing::Bytes;
using testing::readFile;
using testing::ScratchFolder;

// Copies one program out of a bank file by byte offsets and checks the new file and the outcome.
// The start offset is included and the end offset is not, and an optional callback follows the
// copy byte by byte. The failures tested here share one message, and an existing destination must
// come through them unchanged.
const tools::Message kExtracted{"Success!", "Everything OK!\nProgram extracted succesfully.", tools::MessageKind::Success};

TEST(EstraiProg, CopiesOneRecordByteForByte) {
    ScratchFolder folder;
    const Bytes bank = testing::bankOfRecords(128, 2);
    const auto out = folder.path() / "sixth.syx";
    std::vector<std::int64_t> traced;
    // The sixth record starts at 5 * 291 = 1455 and ends before 1746.
    EXPECT_EQ(extractProgramFile(folder.write("bank.syx", bank), 1455, 1746, out,
                         [&](std::int64_t position) { traced.push_back(position); }),
              kExtracted);
    EXPECT_EQ(readFile(out), Bytes(bank.begin() + 1455, bank.begin() + 1746));
    ASSERT_EQ(traced.size(), 291u);
    // The callback gets the offset just past the byte copied, so the positions run from 1456 to
    // 1746, one call for each of the 291 bytes.
    EXPECT_EQ(traced.front(), 1456);
    EXPECT_EQ(traced.back(), 1746);
}

TEST(EstraiProg, TakesAShortLastRecordAsItIs) {
    ScratchFolder folder;
    Bytes bank = testing::bankOfRecords(11);
    // The eleventh record keeps 285 of its 291 bytes, and the copy must not be filled up.
    bank.resize(3195);
    const auto out = folder.path() / "last.syx";
    EXPECT_EQ(extractProgramFile(folder.write("bank.syx", bank), 2910, 3195, out), kExtracted);
    EXPECT_EQ(readFile(out), Bytes(bank.begin() + 2910, bank.end()));
}

TEST(EstraiProg, RefusesOffsetsOutsideTheBankAndFailuresLeaveTheDestination) {
    ScratchFolder folder;
    const auto bankFile = folder.write("bank.syx", testing::bankOfRecords(2));
    const auto out = folder.write("out.syx", Bytes{9});
    // Two records end at 582, so this range starts where the bank stops. The next two calls try a
    // negative start and an empty range.
    EXPECT_EQ(extractProgramFile(bankFile, 582, 873, out), cannotWriteDestination());
    EXPECT_EQ(extractProgramFile(bankFile, -291, 0, out), cannotWriteDestination());
    EXPECT_EQ(extractProgramFile(bankFile, 291, 291, out), cannotWriteDestination());
    EXPECT_EQ(extractProgramFile(folder.path() / "gone.syx", 0, 291, out), cannotWriteDestination());
    EXPECT_EQ(extractProgramFile(bankFile, 0, 291, folder.path() / "missing" / "out.syx"), cannotWriteDestination());
    EXPECT_EQ(readFile(out), Bytes{9});
}

}  // namespace
}  // namespace orbelune::tools
