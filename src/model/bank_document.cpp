// SPDX-License-Identifier: MIT
#include "model/bank_document.h"

#include "model/parameters.h"

#include <algorithm>
#include <memory>
#include <string>

namespace orbelune::model {

// One step: the slots from `first` on before and after it. Every edit is one
// of these, so that undo puts back exactly the bytes that were there.
class SlotsCommand : public Command {
public:
    SlotsCommand(BankDocument& document, std::size_t first, std::vector<Slot> before, std::vector<Slot> after,
                 std::string text, BankDocument::Followed followed, int typing, std::size_t typedField, bool merges)
        : document_(document), first_(first), before_(std::move(before)), after_(std::move(after)),
          text_(std::move(text)), followed_(std::move(followed)), typing_(typing), typedField_(typedField),
          merges_(merges) {}

    // change() only pushes the command: the slots are written here, for the first time and for
    // each redo alike.
    void redo() override { document_.replace(first_, after_, followed_.after); }
    void undo() override { document_.replace(first_, before_, followed_.before); }
    std::string text() const override { return text_; }
    // Typing::None is 0 and becomes -1, so a plain edit never merges. Name gives 1 and Parameter
    // 2, which keeps a rename and a parameter change from sharing a step.
    int id() const override { return typing_ == 0 ? -1 : typing_; }
    // The cast holds only if the caller offers a command with the same id, as the stack's contract
    // says. Only the later command's merges_ is asked, so a step that began its own gesture can
    // still take in the ones that continue it.
    bool mergeWith(const Command& later) override {
        const auto& next = static_cast<const SlotsCommand&>(later);
        // change() trims a step to the slots that differ, so for an edit of one slot first_ is
        // that slot and the size is 1. Names have field 0, so for them the slot alone decides.
        if (!next.merges_ || next.first_ != first_ || next.typedField_ != typedField_ ||
            next.after_.size() != after_.size()) {
            return false;
        }
        // before_ and followed_.before stay as they are, so one undo goes back past the whole
        // gesture: a value taken from 10 to 11 and then to 12 goes straight back to 10.
        after_ = next.after_;
        text_ = next.text_;
        followed_.after = next.followed_.after;
        return true;
    }

private:
    // The command is tied to this very object: undo and redo write to the document the command was
    // made for.
    BankDocument& document_;
    std::size_t first_;
    std::vector<Slot> before_;
    std::vector<Slot> after_;
    std::string text_;
    BankDocument::Followed followed_;
    int typing_;
    std::size_t typedField_;
    bool merges_;
};

namespace {

bool inRange(const Selection& selection) {
    // An empty selection passes, so callers that need at least one slot test for that themselves.
    return std::all_of(selection.begin(), selection.end(), [](std::size_t s) { return s < BankDocument::kSlots; });
}

// The `count` slots from `first` on.
Selection slotsFrom(std::size_t first, std::size_t count) {
    Selection slots(count);
    for (std::size_t k = 0; k < count; ++k) slots[k] = first + k;
    return slots;
}

Selection sortedUnique(Selection selection) {
    // The sort must come first, since std::unique drops only neighbouring repeats: {5, 2, 5}
    // becomes {2, 5}. Callers also rely on the order for their binary searches.
    std::sort(selection.begin(), selection.end());
    selection.erase(std::unique(selection.begin(), selection.end()), selection.end());
    return selection;
}

// Built by appending: GCC's optimiser misreads sums that start with a literal.
std::string quotedName(const Program& program) {
    std::string name = program.name();
    // Drops the padding at the end. For a name of spaces only, npos + 1 wraps to 0 and the whole
    // name goes, leaving just the quotes.
    name.erase(name.find_last_not_of(' ') + 1);
    std::string quoted(1, '\'');
    quoted += name;
    quoted += '\'';
    return quoted;
}

std::string slotsCount(std::size_t count) {
    std::string text = std::to_string(count);
    text += count == 1 ? " slot" : " slots";
    return text;
}

// "Move 'Brass Set 1'": what the history shows after "Undo".
std::string stepName(std::string_view verb, std::string_view what, std::string_view more = {}) {
    std::string name(verb);
    name += ' ';
    name += what;
    name += more;
    return name;
}

// One program by its name, anything else by its number of slots.
std::string contentName(const std::vector<Slot>& content) {
    // A single empty slot has no name to show and reads "1 slot".
    return content.size() == 1 && content.front() ? quotedName(*content.front()) : slotsCount(content.size());
}

}  // namespace

namespace {

std::optional<std::uint8_t> firstBankByte(const std::vector<Slot>& slots) {
    // The test is whether a bank byte is there, not its value, so bank 0 counts as known.
    const auto known = std::find_if(slots.begin(), slots.end(), [](const Slot& s) { return s && s->bank(); });
    return known == slots.end() ? std::nullopt : (*known)->bank();
}

}  // namespace

std::uint8_t BankDocument::bankByte() const { return firstBankByte(slots_).value_or(0); }

std::vector<Slot> BankDocument::placed(std::vector<Slot> programs, std::size_t first) const {
    // A slot holds program dumps only: an edit buffer put in one takes the
    // bank's letter and the slot's number.
    const std::uint8_t bank = bankByte();
    // Only edit buffers are changed here. Other programs keep their old bank and number until
    // inBankBySlot() runs over the whole document. Empty slots still count in first + i, and
    // callers keep that sum below 128 so that it fits the byte.
    for (std::size_t i = 0; i < programs.size(); ++i) {
        Slot& slot = programs[i];
        if (slot && slot->isEditBuffer()) slot = slot->asProgramDump(bank, static_cast<std::uint8_t>(first + i));
    }
    return programs;
}

namespace {

// The slot each program's number names, or nothing when a number is missing
// or repeats: then no number can be trusted to mean a slot.
std::optional<std::vector<std::size_t>> slotsByNumber(const std::vector<Program>& programs) {
    std::vector<std::size_t> slots;
    std::vector<bool> taken(BankDocument::kSlots, false);
    for (const Program& program : programs) {
        const std::optional<std::uint8_t> number = program.isEditBuffer() ? std::nullopt : program.number();
        // The range is tested before the number is used as an index. One bad number gives up the
        // whole list: numbers 4, 7, 4 place nothing, not even the 7.
        if (!number || *number >= BankDocument::kSlots || taken[*number]) return std::nullopt;
        taken[*number] = true;
        slots.push_back(*number);
    }
    return slots;
}

}  // namespace

BankDocument::BankDocument(Bank bank) : slots_(kSlots), origin_(bank.origin()) {
    std::vector<Program>& programs = bank.programs();
    // A bank of more than 128 programs must repeat a number, so programs are only ever cut off
    // when they are placed by position.
    const std::size_t count = std::min(programs.size(), kSlots);
    const std::optional<std::vector<std::size_t>> byNumber = slotsByNumber(programs);
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t slot = byNumber ? (*byNumber)[k] : k;
        // By position, a program numbered for another slot (or an edit
        // buffer, numbered for none) is one the user should hear about.
        if (!byNumber && !programs[k].isEditBuffer() && programs[k].number() != slot) placedByPosition_ = true;
        // Written straight into the slots, not through change(), so opening a bank leaves no step
        // to undo.
        slots_[slot] = std::move(programs[k]);
    }
    // Edit buffers become program dumps first, then every program takes one bank byte. Both
    // arguments read the slots before the assignment. In a bank whose programs carry bytes 1 and 2
    // in that order, all end up with 1.
    slots_ = inBankBySlot(placed(slots_, 0), bankByte());
}

