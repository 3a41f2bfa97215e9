// SPDX-License-Identifier: MIT
#include "sysex/file_check.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/dumps.h"

namespace orbelune::sysex {
namespace {

using testing::Bytes;
using testing::ScratchFolder;
using testing::withHeader;

const Message kTooShort{"Error", "Sorry, the file is too short and it's not a valid SysEx file",
                        MessageKind::Error};
const Message kNotSysEx{"Error", "Sorry, not a valid SysEx file", MessageKind::Error};
const Message kOtherModel{"Unregular behaviour",
                          "The device is from Behringer but it's not a DeepMind 6/12/12D!\n"
                          "I'm sorry but I'm not able to load this kind of file",
                          MessageKind::Warning};

struct LengthCase {
    std::size_t length;
    DumpKind kind;
};

class LengthBoundary : public ::testing::TestWithParam<LengthCase> {};

TEST_P(LengthBoundary, ClassifiesAValidHeaderByLengthAlone) {
    const auto [length, kind] = GetParam();
    ScratchFolder folder;
    const FileCheck check = controllaProgConFurbata(folder.write("dump.syx", withHeader(length)));
    EXPECT_EQ(check.kind, kind);
    EXPECT_EQ(check.length, length);
    EXPECT_EQ(check.refusal.has_value(), kind == DumpKind::Refused);
}

INSTANTIATE_TEST_SUITE_P(
    FileCheck, LengthBoundary,
    ::testing::Values(LengthCase{0, DumpKind::Refused}, LengthCase{5, DumpKind::Refused},
                      LengthCase{11, DumpKind::Refused}, LengthCase{12, DumpKind::Program},
                      LengthCase{291, DumpKind::Program}, LengthCase{292, DumpKind::Program},
                      LengthCase{313, DumpKind::Program}, LengthCase{314, DumpKind::Bank},
                      LengthCase{37248, DumpKind::Bank}, LengthCase{37249, DumpKind::Bank},
                      LengthCase{37270, DumpKind::Bank}, LengthCase{37271, DumpKind::Bank},
                      LengthCase{40000, DumpKind::Bank}),
    [](const auto& info) { return "Length" + std::to_string(info.param.length); });

TEST(FileCheck, ShortFilesAreRefusedWhateverTheirHeader) {
    ScratchFolder folder;
    for (const std::size_t length : {0u, 11u}) {
        const FileCheck check = controllaProgConFurbata(folder.write("short.syx", withHeader(length)));
        EXPECT_EQ(check.refusal, kTooShort) << length;
    }
    EXPECT_EQ(controllaProgConFurbata(folder.write("text.syx", Bytes(11, 'x'))).refusal, kTooShort);
}

struct HeaderCase {
    const char* what;
    Bytes head;
    Message message;
};

TEST(FileCheck, RefusesHeadersOfOtherMakersModelsAndText) {
    const HeaderCase cases[] = {
        {"another maker", {0xF0, 0x41, 0x10, 0x42, 0x12}, kNotSysEx},
        {"not SysEx", {0xF1, 0x00, 0x20, 0x32, 0x20}, kNotSysEx},
        {"second maker byte", {0xF0, 0x00, 0x21, 0x32, 0x20}, kNotSysEx},
        {"third maker byte", {0xF0, 0x00, 0x20, 0x33, 0x20}, kNotSysEx},
        {"another Behringer model", {0xF0, 0x00, 0x20, 0x32, 0x21}, kOtherModel},
        {"text", {'h', 'e', 'l', 'l', 'o'}, kNotSysEx},
    };
    ScratchFolder folder;
    for (const auto& [what, head, message] : cases) {
        for (const std::size_t length : {12u, 291u, 37248u}) {
            Bytes bytes = withHeader(length);
            std::copy(head.begin(), head.end(), bytes.begin());
            const FileCheck check = controllaProgConFurbata(folder.write("other.syx", bytes));
            EXPECT_EQ(check.kind, DumpKind::Refused) << what << " " << length;
            EXPECT_EQ(check.refusal, message) << what << " " << length;
        }
    }
}

TEST(FileCheck, NothingBeyondTheHeaderIsTested) {
    Bytes bytes = withHeader(291);
    bytes[kDeviceIdOffset] = 0x7F;
    bytes[kBankOffset] = 0x55;
    bytes[kProgramOffset] = 0xFF;
    bytes.back() = 0x00;  // no SysEx end
    ScratchFolder folder;
    EXPECT_EQ(controllaProgConFurbata(folder.write("odd.syx", bytes)).kind, DumpKind::Program);
}

TEST(FileCheck, PathsThatAreNotReadableFilesAreRefusedWithAnError) {
    ScratchFolder folder;
    const std::filesystem::path fifo = folder.path() / "pipe.syx";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::filesystem::path cases[] = {folder.path() / "missing.syx", folder.path(), fifo};
    for (const auto& path : cases) {
        const FileCheck check = controllaProgConFurbata(path);
        EXPECT_EQ(check.kind, DumpKind::Refused) << path;
        ASSERT_TRUE(check.refusal) << path;
        EXPECT_EQ(check.refusal->title, "Error");
        EXPECT_EQ(check.refusal->kind, MessageKind::Error);
        EXPECT_FALSE(check.refusal->text.empty());
        EXPECT_EQ(check.length, std::nullopt);
    }
}

TEST(FileCheck, LeavesTheFileAsItWas) {
    ScratchFolder folder;
    const Bytes bytes = testing::padded(testing::programRecord());
    const auto file = folder.write("keep.syx", bytes);
    const auto before = std::filesystem::last_write_time(file);
    controllaProgConFurbata(file);
    EXPECT_EQ(testing::readFile(file), bytes);
    EXPECT_EQ(std::filesystem::last_write_time(file), before);
}

TEST(PaddedLengths, AreThoseBetweenAWholeDumpAndTwoExtraMessagesMore) {
    EXPECT_FALSE(isPaddedProgram(291));
    EXPECT_TRUE(isPaddedProgram(292));
    EXPECT_TRUE(isPaddedProgram(313));
    EXPECT_FALSE(isPaddedProgram(314));
    EXPECT_FALSE(isPaddedBank(37248));
    EXPECT_TRUE(isPaddedBank(37249));
    EXPECT_TRUE(isPaddedBank(37270));
    EXPECT_FALSE(isPaddedBank(37271));
}

}  // namespace
}  // namespace orbelune::sysex
