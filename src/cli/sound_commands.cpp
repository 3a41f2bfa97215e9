// SPDX-License-Identifier: MIT
#include "cli/sound_commands.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <iomanip>

#include "cli/command_files.h"
#include "cli/formatted.h"
#include "cli/json_shapes.h"
#include "export/json.h"
#include "cli/printable.h"
#include "cli/similar_command.h"
#include "cli/standard_streams.h"
#include "model/fingerprint_text.h"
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

// These words are the match values and the summary keys of the JSON as well as a column of the
// text, so changing one changes both outputs. OnlyInB leaves the switch for the last return, which
// gives the function a result on every path.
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

namespace {

// A copy renamed and written: its success, or the names for a script.
struct RenameReport {
    // Borrowed, not owned: the request must outlive the report. runRename builds and prints the
    // report within one call, while its own argument is still alive.
    const Renaming* request;
    std::string oldName;
    std::string newName;
    std::string said;
};

void writeRenameJson(const RenameReport& r, exporting::JsonWriter& json) {
    json.beginObject();
    json.key("source").string(r.request->source.string());
    json.key("destination").string(r.request->destination.string());
    json.key("position").number(r.request->shownPosition);
    json.key("old_name").name(r.oldName);
    json.key("new_name").name(r.newName);
    json.endObject();
}

}  // namespace

// The name is checked before the source is read, and the position before the destination is
// written, so a bad request leaves no output file behind.
int runRename(const Renaming& r, CommandFiles& files) {
    Console& console = files.console();
    if (std::optional<tools::reason::BadName> refusal = tools::refusalOfName(r.name)) return reportOutcome(*refusal, console);
    files.willWrite(r.destination);
    const auto taken = files.takeAsItIs(r.source, printablePath(r.source.string()));
    if (!taken) return files.exitStatus();
    // The position shown counts from 1, the index from 0. A shown position of 0 gives -1, which
    // becomes the largest std::size_t, so the one range check below refuses it along with
    // positions past the end.
    const auto position = static_cast<std::size_t>(r.shownPosition - 1);
    const std::vector<model::Program>& programs = taken->programs.programs();
    if (position >= programs.size()) return reportOutcome(tools::noSuchProgram(position, programs.size(), taken->kind == sysex::DumpKind::Bank), console);
    // This copy serves the report alone: its name is read back after setName, so the report gives
    // the name as the program holds it. The file itself is made from the dump taken in and the
    // name requested.
    model::Program renamed = programs[position];
    renamed.setName(r.name);

    const Written written = files.writeFor(r.destination, [&](const std::filesystem::path& out) {
        return tools::writeRenamedCopy(taken->dump, taken->kind, position, r.name, out);
    });
    // A failed write returns its own status here, so success is never reported for a copy that was
    // not written.
    if (written.status != 0) return written.status;
    print(RenameReport{&r, programs[position].name(), renamed.name(), written.said},
          Formatters<RenameReport>{sayWhatWasWritten<RenameReport>, writeRenameJson}, r.json,
          reportStream(r.destination, console));
    return 0;
}

int runCompare(const Comparing& c, CommandFiles& files) {
    Console& console = files.console();
    // Comes before the branch for the distance, so that it covers both kinds of comparison:
    // standard input can be read to its end only once and cannot serve as A and B.
    if (files.namesStandardInputTwice({c.a.string(), c.b.string()})) return files.exitStatus();
    if (c.distance) return runDistance(c.a.string(), c.b.string(), c.json, files);
    // Said with the file's name: A or B.
    const auto a = files.takeAsItIs(c.a, c.a.string());
    if (!a) return files.exitStatus();
    const auto b = files.takeAsItIs(c.b, c.b.string());
    if (!b) return files.exitStatus();
    return reportComparison({c.a.string(), a->programs}, {c.b.string(), b->programs}, c, console);
}

namespace {

// Each value of a match the reports count. reportComparison sets a zero for each and the JSON
// summary walks them in this order; a value left out here would make the lookups with at throw.
constexpr tools::PositionMatch kMatches[] = {tools::PositionMatch::Same, tools::PositionMatch::RenamedOnly,
                                             tools::PositionMatch::Different, tools::PositionMatch::OnlyInA,
                                             tools::PositionMatch::OnlyInB};

// Two dumps compared, position by position.
struct ComparisonReport {
    std::string labelA;
    std::string labelB;
    tools::Comparison comparison;
    // With --params: what differs at each position whose sound differs.
    bool withParameters = false;
    // Keyed by position from 0, and filled only where the sounds differ and parameters were asked
    // for; elsewhere there is no entry.
    std::map<std::size_t, std::vector<model::ParameterChange>> changes;
    std::map<tools::PositionMatch, std::size_t> counts;