std::vector<Slot> BankDocument::inBankBySlot(std::vector<Slot> slots, std::uint8_t bank) {
    // The index in the vector becomes the program's number, so this must be given all the slots
    // from 0 on, never a part cut from the middle.
    for (std::size_t slot = 0; slot < slots.size(); ++slot) {
        if (!slots[slot]) continue;
        slots[slot]->setBank(bank);
        slots[slot]->setNumber(static_cast<std::uint8_t>(slot));
    }
    return slots;
}

Bank BankDocument::saved() const {
    std::vector<Program> programs;
    for (const Slot& slot : slots_) {
        // Position is lost here but the number is not: programs in slots 0 and 5 come out side by
        // side, still numbered 0 and 5, and go back to those slots when opened.
        if (slot) programs.push_back(*slot);
    }
    return {std::move(programs), origin_};
}

Selection BankDocument::gaps() const {
    Selection gaps;
    const auto last = std::find_if(slots_.rbegin(), slots_.rend(), [](const Slot& s) { return s.has_value(); });
    // One past the last program. With programs in slots 0 and 3 this is 4, so the gaps are 1 and
    // 2; with no program at all it is 0 and there are no gaps.
    const auto end = static_cast<std::size_t>(slots_.rend() - last);
    for (std::size_t i = 0; i < end; ++i) {
        if (!slots_[i]) gaps.push_back(i);
    }
    return gaps;
}

