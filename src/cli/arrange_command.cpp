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
    if (!number || *number < 1 || *number > model::BankDocument::kSlots) return std::nullopt;
    return static_cast<std::size_t>(*number - 1);
}

// The program FILE[:N] names, or nothing after its refusal was printed.
std::optional<model::Program> programAt(const std::string& place, Console& console) {
    const std::optional<NamedPlace> named = namedPlace(place, console);
    if (!named) return std::nullopt;
    const sysex::CheckedDump checked = sysex::checkDumpAsItIs(named->file);
    if (checked.refusal) {
        reportOutcome(*checked.refusal, console, printablePath(named->file.string()));
        return std::nullopt;
    }
    std::vector<model::Program> programs = sysex::programsOf(checked.check.dump, checked.check.kind);
    const std::size_t position = named->position.value_or(0);
    if (position >= programs.size()) {
        reportOutcome(tools::noSuchProgram(position, programs.size(), checked.check.kind == sysex::DumpKind::Bank),
                      console, printablePath(named->file.string()));
        return std::nullopt;
    }
    const auto refusal = tools::refusalToJoinABank(programs[position], printablePath(named->file.string()));
    if (refusal) {
        reportOutcome(*refusal, console);
        return std::nullopt;
    }
    return std::move(programs[position]);
}

// The edit as typed, or nothing after saying why: status says whether the
// text was a mistake (usage) or the file it names was refused.
std::optional<tools::ArrangeEdit> editOf(Kind kind, const std::string& text, Console& console, int& status) {
    tools::ArrangeEdit edit{kind};
    const std::size_t split = text.find(kind == Kind::Put ? '=' : ':');
    const std::optional<std::size_t> first = slotOf(std::string_view(text).substr(0, split));
    std::optional<std::size_t> second = 0;
    if (kind == Kind::Move || kind == Kind::Swap) {
        second = split == std::string::npos ? std::nullopt : slotOf(std::string_view(text).substr(split + 1));
    }
    const bool wellFormed = first && second && (kind == Kind::Clear) == (split == std::string::npos);
    if (!wellFormed) {
        note(console) << optionOf(kind) << " takes slots 1 to 128, not \"" << printablePath(text)
                    << "\"; see 'orbelune-cli arrange --help'\n";
        status = kExitUsage;
        return std::nullopt;
    }
    edit.slot = *first;
    edit.other = *second;
    if (kind == Kind::Put) {
        edit.program = programAt(text.substr(split + 1), console);
        if (!edit.program) {
            status = kExitRefused;
            return std::nullopt;
        }
    }
    return edit;
}


}  // namespace

int runArrange(const Arranging& a, Console& console) {
    sysex::PrivateTempFolder temp;
    const auto taken = takeSourceAsItIs(a.source, temp, console);
    if (!taken || (!a.dryRun && refusesOverwritingSource(a.destination, a.source, *taken, console))) {
        return kExitRefused;
    }
    std::vector<tools::ArrangeEdit> edits;
    for (const auto& [kind, text] : a.edits) {
        int status = 0;
        std::optional<tools::ArrangeEdit> edit = editOf(kind, text, console, status);
        if (!edit) return status;
        edits.push_back(std::move(*edit));
    }
    const tools::Arrangement arrangement =
        tools::arrangeBank(taken->programs, edits);
    const model::BankDocument& document = arrangement.document;
    if (document.placedByPosition()) {
        note(console) << "the programs' numbers in " << printablePath(a.source.string())
                    << " repeat or are missing: they are taken in the file's order, numbered by their slots\n";
    }

    for (const std::size_t k : arrangement.unchanged) {
        note(console) << optionOf(a.edits[k].first) << " \"" << printablePath(a.edits[k].second)
                    << "\" changed nothing\n";
    }
    const model::Selection gaps = document.gaps();
    if (!gaps.empty()) {
        note(console) << "empty slots, left out of the file while every program keeps its slot:";
        for (const std::size_t slot : gaps) console.err << " " << model::slotName(document.bankByte(), slot);
        console.err << "\n";
    }
    const model::Bank bank = document.saved();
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
    return writeDestination(a.destination, temp, console, [&](const std::filesystem::path& out) {
        return tools::replaceDestination(out, bank.bytes(), {model::Done::BankArranged});
    });
}

}  // namespace orbelune::cli
