// SPDX-License-Identifier: MIT
#include "cli/sound_commands.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <iomanip>

#include "cli/command_files.h"
#include "cli/json_shapes.h"
#include "export/json.h"
#include "cli/printable.h"
#include "cli/standard_streams.h"
#include "model/parameters.h"
#include "sysex/bank_reading.h"
#include "sysex/load_rules.h"
#include "tools/comparison.h"
#include "tools/counted.h"
#include "tools/duplicates.h"
#include "tools/messages.h"
#include "tools/renamer.h"
#include "tools/sysex_files.h"

namespace orbelune::cli {
namespace {

const char* matchName(tools::PositionMatch match) {
    switch (match) {
        case tools::PositionMatch::Same: return "same";
        case tools::PositionMatch::RenamedOnly: return "renamed";
        case tools::PositionMatch::Different: return "different";
        case tools::PositionMatch::OnlyInA: return "only-in-a";
        case tools::PositionMatch::OnlyInB: break;
    }
    return "only-in-b";
}

}  // namespace

int runRename(const Renaming& r, Console& console) {
    if (std::optional<tools::reason::BadName> refusal = tools::refusalOfName(r.name)) return reportOutcome(*refusal, console);
    sysex::PrivateTempFolder temp;
    const auto taken = takeSourceAsItIs(r.source, temp, console);
    if (!taken || refusesOverwritingSource(r.destination, r.source, *taken, console)) return kExitRefused;
    const auto position = static_cast<std::size_t>(r.shownPosition - 1);
    const std::vector<model::Program>& programs = taken->programs.programs();
    if (position >= programs.size()) return reportOutcome(tools::noSuchProgram(position, programs.size(), taken->kind == sysex::DumpKind::Bank), console);
    const std::string oldName = programs[position].name();
    model::Program renamed = programs[position];
    renamed.setName(r.name);

    Console writing = console;
    writing.quiet = console.quiet || r.json;
    const int status = writeDestination(r.destination, temp, writing, [&](const std::filesystem::path& out) {
        return tools::writeRenamedCopy(taken->dump, taken->kind, position, r.name, out);
    });
    if (status != 0 || !r.json) return status;
    // Never after the dump on standard output, where it would read as part of it.
    std::ostream& out = isStandardStream(r.destination) ? console.err : console.out;
    exporting::JsonWriter json(out);
    json.beginObject();
    json.key("source").string(r.source.string());
    json.key("destination").string(r.destination.string());
    json.key("position").number(r.shownPosition);
    json.key("old_name").name(oldName);
    json.key("new_name").name(renamed.name());
    json.endObject();
    out << "\n";
    return 0;
}

int runCompare(const Comparing& c, Console& console) {
    sysex::PrivateTempFolder temp;
    // Said with the file's name: A or B.
    const auto a = takeSourceAsItIs(c.a, temp, console, c.a.string());
    if (!a) return kExitRefused;
    const auto b = takeSourceAsItIs(c.b, temp, console, c.b.string());
    if (!b) return kExitRefused;
    return reportComparison({c.a.string(), a->programs}, {c.b.string(), b->programs}, c, console);
}

int reportComparison(const ComparedSide& a, const ComparedSide& b, const Comparing& c, Console& console) {
    const tools::Comparison comparison = tools::compareBanks(a.programs, b.programs);
    const model::Bank& programsA = a.programs;
    const model::Bank& programsB = b.programs;
    // Where the sounds differ, what differs in them.
    const auto differences = [&](const tools::PositionComparison& p) {
        if (!c.parameters || p.match != tools::PositionMatch::Different) return std::vector<model::ParameterChange>{};
        return model::differingParameters(programsA.programs().at(p.position), programsB.programs().at(p.position));
    };

    std::map<tools::PositionMatch, std::size_t> counts;
    for (const auto& p : comparison.positions) ++counts[p.match];
    std::ostream& out = console.out;
    if (c.json) {
        exporting::JsonWriter json(out);
        json.beginObject(exporting::JsonWriter::Layout::Lines);
        json.key("a").string(a.label);
        json.key("b").string(b.label);
        json.key("positions").beginArray(exporting::JsonWriter::Layout::Items);
        for (const tools::PositionComparison& p : comparison.positions) {
            json.beginObject();
            json.key("position").number(p.position + 1);
            json.key("match").string(matchName(p.match));
            json.key("name_a");
            if (p.match == tools::PositionMatch::OnlyInB) json.null(); else json.name(p.nameA);
            json.key("name_b");
            if (p.match == tools::PositionMatch::OnlyInA) json.null(); else json.name(p.nameB);
            if (c.parameters && p.match == tools::PositionMatch::Different) {
                json.key("parameters").beginArray();
                for (const model::ParameterChange& change : differences(p)) writeParameterChange(json, change);
                json.endArray();
            }
            json.endObject();
        }
        json.endArray();
        json.key("moved").beginArray();
        for (const tools::MovedSound& moved : comparison.moved) {
            json.beginObject().key("position_b").number(moved.positionB + 1).key("position_a").number(moved.positionA + 1);
            json.endObject();
        }
        json.endArray();
        json.key("summary").beginObject();
        for (const tools::PositionMatch match : {tools::PositionMatch::Same, tools::PositionMatch::RenamedOnly,
                                                 tools::PositionMatch::Different, tools::PositionMatch::OnlyInA,
                                                 tools::PositionMatch::OnlyInB}) {
            json.key(matchName(match)).number(counts[match]);
        }
        json.key("moved").number(comparison.moved.size());
        json.endObject().endObject();
        out << "\n";
        return 0;
    }
    for (const auto& p : comparison.positions) {
        if (p.match == tools::PositionMatch::Same) continue;
        out << std::setw(5) << p.position + 1 << "  " << std::left << std::setw(10) << matchName(p.match)
            << std::right << "  " << printableName(p.nameA.empty() ? std::string(16, ' ') : p.nameA) << "  "
            << printableName(p.nameB) << "\n";
        for (const model::ParameterChange& change : differences(p)) {
            out << "         " << change.parameter->name << ": " << change.from.text << " \u2192 " << change.to.text << "\n";
        }
    }
    for (const auto& m : comparison.moved) {
        out << "B " << m.positionB + 1 << " has the sound of A " << m.positionA + 1 << "\n";
    }
    out << comparison.positions.size() << " positions: " << counts[tools::PositionMatch::Same] << " same, "
        << counts[tools::PositionMatch::RenamedOnly] << " renamed only, " << counts[tools::PositionMatch::Different]
        << " different, " << counts[tools::PositionMatch::OnlyInA] << " only in A, "
        << counts[tools::PositionMatch::OnlyInB] << " only in B; " << comparison.moved.size()
        << " sounds of B elsewhere in A\n";
    return 0;
}

int runDupes(const DuplicateSearch& d, Console& console) {
    const tools::GatheredFiles gathered = tools::gatherSysExFiles(d.named);
    for (const auto& [path, why] : gathered.unreadable) {
        note(console) << printablePath(path.string()) << ": " << why << "\n";
    }
    for (const std::filesystem::path& path : gathered.missing) {
        note(console) << printablePath(path.string()) << ": No such file or directory\n";
    }
    tools::DuplicateFinder finder;
    std::size_t refused = 0;
    for (const std::filesystem::path& file : gathered.files) {
        const sysex::CheckedDump checked = sysex::checkDumpAsItIs(file);
        if (checked.refusal) {
            ++refused;
            note(console) << printablePath(file.string())
                        << ": skipped: " << tools::textOnOneLine(*checked.refusal) << "\n";
            continue;
        }
        const std::vector<model::Program> programs = sysex::programsOf(checked.check.dump, checked.check.kind);
        for (std::size_t k = 0; k < programs.size(); ++k) {
            finder.add(programs[k].fingerprints().sound, {file, k, programs[k].name()});
        }
    }
    const std::vector<tools::SoundGroup> groups = finder.groups();
    // A path that is not there is most likely mistyped: the groups would
    // be missing its programs.
    const int status = gathered.missing.empty() && gathered.unreadable.empty() ? 0 : kExitRefused;
    std::ostream& out = console.out;
    if (d.json) {
        exporting::JsonWriter json(out);
        json.beginArray(exporting::JsonWriter::Layout::Lines);
        for (const tools::SoundGroup& group : groups) {
            json.beginObject();
            json.key("sound").string(soundText(group.sound));
            json.key("places").beginArray(exporting::JsonWriter::Layout::Items);
            for (const tools::ProgramPlace& place : group.places) {
                json.beginObject();
                json.key("file").string(place.file.string());
                json.key("position").number(place.position + 1);
                json.key("name").name(place.name);
                json.endObject();
            }
            json.endArray().endObject();
        }
        json.endArray();
        out << "\n";
        return status;
    }
    for (const tools::SoundGroup& group : groups) {
        out << "sound " << soundText(group.sound) << ", " << group.places.size() << " places:\n";
        for (const tools::ProgramPlace& place : group.places) {
            out << "  " << printableName(place.name) << "  " << printablePath(place.file.string()) << ":"
                << place.position + 1 << "\n";
        }
    }
    if (!console.quiet) {
        out << tools::counted(groups.size(), "sound", "sounds") << " in more than one place, in "
            << tools::counted(gathered.files.size() - refused, "file", "files");
        if (refused) out << " (" << refused << " skipped)";
        out << "\n";
    }
    return status;
}

}  // namespace orbelune::cli
