// SPDX-License-Identifier: MIT
#include "cli/arrange_command.h"

#include <optional>

#include "cli/cli.h"
#include "cli/command_files.h"
#include "cli/printable.h"
#include "model/slot_names.h"
#include "sysex/bank_reading.h"
#include "tools/bank_creator.h"
#include "tools/whole_number.h"
#include "tools/write_outcome.h"

namespace orbelune::cli {
namespace {

using Kind = tools::ArrangeEdit::Kind;

// The wording has two users: the usage error of editOf and the notes of runArrange, so a change
// here shows in both. Clear breaks out of the switch so that the function ends in a return for a
// value outside the enumeration too.
const char* optionOf(Kind kind) {
    switch (kind) {
        case Kind::Move: return "--move FROM:TO";
        case Kind::Swap: return "--swap A:B";
        case Kind::Put: return "--put SLOT=FILE[:N]";
        case Kind::Clear: break;
    }
    return "--clear SLOT";
}

// A slot 1..128 as typed, from 0.
std::optional<std::size_t> slotOf(std::string_view text) {
    const std::optional<unsigned long long> number = tools::wholeNumber(text);
    // Zero has to be refused before the subtraction below, where an unsigned 0 - 1 would wrap to a
    // huge slot. So "1" gives 0 and "128" gives 127, while "0" and "129" give nothing.
    if (!number || *number < 1 || *number > model::BankDocument::kSlots) return std::nullopt;
    return static_cast<std::size_t>(*number - 1);
}

// The program FILE[:N] names, if it can join a bank; nothing after saying
// why not, with the status to end with.
std::optional<model::Program> programAt(const std::string& place, CommandFiles& files, int& status) {
    std::optional<model::Program> program = files.program(place);
    if (!program) {
        status = files.exitStatus();
        return std::nullopt;
    }
    // The place is parsed a second time just for the file's name in the message. Dereferencing it
    // relies on files.program having accepted the same text above.
    const std::string file = namedPlace(place)->file.string();
    if (const auto refusal = tools::refusalToJoinABank(*program, printablePath(file))) {
        status = reportOutcome(*refusal, files.console());
        return std::nullopt;
    }
    return program;
}

// The edit as typed, without the program a put names yet; nothing after the
// usage error was said.
std::optional<tools::ArrangeEdit> editOf(Kind kind, const std::string& text, Console& console) {
    tools::ArrangeEdit edit{kind};
    // Without a separator this is npos, and substr(0, npos) then takes the whole text, which is
    // what a clear needs: "5" gives slot 4. A put splits at "=" so that a ":" stays with its file:
    // "5=a.syx:2" gives slot 4 and the place "a.syx:2".
    const std::size_t split = text.find(kind == Kind::Put ? '=' : ':');
    const std::optional<std::size_t> first = slotOf(std::string_view(text).substr(0, split));
    // It starts as slot 0 rather than as nothing, so that put and clear, which have no second
    // slot, pass the test of second in wellFormed.
    std::optional<std::size_t> second = 0;
    if (kind == Kind::Move || kind == Kind::Swap) {
        second = split == std::string::npos ? std::nullopt : slotOf(std::string_view(text).substr(split + 1));
    }
    // A put names its file: "5=" names none.
    const bool named = kind != Kind::Put || (split != std::string::npos && split + 1 < text.size());
    // The last comparison asks for a separator in a move, swap or put and for none in a clear.
    // "--clear 5:6" reads 5 as a slot, but its split is 1 and not npos, so it is refused. "--move
    // 3:7" passes with slots 2 and 6.
    const bool wellFormed = first && second && named && (kind == Kind::Clear) == (split == std::string::npos);
    if (!wellFormed) {
        usageError(console.err,
                   std::string(optionOf(kind)) + " takes slots 1 to 128" + (kind == Kind::Put ? " and a file" : "") +
                       ", not \"" + printablePath(text) + "\"",
                   "arrange");
        return std::nullopt;
    }
    edit.slot = *first;
    edit.other = *second;
    return edit;
}

// What a put puts in: the text after its "=".
std::string placeOfPut(const std::string& text) { return text.substr(text.find('=') + 1); }

}  // namespace

// Works in stages: the words of the edits, the check of standard input, the source, the programs
// of the puts, then the arrangement in memory. The bank goes to files.write as the last step, so
// that an error in an earlier stage returns before the destination is replaced.
int runArrange(const Arranging& a, CommandFiles& files) {
    Console& console = files.console();
    // Every edit's words first: a mistake in them is said before any file is read.
    std::vector<tools::ArrangeEdit> edits;
    for (const auto& [kind, text] : a.edits) {
        std::optional<tools::ArrangeEdit> edit = editOf(kind, text, console);
        if (!edit) return kExitUsage;
        // edits[k] has to stay the parse of a.edits[k]: the loops below take the file of a put,
        // and the words of an unchanged edit, from a.edits by the same index.
        edits.push_back(std::move(*edit));
    }
    // Standard input can be read once, so the source and the files of the puts are checked
    // together: "-" as the source and "--put 5=-" would both want it.
    std::vector<std::string> places{a.source.string()};
    for (std::size_t k = 0; k < edits.size(); ++k) {
        if (edits[k].kind == Kind::Put) places.push_back(placeOfPut(a.edits[k].second));
    }
    if (files.namesStandardInputTwice(places)) return files.exitStatus();
    const SameFileWords sameFile{.about = printablePath(a.destination.string())};
    // A dry run may come without a destination, so there may be no path to announce.
    if (!a.dryRun) files.willWrite(a.destination, sameFile);
    const auto taken = files.takeAsItIs(a.source, printablePath(a.source.string()));
    if (!taken) return files.exitStatus();
    for (std::size_t k = 0; k < edits.size(); ++k) {
        if (edits[k].kind != Kind::Put) continue;
        int status = 0;
        // The puts are read in the order typed, after the source, and the first that fails ends
        // the command with the status programAt set.
        edits[k].program = programAt(placeOfPut(a.edits[k].second), files, status);
        if (!edits[k].program) return status;
    }
    const tools::Arrangement arrangement =
        tools::arrangeBank(taken->programs, edits);
    // A reference into arrangement, which has to live as long as document is used.
    const model::BankDocument& document = arrangement.document;
    if (document.placedByPosition()) {
        note(console) << "the programs' numbers in " << printablePath(a.source.string())
                    << " repeat or are missing: they are taken in the file's order, numbered by their slots\n";
    }

    // The numbers in unchanged are positions in the list of edits, so they find the words as typed
    // in a.edits.
    for (const std::size_t k : arrangement.unchanged) {
        note(console) << optionOf(a.edits[k].first) << " \"" << printablePath(a.edits[k].second)
                    << "\" changed nothing\n";
    }
    if (!arrangement.leftEmpty.empty()) {
        note(console) << "empty slots, left out of the file while every program keeps its slot:";
        for (const std::size_t slot : arrangement.leftEmpty) {
            console.err << " " << model::slotName(document.bankByte(), slot);
        }
        console.err << "\n";
    }
    const model::Bank bank = document.saved();
    // Clearing the last program left leads here. The test stands before the dry run's branch, so a
    // dry run of an empty bank is refused as well.
    if (bank.size() == 0) {
        note(console) << "the arranged bank holds no program: nothing was written\n";
        return kExitRefused;
    }
    if (a.dryRun) {
        // The file's own bank and number bytes, as info would read them back.
        for (const model::Program& program : bank.programs()) {
            console.out << model::slotName(program.bank().value_or(0), program.number().value_or(0)) << "  "
                        << printableName(program.name()) << "\n";
        }
        return 0;
    }
    // The bytes go to the path handed to the callback, not straight to a.destination, which leaves
    // it to files.write where they land. sameFile is the same object willWrite got, so both speak
    // of the destination in the same words.
    return files.write(
        a.destination,
        [&](const std::filesystem::path& out) {
            return tools::replaceDestination(out, bank.bytes(), {model::Done::BankArranged});
        },
        sameFile);
}

}  // namespace orbelune::cli
