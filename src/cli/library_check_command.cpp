// SPDX-License-Identifier: MIT
#include "cli/library_check_command.h"

#include "cli/formatted.h"
#include "cli/printable.h"
#include "library/messages.h"
#include "library/repair.h"
#include "tools/counted.h"

namespace orbelune::cli {
namespace {

// JSON's name of each kind of finding, in the order of CheckFinding.
constexpr const char* kFindingKinds[] = {"unreadable",           "damaged_pages",          "cut_short",
                                         "programs_without_file", "names_out_of_step",      "packed_sounds_out_of_step",
                                         "set_sound_not_a_fingerprint"};
// writeCheckedJson indexes the table by finding.index(), so a kind added to the variant without a
// name here must stop the build. Only the count is compared: two alternatives swapped in
// CheckFinding would still compile, and would take each other's names.
static_assert(std::size(kFindingKinds) == std::variant_size_v<library::CheckFinding>);

const char* depthName(library::CheckDepth depth) { return depth == library::CheckDepth::Full ? "full" : "quick"; }

// What both writers are given, for a check or a repair. It owns neither report: found is a
// reference and repaired a pointer, so the outcome they come from must outlive the printing, as
// the locals of checkLibrary do.
struct Checked {
    // Already passed through printablePath by checkLibrary, so the writers give it as it stands,
    // in JSON too.
    std::string file;
    const library::CheckReport& found;
    // Set for a repair: what it did, or nothing for a library found whole.
    const library::RepairReport* repaired = nullptr;
    // Silences only the line about a whole library. Findings and the account of a repair are
    // printed all the same, and the JSON does not look at it.
    bool quiet = false;
};

void writeFindingsText(const Checked& c, std::ostream& out) {
    if (c.found.whole()) {
        if (c.quiet) return;
        out << c.file << ": nothing wrong found by SQLite's " << depthName(c.found.depth)
            << " check and the library's own" << (c.repaired ? ": nothing was repaired" : "") << "\n";
        return;
    }
    out << c.file << ": " << tools::counted(c.found.findings.size(), "problem", "problems") << " found:\n";
    for (const library::CheckFinding& finding : c.found.findings) {
        out << "  " << printablePath(library::wordsOf(finding)) << "\n";
    }
}

// Gives the findings, then what was made again, then what was lost. c.repaired must be set when
// there are findings, which holds because checkLibrary uses this writer only after a repair that
// succeeded.
void writeRepairText(const Checked& c, std::ostream& out) {
    writeFindingsText(c, out);
    // Nothing was made again for a whole library, so the counts below have nothing to tell.
    if (c.found.whole()) return;
    const library::RepairReport& r = *c.repaired;
    out << "The damaged library is kept as " << printablePath(r.keptAside.string()) << ".\n";
    out << "Made again: " << tools::counted(r.folders.size(), "folder", "folders") << " added again ("
        << tools::counted(r.added.filesIndexed, "file", "files") << " indexed, "
        << tools::counted(r.added.programsIndexed, "program", "programs") << "), the marks of "
        << tools::counted(r.marksSaved, "sound", "sounds") << " and " << tools::counted(r.setsSaved, "set", "sets")
        << " saved";
    if (r.copy) {
        out << ", the marks of " << tools::counted(r.copiedMarks, "sound", "sounds") << " imported from "
            << printablePath(r.copy->string());
    }
    out << ".\n";
    // Three kinds of loss share one heading, which is left out only when all three lists are
    // empty.
    if (r.unsaved.empty() && r.added.missing.empty() && r.added.refused.empty()) return;
    out << "Not saved:\n";
    for (const library::Unsaved& lost : r.unsaved) out << "  " << printablePath(library::wordsOf(lost)) << "\n";
    for (const std::filesystem::path& folder : r.added.missing) {
        out << "  the files of " << printablePath(folder.string()) << ", a folder no longer there\n";
    }
    for (const auto& [file, why] : r.added.refused) {
        out << "  " << printablePath(file.string()) << ", no longer indexed: " << why << "\n";
    }
}

// The members from "repaired" on are there only when a repair was asked for; the object of a plain
// check ends after "problems".
void writeCheckedJson(const Checked& c, exporting::JsonWriter& json) {
    json.beginObject().key("library").string(c.file).key("check").string(depthName(c.found.depth));
    json.key("whole").boolean(c.found.whole()).key("problems").beginArray();
    for (const library::CheckFinding& finding : c.found.findings) {
        json.beginObject().key("kind").string(kFindingKinds[finding.index()]);
        json.key("words").string(library::wordsOf(finding)).endObject();
    }
    json.endArray();
    if (c.repaired) {
        const library::RepairReport& r = *c.repaired;
        // False when a repair was asked for but the library was whole; "kept_aside" is then null,
        // as no damaged library was put away.
        json.key("repaired").boolean(!c.found.whole());
        json.key("kept_aside");
        if (c.found.whole()) json.null(); else json.string(r.keptAside.string());
        json.key("folders").beginArray();
        for (const std::filesystem::path& folder : r.folders) json.string(folder.string());
        json.endArray();
        json.key("files_indexed").number(r.added.filesIndexed).key("programs_indexed").number(r.added.programsIndexed);
        json.key("marks_saved").number(r.marksSaved).key("sets_saved").number(r.setsSaved);
        json.key("copy");
        if (r.copy) json.string(r.copy->string()); else json.null();
        json.key("copied_marks").number(r.copiedMarks);
        // One array of sentences for the three lists of losses, in the order and wording of the
        // text report, but with the paths not passed through printablePath.
        json.key("not_saved").beginArray();
        for (const library::Unsaved& lost : r.unsaved) json.string(library::wordsOf(lost));
        for (const std::filesystem::path& folder : r.added.missing) {
            json.string("the files of " + folder.string() + ", a folder no longer there");
        }
        for (const auto& [file, why] : r.added.refused) json.string(file.string() + ", no longer indexed: " + why);
        json.endArray();
    }
    json.endObject();
}

}  // namespace

// Checks or repairs, never both calls in one run. When the call itself fails, the reason goes out
// as a note, no report is printed and the status is kExitRefused.
int checkLibrary(const LibraryCheck& check, Console& console) {
    const std::string shown = printablePath(check.library.string());
    if (!check.repair) {
        const auto found = library::checkLibraryFile(check.library, check.depth);
        if (!found) {
            note(console) << shown << ": " << library::messageFor(found.failure()).text << "\n";
            return kExitRefused;
        }
        print(Checked{shown, found.value(), nullptr, console.quiet},
              Formatters<Checked>{writeFindingsText, writeCheckedJson}, check.json, console.out);
        // The report is already printed by now, so a damaged library gets its findings first, and
        // then the advice as a note outside the JSON.
        if (found.value().whole()) return 0;
        note(console) << shown << ": the library is damaged: " << library::repairAdvice() << "\n";
        return kExitRefused;
    }
    const auto repaired = library::repairLibrary(check.library, check.depth, check.marksCopy);
    if (!repaired) {
        note(console) << shown << ": " << library::messageFor(repaired.failure()).text << "\n";
        return kExitRefused;
    }
    // The findings shown are those the repair started from: a mended library still lists its
    // problems, with "whole" false and "repaired" true in JSON, although the status is 0.
    print(Checked{shown, repaired.value().found, &repaired.value(), console.quiet},
          Formatters<Checked>{writeRepairText, writeCheckedJson}, check.json, console.out);
    return 0;
}

}  // namespace orbelune::cli