std::string BankDocument::nameOf(const Selection& selection) const {
    // Reads the slots as they are before the edit, so a rename is named for the old name. The
    // index isn't checked: callers test the range first.
    if (selection.size() == 1 && slots_[selection.front()]) return quotedName(*slots_[selection.front()]);
    return slotsCount(selection.size());
}

void BankDocument::replace(std::size_t first, const std::vector<Slot>& content, const Selection& followed) {
    // Overwrites in place and never resizes, so the content must fit from `first` on. The slots
    // are written before either listener is told, so both find the new content.
    std::copy(content.begin(), content.end(), slots_.begin() + static_cast<std::ptrdiff_t>(first));
    // With empty content, first + size - 1 would name a slot before `first`, or wrap round at 0.
    if (slotsChanged && !content.empty()) slotsChanged(first, first + content.size() - 1);
    if (selectionFollows && !followed.empty()) selectionFollows(followed);
}

// `after` must hold all 128 slots, as the comparisons below index both lists up to kSlots.
bool BankDocument::change(std::vector<Slot> after, std::string text, Followed followed, Typing typing,
                          std::size_t typedField, std::optional<std::uint8_t> bank, bool merges) {
    // The document's own bank goes before that of incoming programs: a program of bank C pasted
    // among programs of bank B becomes a B. Only a document with no bank byte yet takes it from
    // `after`.
    if (!bank) bank = firstBankByte(slots_);
    if (!bank) bank = firstBankByte(after).value_or(0);
    // Must come before the comparison. Two swapped programs that are alike but for their numbers
    // are equal again once renumbered, and so make no step.
    after = inBankBySlot(std::move(after), *bank);
    std::size_t first = 0;
    while (first < kSlots && slots_[first] == after[first]) ++first;
    if (first == kSlots) return false;
    // Slot `first` differs, so this stops at first + 1 at the latest and a step covers at least
    // one slot. Moving slot 2 to 5 gives first 2 and end 6: four slots are kept, not 128.
    std::size_t end = kSlots;
    while (end > first && slots_[end - 1] == after[end - 1]) --end;
    const auto from = static_cast<std::ptrdiff_t>(first);
    const auto to = static_cast<std::ptrdiff_t>(end);
    // Copied, because the slots still hold the old content until the push runs the command.
    std::vector<Slot> before(slots_.begin() + from, slots_.begin() + to);
    std::vector<Slot> changed(std::make_move_iterator(after.begin() + from), std::make_move_iterator(after.begin() + to));
    history_.push(std::make_unique<SlotsCommand>(*this, first, std::move(before), std::move(changed), std::move(text),
                                                 std::move(followed), static_cast<int>(typing), typedField, merges));
    return true;
}

