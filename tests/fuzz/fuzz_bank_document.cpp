// SPDX-License-Identifier: MIT
// Reads arbitrary bytes as programs and a bank, drives a bank document
// through edits chosen by the input, and checks that every reading is safe,
// every setter keeps the other bits, and undo and redo give back each state.
#include <cstdint>
#include <span>
#include <vector>

#include "model/bank_document.h"
#include "model/packing.h"
#include "require.h"

using namespace orbelune::model;
using orbelune::fuzzing::require;

namespace {

// Uses one input twice: whole, as a program message and as a bank dump, and then its second half
// as a script of edits on a document made from that bank. Input hands out the script byte by byte
// and gives 0 once it runs out, so a step that has begun can always finish. Beside the document
// runs a list of slot states, where the entry at the history's index must equal the document's
// present slots. Undo and redo are then walked from end to end against that list.
class Input {
public:
    explicit Input(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint8_t next() { return at_ < bytes_.size() ? bytes_[at_++] : 0; }
    bool empty() const { return at_ >= bytes_.size(); }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

std::vector<Slot> everySlot(const BankDocument& document) { return document.allSlots(); }

// The edits go to a copy, and whatever the program's length, even when built from empty input,
// they must not change its byte count. Changing form must leave the sound data as it was.
void checkProgram(const Program& program) {
    const Bytes data = program.data();
    require(data.size() == program.dataSize());
    for (std::size_t i = 0; i < data.size(); ++i) require(program.dataByte(i) == data[i]);
    require(program.nameBytes().length <= kNameLength);
    Program changed = program;
    changed.setName("Fuzzed");
    changed.setDataByte(0, 0xFF);
    require(changed.bytes().size() == program.bytes().size());
    require(program.asProgramDump(3, 4).data() == data);
    require(program.asEditBuffer().data() == data);
    (void)program.fingerprints();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    checkProgram(Program::fromMessage(bytes));
    // Starts from unpacked bytes because arbitrary input need not be in the form that pack writes.
    require(unpack(pack(unpack(bytes))) == unpack(bytes));

    const Bank bank = Bank::fromDump(bytes);
    require(bank.size() <= kRecordsPerBank);
    // The bank must hold an unchanged leading part of the input; what follows it may be left out.
    require(bank.bytes() == Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bank.bytes().size())));
    for (const Program& program : bank.programs()) checkProgram(program);

    // The document: the bank's programs, then edits the input picks.
    BankDocument document(bank);
    // The first entry is the state before any edit, matching history index 0.
    std::vector<std::vector<Slot>> states{everySlot(document)};
    Input input(bytes.subspan(size / 2));
    for (int step = 0; step < 24 && !input.empty(); ++step) {
        // Both run from 0 to 129 and may be equal, so edits also meet the same slot named twice.
        const std::size_t a = input.next() % 130;
        const std::size_t b = input.next() % 130;
        bool done = false;
        switch (input.next() % 11) {
            case 0: done = document.move({a, b}, input.next() % 130); break;
            case 1: done = document.swap(a, b); break;
            case 2: done = document.paste(a, document.copy({b, a})); break;
            // Cuts the message at 0 to 387 bytes, or at the input's end, so empty and partial
            // programs get inserted too.
            case 3: done = document.insert(a, {Program::fromMessage(bytes.first(std::min(size, b * 3)))}); break;
            case 4: done = document.remove({a}); break;
            case 5: done = document.clear({a, b}); break;
            case 6: done = document.rename(a, "Step"); break;
            case 7: done = document.setCategory(a, input.next()); break;
            case 8: done = document.setParameter(a, b, input.next(), input.next() % 2 == 1); break;
            case 9: done = document.setBank(input.next() % 8); break;
            default: done = document.setDeviceId(input.next() % 16); break;
        }
        // Inserting and removing shift programs but must never change the number of slots.
        require(document.allSlots().size() == BankDocument::kSlots);
        if (done) {
            // After the first edit the index is 1, so one state is kept and the new one lands at
            // position 1. Had an edit left the index where it was, its state would replace the
            // last one.
            states.resize(document.history().index());
            states.push_back(everySlot(document));
        } else {
            // A refused edit must leave every slot as it was.
            require(everySlot(document) == states[document.history().index()]);
        }
    }
    // Ensures that each index the walks below can reach has a recorded state.
    require(states.size() == document.history().index() + 1);
    while (document.history().canUndo()) {
        document.history().undo();
        require(everySlot(document) == states[document.history().index()]);
    }
    while (document.history().canRedo()) {
        document.history().redo();
        require(everySlot(document) == states[document.history().index()]);
    }
    return 0;
}
