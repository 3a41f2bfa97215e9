// SPDX-License-Identifier: MIT
#include "model/bank_document.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "support/dumps.h"

namespace orbelune::model {
namespace {

BankDocument documentOf(std::size_t programs) {
    return BankDocument(Bank::fromDump(testing::bankOfRecords(programs, 2)));
}

std::vector<std::string> names(const BankDocument& document) {
    std::vector<std::string> names;
    // Names come padded with spaces, which are cut here. For a name of spaces alone
    // find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is an empty string,
    // distinct from the "-" of an empty slot.
    for (const Slot& slot : document.allSlots()) names.push_back(slot ? slot->name().substr(0, slot->name().find_last_not_of(' ') + 1) : "-");
    return names;
}

// Flattens the document for comparison. The flag byte ahead of each slot makes the position of
// empty slots count: without it, the same programs in the same order with a gap elsewhere would
// compare equal. Four programs of 291 bytes give 128 + 4 * 291 = 1292 bytes.
Bytes everySlot(const BankDocument& document) {
    Bytes bytes;
    for (const Slot& slot : document.allSlots()) {
        bytes.push_back(slot ? 1 : 0);
        if (slot) bytes.insert(bytes.end(), slot->bytes().begin(), slot->bytes().end());
    }
    return bytes;
}

// The same edits on a full bank, a partial one and one with empty slots
// between its programs: each is undone and redone to the byte.
TEST(BankDocument, EveryEditUndoesAndRedoesByteForByte) {
    const BankDocument other = documentOf(3);
    // The edits run one after another on the same document, so each relies on those before it. On
    // the full bank the remove frees the slot that the insert then needs, and the clear frees the
    // two that the fill takes. The undo texts depend on the order too: on six programs the move
    // leaves 2, 4, 5, 1, 3, 6, which is why swapping slots 0 and 5 names Program 2 and Program 6.
    // Adding or moving a row means tracing the later ones again.
    const struct {
        const char* edit;
        std::function<bool(BankDocument&)> apply;
        const char* undoText;  // on the partial bank, whose names are known
    } edits[] = {
        {"move", [](BankDocument& d) { return d.move({0, 2}, 3); }, "Move 2 slots"},
        {"swap", [](BankDocument& d) { return d.swap(0, 5); }, "Swap 'Program 2' and 'Program 6'"},
        {"paste from another document",
         [&other](BankDocument& d) { return d.paste(10, other.copy({1, 2})); }, "Paste 2 slots"},
        {"remove", [](BankDocument& d) { return d.remove({2}); }, "Remove 'Program 5'"},
        {"insert an edit buffer",
         [](BankDocument& d) { return d.insert(1, {Program::fromMessage(testing::editBuffer("Buffer"))}); },
         "Insert 'Buffer'"},
        {"clear", [](BankDocument& d) { return d.clear({0, 1}); }, "Delete 2 slots"},
        {"fill the empty slots",
         [](BankDocument& d) {
             const Program made = Program::fromMessage(testing::programRecord(0, 0, 0, "Made"));
             // The undo text names the source given last, not the programs placed: "Source" shows
             // in it, "Made" does not.
             return d.fillEmpty(0, {made, made}, "Add variations of", {Program::fromMessage(testing::editBuffer("Source"))});
         },
         "Add variations of 'Source'"},
        {"rename", [](BankDocument& d) { return d.rename(3, "Warm Pad"); }, "Rename 'Program 1'"},
        {"category", [](BankDocument& d) { return d.setCategory(3, 2); }, "Set the category of 'Warm Pad'"},
        {"parameter", [](BankDocument& d) { return d.setParameter(4, 39, 0xF0); }, "Set 'VCF cutoff' of 'Program 3'"},
        {"re-bank", [](BankDocument& d) { return d.setBank(7); }, "Move to bank H"},
        {"channel", [](BankDocument& d) { return d.setDeviceId(9); }, "Set channel 10"},
    };
    const struct {
        const char* bank;
        std::function<BankDocument()> make;
        bool namesKnown;
    } banks[] = {
        {"partial", [] { return documentOf(6); }, true},
        {"full", [] { return documentOf(BankDocument::kSlots); }, false},
        {"with empty slots",
         [] {
             BankDocument document = documentOf(12);
             // clear() empties slots 4, 5 and 8 without closing the gaps, where remove() would
             // shift the later programs up.
             EXPECT_TRUE(document.clear({4, 5, 8}));
             // Making the gaps was itself an edit. Dropping it from the history lets the count
             // start at 0, as the test asserts, and keeps the undo loop from going back past the
             // starting state.
             document.history().clear();
             return document;
         },
         false},
    };
    for (const auto& b : banks) {
        BankDocument document = b.make();
        ASSERT_EQ(document.history().count(), 0u) << b.bank;
        // states[k] is the document after k edits, with the untouched one at index 0, so there is
        // one state more than there are edits.
        std::vector<Bytes> states{everySlot(document)};
        for (const auto& e : edits) {
            // An ASSERT, because a refused edit would put states and history out of step and make
            // each later comparison misleading.
            ASSERT_TRUE(e.apply(document)) << b.bank << ": " << e.edit;
            if (b.namesKnown) {
                EXPECT_EQ(document.history().undoText(), e.undoText) << e.edit;
            }
            // Each edit has to change some byte; one that changed nothing would pass the undo and
            // redo checks without proving anything.
            EXPECT_NE(everySlot(document), states.back()) << b.bank << ": " << e.edit;
            states.push_back(everySlot(document));
        }
        // One step for each edit: the rename and the category of slot 3 come in a row and still do
        // not merge.
        EXPECT_EQ(document.history().count(), std::size(edits)) << b.bank;
        // Undoing edit number step leads to states[step - 1], and that edit is edits[step - 1].
        // The loop ends at 1, so the unsigned index does not wrap below zero.
        for (std::size_t step = states.size() - 1; step > 0; --step) {
            document.history().undo();
            ASSERT_EQ(everySlot(document), states[step - 1]) << b.bank << ": undoing " << edits[step - 1].edit;
        }
        EXPECT_FALSE(document.history().canUndo()) << b.bank;
        // Redo walks the same states forward, starting at 1 because index 0 is where the undo loop
        // ended.
        for (std::size_t step = 1; step < states.size(); ++step) {
            document.history().redo();
            ASSERT_EQ(everySlot(document), states[step]) << b.bank << ": redoing " << edits[step - 1].edit;
        }
        EXPECT_FALSE(document.history().canRedo()) << b.bank;
    }
}

TEST(BankDocument, EditsPutProgramsWhereTheySay) {
    // Pads the expected names with "-" up to kSlots, so that a case compares the whole bank and a
    // program left behind in a far slot is noticed.
    const auto slots = [](std::initializer_list<const char*> first) {
        std::vector<std::string> all(first.begin(), first.end());
        all.resize(BankDocument::kSlots, "-");
        return all;
    };
    // The target of a move is the slot of the first moved program once the picked ones are taken
    // out. Moving {0, 2} to 2 takes 1 and 3 out of 1, 2, 3, 4, leaves 2, 4, and puts the pair in
    // from slot 2: 2, 4, 1, 3. Programs picked apart end up side by side, in their old order.
    const struct {
        const char* edit;
        std::function<bool(BankDocument&)> apply;
        std::vector<std::string> after;
    } cases[] = {
        {"move one down", [](BankDocument& d) { return d.move({0}, 1); }, slots({"Program 2", "Program 1", "Program 3", "Program 4"})},
        {"move two apart to the end", [](BankDocument& d) { return d.move({0, 2}, 2); },
         slots({"Program 2", "Program 4", "Program 1", "Program 3"})},
        {"move up", [](BankDocument& d) { return d.move({3}, 0); }, slots({"Program 4", "Program 1", "Program 2", "Program 3"})},
        {"insert", [](BankDocument& d) { return d.insert(1, {std::nullopt}); },
         slots({"Program 1", "-", "Program 2", "Program 3", "Program 4"})},
        {"remove", [](BankDocument& d) { return d.remove({0, 2}); }, slots({"Program 2", "Program 4"})},
        {"clear", [](BankDocument& d) { return d.clear({1}); }, slots({"Program 1", "-", "Program 3", "Program 4"})},
        {"move to the first slot", [](BankDocument& d) { return d.move({2, 3}, 0); },
         slots({"Program 3", "Program 4", "Program 1", "Program 2"})},
        {"move to the last slots", [](BankDocument& d) { return d.move({0, 1}, 126); }, [&] {
             // Programs 3 and 4 close up to slots 0 and 1, and the moved pair lands beyond them
             // with empty slots between. 126 is the highest target for two programs, as they then
             // take 126 and 127.
             auto all = slots({"Program 3", "Program 4"});
             all[126] = "Program 1";
             all[127] = "Program 2";
             return all;
         }()},
        {"paste into the last slot", [](BankDocument& d) { return d.paste(127, d.copy({3})); }, [&] {
             // Pasting copies: Program 4 stays in slot 3 as well as arriving in slot 127.
             auto all = slots({"Program 1", "Program 2", "Program 3", "Program 4"});
             all[127] = "Program 4";
             return all;
         }()},
        {"fill the empty slots after one, skipping the programs",
         [](BankDocument& d) {
             // The clear has to come first, and && sees to that. Slot 1 is then the first empty
             // one and takes the first program; slots 2 and 3 are occupied and passed over, so the
             // second program goes to slot 4.
             return d.clear({1}) && d.fillEmpty(0, {*d.slot(0), *d.slot(2)}, "Add variations of", {*d.slot(0)});
         },
         slots({"Program 1", "Program 1", "Program 3", "Program 4", "Program 3"})},
        {"paste over the end of the bank", [](BankDocument& d) { return d.paste(126, d.copy({0, 1})); },
         [&] {
             // Two programs pasted at 126 fill 126 and 127, the last start that holds both. The
             // test of refusals below has the same paste one slot further.
             auto all = slots({"Program 1", "Program 2", "Program 3", "Program 4"});
             all[126] = "Program 1";
             all[127] = "Program 2";
             return all;
         }()},
    };
    for (const auto& c : cases) {
        // Each case starts from four fresh programs, so the rows here do not depend on each other.
        BankDocument document = documentOf(4);
        ASSERT_TRUE(c.apply(document)) << c.edit;
        EXPECT_EQ(names(document), c.after) << c.edit;
    }
}

TEST(BankDocument, RefusesWhatCannotBeDoneAndRecordsNothing) {
    // Several rows sit just past a limit. Two programs moved or pasted to 127 would need a slot
    // 128, while slots end at 127. Inserting 125 empty slots at the front would push the program
    // in slot 3 to 3 + 125 = 128. A move onto itself and a rename to the same name are refused
    // because they would change nothing, which keeps empty steps out of the history.
    const struct {
        const char* edit;
        std::function<bool(BankDocument&)> apply;
    } cases[] = {
        {"move past the last slot", [](BankDocument& d) { return d.move({0, 1}, 127); }},
        {"move nothing", [](BankDocument& d) { return d.move({}, 0); }},
        {"move onto itself", [](BankDocument& d) { return d.move({1}, 1); }},
        {"swap out of range", [](BankDocument& d) { return d.swap(0, 128); }},
        {"paste past slot 128", [](BankDocument& d) { return d.paste(127, d.copy({0, 1})); }},
        {"insert pushing a program off the end", [](BankDocument& d) { return d.insert(0, std::vector<Slot>(125)); }},
        {"rename an empty slot", [](BankDocument& d) { return d.rename(100, "Name"); }},
        {"rename to the same name", [](BankDocument& d) { return d.rename(0, "Program 1"); }},
        {"parameter past the data", [](BankDocument& d) { return d.setParameter(0, 245, 1); }},
        {"remove out of range", [](BankDocument& d) { return d.remove({200}); }},
        {"fill more slots than are empty",
         [](BankDocument& d) {
             // Four programs leave 128 - 4 = 124 empty slots, one fewer than the 125 programs
             // offered. The fill is refused whole; none of the 124 that would fit is placed.
             return d.fillEmpty(0, std::vector<Program>(125, *d.slot(0)), "Add variations of", {*d.slot(0)});
         }},
    };
    for (const auto& c : cases) {
        BankDocument document = documentOf(4);
        const Bytes before = everySlot(document);
        // A refusal has three parts, checked in turn: the edit returns false, the bytes stay as
        // they were, and no step is recorded that an undo would then appear to revert.
        EXPECT_FALSE(c.apply(document)) << c.edit;
        EXPECT_EQ(everySlot(document), before) << c.edit;
        EXPECT_EQ(document.history().count(), 0u) << c.edit;
    }
}

TEST(BankDocument, TypingIntoOneNameIsOneStep) {
    BankDocument document = documentOf(2);
    // Four renames of slot 0 in a row merge into one step. The rename of slot 1 after them starts
    // its own, hence the count of 2.
    for (const char* typed : {"W", "Wa", "War", "Warm"}) ASSERT_TRUE(document.rename(0, typed));
    ASSERT_TRUE(document.rename(1, "Cold"));
    EXPECT_EQ(document.history().count(), 2u);
    document.history().undo();
    document.history().undo();
    // The second undo goes from "Warm" straight to the name before typing began, not to "War"; the
    // redo below jumps back over the same distance.
    EXPECT_EQ(names(document)[0], "Program 1");
    document.history().redo();
    EXPECT_EQ(names(document)[0], "Warm");

    // A parameter dragged through values is one step; another parameter is
    // another, and so is a second drag of the first.
    ASSERT_TRUE(document.setParameter(1, 39, 10));
    // The last argument marks a value as part of a running drag, which lets it merge with the step
    // before. It merges only for the same parameter: the next line passes true as well, but for
    // parameter 40, and so makes a third step.
    for (const std::uint8_t value : {20, 30}) ASSERT_TRUE(document.setParameter(1, 39, value, true));
    ASSERT_TRUE(document.setParameter(1, 40, 5, true));
    EXPECT_EQ(document.history().count(), 3u);
    // Same slot and parameter as the step before, but without the mark of a running drag, so it
    // becomes step 4.
    ASSERT_TRUE(document.setParameter(1, 40, 6));
    EXPECT_EQ(document.history().count(), 4u);
    document.history().undo();
    document.history().undo();
    // Two undos take back both steps of parameter 40. The program is called "Program 2" here
    // because the rename to "Cold" was undone earlier.
    EXPECT_EQ(document.history().undoText(), "Set 'VCF cutoff' of 'Program 2'");
    document.history().undo();
    // A document freshly made from the same records gives the value to expect. One undo has taken
    // back 10, 20 and 30 together.
    EXPECT_EQ(document.slot(1)->dataByte(39), BankDocument(Bank::fromDump(testing::bankOfRecords(2, 2))).slot(1)->dataByte(39));
}

TEST(BankDocument, IsCleanOnlyAtTheSavedStepAndKeepsItFromMerging) {
    BankDocument document = documentOf(2);
    EXPECT_TRUE(document.history().isClean());
    ASSERT_TRUE(document.rename(0, "Saved"));
    document.history().setClean();
    // This renames the slot just renamed and would merge, were the step before it not the saved
    // one. Merging would alter the saved step itself and leave no way back to what was saved.
    ASSERT_TRUE(document.rename(0, "Saved Later"));
    EXPECT_FALSE(document.history().isClean());
    EXPECT_EQ(document.history().count(), 2u);  // not merged into the saved step
    document.history().undo();
    EXPECT_TRUE(document.history().isClean());
    // Going back past the saved step counts as a change too: the document no longer matches what
    // was saved, although it is as it was first opened.
    document.history().undo();
    EXPECT_FALSE(document.history().isClean());
    // A new edit drops the saved step: no state is clean any more.
    ASSERT_TRUE(document.rename(1, "Elsewhere"));
    document.history().undo();
    EXPECT_FALSE(document.history().isClean());
}

TEST(BankDocument, TellsWhichSlotsChanged) {
    BankDocument document = documentOf(8);
    std::vector<std::pair<std::size_t, std::size_t>> told;
    // Set after the document is built, so what is gathered comes from the swap and its undo alone.
    document.slotsChanged = [&told](std::size_t first, std::size_t last) { told.push_back({first, last}); };
    ASSERT_TRUE(document.swap(2, 5));
    document.history().undo();
    // The range is inclusive and spans from the lower slot to the higher, with slots 3 and 4
    // inside it although they did not change. The undo tells the same range as the edit.
    EXPECT_EQ(told, (std::vector<std::pair<std::size_t, std::size_t>>{{2, 5}, {2, 5}}));
}

// A view's selection goes with the programs an edit moved, and back with an
// undo: the slots told hold the same programs before and after.
TEST(BankDocument, TellsWhereTheProgramsOfEachStepAre) {
    const BankDocument other = documentOf(3);
    // Where an edit has nothing to select, the list is empty: a remove leaves no program to
    // follow, and a re-bank moves none. Undoing the insert of three slots at 2 selects slot 2
    // alone, since the inserted programs are gone. The swap is given as 5, 1 and told in ascending
    // order.
    const struct {
        const char* edit;
        std::function<bool(BankDocument&)> apply;
        Selection done;    // told by the edit and by its redo
        Selection undone;  // told by its undo
    } edits[] = {
        {"move down", [](BankDocument& d) { return d.move({0, 2}, 4); }, {4, 5}, {0, 2}},
        {"move up", [](BankDocument& d) { return d.move({6}, 1); }, {1}, {6}},
        {"swap", [](BankDocument& d) { return d.swap(5, 1); }, {1, 5}, {1, 5}},
        {"paste", [&other](BankDocument& d) { return d.paste(3, other.copy({0, 1})); }, {3, 4}, {3, 4}},
        {"insert", [&other](BankDocument& d) { return d.insert(2, other.copy({0, 1, 2})); }, {2, 3, 4}, {2}},
        {"remove", [](BankDocument& d) { return d.remove({1, 3}); }, {}, {1, 3}},
        {"clear", [](BankDocument& d) { return d.clear({6}); }, {6}, {6}},
        {"rename", [](BankDocument& d) { return d.rename(2, "Warm Pad"); }, {2}, {2}},
        {"parameter", [](BankDocument& d) { return d.setParameter(7, 39, 0xF0); }, {7}, {7}},
        {"re-bank", [](BankDocument& d) { return d.setBank(7); }, {}, {}},
    };
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.edit);
        BankDocument document = documentOf(8);
        std::vector<Selection> told;
        document.selectionFollows = [&told](const Selection& slots) { told.push_back(slots); };
        ASSERT_TRUE(edit.apply(document));
        // Names are read while the edit is in place and again after the undo, so that the two can
        // be matched at the end. The redo then makes the third telling.
        const std::vector<std::string> after = names(document);
        document.history().undo();
        const std::vector<std::string> before = names(document);
        document.history().redo();