bool BankDocument::move(const Selection& selection, std::size_t to) {
    const Selection chosen = sortedUnique(selection);
    if (chosen.empty() || !inRange(chosen) || to + chosen.size() > kSlots) return false;
    std::vector<Slot> moving, staying;
    for (std::size_t i = 0; i < kSlots; ++i) {
        (std::binary_search(chosen.begin(), chosen.end(), i) ? moving : staying).push_back(slots_[i]);
    }
    // `to` counts in the finished order, not the present one. Moving slots 1 and 3 to 4 leaves 0,
    // 2, 4, 5, 6... and gives 0, 2, 4, 5, 1, 3, 6..., so the moved ones stand in slots 4 and 5.
    staying.insert(staying.begin() + static_cast<std::ptrdiff_t>(to), moving.begin(), moving.end());
    return change(std::move(staying), stepName("Move", nameOf(chosen)), {chosen, slotsFrom(to, chosen.size())});
}

bool BankDocument::swap(std::size_t a, std::size_t b) {
    if (a >= kSlots || b >= kSlots) return false;
    std::vector<Slot> after = slots_;
    // With a equal to b nothing differs, and change() gives false.
    std::swap(after[a], after[b]);
    const Selection both = sortedUnique({a, b});
    return change(std::move(after), stepName("Swap", nameOf({a}), stepName(" and", nameOf({b}))), {both, both});
}

std::vector<Slot> BankDocument::copy(const Selection& selection) const {
    std::vector<Slot> copied;
    // Slot order counts, not the order of selecting, and the slots close up: {7, 3} gives slot 3
    // and then slot 7 as neighbours. Slots out of range are left out without a failure.
    for (const std::size_t i : sortedUnique(selection)) {
        if (i < kSlots) copied.push_back(slots_[i]);
    }
    return copied;
}

bool BankDocument::paste(std::size_t first, const std::vector<Slot>& copied) {
    // Subtracting is sound once `first` is known to be below kSlots, and unlike first + size it
    // cannot overflow.
    if (copied.empty() || first >= kSlots || copied.size() > kSlots - first) return false;
    std::vector<Slot> after = slots_;
    const std::vector<Slot> pasted = placed(copied, first);
    // Empty slots among the copied ones are pasted too, and empty what was there.
    std::copy(pasted.begin(), pasted.end(), after.begin() + static_cast<std::ptrdiff_t>(first));
    // Undone, the slots pasted over are selected with what they held again.
    const Selection pastedOver = slotsFrom(first, copied.size());
    return change(std::move(after), stepName("Paste", contentName(copied)), {pastedOver, pastedOver});
}

bool BankDocument::fillEmpty(std::size_t from, const std::vector<Program>& programs, std::string_view verb,
                             const std::vector<Program>& madeOf, Selection* filled) {
    if (programs.empty()) return false;
    Selection empty;
    for (std::size_t k = from; k < kSlots && empty.size() < programs.size(); ++k) {
        if (!slots_[k]) empty.push_back(k);
    }
    // Decided before anything is touched, so either all the programs go in or none. A `from` past
    // the end finds no empty slot and fails here as well.
    if (empty.size() < programs.size()) return false;
    std::vector<Slot> after = slots_;
    // Placed one by one, because the empty slots need not be neighbours: with slots 3 and 7 empty,
    // the second program must be numbered 7, not 4.
    for (std::size_t i = 0; i < programs.size(); ++i) after[empty[i]] = placed({programs[i]}, empty[i]).front();
    if (filled) *filled = empty;
    std::string what;
    for (const Program& source : madeOf) {
        if (!what.empty()) what += " and ";
        what += quotedName(source);
    }
    return change(std::move(after), stepName(verb, what), {empty, empty});
}

bool BankDocument::insert(std::size_t at, const std::vector<Slot>& programs) {
    if (programs.empty() || at >= kSlots) return false;
    // As many slots at the end as there are programs to insert will fall off, so these must be
    // empty: for two programs, slots 126 and 127. The min keeps the iterator inside the slots for
    // a longer list, whose size is only tested afterwards.
    const auto pushedOff = std::find_if(slots_.end() - static_cast<std::ptrdiff_t>(std::min(programs.size(), kSlots)),
                                        slots_.end(), [](const Slot& s) { return s.has_value(); });
    if (programs.size() > kSlots - at || pushedOff != slots_.end()) return false;
    std::vector<Slot> after = slots_;
    const std::vector<Slot> inserted = placed(programs, at);
    after.insert(after.begin() + static_cast<std::ptrdiff_t>(at), inserted.begin(), inserted.end());
    // Cuts off the slots pushed past the end, which were found empty above.
    after.resize(kSlots);
    // Undone, the programs that had moved down are back from `at` on.
    return change(std::move(after), stepName("Insert", contentName(programs)), {{at}, slotsFrom(at, programs.size())});
}

