// SPDX-License-Identifier: MIT
// A bank being edited: 128 slots, each a program or empty, changed only by
// commands that can be undone.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "model/bank.h"
#include "model/command_stack.h"
#include "model/program.h"

namespace orbelune::model {

using Slot = std::optional<Program>;
using Selection = std::vector<std::size_t>;

// Changes of one parameter closer together than this are one gesture (a
// burst of keys or wheel turns, a knob turned on the synth), and one step.
inline constexpr std::chrono::milliseconds kGesturePause{700};

class BankDocument {
public:
    static constexpr std::size_t kSlots = kRecordsPerBank;

    // Each of the bank's programs goes to the slot its number names. Where
    // numbers repeat or a program has none, every program goes by its place
    // in the bank instead, and placedByPosition() says so. An edit buffer
    // becomes a program dump of the bank at its slot.
    explicit BankDocument(Bank bank = {});

    const std::vector<Slot>& allSlots() const { return slots_; }
    const Slot& slot(std::size_t index) const { return slots_[index]; }
    const BankOrigin& origin() const { return origin_; }
    CommandStack& history() { return history_; }
    const CommandStack& history() const { return history_; }

    // The bank's numbers could not place its programs: they were put in
    // order from the first slot, and their numbers will follow their slots.
    bool placedByPosition() const { return placedByPosition_; }

    // The bank as a save, a send or an arrangement writes it: the program in
    // slot N carries number N and the bank's letter (every edit keeps it so),
    // and empty slots are
    // left out with nothing moving, so that the file opens again exactly as
    // the document shows.
    Bank saved() const;
    // The empty slots that come before the last program: the ones Compact
    // (remove) closes.
    Selection gaps() const;
    // The bank byte of the first program that has one, 0 (bank A) in a bank
    // of none: the bank an edit buffer put in a slot joins.
    std::uint8_t bankByte() const;

    // Told of every change, by any edit, undo or redo: the slots first..last.
    std::function<void(std::size_t first, std::size_t last)> slotsChanged;
    // Told after an edit, an undo or a redo of the slots that now hold the
    // programs it touched, so that a view's selection follows them: a move
    // undone selects the programs back where they came from. Not told for
    // the edits of every program (the bank, the channel), which leave a
    // selection as it is.
    std::function<void(const Selection& followed)> selectionFollows;

    // Each edit is one step on the history, named for "Undo ...". An edit
    // that would change nothing, or cannot be made (a slot out of range, a
    // program pushed past slot 128), is not made and gives false.

    // The selected slots, in their order, come to stand together from slot
    // `to` on; the others keep their order around them.
    [[nodiscard]] bool move(const Selection& selection, std::size_t to);
    [[nodiscard]] bool swap(std::size_t a, std::size_t b);
    // The slots' content, empty ones included, for a paste here or in
    // another document.
    std::vector<Slot> copy(const Selection& selection) const;
    // Replaces the slots from `first` on with the copied ones. An edit buffer
    // becomes a program dump of the bank at its slot, here and in insert.
    [[nodiscard]] bool paste(std::size_t first, const std::vector<Slot>& copied);
    // Puts the programs in from slot `at`; the later slots move down, and
    // only empty slots may fall off the end.
    [[nodiscard]] bool insert(std::size_t at, const std::vector<Slot>& programs);
    // Puts the programs made of others into the empty slots from `from` on,
    // in order, as one step named for what they were made of ("Add
    // variations of 'Brass Set 1'", "Add blend of 'Pad' and 'Bass'"); false,
    // changing nothing, when fewer slots are empty there. Gives the slots
    // filled through `filled`.
    [[nodiscard]] bool fillEmpty(std::size_t from, const std::vector<Program>& programs, std::string_view verb,
                                 const std::vector<Program>& madeOf, Selection* filled = nullptr);
    // Takes the slots out; the later ones move up, empty slots fill the end.
    [[nodiscard]] bool remove(const Selection& selection);
    // Empties the slots where they are.
    [[nodiscard]] bool clear(const Selection& selection);
    // Typing into one slot's name makes one step.
    [[nodiscard]] bool rename(std::size_t slot, std::string_view name);
    [[nodiscard]] bool setCategory(std::size_t slot, std::uint8_t category);
    // One parameter (data byte) of one program: "Set 'VCF cutoff' of 'Brass
    // Set 1'". A change that continues a gesture (a drag, a wheel turn, a
    // burst of typing) becomes part of the step before when that step set
    // the same parameter of the same slot.
    [[nodiscard]] bool setParameter(std::size_t slot, std::size_t number, std::uint8_t value,
                                    bool continuesGesture = false);
    // Every program's bank byte, or device ID (the channel minus one). A
    // program put in a slot by any edit takes the bank's letter.
    [[nodiscard]] bool setBank(std::uint8_t bank);
    [[nodiscard]] bool setDeviceId(std::uint8_t deviceId);

private:
    friend class SlotsCommand;
    enum class Typing { None, Name, Parameter };
    // The slots holding the step's programs before it and after it.
    struct Followed {
        Selection before;
        Selection after;
    };
    // Pushes the step that turns the slots into `after`, covering only the
    // slots that differ. Typing into the same field of the same slot (a
    // parameter's number, for Typing::Parameter) merges with the step before,
    // unless `merges` is false: a gesture of its own.
    // Every program of `after` is then numbered by its slot and takes the
    // bank's letter: `bank`, or the document's (bankByte()), or for a
    // document with no program yet the first one `after` brings.
    bool change(std::vector<Slot> after, std::string text, Followed followed, Typing typing = Typing::None,
                std::size_t typedField = 0, std::optional<std::uint8_t> bank = std::nullopt, bool merges = true);
    void replace(std::size_t first, const std::vector<Slot>& content, const Selection& followed);
    std::vector<Slot> placed(std::vector<Slot> programs, std::size_t first) const;
    static std::vector<Slot> inBankBySlot(std::vector<Slot> slots, std::uint8_t bank);
    std::string nameOf(const Selection& selection) const;

    std::vector<Slot> slots_;
    BankOrigin origin_;
    bool placedByPosition_ = false;
    CommandStack history_;
};

}  // namespace orbelune::model