    // The empty list is static because a reference is returned: a local one would be gone by the
    // time the caller used it. Callers can thus loop over any position without asking whether it
    // has changes.
    const std::vector<model::ParameterChange>& changesAt(std::size_t position) const {
        static const std::vector<model::ParameterChange> kNone;
        const auto at = changes.find(position);
        return at == changes.end() ? kNone : at->second;
    }
};

void writeComparisonJson(const ComparisonReport& r, exporting::JsonWriter& json) {
    json.beginObject(exporting::JsonWriter::Layout::Lines);
    json.key("a").string(r.labelA);
    json.key("b").string(r.labelB);
    json.key("positions").beginArray(exporting::JsonWriter::Layout::Items);
    for (const tools::PositionComparison& p : r.comparison.positions) {
        json.beginObject();
        json.key("position").number(p.position + 1);
        json.key("match").string(matchName(p.match));
        json.key("name_a");
        // A position that only one dump has gets null for the other's name, which a script can
        // tell apart from a name that is empty.
        if (p.match == tools::PositionMatch::OnlyInB) json.null(); else json.name(p.nameA);
        json.key("name_b");
        if (p.match == tools::PositionMatch::OnlyInA) json.null(); else json.name(p.nameB);
        // The key appears only where parameters were asked for and the sounds differ, so its
        // absence does not mean that two sounds were compared and found equal.
        if (r.withParameters && p.match == tools::PositionMatch::Different) {
            json.key("parameters").beginArray();
            for (const model::ParameterChange& change : r.changesAt(p.position)) writeParameterChange(json, change);
            json.endArray();
        }
        json.endObject();
    }
    json.endArray();
    json.key("moved").beginArray();
    for (const tools::MovedSound& moved : r.comparison.moved) {
        json.beginObject().key("position_b").number(moved.positionB + 1).key("position_a").number(moved.positionA + 1);
        json.endObject();
    }
    json.endArray();
    json.key("summary").beginObject();
    // The summary holds a number for each kind of match, zeros included, so its keys are the same
    // for each comparison. Its \"moved\" is a count, while the outer \"moved\" is the list.
    for (const tools::PositionMatch match : kMatches) json.key(matchName(match)).number(r.counts.at(match));
    json.key("moved").number(r.comparison.moved.size());
    json.endObject().endObject();
}

// Positions that match fully get no row, but the closing line counts them. Two equal dumps
// therefore print no position rows, only the sounds found elsewhere, if there are some, and the
// totals.
void writeComparisonText(const ComparisonReport& r, std::ostream& out) {
    for (const auto& p : r.comparison.positions) {
        if (p.match == tools::PositionMatch::Same) continue;
        // setw lasts for one value, but left stays set on the stream; without right the next row's
        // number would stand at the wrong edge of its five columns. An empty name of A becomes 16
        // spaces, so that B's name keeps its column.
        out << std::setw(5) << p.position + 1 << "  " << std::left << std::setw(10) << matchName(p.match)
            << std::right << "  " << printableName(p.nameA.empty() ? std::string(16, ' ') : p.nameA) << "  "
            << printableName(p.nameB) << "\n";
        // Needs no test for the option: without it there are no entries, and the loop runs zero
        // times. Either side of a change may be absent, hence the words in place of a value.
        for (const model::ParameterChange& change : r.changesAt(p.position)) {
            out << "         " << change.parameter->name << ": " << (change.from ? change.from->text : "(not in A)")
                << " \u2192 " << (change.to ? change.to->text : "(not in B)") << "\n";
        }
    }
    for (const auto& m : r.comparison.moved) {
        out << "B " << m.positionB + 1 << " has the sound of A " << m.positionA + 1 << "\n";
    }
    const auto count = [&r](tools::PositionMatch match) { return r.counts.at(match); };
    out << tools::counted(r.comparison.positions.size(), "position", "positions") << ": " << count(tools::PositionMatch::Same) << " same, "
        << count(tools::PositionMatch::RenamedOnly) << " renamed only, " << count(tools::PositionMatch::Different)
        << " different, " << count(tools::PositionMatch::OnlyInA) << " only in A, "
        << count(tools::PositionMatch::OnlyInB) << " only in B; " << r.comparison.moved.size()
        << " sounds of B elsewhere in A\n";
}

// A group of places that hold one sound, in files read to the bottom.
struct DuplicatesReport {
    std::vector<tools::SoundGroup> groups;
    std::size_t filesRead = 0;
    std::size_t skipped = 0;
    // The closing count, which -q leaves out.
    bool withCount = true;
};

// Writes the groups alone: the counts of files read and skipped appear only in the text form.
void writeDuplicatesJson(const DuplicatesReport& r, exporting::JsonWriter& json) {
    json.beginArray(exporting::JsonWriter::Layout::Lines);
    for (const tools::SoundGroup& group : r.groups) {
        json.beginObject();
        json.key("sound").string(model::fingerprintText(group.sound));
        json.key("places").beginArray(exporting::JsonWriter::Layout::Items);
        for (const tools::ProgramPlace& place : group.places) {
            json.beginObject();
            writeProgramPlace(json, place.file.string(), place.position);
            json.key("name").name(place.name);
            json.endObject();
        }
        json.endArray().endObject();
    }
    json.endArray();
}

void writeDuplicatesText(const DuplicatesReport& r, std::ostream& out) {
    for (const tools::SoundGroup& group : r.groups) {
        out << "sound " << model::fingerprintText(group.sound) << ", " << group.places.size() << " places:\n";
        for (const tools::ProgramPlace& place : group.places) {
            out << "  " << printableName(place.name) << "  " << printablePath(place.file.string()) << ":"
                << place.position + 1 << "\n";
        }
    }
    // Only the closing count is left out; the groups above are the result and are printed even
    // when quiet.
    if (!r.withCount) return;
    out << tools::counted(r.groups.size(), "sound", "sounds") << " in more than one place, in "
        << tools::counted(r.filesRead, "file", "files");
    if (r.skipped) out << " (" << r.skipped << " skipped)";
    out << "\n";
}

}  // namespace

