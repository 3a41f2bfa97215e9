// SPDX-License-Identifier: MIT
#include "sysex/file_check.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/dumps.h"
#include "support/shown.h"

namespace orbelune::sysex {

using tools::Message;
using tools::MessageKind;

using namespace orbelune::model;
namespace {

using testing::Bytes;
using testing::ScratchFolder;
using testing::withHeader;

// Builds dumps, sound and damaged, and checks how they are classified: checkFile gets them as real
// files in a scratch folder, classifyDump gets them in memory, and whyNotWhole judges a single
// Program. Each check looks at the kind and, where it matters, at the refusal's words, the padded
// flag and the dump handed on. Refusals are turned into messages by testing::shown, so a change of
// wording shows up here. The tables carry a label for each row, which is printed when that row
// fails.
const Message kTooShort{"Error", "Sorry, the file is too short and it's not a valid SysEx file",
                        MessageKind::Error};
const Message kNotSysEx{"Error", "Sorry, not a valid SysEx file", MessageKind::Error};
// Expected where the maker bytes match and the model byte alone differs.
const Message kOtherModel{"Unregular behaviour",
                          "The device is from Behringer but it's not a DeepMind 6/12/12D!\n"
                          "I'm sorry but I'm not able to load this kind of file",
                          MessageKind::Warning};

// A DeepMind dump of that length: at the padded lengths, a dump between the
// two messages an editor adds.
Bytes dumpOfLength(std::size_t length) {
    // The padding is taken off before the inner dump is made, so the result has the length asked
    // for. For 37270 the inner length is 37248, a bank of 128 records; for 37249 it is 37227, no
    // multiple of 291, so filler goes between the two messages and the file is refused.
    if (isPaddedProgram(length) || isPaddedBank(length)) return testing::padded(testing::wholeDumpsOr(length - kPaddingSize));
    return testing::wholeDumpsOr(length);
}

// The length is that of the whole file, with the two extra messages counted in.
struct LengthCase {
    std::size_t length;
    DumpKind kind;
};

class LengthBoundary : public ::testing::TestWithParam<LengthCase> {};

// Writes a dump of the given length to disk and checks that the fields of the result agree: a
// refusal is present exactly when the kind is Refused, and the length is that of the file even
// then.
TEST_P(LengthBoundary, ClassifiesAWholeDumpByLength) {
    const auto [length, kind] = GetParam();
    ScratchFolder folder;
    const Bytes bytes = dumpOfLength(length);
    const FileCheck check = checkFile(folder.write("dump.syx", bytes));
    EXPECT_EQ(check.kind, kind);
    EXPECT_EQ(check.length, length);
    EXPECT_EQ(check.refusal.has_value(), kind == DumpKind::Refused);
    const bool padded = isPaddedProgram(length) || isPaddedBank(length);
    // The flag tells that extra messages were taken off, so a refused file does not carry it, even
    // at a padded length such as 37249.
    EXPECT_EQ(check.padded, padded && kind != DumpKind::Refused);
    // Beyond kLargestBankFile no dump is handed on, whatever the kind, so a caller cannot take an
    // accepted kind as proof that there are bytes to use.
    if (kind == DumpKind::Refused || length > kLargestBankFile) {
        EXPECT_TRUE(check.dump.empty());
    } else {
        // For a padded file the dump must be the inner one, without the 11 bytes on either side.
        EXPECT_EQ(check.dump, padded ? testing::wholeDumpsOr(length - kPaddingSize) : bytes);
    }
}

// The lengths sit on both sides of each limit: 11 and 12, 313 and 314, and 37248, which is 128
// records of 291 bytes, next to 37249. The length makes the test's name, so each may appear just
// once: GoogleTest rejects duplicate names.
INSTANTIATE_TEST_SUITE_P(
    FileCheck, LengthBoundary,
    ::testing::Values(LengthCase{0, DumpKind::Refused}, LengthCase{5, DumpKind::Refused},
                      LengthCase{11, DumpKind::Refused}, LengthCase{12, DumpKind::Program},
                      LengthCase{291, DumpKind::Program}, LengthCase{292, DumpKind::Program},
                      LengthCase{313, DumpKind::Program}, LengthCase{314, DumpKind::Refused},
                      LengthCase{582, DumpKind::Bank}, LengthCase{37248, DumpKind::Bank},
                      LengthCase{37249, DumpKind::Refused},
                      LengthCase{37270, DumpKind::Bank}, LengthCase{37271, DumpKind::Bank},
                      LengthCase{40000, DumpKind::Bank}),
    [](const auto& info) { return "Length" + std::to_string(info.param.length); });

// Whatever a bank holds is written into every file made from it and sent to
// the synth: only whole program dumps pass.
TEST(FileCheck, ABankHoldsWholeProgramDumpsOnly) {
    const Bytes three = testing::bankOfRecords(3);
    // Each change is made to a fresh copy of the three records, so the rows do not affect one
    // another.
    const auto with = [&](auto change) {
        Bytes bytes = three;
        change(bytes);
        return bytes;
    };
    // Records are counted from 1 in the messages: byte kRecordSize + 100 is in record 2. Cutting 9
    // bytes off 873 leaves 864, which is two records and 282 bytes over.
    const struct {
        const char* what;
        Bytes bytes;
        const char* said;  // empty: accepted
    } cases[] = {
        {"whole partial bank", three, ""},
        {"trailing newline", with([](Bytes& b) { b.push_back('\n'); }), "the file ends with 1 byte that is not"},
        {"stray bytes", with([](Bytes& b) { b.insert(b.end(), {0xF0, 0x00, 0x20}); }), "ends with 3 bytes that are not"},
        {"last record cut short", with([](Bytes& b) { b.resize(b.size() - 9); }), "ends with 282 bytes"},
        {"status byte inside", with([](Bytes& b) { b[kRecordSize + 100] = 0x90; }), "record 2 is not"},
        {"no F7 at the end of a record", with([](Bytes& b) { b[kRecordSize - 1] = 0x00; }), "record 1 is not"},
        {"an edit buffer among programs", with([](Bytes& b) { b[2 * kRecordSize + kMessageTypeOffset] = 0x04; }),
         "record 3 is not"},
        {"another maker's message among them", with([](Bytes& b) { b[kRecordSize + 2] = 0x41; }), "record 2 is not"},
    };
    for (const auto& c : cases) {
        const FileCheck check = classifyDump(c.bytes.size(), c.bytes);
        if (*c.said == '\0') {
            EXPECT_EQ(check.kind, DumpKind::Bank) << c.what;
            continue;
        }
        // Stops the test here on a wrong kind, since the next line reads the refusal's text.
        ASSERT_EQ(check.kind, DumpKind::Refused) << c.what;
        EXPECT_NE(testing::shown(check.refusal)->text.find(c.said), std::string::npos) << c.what << ": " << testing::shown(check.refusal)->text;
        EXPECT_TRUE(check.dump.empty()) << c.what;
    }
}

// The length is judged before the header: 11 bytes are too short both with the DeepMind header and
// as plain text, and the text does not get the message for a file that is not SysEx.
TEST(FileCheck, ShortFilesAreRefusedWhateverTheirHeader) {
    ScratchFolder folder;
    for (const std::size_t length : {0u, 11u}) {
        const FileCheck check = checkFile(folder.write("short.syx", withHeader(length)));
        EXPECT_EQ(testing::shown(check.refusal), kTooShort) << length;
    }
    EXPECT_EQ(testing::shown(checkFile(folder.write("text.syx", Bytes(11, 'x'))).refusal), kTooShort);
}

// The head replaces the first five bytes of a dump that is otherwise as withHeader makes it, and
// the message is compared whole.
struct HeaderCase {
    const char* what;
    Bytes head;
    Message message;
};

TEST(FileCheck, RefusesHeadersOfOtherMakersModelsAndText) {
    // The first four bytes, F0 00 20 32, must match for a file to count as the maker's at all. The
    // fifth is the model, so a 0x21 there gets the warning about another device and not the SysEx
    // error.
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
        // A short program, a whole one and a full bank's length get the same answer. At 37248 the
        // body is filler rather than records, so the header must be judged before the records are,
        // or the message would be another one.
        for (const std::size_t length : {12u, 291u, 37248u}) {
            Bytes bytes = withHeader(length);
            std::copy(head.begin(), head.end(), bytes.begin());
            const FileCheck check = checkFile(folder.write("other.syx", bytes));
            EXPECT_EQ(check.kind, DumpKind::Refused) << what << " " << length;
            EXPECT_EQ(testing::shown(check.refusal), message) << what << " " << length;
        }
    }
}

// Of a program file, only that it is one message: odd header fields and a
// missing end are taken as they are.
TEST(FileCheck, NothingBeyondTheHeaderIsTestedButThatTheProgramIsOneMessage) {
    Bytes bytes = withHeader(291);
    // The values put into the header stay below 0x80, as a status byte there would make the file
    // two messages and have it refused.
    bytes[kDeviceIdOffset] = 0x7F;
    bytes[kBankOffset] = 0x55;
    bytes[kProgramOffset] = 0x7F;
    bytes.back() = 0x00;  // no SysEx end
    ScratchFolder folder;
    EXPECT_EQ(checkFile(folder.write("odd.syx", bytes)).kind, DumpKind::Program);
    // The dump must come back byte for byte, with the odd fields kept and no F7 added.
    EXPECT_EQ(checkFile(folder.write("odd.syx", bytes)).dump, bytes);
}

// A status byte inside a program or an edit buffer ends the message there
// for the synth, and what follows is another: the gate refuses both kinds,
// padded ones too, where a shorter program is still taken as it is.
TEST(FileCheck, RefusesAProgramOrEditBufferWithAStatusByteInside) {
    // Takes the bytes by value, so the caller's dump stays whole for the other rows.
    const auto with = [](Bytes bytes, std::size_t at, std::uint8_t status) {
        bytes[at] = status;
        return bytes;
    };
    const Bytes program = testing::programRecord();
    // Positions count from 0 within the dump itself. In the padded row the status byte is at 111
    // of the 313 bytes in the file, and the message must still say 100 of 291. An F7 before the
    // last byte counts as a status byte too, and so does a 0x90 in the last place of a short
    // program.
    const struct {
        const char* what;
        Bytes bytes;
        const char* said;  // empty: accepted
    } cases[] = {
        {"whole program", program, ""},
        {"program cut short", Bytes(program.begin(), program.begin() + 200), ""},
        {"program byte of a status", with(testing::programRecord(), kProgramOffset, 0xFF),
         "Sorry, the program holds a status byte inside its data, at byte 9 of 291: it is two messages run "
         "together, not one dump.\nIt cannot be used safely: nothing was changed."},
        {"F7 in the middle", with(testing::programRecord(), 150, 0xF7), "at byte 150 of 291"},
        {"note on in a short program", with(withHeader(120), 119, 0x90), "at byte 119 of 120"},
        {"padded program", testing::padded(with(testing::programRecord(), 100, 0x90)), "at byte 100 of 291"},
        {"edit buffer", with(testing::editBuffer(), 40, 0xF0),
         "Sorry, the edit buffer holds a status byte inside its data, at byte 40 of 289"},
    };
    for (const auto& c : cases) {
        const FileCheck check = classifyDump(c.bytes.size(), c.bytes);
        if (*c.said == '\0') {
            EXPECT_FALSE(check.refusal) << c.what;
            continue;
        }
        // A wrong kind ends the test, because the refusal is read next.
        ASSERT_EQ(check.kind, DumpKind::Refused) << c.what;
        EXPECT_NE(testing::shown(check.refusal)->text.find(c.said), std::string::npos)
            << c.what << ": " << testing::shown(check.refusal)->text;
    }
}

// What is sent, made anew, measured or kept is one whole message of its
// kind and protocol.
TEST(WholeDump, IsOneMessageOfItsKindsLength) {
    const Bytes program = testing::programRecord();
    // The length may not exceed that of the bytes, as the end iterator is reckoned from it.
    const auto cut = [](const Bytes& bytes, std::size_t length) { return Bytes(bytes.begin(), bytes.begin() + length); };
    const auto with = [](Bytes bytes, std::size_t at, std::uint8_t value) {
        bytes[at] = value;
        return bytes;
    };
    // The expected reasons give the length found, the length a whole dump has, the position of a
    // status byte inside if there is one, and whether it is an edit buffer. The protocol byte
    // decides the second: 289 bytes are whole for a program marked 06, while a current program cut
    // to 289 is still measured against 291.
    const struct {
        const char* what;
        Program program;
        std::optional<sysex::reason::NotAWholeDump> why;
    } cases[] = {
        {"program dump", Program::fromMessage(program), std::nullopt},
        {"edit buffer", Program::fromMessage(testing::editBuffer()), std::nullopt},
        {"older protocol", Program::fromMessage(testing::ofProtocol06(program)), std::nullopt},
        {"cut short", Program::fromMessage(cut(program, 200)), reason::NotAWholeDump{200, 291, std::nullopt, false}},
        {"no F7", Program::fromMessage(with(program, 290, 0x00)), reason::NotAWholeDump{291, 291, std::nullopt, false}},
        {"a byte too many", Program::fromMessage([&] {
             // The added F7 leaves the old one at byte 290 inside the message, which is why this
             // row expects 290 as the position of a status byte as well as a length of 292.
             Bytes longer = program;
             longer.push_back(0xF7);
             return longer;
         }()),
         reason::NotAWholeDump{292, 291, 290, false}},
        {"status byte inside", Program::fromMessage(with(program, 77, 0x90)), reason::NotAWholeDump{291, 291, 77, false}},
        {"edit buffer cut short", Program::fromMessage(cut(testing::editBuffer(), 100)),
         reason::NotAWholeDump{100, 289, std::nullopt, true}},
        {"older protocol's length without its protocol", Program::fromMessage(cut(program, 289)),
         reason::NotAWholeDump{289, 291, std::nullopt, false}},
    };
    for (const auto& c : cases) EXPECT_EQ(whyNotWhole(c.program), c.why) << c.what;
}

// None of the three paths has contents to judge, so the length must be absent, where an empty file
// reports a length of 0. The text is only required not to be empty.
TEST(FileCheck, PathsThatAreNotReadableFilesAreRefusedWithAnError) {
    ScratchFolder folder;
    const std::filesystem::path fifo = folder.path() / "pipe.syx";
    // Opening a pipe for reading normally waits for a writer, and none comes here, so a check that
    // opened it that way would hang the test and not merely fail it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::filesystem::path cases[] = {folder.path() / "missing.syx", folder.path(), fifo};
    for (const auto& path : cases) {
        const FileCheck check = checkFile(path);
        EXPECT_EQ(check.kind, DumpKind::Refused) << path;
        ASSERT_TRUE(check.refusal) << path;
        EXPECT_EQ(testing::shown(check.refusal)->title, "Error");
        EXPECT_EQ(testing::shown(check.refusal)->kind, MessageKind::Error);
        EXPECT_FALSE(testing::shown(check.refusal)->text.empty());
        EXPECT_EQ(check.length, std::nullopt);
    }
}

TEST(FileCheck, LeavesTheFileAsItWas) {
    ScratchFolder folder;
    // A padded dump is used because what is handed on then differs from the file, so writing it
    // back would show.
    const Bytes bytes = testing::padded(testing::programRecord());
    const auto file = folder.write("keep.syx", bytes);
    const auto before = std::filesystem::last_write_time(file);
    EXPECT_EQ(checkFile(file).kind, DumpKind::Program);
    EXPECT_EQ(testing::readFile(file), bytes);
    // Rewriting the same bytes would pass the comparison of contents, so the time of the last
    // write is compared too.
    EXPECT_EQ(std::filesystem::last_write_time(file), before);
}

// Extra bytes at a padded length are dropped only when they are the two
// messages an editor adds; anything else would cut into the dump.
TEST(FileCheck, StrayBytesAroundADumpAreRefusedNotCutOff) {
    const Bytes newline(22, 0x0A);
    const Bytes message{0xF0, 0x00, 0x20, 0x32, 0x20, 0x00, 0x0B, 0x01, 0x02, 0x03, 0xF7};
    // Two messages on one side make up the 22 bytes of a padded file, but not its shape, which
    // needs one before the dump and one after it.
    Bytes twoMessages = message;
    twoMessages.insert(twoMessages.end(), message.begin(), message.end());
    // Added to 291 or 37248 bytes, each of these gives a padded length: 292, 302 or 313 for the
    // program, and 37249, 37259 or 37270 for the bank. The length alone would let them through.
    const struct {
        const char* what;
        Bytes stray;
    } strays[] = {
        {"1 newline", Bytes(1, 0x0A)},
        {"11 newlines", Bytes(newline.begin(), newline.begin() + 11)},
        {"22 newlines", newline},
        {"one editor message", message},
        {"two editor messages", twoMessages},
    };
    const struct {
        const char* what;
        Bytes dump;
    } dumps[] = {{"program", testing::programRecord(7, 5)}, {"bank", testing::bankOfRecords(128, 7)}};

    ScratchFolder folder;
    for (const auto& [dumpName, dump] : dumps) {
        for (const auto& [strayName, stray] : strays) {
            Bytes after = dump;
            after.insert(after.end(), stray.begin(), stray.end());
            Bytes before = stray;
            before.insert(before.end(), dump.begin(), dump.end());
            // Each stray is tried on both sides of the dump, since a check that looked at one end
            // only would miss the other.
            for (const auto& [where, bytes] : {std::pair{"after", after}, std::pair{"before", before}}) {
                const FileCheck check = checkFile(folder.write("stray.syx", bytes));
                EXPECT_EQ(check.kind, DumpKind::Refused) << dumpName << " with " << strayName << " " << where;
                EXPECT_TRUE(check.dump.empty());
            }
        }
    }
}

TEST(FileCheck, SaysWhatIsWrongWithStrayBytes) {
    ScratchFolder folder;
    Bytes bank = testing::bankOfRecords(128);
    // One byte over gives 37249, a padded length, and the message must use the singular.
    bank.push_back('\n');
    EXPECT_EQ(testing::shown(checkFile(folder.write("bank.syx", bank)).refusal),
              (Message{"Error",
                       "Sorry, the file has 1 byte more than a full bank, and it is not the two messages an "
                       "editor adds.\nIt cannot be repaired safely: nothing was changed.",
                       MessageKind::Error}));
    Bytes program = testing::programRecord();
    // This makes 313 bytes, the length of a program between two messages, and the message must use
    // the plural and speak of a program and not a bank.
    program.insert(program.end(), 22, 0x00);
    EXPECT_EQ(testing::shown(checkFile(folder.write("program.syx", program)).refusal)->text,
              "Sorry, the file has 22 bytes more than a program, and they are not the two messages an "
              "editor adds.\nIt cannot be repaired safely: nothing was changed.");
}

// The edit buffer comes to 289 + 22 = 311 bytes, which lies in the range for a padded program, so
// its kind has to come from the message type and not from the length.
TEST(FileCheck, TakesInTheDumpBetweenAnEditorsMessages) {
    const struct {
        Bytes dump;
        DumpKind kind;
    } cases[] = {
        {testing::programRecord(7, 5), DumpKind::Program},
        {testing::editBuffer(), DumpKind::EditBuffer},
        {testing::bankOfRecords(128, 7), DumpKind::Bank},
        // Not a padded length: the editor's first message is taken for the
        // first record, and its type refuses the file.
        {testing::bankOfRecords(127, 7), DumpKind::Refused},
    };
    ScratchFolder folder;
    for (const auto& [dump, kind] : cases) {
        const FileCheck check = checkFile(folder.write("padded.syx", testing::padded(dump)));
        // Worked out from the length alone. 127 records and the padding make 36979 bytes, outside
        // the padded bank range, so that row expects no padded flag as well as a refusal.
        const bool paddedLength = isPaddedProgram(dump.size() + kPaddingSize) ||
                                  isPaddedBank(dump.size() + kPaddingSize);
        EXPECT_EQ(check.kind, kind) << dump.size();
        EXPECT_EQ(check.padded, paddedLength) << dump.size();
    }
}

TEST(FileCheck, TheMessageTypeSaysWhetherTheFileHoldsAProgram) {
    const Message type06{"Unhandled format",
                         "Sorry, this DeepMind file holds a message of type 06, not a program or a bank.\n"
                         "Only program dumps (type 02) and edit-buffer dumps (type 04) can be loaded.",
                         MessageKind::Warning};
    // Changes one byte, so in a bank it is the first record that gets the other type while the
    // rest remain program dumps.
    const auto ofType = [](Bytes bytes, std::uint8_t type) {
        bytes[kMessageTypeOffset] = type;
        return bytes;
    };
    // An edit buffer is held to its exact length and its F7, unlike a program, which may be cut
    // short or lack its end. The rows with a type of 04 at 291 bytes, one stray byte or no F7 are
    // therefore refused.
    const struct {
        const char* what;
        Bytes bytes;
        DumpKind kind;
    } cases[] = {
        {"program dump", testing::programRecord(), DumpKind::Program},
        {"edit buffer", testing::editBuffer(), DumpKind::EditBuffer},
        {"bank", testing::bankOfRecords(3), DumpKind::Bank},
        {"type 06 of program length", ofType(testing::programRecord(), 0x06), DumpKind::Refused},
        {"type 08 of program length", ofType(testing::programRecord(), 0x08), DumpKind::Refused},
        {"type 06 of edit-buffer length", ofType(testing::editBuffer(), 0x06), DumpKind::Refused},
        {"bank of type 08", ofType(testing::bankOfRecords(3), 0x08), DumpKind::Refused},
        {"edit buffer without its end", [] {
             Bytes b = testing::editBuffer();
             b.back() = 0x00;
             return b;
         }(), DumpKind::Refused},
        {"edit buffer of program length", ofType(testing::programRecord(), 0x04), DumpKind::Refused},
        {"edit buffer with a stray byte", [] {
             // 290 bytes is no padded length, so the extra byte has to be caught by the edit
             // buffer's own length.
             Bytes b = testing::editBuffer();
             b.push_back(0x0A);
             return b;
         }(), DumpKind::Refused},
        {"bank of edit buffers", ofType(testing::bankOfRecords(3), 0x04), DumpKind::Refused},
    };
    ScratchFolder folder;
    for (const auto& [what, bytes, kind] : cases) {
        const FileCheck check = checkFile(folder.write("typed.syx", bytes));
        EXPECT_EQ(check.kind, kind) << what;
        EXPECT_EQ(check.refusal.has_value(), kind == DumpKind::Refused) << what;
    }
    // A type that cannot be loaded is named in a warning, while type 04 at the wrong length is a
    // known kind and gets a message about its size.
    EXPECT_EQ(testing::shown(checkFile(folder.write("06.syx", ofType(testing::programRecord(), 0x06))).refusal),
              type06);
    EXPECT_EQ(testing::shown(checkFile(folder.write("eb.syx", ofType(testing::programRecord(), 0x04))).refusal)->text,
              "Sorry, the file is an edit-buffer dump of 291 bytes, and a whole one has 289 bytes ending with "
              "F7.\nIt cannot be read safely: nothing was changed.");
}

// Both ranges include their ends and start one byte past a whole dump: 291 + 1 to 291 + 22, and
// 37248 + 1 to 37248 + 22. The whole lengths themselves are outside, so a plain dump is not
// searched for extra messages.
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