        std::vector<Selection> expected;
        for (const Selection* each : {&edit.done, &edit.undone, &edit.done}) {
            // An empty list stands for no call at all, not for a call with an empty selection. The
            // remove is thus told once, by its undo, and the re-bank not at all.
            if (!each->empty()) expected.push_back(*each);
        }
        EXPECT_EQ(told, expected);
        // A move's selection holds the same programs on both sides.
        if (std::string_view(edit.edit).starts_with("move")) {
            // The two lists pair up by position. For the move of {0, 2} to 4, slot 4 afterwards
            // holds what slot 0 held before, and slot 5 what slot 2 held.
            for (std::size_t k = 0; k < edit.done.size(); ++k) EXPECT_EQ(after[edit.done[k]], before[edit.undone[k]]);
        }
    }
}

// A program at slot N is saved as program N of the file, and a file opens
// with each program at the slot its number names: a save then an opening
// gives back the document, gaps and all.
TEST(BankDocument, SavesEachProgramAsTheNumberOfItsSlotAndOpensItThereAgain) {
    BankDocument document = documentOf(6);
    ASSERT_TRUE(document.move({0}, 3));
    ASSERT_TRUE(document.clear({1, 4}));
    // The six programs are now 2, -, 4, 1, -, 6. Only the empty slots between programs count as
    // gaps; those after the last program, from slot 6 on, do not.
    EXPECT_EQ(document.gaps(), (Selection{1, 4}));
    const Bank saved = document.saved();
    ASSERT_EQ(saved.size(), 4u);
    const struct {
        std::uint8_t number;
        const char* name;
    } expected[] = {{0, "Program 2"}, {2, "Program 4"}, {3, "Program 1"}, {5, "Program 6"}};
    for (std::size_t k = 0; k < std::size(expected); ++k) {
        EXPECT_EQ(saved[k].number(), expected[k].number) << k;
        // The name is padded with spaces, and "Program 2" is nine characters long, so the cut
        // leaves just the part to compare.
        EXPECT_EQ(saved[k].name().substr(0, 9), expected[k].name) << k;
        EXPECT_EQ(saved[k].bank(), 2) << k;
    }
    const BankDocument reopened(Bank::fromDump(saved.bytes()));
    // The saved numbers 0, 2, 3 and 5 are all different, so they can serve as slots and the gaps
    // come back.
    EXPECT_FALSE(reopened.placedByPosition());
    EXPECT_EQ(everySlot(reopened), everySlot(document));
    EXPECT_EQ(reopened.saved().bytes(), saved.bytes());
    // A bank numbered 0..N-1 in order is saved as it came.
    EXPECT_EQ(documentOf(5).saved().bytes(), testing::bankOfRecords(5, 2));
}

