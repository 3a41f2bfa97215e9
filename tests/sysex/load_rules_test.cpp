// SPDX-License-Identifier: MIT
#include "sysex/load_rules.h"

#include <gtest/gtest.h>

#include "support/dumps.h"
#include "support/shown.h"

namespace orbelune::sysex {

using tools::Message;
using tools::MessageKind;

using namespace orbelune::model;
namespace {

// Checks which loads accept a SysEx dump, refuse it or ask for a repair first, and what a load
// then hands on to read. A FileCheck from classifyDump goes through decideLoad for a given
// DumpUse, and the verdict and refusal are compared with the messages spelled out here word for
// word. The LoadDump tests run the same decisions on real files, where loadDump gives back the
// source, a readable path and a refusal. A repaired copy lives in a PrivateTempFolder, which must
// outlive the reading of it.
const Message kBankInsteadOfProgram{
    "Error", "Sorry, you are trying to load a bank instead of a program.\nTry selecting another file.",
    MessageKind::Error};
const Message kProgramInsteadOfBank{"Error", "Sorry, you are trying to load a program instead of a bank",
                                    MessageKind::Error};
const Message kBankTooLong{"Unhandled format",
                           "Sorry, the bank you're trying to load has far more SysEx messages than expected.",
                           MessageKind::Warning};
const Message kBankAddedToCreator{"Error", "Sorry, you've added a bank and not a program", MessageKind::Error};
const Message kPaddedAddedToCreator{
    "Error",
    "The program you've added has more SysEx messages than expected.\n"
    "I suggest you to re-save it using the Program Changer tool.",
    MessageKind::Warning};

const Message kEditBufferForBank{
    "Error",
    "Sorry, you are trying to load an edit buffer instead of a bank.\n"
    "Load it in the Program Changer, or add it to the Bank Creator.",
    MessageKind::Error};

// A whole DeepMind dump of that length, padded by an editor at the padded lengths.
FileCheck deepMindFile(std::uintmax_t length) {
    // A padded length is built from a dump 22 bytes shorter: 313 gives a 291-byte record with 11
    // bytes added at each end. The length passed on is still the full 313.
    if (isPaddedProgram(length) || isPaddedBank(length)) {
        const Bytes bytes = testing::padded(testing::wholeDumpsOr(length - kPaddingSize));
        return classifyDump(length, bytes);
    }
    // The buffer stops one byte past the largest bank file while the true length still reaches
    // classifyDump, so an oversized length needs no buffer of its own size.
    return classifyDump(length, testing::wholeDumpsOr(std::min<std::uintmax_t>(length, kLargestBankFile + 1)));
}

// The refusal stays empty for Accept and RepairFirst and holds the exact message for Refuse.
struct Expected {
    LoadVerdict verdict;
    std::optional<Message> refusal;
};

// The length and the load name only label a failure; neither takes part in the comparison.
void expectDecision(const LoadDecision& decision, const Expected& expected, std::uintmax_t length,
                    const char* load) {
    EXPECT_EQ(decision.verdict, expected.verdict) << load << " of " << length << " bytes";
    EXPECT_EQ(testing::shown(decision.refusal), expected.refusal) << load << " of " << length << " bytes";
}

TEST(LoadRules, EachLoadTakesItsOwnKindOfFile) {
    const Expected accept{LoadVerdict::Accept, std::nullopt};
    const Expected repair{LoadVerdict::RepairFirst, std::nullopt};
    // The lengths sit at the edges of the rules. 291 is one record, 292 the first length that
    // needs a repair and 313 a record plus 22 bytes. 582, 873 and 37248 are 2, 3 and 128 records,
    // 37270 is a full bank plus 22, and 37271 is one byte too many.
    const struct {
        std::uintmax_t length;
        Expected program, bank, creator;
    } cases[] = {
        {12, accept, {LoadVerdict::Refuse, kProgramInsteadOfBank}, accept},
        {291, accept, {LoadVerdict::Refuse, kProgramInsteadOfBank}, accept},
        {292, repair, {LoadVerdict::Refuse, kProgramInsteadOfBank}, {LoadVerdict::Refuse, kPaddedAddedToCreator}},
        {313, repair, {LoadVerdict::Refuse, kProgramInsteadOfBank}, {LoadVerdict::Refuse, kPaddedAddedToCreator}},
        {582, {LoadVerdict::Refuse, kBankInsteadOfProgram}, accept, {LoadVerdict::Refuse, kBankAddedToCreator}},
        {37248, {LoadVerdict::Refuse, kBankInsteadOfProgram}, accept, {LoadVerdict::Refuse, kBankAddedToCreator}},
        {873, {LoadVerdict::Refuse, kBankInsteadOfProgram}, accept, {LoadVerdict::Refuse, kBankAddedToCreator}},
        {37270, {LoadVerdict::Refuse, kBankInsteadOfProgram}, repair, {LoadVerdict::Refuse, kBankAddedToCreator}},
        {37271, {LoadVerdict::Refuse, kBankInsteadOfProgram}, {LoadVerdict::Refuse, kBankTooLong},
         {LoadVerdict::Refuse, kBankAddedToCreator}},
    };
    for (const auto& [length, program, bank, creator] : cases) {
        // One check serves all three uses, so any difference between the columns comes from the
        // use alone.
        const FileCheck check = deepMindFile(length);
        expectDecision(decideLoad(check, DumpUse::ProgramChange), program, length, "program load");
        expectDecision(decideLoad(check, DumpUse::Bank), bank, length, "bank load");
        expectDecision(decideLoad(check, DumpUse::Collection), creator, length, "Bank Creator add");
    }
}

TEST(LoadRules, AFileTheGateRefusedKeepsTheGatesMessageEverywhere) {
    const FileCheck check = classifyDump(11, testing::withHeader(11));
    // Without a refusal from the gate there would be no message to carry through, so the test
    // stops here.
    ASSERT_TRUE(check.refusal);
    for (const DumpUse use : {DumpUse::ProgramChange, DumpUse::Bank, DumpUse::Collection}) {
        const LoadDecision decision = decideLoad(check, use);
        EXPECT_EQ(decision.verdict, LoadVerdict::Refuse);
        EXPECT_EQ(testing::shown(decision.refusal), testing::shown(check.refusal));
    }
}

TEST(LoadRules, AnEditBufferIsTakenWhereProgramsGoAndRefusedWhereBanksGo) {
    const FileCheck plain = classifyDump(kEditBufferSize, testing::editBuffer());
    const FileCheck padded = classifyDump(kEditBufferSize + kPaddingSize, testing::padded(testing::editBuffer()));
    // The length alone does not tell these from programs: 289 lies between the accepted 12 and
    // 291, and 311 between the repaired 292 and 313. The kind has to be right before the decisions
    // below mean anything.
    ASSERT_EQ(plain.kind, DumpKind::EditBuffer);
    ASSERT_EQ(padded.kind, DumpKind::EditBuffer);

    expectDecision(decideLoad(plain, DumpUse::ProgramChange), {LoadVerdict::Accept, std::nullopt}, 289, "program");
    expectDecision(decideLoad(padded, DumpUse::ProgramChange), {LoadVerdict::RepairFirst, std::nullopt}, 311,
                   "program");
    expectDecision(decideLoad(plain, DumpUse::Bank), {LoadVerdict::Refuse, kEditBufferForBank}, 289, "bank");
    expectDecision(decideLoad(padded, DumpUse::Bank), {LoadVerdict::Refuse, kEditBufferForBank}, 311, "bank");
    expectDecision(decideLoad(plain, DumpUse::Collection), {LoadVerdict::Accept, std::nullopt}, 289, "creator");
    // Adding to a collection never repairs, so the padded buffer is refused here although a
    // program load would repair it.
    expectDecision(decideLoad(padded, DumpUse::Collection), {LoadVerdict::Refuse, kPaddedAddedToCreator}, 311,
                   "creator");
}

TEST(LoadDump, ReadsThePickedFileOrTheRepairedCopyOfWhatWasChecked) {
    testing::ScratchFolder folder;
    PrivateTempFolder repairs;
    const Bytes bank = testing::bankOfRecords(128, 3);
    const Bytes program = testing::programRecord(2, 9);
    const auto plain = folder.write("plain.syx", program);
    const auto paddedBank = folder.write("padded-bank.syx", testing::padded(bank));
    const auto paddedProgram = folder.write("padded-program.syx", testing::padded(program));

    // Nothing needs repair, so the readable path is the picked file itself and no copy is
    // involved.
    const LoadedDump asIs = loadDump(plain, DumpUse::ProgramChange, repairs);
    EXPECT_FALSE(asIs.refusal);
    EXPECT_EQ(asIs.source, plain);
    EXPECT_EQ(asIs.readable, plain);

    const LoadedDump repairedBank = loadDump(paddedBank, DumpUse::Bank, repairs);
    // The path is optional and dereferenced below, so an empty one must end the test here.
    ASSERT_TRUE(repairedBank.readable);
    EXPECT_EQ(repairedBank.readable->filename(), "temp.syx");
    EXPECT_EQ(testing::readFile(*repairedBank.readable), bank);
    EXPECT_EQ(repairedBank.source, paddedBank);

    // Both repairs share one folder but use different file names, so the program copy does not
    // replace the bank copy.
    const LoadedDump repairedProgram = loadDump(paddedProgram, DumpUse::ProgramChange, repairs);
    ASSERT_TRUE(repairedProgram.readable);
    EXPECT_EQ(repairedProgram.readable->filename(), "tempProg.syx");
    EXPECT_EQ(testing::readFile(*repairedProgram.readable), program);

    // The padding must still be in the picked files: a repair works on a copy.
    EXPECT_EQ(testing::readFile(paddedBank), testing::padded(bank));
    EXPECT_EQ(testing::readFile(paddedProgram), testing::padded(program));
}

TEST(LoadDump, ARefusalOrAFailedRepairLeavesNothingToRead) {
    testing::ScratchFolder folder;
    PrivateTempFolder repairs;
    // A single 291-byte record is valid in itself; only the bank use makes it a refusal.
    const LoadedDump wrongKind = loadDump(folder.write("p.syx", testing::programRecord()), DumpUse::Bank, repairs);
    EXPECT_EQ(testing::shown(wrongKind.refusal), kProgramInsteadOfBank);
    EXPECT_FALSE(wrongKind.readable);

    // A temporary folder whose parent is a file cannot be made.
    PrivateTempFolder unusable(folder.write("not-a-folder", {}));
    // The padded bank passes the rules with a request for repair, so the refusal can only come
    // from the folder. No readable path is given, and the caller cannot fall back on the padded
    // file by mistake.
    const LoadedDump noCopy =
        loadDump(folder.write("padded.syx", testing::padded(testing::bankOfRecords(128))), DumpUse::Bank, unusable);
    EXPECT_EQ(testing::shown(noCopy.refusal), (Message{"IO Error", "Cannot create temporary bank", MessageKind::Error}));
    EXPECT_FALSE(noCopy.readable);
}

}  // namespace
}  // namespace orbelune::sysex
