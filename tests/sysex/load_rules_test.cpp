// SPDX-License-Identifier: MIT
#include "sysex/load_rules.h"

#include <gtest/gtest.h>

namespace orbelune::sysex {
namespace {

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

FileCheck deepMindFile(std::uintmax_t length) { return classifyDump(length, kHeader); }

struct Expected {
    LoadVerdict verdict;
    std::optional<Message> refusal;
};

void expectDecision(const LoadDecision& decision, const Expected& expected, std::uintmax_t length,
                    const char* load) {
    EXPECT_EQ(decision.verdict, expected.verdict) << load << " of " << length << " bytes";
    EXPECT_EQ(decision.refusal, expected.refusal) << load << " of " << length << " bytes";
}

TEST(LoadRules, EachLoadTakesItsOwnKindOfFile) {
    const Expected accept{LoadVerdict::Accept, std::nullopt};
    const Expected repair{LoadVerdict::RepairFirst, std::nullopt};
    const struct {
        std::uintmax_t length;
        Expected program, bank, creator;
    } cases[] = {
        {12, accept, {LoadVerdict::Refuse, kProgramInsteadOfBank}, accept},
        {291, accept, {LoadVerdict::Refuse, kProgramInsteadOfBank}, accept},
        {292, repair, {LoadVerdict::Refuse, kProgramInsteadOfBank}, {LoadVerdict::Refuse, kPaddedAddedToCreator}},
        {313, repair, {LoadVerdict::Refuse, kProgramInsteadOfBank}, {LoadVerdict::Refuse, kPaddedAddedToCreator}},
        {314, {LoadVerdict::Refuse, kBankInsteadOfProgram}, accept, {LoadVerdict::Refuse, kBankAddedToCreator}},
        {582, {LoadVerdict::Refuse, kBankInsteadOfProgram}, accept, {LoadVerdict::Refuse, kBankAddedToCreator}},
        {37248, {LoadVerdict::Refuse, kBankInsteadOfProgram}, accept, {LoadVerdict::Refuse, kBankAddedToCreator}},
        {37249, {LoadVerdict::Refuse, kBankInsteadOfProgram}, repair, {LoadVerdict::Refuse, kBankAddedToCreator}},
        {37270, {LoadVerdict::Refuse, kBankInsteadOfProgram}, repair, {LoadVerdict::Refuse, kBankAddedToCreator}},
        {37271, {LoadVerdict::Refuse, kBankInsteadOfProgram}, {LoadVerdict::Refuse, kBankTooLong},
         {LoadVerdict::Refuse, kBankAddedToCreator}},
    };
    for (const auto& [length, program, bank, creator] : cases) {
        const FileCheck check = deepMindFile(length);
        expectDecision(decideProgramLoad(check), program, length, "program load");
        expectDecision(decideBankLoad(check), bank, length, "bank load");
        expectDecision(decideBankCreatorAdd(check), creator, length, "Bank Creator add");
    }
}

TEST(LoadRules, AFileTheGateRefusedKeepsTheGatesMessageEverywhere) {
    const FileCheck check = classifyDump(11, kHeader);
    ASSERT_TRUE(check.refusal);
    for (const LoadDecision& decision :
         {decideProgramLoad(check), decideBankLoad(check), decideBankCreatorAdd(check)}) {
        EXPECT_EQ(decision.verdict, LoadVerdict::Refuse);
        EXPECT_EQ(decision.refusal, check.refusal);
    }
}

}  // namespace
}  // namespace orbelune::sysex
