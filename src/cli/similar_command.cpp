// SPDX-License-Identifier: MIT
#include "cli/similar_command.h"

#include <cstdio>
#include <unordered_map>

#include "cli/command_files.h"
#include "cli/formatted.h"
#include "cli/json_shapes.h"
#include "cli/library_commands.h"
#include "cli/printable.h"
#include "export/json.h"
#include "library/nearest_programs.h"
#include "model/name_text.h"
#include "model/nearest_sounds.h"
#include "model/parameters.h"
#include "model/sound_distance.h"
#include "sysex/bank_reading.h"
#include "sysex/load_rules.h"
#include "tools/destination_rules.h"
#include "tools/messages.h"
#include "tools/sysex_files.h"

namespace orbelune::cli {
namespace {

// Four decimals, as every line shows a distance.
std::string distanceText(double distance) {
    // Sixteen characters hold ten digits before the point, the point, four decimals and the
    // terminating null; snprintf cuts a longer text short rather than writing past the end.
    char text[16];
    std::snprintf(text, sizeof text, "%.4f", distance);
    return text;
}

// The columns of a fixed width first and the place last, as library find
// lays out its rows, so that they stand aligned whatever the paths; the
// place as FILE:N, which every command takes as it is.
void writeNearText(const std::vector<FoundNear>& found, std::ostream& out) {
    for (const FoundNear& near : found) {
        const std::string category = near.category.value_or("-");
        // The category is padded by hand to seven characters: one of four gets three spaces, one
        // of seven or more gets none. The size is tested first because it is unsigned: 7 - 8 would
        // wrap to a huge count of spaces.
        out << distanceText(near.distance) << "  " << printableName(near.name) << "  " << category
            << std::string(category.size() < 7 ? 7 - category.size() : 0, ' ') << "  "
            << printablePath(near.file.string()) << ":" << near.position + 1 << "\n";
    }
}

// The distance goes to the writer as a number rather than through distanceText, so it is not cut
// to four decimals here.
void writeNearJson(const std::vector<FoundNear>& found, exporting::JsonWriter& json) {
    json.beginArray(exporting::JsonWriter::Layout::Items);
    for (const FoundNear& near : found) {
        json.beginObject();
        writeProgramPlace(json, near.file.string(), near.position);
        json.key("name").name(near.name);
        json.key("category").maybe(near.category);
        json.key("distance").number(near.distance);
        json.endObject();
    }
    json.endArray();
}

constexpr Formatters<std::vector<FoundNear>> kNearFormatters{writeNearText, writeNearJson, 2};

// The programs of the files and folders nearest the sound; the program at
// leftOut is not among them. Says which paths could not be read.
int printNearestAmong(const std::vector<std::filesystem::path>& named, const model::SoundBytes& sound,
                      const tools::ProgramPlace& leftOut, const SimilarSearch& s, Console& console) {
    // A path that is missing or unreadable is noted and the search goes on with the rest; it
    // counts again only in the exit status.
    const tools::GatheredFiles gathered = tools::gatherSysExFiles(named);
    for (const auto& [path, why] : gathered.unreadable) {
        note(console) << printablePath(path.string()) << ": " << why << "\n";
    }
    for (const std::filesystem::path& path : gathered.missing) {
        note(console) << printablePath(path.string()) << ": No such file or directory\n";
    }
    const model::DistanceFrom from(sound);
    model::NearestSounds kept(s.top, s.within);
    // Only the places that were among the nearest when met are kept: the
    // few of a folder of thousands.
    std::unordered_map<std::size_t, FoundNear> places;
    // Numbers the programs across all files, and ties what kept holds to its entry in places. It
    // steps in the loop header beside k, so a program left out or too far away uses up a number
    // too: after a first file of 32 programs, the second file starts at 32.
    std::size_t order = 0;
    for (const std::filesystem::path& file : gathered.files) {
        // A refused dump is noted and passed over. Unlike a missing path, it does not change the
        // exit status.
        const sysex::CheckedDump checked = sysex::checkDumpAsItIs(file);
        if (checked.refusal) {
            note(console) << printablePath(file.string()) << ": skipped: " << tools::textOnOneLine(*checked.refusal)
                          << "\n";
            continue;
        }
        // Worked out once for each file. The position alone would not do, since other files can
        // have a program at the same index.
        const bool sameFile = tools::sameFile(file, leftOut.file);
        const std::vector<model::Program> programs = sysex::programsOf(checked.check.dump, checked.check.kind);
        for (std::size_t k = 0; k < programs.size(); ++k, ++order) {
            if (sameFile && k == leftOut.position) continue;
            const double distance = from.to(model::soundBytesOf(programs[k]));
            // Asked before anything is stored, so name and category are fetched only for a program
            // that gets in. One pushed out later by nearer ones leaves its entry in places, which
            // does no harm: the final list is drawn from kept.
            if (!kept.wouldKeep(distance)) continue;
            kept.consider(order, distance);
            places[order] = {file, k, programs[k].name(), model::categoryText(programs[k]), distance};
        }
    }
    std::vector<FoundNear> found;
    // The lookup throws for an order without an entry, so consider and the store into places must
    // stay together, under the same order.
    for (const model::NearSound& near : kept.nearest()) found.push_back(places.at(near.order));
    print(found, kNearFormatters, s.json, console.out);
    return gathered.missing.empty() && gathered.unreadable.empty() ? 0 : kExitRefused;
}

}  // namespace

// Turns the library's rows into the same list the file search builds, so that both print through
// the same formatters. Finding nothing is no failure: the empty list is printed and the status is
// 0.
int printNearestInLibrary(library::Library& index, const model::SoundBytes& sound, const library::SearchScope& scope,
                          const std::optional<tools::ProgramPlace>& leftOut, std::size_t top,
                          std::optional<double> within, bool json, Console& console) {
    std::vector<FoundNear> found;
    for (const library::NearProgram& near : library::nearest(index, sound, scope, top, within, leftOut)) {
        const library::ProgramRow& row = near.row;
        std::optional<std::string> category;
        if (row.category) category = model::categoryName(*row.category);
        // The library keeps names as text: the list holds their bytes.
        found.push_back({row.file, row.position, model::nameFromUtf8(row.name), category, near.distance});
    }
    print(found, kNearFormatters, json, console.out);
    return 0;
}

// The first two checks leave just one way to search: the library with no paths named, or paths
// without the library. Later code relies on this, as the library request carries no paths.
int runSimilar(const SimilarSearch& s, CommandFiles& files) {
    Console& console = files.console();
    if (s.inLibrary && !s.among.empty()) {
        return usageError(console.err, "search files and folders or the library, not both", "similar");
    }
    if (!s.inLibrary && s.among.empty()) {
        return usageError(console.err, "give the files and folders to search, or --library", "similar");
    }
    if (s.inLibrary) {
        LibraryRequest request;
        request.action = LibraryRequest::Action::Similar;
        request.place = s.place;
        request.top = s.top;
        request.within = s.within;
        request.withHidden = s.withHidden;
        request.json = s.json;
        return runLibrary(request, files);
    }
    // The place is parsed before its program is read, so a malformed one is a usage error, while a
    // program that cannot be had ends with the status files holds.
    const auto named = namedPlace(s.place);
    if (!named) return usageError(console.err, named.failure(), "similar");
    const std::optional<model::Program> program = files.program(s.place);
    if (!program) return files.exitStatus();
    // Without a position the first program is meant, index 0. The search skips this place, or the
    // sound would be measured against itself.
    const tools::ProgramPlace itself{named->file, named->position.value_or(0), {}};
    const model::SoundBytes sound = model::soundBytesOf(*program);
    return printNearestAmong(s.among, sound, itself, s, console);
}

// Both programs are read before anything is printed, so a failure on either leaves no half-written
// result on the output.
int runDistance(const std::string& a, const std::string& b, bool json, CommandFiles& files) {
    Console& console = files.console();
    const std::optional<model::Program> first = files.program(a);
    if (!first) return files.exitStatus();
    const std::optional<model::Program> second = files.program(b);
    if (!second) return files.exitStatus();
    const double distance = model::soundDistance(*first, *second);
    if (!json) {
        console.out << distanceText(distance) << "\n";
        return 0;
    }
    {
        exporting::JsonWriter writer(console.out);
        writer.beginObject();
        for (const auto& [key, place] : {std::pair("a", &a), std::pair("b", &b)}) {
            // Read already: each names a program.
            const NamedPlace named = *namedPlace(*place);
            writer.key(key).beginObject();
            writeProgramPlace(writer, named.file.string(), named.position.value_or(0));
            writer.endObject();
        }
        writer.key("distance").number(distance).endObject();
    }
    // Written after the block, when the writer is gone, so the newline follows all that the writer
    // puts on the same stream.
    console.out << "\n";
    return 0;
}

}  // namespace orbelune::cli