// Shared by compare and by callers that already hold two banks. It gathers the counts and changes
// in one pass first, so the writers only read the finished report. Differences are a result, not a
// failure: the status is 0 whatever was found.
int reportComparison(const ComparedSide& a, const ComparedSide& b, const Comparing& c, Console& console) {
    ComparisonReport report{a.label, b.label, tools::compareBanks(a.programs, b.programs), c.parameters, {}, {}};
    // Set to zero up front because the writers look counts up with at, which throws for a missing
    // key; a kind that never occurs would otherwise have none.
    for (const tools::PositionMatch match : kMatches) report.counts[match] = 0;
    for (const auto& p : report.comparison.positions) {
        ++report.counts[p.match];
        // Where the sounds differ, what differs in them.
        if (c.parameters && p.match == tools::PositionMatch::Different) {
            // Both lookups hold because Different means that A and B each have this position; for
            // one that is only in A or only in B, one of them would throw.
            report.changes[p.position] =
                model::differingParameters(a.programs.programs().at(p.position), b.programs.programs().at(p.position));
        }
    }
    print(report, Formatters<ComparisonReport>{writeComparisonText, writeComparisonJson}, c.json, console.out);
    return 0;
}

// Feeds the programs of all readable files into one finder, so a sound is matched within a file as
// well as between files. The groups are asked for only after the last file is in.
int runDupes(const DuplicateSearch& d, CommandFiles& files) {
    Console& console = files.console();
    const tools::GatheredFiles gathered = tools::gatherSysExFiles(d.named);
    for (const auto& [path, why] : gathered.unreadable) {
        note(console) << printablePath(path.string()) << ": " << why << "\n";
    }
    for (const std::filesystem::path& path : gathered.missing) {
        note(console) << printablePath(path.string()) << ": No such file or directory\n";
    }
    tools::DuplicateFinder finder;
    DuplicatesReport report;
    for (const std::filesystem::path& file : gathered.files) {
        const sysex::CheckedDump checked = sysex::checkDumpAsItIs(file);
        if (checked.refusal) {
            ++report.skipped;
            note(console) << printablePath(file.string())
                        << ": skipped: " << tools::textOnOneLine(*checked.refusal) << "\n";
            continue;
        }
        const std::vector<model::Program> programs = sysex::programsOf(checked.check.dump, checked.check.kind);
        for (std::size_t k = 0; k < programs.size(); ++k) {
            // The sound's fingerprint is what programs are grouped by; file, index and name go
            // along to say where each one is.
            finder.add(programs[k].fingerprints().sound, {file, k, programs[k].name()});
        }
    }
    report.groups = finder.groups();
    // Cannot go below zero, as each file is skipped at most once: 10 files gathered with 2 refused
    // gives 8 read.
    report.filesRead = gathered.files.size() - report.skipped;
    report.withCount = !console.quiet;
    print(report, Formatters<DuplicatesReport>{writeDuplicatesText, writeDuplicatesJson}, d.json, console.out);
    // A path that is not there is most likely mistyped: the groups would
    // be missing its programs.
    return gathered.missing.empty() && gathered.unreadable.empty() ? 0 : kExitRefused;
}

}  // namespace orbelune::cli