bool BankDocument::remove(const Selection& selection) {
    const Selection chosen = sortedUnique(selection);
    if (chosen.empty() || !inRange(chosen)) return false;
    std::vector<Slot> after;
    for (std::size_t i = 0; i < kSlots; ++i) {
        if (!std::binary_search(chosen.begin(), chosen.end(), i)) after.push_back(slots_[i]);
    }
    // Adds an empty slot at the end for each one taken out. Removing only empty slots after the
    // last program thus changes nothing and gives false.
    after.resize(kSlots);
    // Done, the programs removed are gone: the selection stays as it was.
    return change(std::move(after), stepName("Remove", nameOf(chosen)), {chosen, {}});
}

bool BankDocument::clear(const Selection& selection) {
    const Selection chosen = sortedUnique(selection);
    if (chosen.empty() || !inRange(chosen)) return false;
    std::vector<Slot> after = slots_;
    // The slot stays, so later programs keep their numbers, unlike in remove().
    for (const std::size_t i : chosen) after[i].reset();
    return change(std::move(after), stepName("Delete", nameOf(chosen)), {chosen, chosen});
}

bool BankDocument::rename(std::size_t slot, std::string_view name) {
    if (slot >= kSlots || !slots_[slot]) return false;
    std::vector<Slot> after = slots_;
    after[slot]->setName(name);
    return change(std::move(after), stepName("Rename", nameOf({slot})), {{slot}, {slot}}, Typing::Name);
}

bool BankDocument::setCategory(std::size_t slot, std::uint8_t category) {
    if (slot >= kSlots || !slots_[slot]) return false;
    std::vector<Slot> after = slots_;
    after[slot]->setCategory(category);
    return change(std::move(after), stepName("Set the category of", nameOf({slot})), {{slot}, {slot}});
}

bool BankDocument::setParameter(std::size_t slot, std::size_t number, std::uint8_t value, bool continuesGesture) {
    // The bound is this program's own data size, which the slot must be known to hold before it is
    // asked.
    if (slot >= kSlots || !slots_[slot] || number >= slots_[slot]->dataSize()) return false;
    std::vector<Slot> after = slots_;
    after[slot]->setDataByte(number, value);
    const std::vector<Parameter>& table = parameterTable();
    std::string parameter = "'";
    // A data byte past the end of the table has no name and is shown by its number.
    parameter += number < table.size() ? table[number].name : std::to_string(number);
    parameter += "'";
    return change(std::move(after), stepName("Set", parameter, stepName(" of", nameOf({slot}))), {{slot}, {slot}},
                  Typing::Parameter, number, std::nullopt, continuesGesture);
}

bool BankDocument::setBank(std::uint8_t bank) {
    std::vector<Slot> after = slots_;
    for (Slot& slot : after) {
        if (slot) slot->setBank(bank);
    }
    // The bank is passed on to change(), which would otherwise number the programs back into the
    // bank the document has now. In a document without programs nothing differs, so the new bank
    // isn't kept.
    const std::optional<char> letter = bankLetter(bank);
    return change(std::move(after), letter ? stepName("Move to bank", std::string(1, *letter)) : "Change the bank", {},
                  Typing::None, 0, bank);
}

bool BankDocument::setDeviceId(std::uint8_t deviceId) {
    std::vector<Slot> after = slots_;
    for (Slot& slot : after) {
        if (slot) slot->setDeviceId(deviceId);
    }
    // With no slots to follow, the selection listener isn't told. The text shows the channel, so
    // device ID 0 reads as 1.
    return change(std::move(after), stepName("Set channel", std::to_string(deviceId + 1)), {});
}

}  // namespace orbelune::model