TEST(BankDocument, PlacesABanksProgramsByTheirNumbersOrElseByPosition) {
    const auto program = [](std::uint8_t number, std::string_view name) {
        return Program(ProgramForm::ProgramDump, testing::programRecord(1, number, 0, name));
    };
    const Program buffer = Program::fromMessage(testing::editBuffer("Buffer"));
    // Programs go to the slots their numbers name, whatever their order in the bank: 2, 5, 0 fill
    // slots 2, 5 and 0. A repeated number, or an edit buffer among other programs, sends the whole
    // bank to slots 0, 1, 2 and on, including programs whose own number was usable.
    const struct {
        const char* bank;
        std::vector<Program> programs;
        std::vector<std::string> firstSlots;
        // True when the numbers could not be used. It stays false for an edit buffer alone, and
        // for programs whose numbers agree with their positions.
        bool byPosition;
    } cases[] = {
        {"numbers with gaps", {program(2, "Two"), program(5, "Five"), program(0, "Zero")},
         {"Zero", "-", "Two", "-", "-", "Five"}, false},
        {"the last slot", {program(127, "Last")}, {"-"}, false},
        {"a number repeated", {program(3, "One"), program(3, "Two"), program(0, "Three")},
         {"One", "Two", "Three", "-"}, true},
        {"an edit buffer among them", {program(4, "One"), buffer}, {"One", "Buffer", "-"}, true},
        {"an edit buffer alone", {buffer}, {"Buffer", "-"}, false},
        {"numbered as placed", {program(0, "One"), program(1, "Two")}, {"One", "Two", "-"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bank);
        const BankDocument document{Bank(c.programs)};
        std::vector<std::string> shown = names(document);
        // Only the first slots are compared, as many as the row lists. For the program numbered
        // 127 this shows just that slot 0 is empty; the check after the loop finds it in slot 127.
        shown.resize(c.firstSlots.size());
        EXPECT_EQ(shown, c.firstSlots);
        EXPECT_EQ(document.placedByPosition(), c.byPosition);
        // Whatever the placing, every program is a program dump numbered by
        // its slot, as it will be saved.
        for (std::size_t slot = 0; slot < BankDocument::kSlots; ++slot) {
            if (!document.slot(slot)) continue;
            // This matters most for the rows with an edit buffer: it has become a program dump of
            // kRecordSize bytes that carries the number of its slot.
            EXPECT_FALSE(document.slot(slot)->isEditBuffer()) << slot;
            EXPECT_EQ(document.slot(slot)->number(), slot);
            EXPECT_EQ(document.slot(slot)->bytes().size(), kRecordSize);
        }
    }
    EXPECT_EQ(names(BankDocument(Bank({program(127, "Last")})))[127], "Last");
}

}  // namespace
}  // namespace orbelune::model
