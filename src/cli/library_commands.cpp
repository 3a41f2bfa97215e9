// SPDX-License-Identifier: MIT
#include "cli/library_commands.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "cli/command_files.h"
#include "export/json.h"
#include "cli/printable.h"
#include "model/parameter_condition.h"
#include "library/library.h"
#include "library/messages.h"
#include "model/parameters.h"
#include "library/sqlite.h"
#include "sysex/bank_reading.h"
#include "sysex/load_rules.h"
#include "tools/counted.h"
#include "tools/outcome.h"
#include "tools/whole_number.h"

namespace orbelune::cli {
namespace {

using library::ProgramRow;

void writeJsonRows(const std::vector<ProgramRow>& rows, exporting::JsonWriter& json) {
    json.beginArray(exporting::JsonWriter::Layout::Items);
    for (const ProgramRow& row : rows) {
        json.beginObject();
        json.key("file").string(row.file.string());
        // Positions are kept from 0 and shown from 1, so file and position together read as the
        // FILE:N that soundOf accepts.
        json.key("position").number(row.position + 1);
        json.key("kind").string(row.kind);
        json.key("bank").maybe(row.bankLetter);
        json.key("number").maybe(row.number);
        json.key("name").string(row.name);  // UTF-8 already
        json.key("sound").string(soundText(row.sound));
        json.key("category");
        // A row without a category gives null rather than a made-up name, so a script can tell it
        // from a real category.
        if (row.category) json.string(model::categoryName(*row.category)); else json.null();
        json.endObject();
    }
    json.endArray();
}

void writeTextRow(const ProgramRow& row, std::ostream& out) {
    std::string slot = "-";
    // A slot needs both parts: letter B with number 12 gives "B-12", and a row that lacks either
    // keeps the "-".
    if (row.bankLetter && row.number) {
        slot.assign(1, *row.bankLetter);
        slot.append("-").append(std::to_string(*row.number));
    }
    const std::string category = row.category ? model::categoryName(*row.category) : "-";
    // Pads the slot to 5 characters, the width of "A-128", and the category to 7. A wider text
    // gets no padding, and the size tests keep the unsigned subtraction from wrapping. The row
    // ends in FILE:N, with N from 1.
    out << "  " << printableName(row.name) << "  " << slot << std::string(slot.size() < 5 ? 5 - slot.size() : 0, ' ')
        << "  " << category << std::string(category.size() < 7 ? 7 - category.size() : 0, ' ') << "  " << printablePath(row.file.string()) << ":" << row.position + 1 << "\n";
}

// The sound of FILE's first program, or of FILE:N's program N.
std::optional<std::uint64_t> soundOf(const std::string& place, Console& console) {
    const std::optional<NamedPlace> named = namedPlace(place, console);
    // namedPlace has printed its refusal by now, so nothing more is said. Each way out of this
    // function without a sound leaves a message behind, which lets the caller return just a
    // status.
    if (!named) return std::nullopt;
    const std::filesystem::path& file = named->file;
    // A place without a number means the first program.
    const std::size_t position = named->position.value_or(0);
    const sysex::CheckedDump checked = sysex::checkDumpAsItIs(file);
    if (checked.refusal) {
        reportOutcome(*checked.refusal, console, file.string());
        return std::nullopt;
    }
    const std::vector<model::Program> programs = sysex::programsOf(checked.check.dump, checked.check.kind);
    // Tested before programs is indexed below. With four programs in the file, FILE:4 is position
    // 3 and passes, while FILE:5 is position 4 and is refused.
    if (position >= programs.size()) {
        reportOutcome(tools::noSuchProgram(position, programs.size(), checked.check.kind == sysex::DumpKind::Bank),
                      console, printablePath(file.string()));
        return std::nullopt;
    }
    return programs[position].fingerprints().sound;
}

int add(library::Library& index, const LibraryRequest& r, Console& console) {
    const library::AddReport report = index.add(r.added);
    std::ostream& out = console.out;
    if (r.json) {
        exporting::JsonWriter json(out);
        json.beginObject();
        // The keys are what scripts depend on, so a renamed field of the report should keep its
        // key here.
        json.key("files_seen").number(report.filesSeen);
        json.key("files_indexed").number(report.filesIndexed);
        json.key("files_unchanged").number(report.filesUnchanged);
        json.key("files_dropped").number(report.filesDropped);
        json.key("programs_indexed").number(report.programsIndexed);
        json.key("refused").beginArray();
        for (const auto& [file, why] : report.refused) {
            json.beginObject().key("file").string(file.string()).key("reason").string(why).endObject();
        }
        json.endArray().endObject();
        out << "\n";
        return 0;
    }
    // Notes go through note() and the count line to console.out, so the result and the remarks
    // about single files stay apart.
    for (const auto& [file, why] : report.refused) {
        note(console) << printablePath(file.string()) << ": not indexed: " << why << "\n";
    }
    for (const std::filesystem::path& path : report.missing) {
        note(console) << printablePath(path.string())
                    << ": No such file or directory, and the library holds nothing there\n";
    }
    // This test covers the count line alone; the notes above are passed on whether or not quiet is
    // set.
    if (!console.quiet) {
        out << tools::counted(report.filesIndexed, "file", "files") << " indexed ("
            << tools::counted(report.programsIndexed, "program", "programs") << "), " << report.filesUnchanged
            << " unchanged, " << report.filesDropped << " dropped, " << report.refused.size() << " refused\n";
    }
    // Files that were refused do not change this status, since the rest were still indexed. A
    // named path that does not exist does change it.
    return report.missing.empty() ? 0 : kExitRefused;
}

int listRows(const std::vector<ProgramRow>& rows, const LibraryRequest& r, Console& console) {
    if (r.json) {
        // An empty result is still a success: JSON gives an empty array, text gives a count of 0,
        // and the status is 0 either way.
        exporting::JsonWriter json(console.out, 2);
        writeJsonRows(rows, json);
        console.out << "\n";
        return 0;
    }
    for (const ProgramRow& row : rows) writeTextRow(row, console.out);
    if (!console.quiet) console.out << tools::counted(rows.size(), "program", "programs") << "\n";
    return 0;
}

// The two overloads let listGroups serve both shapes of group: a plain list of rows, as for
// duplicates, and a name paired with its rows. They return references into the group, so the group
// must outlive their use.
const std::vector<ProgramRow>& rowsOfGroup(const std::vector<ProgramRow>& group) { return group; }
const std::vector<ProgramRow>& rowsOfGroup(const std::pair<std::string, std::vector<ProgramRow>>& named) {
    return named.second;
}

// title writes the group's own member (sound or name) in JSON, or its title line.
template <typename Groups, typename Title>
int listGroups(const Groups& groups, const LibraryRequest& r, Console& console, Title&& title) {
    std::ostream& out = console.out;
    if (r.json) {
        exporting::JsonWriter json(out);
        json.beginArray(exporting::JsonWriter::Layout::Lines);
        for (const auto& group : groups) {
            json.beginObject();
            // title must write one key with its value here, between beginObject and "places".
            // Writing nothing else to the stream keeps the JSON valid.
            title(group, &json);
            json.key("places");
            writeJsonRows(rowsOfGroup(group), json);
            json.endObject();
        }
        json.endArray();
        out << "\n";
        return 0;
    }
    for (const auto& group : groups) {
        // A null writer asks for the text form. title must not end the line, because the number of
        // places is added to it next.
        title(group, nullptr);
        out << ", " << rowsOfGroup(group).size() << " places:\n";
        for (const ProgramRow& row : rowsOfGroup(group)) writeTextRow(row, out);
    }
    return 0;
}

// Carries out one action on an opened library and returns the exit status. Every action but Stats
// returns from inside the switch; Stats breaks out to the code after it.
int run(library::Library& index, const LibraryRequest& r, Console& console) {
    std::ostream& out = console.out;
    switch (r.action) {
        case LibraryRequest::Action::Add:
            return add(index, r, console);
        case LibraryRequest::Action::Remove:
        case LibraryRequest::Action::Prune: {
            // Both calls give the number of files dropped, so the two actions share one report.
            // Remove works from the paths in the request, Prune takes none.
            const std::size_t dropped =
                r.action == LibraryRequest::Action::Remove ? index.remove(r.removed) : index.prune();
            if (r.json) {
                exporting::JsonWriter(out).beginObject().key("files_dropped").number(dropped).endObject();
                out << "\n";
            } else if (!console.quiet) {
                out << tools::counted(dropped, "file", "files") << " dropped from the library\n";
            }
            return 0;
        }
        case LibraryRequest::Action::Find: {
            // A sound, when given, decides the search alone: the text, category and conditions are
            // read only in this branch.
            if (r.sound.empty()) {
                library::ProgramQuery query;
                query.text = r.text;
                if (!r.category.empty()) {
                    const auto category = model::parseCategory(r.category);
                    // A category that cannot be parsed ends the command before the library is
                    // searched, with the parser's own failure as the message. An empty one never
                    // gets here and leaves the query without that limit.
                    if (!category) return reportOutcome(category.failure(), console);
                    query.category = *category;
                }
                // The conditions are taken in the order given, and the first that fails to parse
                // ends the command, so a search never runs with part of them.
                for (const std::string& text : r.conditions) {
                    const auto condition = model::parseCondition(text);
                    if (!condition) return reportOutcome(condition.failure(), console);
                    query.conditions.push_back(*condition);
                }
                return listRows(index.find(query), r, console);
            }
            const std::optional<std::uint64_t> sound = soundOf(r.sound, console);
            // Tests whether there is a sound, not its value, so a sound of 0 would be searched for
            // too. When there is none, soundOf has already printed why and just the status is left
            // to give.
            return sound ? listRows(index.withSound(*sound), r, console) : kExitRefused;
        }
        case LibraryRequest::Action::Dupes:
            // The group's title is read from its first row, which needs a group with at least one
            // row and the same sound throughout.
            return listGroups(index.duplicateGroups(), r, console, [&](const std::vector<ProgramRow>& g, exporting::JsonWriter* json) {
                if (json) json->key("sound").string(soundText(g.front().sound));
                else out << "sound " << soundText(g.front().sound);
            });
        case LibraryRequest::Action::Names:
            // Here the name comes from the pair, not from a row. JSON gets it as it is and leaves
            // escaping to the writer, while the text form passes it through printableName before
            // quoting it.
            return listGroups(index.sharedNames(), r, console,
                              [&](const std::pair<std::string, std::vector<ProgramRow>>& g, exporting::JsonWriter* json) {
                                  if (json) {
                                      json->key("name").string(g.first);
                                  } else {
                                      out << "\"" << printableName(g.first) << "\"";
                                  }
                              });
        case LibraryRequest::Action::Stats:
            break;
    }
    const library::LibraryStats stats = index.stats();
    if (r.json) {
        exporting::JsonWriter json(out);
        json.beginObject();
        json.key("files").number(stats.files).key("programs").number(stats.programs).key("sounds").number(stats.sounds);
        json.key("bytes").number(stats.bytes).key("files_gone").number(stats.filesGone);
        json.key("categories").beginObject();
        // The category may be missing: programs without one are counted under "unknown", in JSON
        // and in text alike.
        for (const auto& [category, programs] : stats.categories) {
            json.key(category ? model::categoryName(*category) : "unknown").number(programs);
        }
        json.endObject().endObject();
        out << "\n";
    } else {
        out << "files:    " << stats.files << "\nprograms: " << stats.programs << "\nsounds:   " << stats.sounds
            << "\nsize:     " << stats.bytes << " bytes\n";
        if (!stats.categories.empty()) out << "categories:\n";
        for (const auto& [category, programs] : stats.categories) {
            const std::string name = category ? model::categoryName(*category) : "unknown";
            // Lines the counts up: a name of 4 letters gets 5 spaces after its colon, and one of 9
            // or more gets a single space, so name and count never run together.
            out << "  " << name << ":" << std::string(name.size() < 9 ? 9 - name.size() : 1, ' ') << programs << "\n";
        }
        // Left out when the count is 0, unlike the JSON form, which always carries "files_gone".
        if (stats.filesGone) {
            out << "gone:     " << tools::counted(stats.filesGone, "file", "files") << " no longer there ('library prune' drops them)\n";
        }
    }
    return 0;
}

}  // namespace

int runLibrary(const LibraryRequest& request, Console& console) {
    const std::filesystem::path file = request.library.empty() ? library::defaultLibraryPath() : request.library;
    // Reached when no file was given and no default place could be worked out; testing here keeps
    // an empty path from going further.
    if (file.empty()) {
        note(console) << "the library has no place: set HOME or XDG_DATA_HOME, or give --library FILE\n";
        return kExitRefused;
    }
    // The default place is made when missing; a folder typed by hand is not,
    // so that a typing mistake creates nothing.
    std::error_code error;
    // A bare file name has an empty parent path, which is_directory would not accept, so the
    // current folder stands in for it.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    // The error code form does not throw: a folder that cannot be looked at counts as missing and
    // is refused with the same message.
    if (!request.library.empty() && !std::filesystem::is_directory(folder, error)) {
        note(console) << printablePath(file.string()) << ": the folder "
                    << printablePath(folder.string()) << " does not exist\n";
        return kExitRefused;
    }
    // Searches only read: a library in a folder the user may not write is
    // searched all the same, and none is made by a search.
    using Action = LibraryRequest::Action;
    // These three actions open the library for writing. A new action that changes it must be added
    // here, or it would run with read-only access.
    const bool changes =
        request.action == Action::Add || request.action == Action::Remove || request.action == Action::Prune;
    try {
        // Opened inside the try, so that a failure to open and a failure during the action end in
        // the same message and status. Output written before a later failure is not taken back.
        library::Library index(file, changes ? library::Access::ReadWrite : library::Access::ReadOnly);
        return run(index, request, console);
    } catch (const library::LibraryError& error) {
        note(console) << printablePath(file.string()) << ": "
                    << library::messageFor(error.failure()).text << "\n";
        return kExitRefused;
    }
}

}  // namespace orbelune::cli
