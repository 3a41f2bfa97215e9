// SPDX-License-Identifier: MIT
#include "cli/library_commands.h"

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "cli/json_shapes.h"
#include "cli/command_files.h"
#include "cli/formatted.h"
#include "cli/library_check_command.h"
#include "export/json.h"
#include "cli/printable.h"
#include "cli/signals_stop_the_library.h"
#include "cli/similar_command.h"
#include "cli/standard_streams.h"
#include "model/fingerprint_text.h"
#include "model/parameter_condition.h"
#include "library/adding.h"
#include "library/library.h"
#include "library/marks_copies.h"
#include "library/marks_file.h"
#include "library/marks_reader.h"
#include "library/search.h"
#include "library/set_bank.h"
#include "library/sharing.h"
#include "library/stats.h"
#include "library/messages.h"
#include "model/name_text.h"
#include "model/parameters.h"
#include "library/sqlite.h"
#include "sysex/bank_reading.h"
#include "sysex/load_rules.h"
#include "tools/counted.h"
#include "tools/outcome.h"
#include "tools/whole_number.h"
#include "tools/write_outcome.h"

namespace orbelune::cli {
namespace {

using library::ProgramRow;

using library::MarksOfRows;

void writeMarks(const library::SoundMarks& marks, exporting::JsonWriter& json) {
    json.key("favourite").boolean(marks.favourite);
    json.key("hidden").boolean(marks.hidden);
    json.key("tags").beginArray();
    for (const std::string& tag : marks.tags) json.string(tag);
    json.endArray();
    json.key("note").string(marks.note);
}

void writeJsonRow(const ProgramRow& row, MarksOfRows& marks, exporting::JsonWriter& json) {
    json.beginObject();
    writeProgramPlace(json, row.file.string(), row.position);
    json.key("kind").string(row.kind);
    json.key("bank").maybe(row.bankLetter);
    json.key("number").maybe(row.number);
    json.key("name").string(row.name);  // UTF-8 already
    json.key("sound").string(model::fingerprintText(row.sound));
    json.key("category");
    if (row.category) json.string(model::categoryName(*row.category)); else json.null();
    writeMarks(marks.of(row.sound), json);
    json.endObject();
}

void writeJsonRows(const std::vector<ProgramRow>& rows, MarksOfRows& marks, exporting::JsonWriter& json) {
    json.beginArray(exporting::JsonWriter::Layout::Items);
    for (const ProgramRow& row : rows) writeJsonRow(row, marks, json);
    json.endArray();
}

void writeTextRow(const ProgramRow& row, std::ostream& out) {
    std::string slot = "-";
    if (row.bankLetter && row.number) {
        slot.assign(1, *row.bankLetter);
        slot.append("-").append(std::to_string(*row.number));
    }
    const std::string category = row.category ? model::categoryName(*row.category) : "-";
    // The library keeps names as text; printableName takes a name's bytes.
    out << "  " << printableName(model::nameFromUtf8(row.name)) << "  " << slot << std::string(slot.size() < 5 ? 5 - slot.size() : 0, ' ')
        << "  " << category << std::string(category.size() < 7 ? 7 - category.size() : 0, ' ') << "  " << printablePath(row.file.string()) << ":" << row.position + 1 << "\n";
}

// What a search of the request looks among: its filters, and the hidden
// sounds only when asked for.
library::SearchScope scopeOf(const LibraryRequest& r) {
    library::SearchScope scope;
    scope.text = r.text;
    scope.favouritesOnly = r.favouritesOnly;
    scope.tags = r.tags;
    scope.withHidden = r.withHidden;
    return scope;
}

// The sound of FILE's first program, or of FILE:N's program N ("-" for
// standard input); nothing after saying why not, with the status to end with.
std::optional<std::uint64_t> soundOf(const std::string& place, CommandFiles& files, int& status) {
    const std::optional<model::Program> program = files.program(place);
    if (!program) {
        status = files.exitStatus();
        return std::nullopt;
    }
    return program->fingerprints().sound;
}

library::MarksChange marksChangeOf(const LibraryRequest& r) {
    library::MarksChange change;
    if (r.favourite || r.notFavourite) change.favourite = r.favourite;
    if (r.hide || r.show) change.hidden = r.hide;
    change.tagged = r.tagged;
    change.untagged = r.untagged;
    change.note = r.note;
    return change;
}

// What a request names besides the library (programs of files, the marks
// of a file, what is typed), read and checked before the library is opened:
// a mistake or a refusal leaves the library as it was, and makes none.
struct Named {
    // find's query, with its category and conditions.
    library::ProgramQuery query;
    // find --sound, mark FILE[:N]: the program's sound.
    std::optional<std::uint64_t> sound;
    // similar FILE[:N]: the program's sound, and its place, left out of
    // what is found.
    std::optional<model::SoundBytes> near;
    std::optional<tools::ProgramPlace> itself;
    // marks --import: the file's marks and sets.
    library::MarksFile imported;
    // set --add: the sounds of the programs named; set --move, from 1.
    std::vector<library::SetSound> added;
    std::size_t movedFrom = 0;
    std::size_t movedTo = 0;
};

// Nothing after saying why not, with the status to end with.
std::optional<Named> namedOf(const LibraryRequest& r, CommandFiles& files, int& status);

// A library's additions. Each refused or missing path is also named on
// standard error, whichever way the report is printed.
struct AddSummary {
    const library::AddReport& report;
    bool said;
};

void writeAddJson(const AddSummary& s, exporting::JsonWriter& json) {
    const library::AddReport& report = s.report;
    json.beginObject();
    json.key("files_seen").number(report.filesSeen);
    json.key("files_indexed").number(report.filesIndexed);
    json.key("files_unchanged").number(report.filesUnchanged);
    json.key("files_dropped").number(report.filesDropped);
    json.key("programs_indexed").number(report.programsIndexed);
    json.key("refused").beginArray();
    for (const auto& [file, why] : report.refused) {
        json.beginObject().key("file").string(file.string()).key("reason").string(why).endObject();
    }
    json.endArray();
    json.key("missing").beginArray();
    for (const std::filesystem::path& path : report.missing) json.string(path.string());
    json.endArray().endObject();
}

void writeAddText(const AddSummary& s, std::ostream& out) {
    if (!s.said) return;
    const library::AddReport& report = s.report;
    out << tools::counted(report.filesIndexed, "file", "files") << " indexed ("
        << tools::counted(report.programsIndexed, "program", "programs") << "), " << report.filesUnchanged
        << " unchanged, " << report.filesDropped << " dropped, " << report.refused.size() << " refused\n";
}

// What a Ctrl+C that stopped a command says: nothing of its change was
// written, or, come once the change was made, that it was.
void sayStopped(const std::filesystem::path& file, bool changed, Console& console) {
    note(console) << printablePath(file.string())
                  << (changed ? ": interrupted after the change was made\n"
                              : ": interrupted: the library was left as it was\n");
}

int add(library::Library& index, const LibraryRequest& r, const std::atomic<bool>* stop, Console& console) {
    const library::AddReport report = library::add(index, r.added, {}, stop);
    if (report.cancelled) {
        sayStopped(index.file(), false, console);
        return kExitRefused;
    }
    for (const auto& [file, why] : report.refused) {
        note(console) << printablePath(file.string()) << ": not indexed: " << why << "\n";
    }
    for (const std::filesystem::path& path : report.missing) {
        note(console) << printablePath(path.string())
                    << ": No such file or directory, and the library holds nothing there\n";
    }
    print(AddSummary{report, !console.quiet}, Formatters<AddSummary>{writeAddText, writeAddJson}, r.json, console.out);
    // A path that is not there is most likely mistyped, whichever way it is said.
    return report.missing.empty() ? 0 : kExitRefused;
}

// How many files a remove or a prune dropped.
struct DroppedFiles {
    std::size_t dropped;
    bool said;
};

void writeDroppedJson(const DroppedFiles& d, exporting::JsonWriter& json) {
    json.beginObject().key("files_dropped").number(d.dropped).endObject();
}

void writeDroppedText(const DroppedFiles& d, std::ostream& out) {
    if (d.said) out << tools::counted(d.dropped, "file", "files") << " dropped from the library\n";
}

// A program a search found, with its sound's marks for JSON.
struct FoundRow {
    const ProgramRow& row;
    MarksOfRows& marks;
};

void writeFoundJson(const FoundRow& found, exporting::JsonWriter& json) { writeJsonRow(found.row, found.marks, json); }
void writeFoundText(const FoundRow& found, std::ostream& out) { writeTextRow(found.row, out); }

// The programs a search finds, each printed as the search gives it, and in
// words their number after them. search: the search, given what to do with
// each row.
int listFound(library::Library& index, const LibraryRequest& r, Console& console,
              const std::function<void(const std::function<void(const ProgramRow&)>&)>& search) {
    // Before the search, so that its reads and the marks' are one.
    MarksOfRows marks(index);
    ItemPrinter<FoundRow> print(Formatters<FoundRow>{writeFoundText, writeFoundJson, 2}, r.json, console.out,
                                exporting::JsonWriter::Layout::Items);
    std::size_t found = 0;
    search([&](const ProgramRow& row) {
        print({row, marks});
        ++found;
    });
    print.finish();
    if (!r.json && !console.quiet) console.out << tools::counted(found, "program", "programs") << "\n";
    return 0;
}

// Places that share something: a sound (dupes) or a name (names).
struct SharingGroup {
    std::string sound;  // as model::fingerprintText writes it, or empty
    std::optional<std::string> name;
    const std::vector<ProgramRow>* rows;
    MarksOfRows* marks;
};

void writeGroupJson(const SharingGroup& group, exporting::JsonWriter& json) {
    json.beginObject();
    if (group.name) json.key("name").string(*group.name); else json.key("sound").string(group.sound);
    json.key("places");
    writeJsonRows(*group.rows, *group.marks, json);
    json.endObject();
}

void writeGroupText(const SharingGroup& group, std::ostream& out) {
    if (group.name) out << "\"" << printableName(model::nameFromUtf8(*group.name)) << "\""; else out << "sound " << group.sound;
    out << ", " << group.rows->size() << " places:\n";
    for (const ProgramRow& row : *group.rows) writeTextRow(row, out);
}

constexpr Formatters<SharingGroup> kGroupFormatters{writeGroupText, writeGroupJson};

void writeStatsJson(const library::LibraryStats& stats, exporting::JsonWriter& json) {
    json.beginObject();
    json.key("files").number(stats.files).key("programs").number(stats.programs).key("sounds").number(stats.sounds);
    json.key("bytes").number(stats.bytes).key("files_gone").number(stats.filesGone);
    json.key("categories").beginObject();
    for (const auto& [category, programs] : stats.categories) {
        json.key(category ? model::categoryName(*category) : "unknown").number(programs);
    }
    json.endObject().endObject();
}

void writeStatsText(const library::LibraryStats& stats, std::ostream& out) {
    out << "files:    " << stats.files << "\nprograms: " << stats.programs << "\nsounds:   " << stats.sounds
        << "\nsize:     " << stats.bytes << " bytes\n";
    if (!stats.categories.empty()) out << "categories:\n";
    for (const auto& [category, programs] : stats.categories) {
        const std::string name = category ? model::categoryName(*category) : "unknown";
        out << "  " << name << ":" << std::string(name.size() < 9 ? 9 - name.size() : 1, ' ') << programs << "\n";
    }
    if (stats.filesGone) {
        out << "gone:     " << tools::counted(stats.filesGone, "file", "files")
            << " no longer there ('library prune' drops them)\n";
    }
}

int find(library::Library& index, const LibraryRequest& r, const Named& named, Console& console) {
    if (named.sound) {
        library::SearchScope scope = scopeOf(r);
        scope.text.clear();
        return listFound(index, r, console, [&](const auto& each) {
            for (const ProgramRow& row : library::withSound(index, *named.sound, scope)) each(row);
        });
    }
    return listFound(index, r, console, [&](const auto& each) { library::forEachFound(index, named.query, each); });
}

// A sound's marks, in words or JSON.
struct MarksReport {
    std::uint64_t sound;
    const library::SoundMarks& marks;
};

void writeMarksText(const MarksReport& m, std::ostream& out) {
    const auto yes = [](bool on) { return on ? "yes" : "no"; };
    out << "sound:     " << model::fingerprintText(m.sound) << "\n";
    out << "favourite: " << yes(m.marks.favourite) << "\n";
    out << "hidden:    " << yes(m.marks.hidden) << "\n";
    out << "tags:      ";
    if (m.marks.tags.empty()) out << "-";
    for (std::size_t t = 0; t < m.marks.tags.size(); ++t) out << (t ? ", " : "") << printablePath(m.marks.tags[t]);
    out << "\nnote:      " << (m.marks.note.empty() ? std::string("-") : printablePath(m.marks.note)) << "\n";
}

void writeMarksJson(const MarksReport& m, exporting::JsonWriter& json) {
    json.beginObject().key("sound").string(model::fingerprintText(m.sound));
    writeMarks(m.marks, json);
    json.endObject();
}

// Changes the marks of the sound of the program named, or of a sound by its
// fingerprint, and shows them as they are then.
int mark(library::Library& index, const LibraryRequest& r, const Named& named, Console& console) {
    // Checked by the parser: 16 hex digits.
    const std::uint64_t sound = named.sound.value_or(model::fingerprintOfText(r.fingerprint).value_or(0));
    const library::MarksChange change = marksChangeOf(r);
    const library::SoundMarks marks =
        library::changesNothing(change) ? index.marksOf(sound) : index.changeMarks(sound, change);
    print(MarksReport{sound, marks}, Formatters<MarksReport>{writeMarksText, writeMarksJson}, r.json, console.out);
    return 0;
}

// The marks of sounds written to a file, or merged from one: the file, its
// size when written, how many sounds' marks and sets, and where an import
// put each set.
struct MarksMoved {
    std::string file;
    std::optional<std::size_t> bytes;
    std::size_t sounds = 0;
    std::size_t sets = 0;
    std::vector<library::ImportedSet> imported;
    // The words of its success, still to be said.
    std::string said;
};

const char* howWord(library::ImportedSet::How how) {
    switch (how) {
        case library::ImportedSet::How::Added: return "added";
        case library::ImportedSet::How::AlreadyThere: return "there already";
        case library::ImportedSet::How::NamedApart: return "named apart";
    }
    return "added";
}

void writeMarksMovedJson(const MarksMoved& m, exporting::JsonWriter& json) {
    json.beginObject();
    if (m.bytes) {
        json.key("destination").string(m.file).key("bytes").number(*m.bytes);
    } else {
        json.key("source").string(m.file);
    }
    json.key("sounds").number(m.sounds).key("sets").number(m.sets);
    if (!m.bytes) {
        json.key("imported_sets").beginArray();
        for (const library::ImportedSet& set : m.imported) {
            json.beginObject().key("set").string(set.name).key("kept_as").string(set.keptAs);
            json.key("how").string(howWord(set.how)).endObject();
        }
        json.endArray();
    }
    json.endObject();
}

// A line for each set an import put in, or found there already.
std::string importedSetsText(const std::vector<library::ImportedSet>& sets) {
    std::string text;
    for (const library::ImportedSet& set : sets) {
        std::string name = "\"";
        name.append(printablePath(set.name)).append("\"");
        switch (set.how) {
            case library::ImportedSet::How::Added: text += "\nSet " + name + " added"; break;
            case library::ImportedSet::How::AlreadyThere:
                text += "\nSet " + name + " is there already";
                if (set.keptAs != set.name) text += " as \"" + printablePath(set.keptAs) + "\"";
                break;
            case library::ImportedSet::How::NamedApart:
                text += "\nSet " + name + " added as \"" + printablePath(set.keptAs) + "\": the library's " + name +
                        " holds other sounds";
                break;
        }
    }
    return text;
}

constexpr Formatters<MarksMoved> kMarksMovedFormatters{sayWhatWasWritten<MarksMoved>, writeMarksMovedJson};

// Every mark written to a file of JSON ("-" for standard output), or the
// marks of such a file merged into the library's.
int exportOrImportMarks(library::Library& index, const LibraryRequest& r, const Named& named, CommandFiles& files) {
    Console& console = files.console();
    if (!r.exportTo.empty()) {
        const library::MarksFile made = index.marksAndSets();
        // A file of nothing is one no import needs: none is written.
        if (made.marks.empty() && made.sets.empty()) {
            note(console) << "the library holds no marks and no sets: nothing was written\n";
            return kExitRefused;
        }
        const std::string text = library::marksFileText(made);
        const Written written = files.writeFor(
            r.exportTo,
            [&](const std::filesystem::path& out) {
                return tools::replaceDestination(
                    out, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                    model::Success{model::Done::MarksExported, {made.marks.size(), made.sets.size()}});
            },
            {.about = printablePath(r.exportTo.string())});
        if (written.status != 0) return written.status;
        print(MarksMoved{r.exportTo.string(), text.size(), made.marks.size(), made.sets.size(), {}, written.said},
              kMarksMovedFormatters, r.json, reportStream(r.exportTo, console));
        return 0;
    }
    std::vector<library::ImportedSet> imported = index.importMarksAndSets(named.imported);
    const std::size_t sounds = named.imported.marks.size();
    std::string said;
    if (!console.quiet) {
        said = "The marks of " + tools::counted(sounds, "sound", "sounds") + " merged into the library" +
               importedSetsText(imported);
    }
    print(MarksMoved{r.importFrom.string(), std::nullopt, sounds, imported.size(), std::move(imported), said},
          kMarksMovedFormatters, r.json, console.out);
    return 0;
}

// The marks of the file to import, or nothing after saying why not.
std::optional<library::MarksFile> marksToImport(const LibraryRequest& r, CommandFiles& files) {
    const std::optional<std::string> text = files.text(r.importFrom, library::kLargestMarksFile);
    if (!text) return std::nullopt;
    auto marks = library::marksOfFileText(*text);
    if (!marks) {
        note(files.console()) << printablePath(r.importFrom.string()) << ": " << marks.failure() << "\n";
        return std::nullopt;
    }
    return std::move(marks.value());
}

// Names with the number of sounds each holds or carries: the sets, the tags
// in use. In JSON each name goes under its own key ("set", "tag").
struct SoundCounts {
    const char* key;
    std::vector<std::pair<std::string, std::size_t>> counts;
};

void writeSoundCountsText(const SoundCounts& c, std::ostream& out) {
    for (const auto& [name, sounds] : c.counts) out << printablePath(name) << "\t" << sounds << "\n";
}

// {"set": "Gig", "sounds": 3}: a set, or a tag, and its number of sounds.
void writeSoundCount(const char* key, const std::string& name, std::size_t sounds, exporting::JsonWriter& json) {
    json.beginObject().key(key).string(name).key("sounds").number(sounds).endObject();
}

void writeSoundCountsJson(const SoundCounts& c, exporting::JsonWriter& json) {
    json.beginArray(exporting::JsonWriter::Layout::Items);
    for (const auto& [name, sounds] : c.counts) writeSoundCount(c.key, name, sounds, json);
    json.endArray();
}

constexpr Formatters<SoundCounts> kSoundCountsFormatters{writeSoundCountsText, writeSoundCountsJson, 2};

// A set's sounds in order, in words or JSON.
struct SetListing {
    const std::vector<library::SetSound>& sounds;
};

void writeSetText(const SetListing& set, std::ostream& out) {
    for (std::size_t k = 0; k < set.sounds.size(); ++k) {
        out << k + 1 << "  " << printableName(model::nameFromUtf8(set.sounds[k].name)) << "  "
            << model::fingerprintText(set.sounds[k].sound) << "\n";
    }
}

// {"position": 1, "name": "Warm Pad        ", "sound": "..."}: a sound of a
// set, at its position (from 0).
void writeSetSound(std::size_t position, const library::SetSound& sound, exporting::JsonWriter& json) {
    json.beginObject().key("position").number(position + 1).key("name").string(sound.name);
    json.key("sound").string(model::fingerprintText(sound.sound)).endObject();
}

void writeSetJson(const SetListing& set, exporting::JsonWriter& json) {
    json.beginArray(exporting::JsonWriter::Layout::Items);
    for (std::size_t k = 0; k < set.sounds.size(); ++k) writeSetSound(k, set.sounds[k], json);
    json.endArray();
}

// A set written as a bank: the file, its size, and the set's sounds no file
// holds any more, whose slots are empty.
struct SetWritten {
    std::string destination;
    std::size_t bytes = 0;
    const std::vector<std::pair<std::size_t, library::SetSound>>& missing;
    std::string said;
};

void writeSetWrittenJson(const SetWritten& w, exporting::JsonWriter& json) {
    json.beginObject().key("destination").string(w.destination).key("bytes").number(w.bytes);
    json.key("missing").beginArray();
    for (const auto& [position, sound] : w.missing) writeSetSound(position, sound, json);
    json.endArray().endObject();
}

// A set deleted, with the number of sounds it held.
struct SetDeleted {
    std::string name;
    std::size_t sounds = 0;
    std::string said;
};

void writeSetDeletedJson(const SetDeleted& d, exporting::JsonWriter& json) {
    json.beginObject().key("deleted");
    writeSoundCount("set", d.name, d.sounds, json);
    json.endObject();
}

// What library set does with one set: add programs, take one out, move one,
// list it, delete it, or write it as a bank. The set after a change is
// listed.
int set(library::Library& index, const LibraryRequest& r, const Named& named, CommandFiles& files) {
    Console& console = files.console();
    const std::string shown = std::string("'").append(printablePath(r.setName)).append("'");
    const auto noSuchSet = [&] {
        note(console) << "the library holds no set " << shown << "\n";
        return kExitRefused;
    };
    if (!r.setBank.empty()) {
        const std::optional<library::SetAsBank> made =
            library::bankOfSet(index, r.setName, model::bankByteForLetter(r.setBank).value_or(0));
        if (!made) return noSuchSet();
        for (const auto& [position, sound] : made->missing) {
            note(console) << "set " << shown << " position " << position + 1 << ": no file holds \""
                          << printableName(model::nameFromUtf8(sound.name)) << "\" any more; its slot is left empty\n";
        }
        for (const std::filesystem::path& file : made->files) files.alsoRead(file);
        const model::Bytes bytes = made->bank.bytes();
        const Written written = files.writeFor(
            r.setOutput,
            [&](const std::filesystem::path& out) {
                return tools::replaceDestination(out, bytes, model::Success{model::Done::BankCreated});
            },
            {.about = printablePath(r.setOutput.string())});
        if (written.status != 0) return written.status;
        print(SetWritten{r.setOutput.string(), bytes.size(), made->missing, written.said},
              Formatters<SetWritten>{sayWhatWasWritten<SetWritten>, writeSetWrittenJson}, r.json,
              reportStream(r.setOutput, console));
        return 0;
    }
    if (r.setDeleted) {
        const std::optional<std::vector<library::SetSound>> held = index.setSounds(r.setName);
        if (!held || !index.deleteSet(r.setName)) return noSuchSet();
        const std::string said = console.quiet ? std::string() : "set " + shown + " deleted";
        print(SetDeleted{r.setName, held->size(), said},
              Formatters<SetDeleted>{sayWhatWasWritten<SetDeleted>, writeSetDeletedJson}, r.json, console.out);
        return 0;
    }
    if (!r.setAdded.empty()) {
        if (!index.addToSet(r.setName, named.added)) {
            note(console) << "a set holds " << library::Library::kSetSize << " sounds at most: nothing was added to "
                          << shown << "\n";
            return kExitRefused;
        }
    } else if (r.setRemoved) {
        const std::optional<std::vector<library::SetSound>> before = index.setSounds(r.setName);
        if (!before) return noSuchSet();
        if (!index.removeFromSet(r.setName, *r.setRemoved - 1)) {
            note(console) << "set " << shown << " has no position " << *r.setRemoved << " (it holds "
                          << tools::counted(before->size(), "sound", "sounds") << ")\n";
            return kExitRefused;
        }
    } else if (!r.setMoved.empty()) {
        const std::size_t first = named.movedFrom;
        const std::size_t second = named.movedTo;
        const std::optional<std::vector<library::SetSound>> before = index.setSounds(r.setName);
        if (!before) return noSuchSet();
        if (!index.moveInSet(r.setName, first - 1, second - 1)) {
            note(console) << "set " << shown << " holds " << tools::counted(before->size(), "sound", "sounds")
                          << ": no move from " << first << " to " << second << "\n";
            return kExitRefused;
        }
    }
    const std::optional<std::vector<library::SetSound>> sounds = index.setSounds(r.setName);
    if (!sounds) return noSuchSet();
    print(SetListing{*sounds}, Formatters<SetListing>{writeSetText, writeSetJson, 2}, r.json, console.out);
    return 0;
}


// The programs nearest the sound of the program named, or of a sound the
// library holds; the program named is left out, its other copies are not.
int similar(library::Library& index, const LibraryRequest& r, const Named& named, Console& console) {
    if (named.near) {
        return printNearestInLibrary(index, *named.near, scopeOf(r), named.itself, r.top, r.within, r.json, console);
    }
    // Checked by the parser: 16 hex digits.
    const std::uint64_t sound = model::fingerprintOfText(r.fingerprint).value_or(0);
    // The sound asked for by its fingerprint, whether hidden or not.
    for (const ProgramRow& row : library::withSound(index, sound, library::SearchScope::everything())) {
        if (row.data.size() < model::kSoundParameterCount) continue;
        return printNearestInLibrary(index, model::soundBytesOf(row.data), scopeOf(r), std::nullopt, r.top, r.within,
                                     r.json, console);
    }
    note(console) << "the library holds no program of sound " << r.fingerprint << "\n";
    return kExitRefused;
}

std::optional<Named> namedOf(const LibraryRequest& r, CommandFiles& files, int& status) {
    Console& console = files.console();
    using Action = LibraryRequest::Action;
    Named named;
    status = kExitRefused;
    if (r.action == Action::Find && !r.sound.empty()) {
        if (!r.text.empty()) {
            note(console) << "--sound finds every place of one sound, whatever its name: \""
                          << printablePath(r.text) << "\" is not looked for\n";
        }
        named.sound = soundOf(r.sound, files, status);
        if (!named.sound) return std::nullopt;
    } else if (r.action == Action::Find) {
        named.query = library::ProgramQuery(scopeOf(r));
        if (!r.category.empty()) {
            const auto category = model::parseCategory(r.category);
            if (!category) {
                status = reportRefusal(category.failure(), console, "library find");
                return std::nullopt;
            }
            named.query.category = *category;
        }
        for (const std::string& text : r.conditions) {
            const auto condition = model::parseCondition(text);
            if (!condition) {
                status = reportRefusal(condition.failure(), console, "library find");
                return std::nullopt;
            }
            named.query.conditions.push_back(*condition);
        }
    } else if (r.action == Action::Mark && r.fingerprint.empty()) {
        named.sound = soundOf(r.place, files, status);
        if (!named.sound) return std::nullopt;
    } else if (r.action == Action::Similar && r.fingerprint.empty()) {
        const char* command = "library similar";
        const auto place = namedPlace(r.place);
        if (!place) {
            status = usageError(console.err, place.failure(), command);
            return std::nullopt;
        }
        const std::optional<model::Program> program = files.program(r.place);
        if (!program) {
            status = files.exitStatus();
            return std::nullopt;
        }
        named.near = model::soundBytesOf(*program);
        named.itself = tools::ProgramPlace{place->file, place->position.value_or(0), {}};
    } else if (r.action == Action::Marks && !r.importFrom.empty()) {
        std::optional<library::MarksFile> marks = marksToImport(r, files);
        if (!marks) {
            status = files.exitStatus();
            return std::nullopt;
        }
        named.imported = std::move(*marks);
    } else if (r.action == Action::Set && !r.setAdded.empty()) {
        if (files.namesStandardInputTwice(r.setAdded)) {
            status = files.exitStatus();
            return std::nullopt;
        }
        for (const std::string& place : r.setAdded) {
            const std::optional<model::Program> program = files.program(place);
            if (!program) {
                status = files.exitStatus();
                return std::nullopt;
            }
            named.added.push_back(library::setSoundOf(*program));
        }
    } else if (r.action == Action::Set && !r.setMoved.empty()) {
        const char* command = "library set";
        const std::size_t colon = r.setMoved.find(':');
        // 0 for what is no position: positions count from 1.
        const auto position = [](std::string_view text) {
            return static_cast<std::size_t>(tools::wholeNumber(text).value_or(0));
        };
        named.movedFrom = position(std::string_view(r.setMoved).substr(0, colon));
        named.movedTo = colon == std::string::npos ? 0 : position(std::string_view(r.setMoved).substr(colon + 1));
        if (named.movedFrom < 1 || named.movedTo < 1) {
            status = usageError(console.err, "--move takes FROM:TO, two positions from 1, not " + r.setMoved, command);
            return std::nullopt;
        }
    }
    status = 0;
    return named;
}

int run(library::Library& index, const LibraryRequest& r, const Named& named, CommandFiles& files,
        const std::atomic<bool>* stop) {
    Console& console = files.console();
    switch (r.action) {
        case LibraryRequest::Action::Add:
            return add(index, r, stop, console);
        case LibraryRequest::Action::Remove:
        case LibraryRequest::Action::Prune: {
            const std::size_t dropped =
                r.action == LibraryRequest::Action::Remove ? library::remove(index, r.removed) : library::prune(index);
            print(DroppedFiles{dropped, !console.quiet}, Formatters<DroppedFiles>{writeDroppedText, writeDroppedJson},
                  r.json, console.out);
            return 0;
        }
        case LibraryRequest::Action::Find:
            return find(index, r, named, console);
        case LibraryRequest::Action::Dupes: {
            // Printed as each group comes: a library of a million holds many.
            ItemPrinter<SharingGroup> print(kGroupFormatters, r.json, console.out);
            MarksOfRows marks(index);
            library::forEachDuplicateGroup(index, scopeOf(r), [&print, &marks](const std::vector<ProgramRow>& group) {
                print({model::fingerprintText(group.front().sound), std::nullopt, &group, &marks});
            });
            print.finish();
            return 0;
        }
        case LibraryRequest::Action::Names: {
            ItemPrinter<SharingGroup> print(kGroupFormatters, r.json, console.out);
            MarksOfRows marks(index);
            for (const auto& [name, rows] : library::sharedNames(index, scopeOf(r))) print({{}, name, &rows, &marks});
            print.finish();
            return 0;
        }
        case LibraryRequest::Action::Similar:
            return similar(index, r, named, console);
        case LibraryRequest::Action::Mark:
            return mark(index, r, named, console);
        case LibraryRequest::Action::Marks:
            return exportOrImportMarks(index, r, named, files);
        case LibraryRequest::Action::Set:
            return set(index, r, named, files);
        case LibraryRequest::Action::Sets:
            print(SoundCounts{"set", index.sets()}, kSoundCountsFormatters, r.json, console.out);
            return 0;
        case LibraryRequest::Action::Tags:
            print(SoundCounts{"tag", index.tagCounts()}, kSoundCountsFormatters, r.json, console.out);
            return 0;
        case LibraryRequest::Action::Stats:
        case LibraryRequest::Action::Check:
            break;
    }
    print(library::stats(index), Formatters<library::LibraryStats>{writeStatsText, writeStatsJson}, r.json, console.out);
    return 0;
}

}  // namespace

int runLibrary(const LibraryRequest& request, CommandFiles& files) {
    Console& console = files.console();
    const std::filesystem::path file = request.library.empty() ? library::defaultLibraryPath() : request.library;
    if (file.empty()) {
        note(console) << "the library has no place: set HOME or XDG_DATA_HOME, or give --library FILE\n";
        return kExitRefused;
    }
    // The default place is made when missing; a folder typed by hand is not,
    // so that a typing mistake creates nothing.
    std::error_code error;
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    if (!request.library.empty() && !std::filesystem::is_directory(folder, error)) {
        note(console) << printablePath(file.string()) << ": the folder "
                    << printablePath(folder.string()) << " does not exist\n";
        return kExitRefused;
    }
    // Where it writes is known before anything is read, and the library is
    // never written over.
    if (!request.exportTo.empty()) files.willWrite(request.exportTo, {.about = printablePath(request.exportTo.string())});
    if (!request.setOutput.empty()) files.willWrite(request.setOutput, {.about = printablePath(request.setOutput.string())});
    if (!files.usesLibrary(file)) return files.exitStatus();
    // A damaged library may not open as a library at all: the check opens it
    // itself.
    if (request.action == LibraryRequest::Action::Check) {
        LibraryCheck check{.library = file,
                           .depth = request.fullCheck ? library::CheckDepth::Full : library::CheckDepth::Quick,
                           .repair = request.repair,
                           .marksCopy = library::newestMarksCopy(file),
                           .json = request.json};
        return checkLibrary(check, console);
    }
    int status = 0;
    const std::optional<Named> named = namedOf(request, files, status);
    if (!named) return status;
    // Searches only read: a library in a folder the user may not write is
    // searched all the same, and none is made by a search. What only
    // changes what the library holds (files dropped, a set changed or
    // deleted) makes none either.
    using Action = LibraryRequest::Action;
    const Action action = request.action;
    const bool makes = action == Action::Add || (action == Action::Mark && !library::changesNothing(marksChangeOf(request))) ||
                       (action == Action::Marks && !request.importFrom.empty()) ||
                       (action == Action::Set && !request.setAdded.empty());
    const bool changesWhatIsThere =
        action == Action::Remove || action == Action::Prune ||
        (action == Action::Set && (request.setRemoved || !request.setMoved.empty() || request.setDeleted));
    const bool changes = makes || (changesWhatIsThere && std::filesystem::exists(file, error));
    // Ctrl+C stops a change where it is and rolls it back, and the library
    // is left at rest before the process ends.
    std::optional<SignalsStopTheLibrary> signals;
    if (changes) signals.emplace();
    const std::atomic<bool>* stop = signals ? &signals->stopped() : nullptr;
    bool changedBeforeStopping = false;
    // A search that meets a writer switching the library's journal mode
    // fails at its first reads, before it prints anything (a listing reads
    // the marks first, in the transaction its rows are read in), and is
    // simply made again.
    constexpr int kSearches = 5;
    for (int search = 1;; ++search) {
        try {
            library::Library index(file, changes ? library::Access::ReadWrite : library::Access::ReadOnly);
            std::optional<SignalsStopTheLibrary::Watching> watching;
            if (signals) watching.emplace(index);
            // An upgrade on opening is not the command's change.
            const std::size_t commitsOnOpening = index.connection().commitsMade();
            try {
                const int ran = run(index, request, *named, files, stop);
                if (const std::optional<library::MarksCopyFailure> failure = index.takeMarksCopyFailure()) {
                    note(console) << "warning: " << printablePath(library::messageFor(*failure).text) << "\n";
                }
                return ran;
            } catch (const library::LibraryError&) {
                // A change stopped before its commit is rolled back whole;
                // the signal may also come after it, while it is shown.
                if (stop && *stop) changedBeforeStopping = index.connection().commitsMade() > commitsOnOpening;
                throw;
            }
        } catch (const library::LibraryError& error) {
            if (stop && *stop) {
                sayStopped(file, changedBeforeStopping, console);
                return kExitRefused;
            }
            if (!changes && search < kSearches && library::metAJournalSwitch(error.failure())) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                continue;
            }
            note(console) << printablePath(file.string()) << ": "
                        << library::messageFor(error.failure()).text << "\n";
            return kExitRefused;
        }
    }
}

}  // namespace orbelune::cli
