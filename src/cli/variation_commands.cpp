// SPDX-License-Identifier: MIT
#include "cli/variation_commands.h"

#include "cli/command_files.h"
#include "cli/formatted.h"
#include "cli/json_shapes.h"
#include "cli/printable.h"
#include "cli/standard_streams.h"
#include "model/bank_document.h"
#include "model/seeded_random.h"
#include "model/sound_variations.h"
#include "sysex/file_check.h"
#include "tools/write_outcome.h"

namespace orbelune::cli {
namespace {

// Locks what each text typed names; the words of a usage error for the
// first that names no section and no parameter of the sound.
std::optional<std::string> refusalOfLocks(const std::vector<std::string>& typed, model::ParameterLocks& locks) {
    for (const std::string& text : typed) {
        if (!locks.lock(text)) return "--lock names no section and no parameter of the sound: \"" + text + "\"";
    }
    return std::nullopt;
}

// A program made from, by its role ("source", "a", "b") and its place.
struct MadeFrom {
    const char* role;
    std::string place;
    const model::Program* program;
};

// What a mutate or a blend wrote: where from, where to, and each program
// made with the seed it was drawn from (a variation's) or its point between
// the two sounds (a blend's).
struct MadeReport {
    std::vector<MadeFrom> from;
    std::string destination;
    const std::vector<model::Program>* made;
    std::optional<std::uint64_t> seed;
    std::vector<double> points;
    std::string said;
};

void writeMadeJson(const MadeReport& r, exporting::JsonWriter& json) {
    // A seed is any 64-bit number, written whole.
    static_assert(sizeof(std::size_t) == sizeof(std::uint64_t));
    json.beginObject();
    for (const MadeFrom& from : r.from) {
        const auto named = namedPlace(from.place);
        json.key(from.role).beginObject();
        writeProgramPlace(json, named ? named->file.string() : from.place, named ? named->position.value_or(0) : 0);
        json.key("name").name(from.program->name());
        json.endObject();
    }
    json.key("destination").string(r.destination);
    if (r.seed) json.key("seed").number(static_cast<std::size_t>(*r.seed));
    json.key("programs").beginArray(exporting::JsonWriter::Layout::Items);
    for (std::size_t k = 0; k < r.made->size(); ++k) {
        json.beginObject();
        writeProgramPlace(json, r.destination, k);
        json.key("name").name((*r.made)[k].name());
        if (r.seed) json.key("seed").number(static_cast<std::size_t>(*r.seed + k));
        if (k < r.points.size()) json.key("at").number(r.points[k]);
        json.endObject();
    }
    json.endArray().endObject();
}

constexpr Formatters<MadeReport> kMadeFormatters{sayWhatWasWritten<MadeReport>, writeMadeJson};

// One program as a file of its own, as it came; several as a bank through
// the bank document, slot N program N of the source's bank, as a bank
// editor saves one. The report is its success, or with --json what was
// made.
int writeMade(MadeReport report, const std::filesystem::path& destination, model::Done done, bool json,
              CommandFiles& files) {
    const std::vector<model::Program>& made = *report.made;
    const model::Program& source = *report.from.front().program;
    model::Bytes bytes;
    if (made.size() == 1) {
        bytes = made.front().bytes();
    } else {
        model::BankDocument document;
        (void)document.paste(0, std::vector<model::Slot>(made.begin(), made.end()));
        (void)document.setBank(source.bank().value_or(0));
        bytes = document.saved().bytes();
    }
    const Written written = files.writeFor(
        destination,
        [&](const std::filesystem::path& out) {
            return tools::replaceDestination(out, bytes, model::Success{done, {made.size()}});
        },
        {.about = printablePath(destination.string())});
    if (written.status != 0) return written.status;
    report.destination = destination.string();
    report.said = written.said;
    print(report, kMadeFormatters, json, reportStream(destination, files.console()));
    return 0;
}

// A bank takes whole program dumps of the newer protocol only: said before
// anything is made. The source is whole, so only its protocol can keep it out.
bool refusesABankOf(const model::Program& source, std::size_t count, const std::string& place, Console& console) {
    if (count < 2 || sysex::fitsInABank(source)) return false;
    note(console) << printablePath(place) << ": this program is of the older protocol, which cannot be a record of "
                  << "a bank: make one at a time\n";
    return true;
}

}  // namespace

int runMutate(const Mutating& m, CommandFiles& files) {
    Console& console = files.console();
    const std::optional<model::MutationAmount> amount = model::mutationAmountOf(m.amount);
    if (!amount) {
        return usageError(console.err, "--amount is a percent from 0 to 100, to a hundredth: not \"" + m.amount + "\"",
                          "mutate");
    }
    model::ParameterLocks locks;
    if (const auto refusal = refusalOfLocks(m.locks, locks)) return usageError(console.err, *refusal, "mutate");
    files.willWrite(m.destination, {.about = printablePath(m.destination.string())});
    const std::optional<model::Program> source = files.program(m.place);
    if (!source) return files.exitStatus();
    if (refusesABankOf(*source, m.count, m.place, console)) return kExitRefused;
    std::uint64_t seed = 0;
    if (m.seed) {
        seed = *m.seed;
    } else {
        seed = model::drawnSeed();
        // Said, so that the same variations can be made again; the JSON says it.
        if (!m.json) note(console) << "seed " << seed << " (--seed " << seed << " makes these again)\n";
    }
    const std::vector<model::Program> made = model::variationsOf(*source, *amount, locks, seed, m.count);
    return writeMade({{{"source", m.place, &*source}}, {}, &made, seed, {}, {}}, m.destination,
                     model::Done::VariationsMade, m.json, files);
}

int runBlend(const Blending& b, CommandFiles& files) {
    Console& console = files.console();
    if (b.places.size() != 2) return usageError(console.err, "give the two programs to blend, A and B", "blend");
    if (b.at.has_value() == b.steps.has_value()) {
        return usageError(console.err, "give --at for one blend or --steps for a bank of them, one of the two", "blend");
    }
    std::optional<model::BlendPoint> at;
    if (b.at) {
        at = model::blendPointOf(*b.at);
        if (!at) {
            return usageError(console.err, "--at is 0 (A's sound) to 1 (B's), to a millionth: not \"" + *b.at + "\"",
                              "blend");
        }
    }
    model::ParameterLocks locks;
    if (const auto refusal = refusalOfLocks(b.locks, locks)) return usageError(console.err, *refusal, "blend");
    if (files.namesStandardInputTwice(b.places)) return files.exitStatus();
    files.willWrite(b.destination, {.about = printablePath(b.destination.string())});
    const std::optional<model::Program> a = files.program(b.places[0]);
    if (!a) return files.exitStatus();
    const std::optional<model::Program> other = files.program(b.places[1]);
    if (!other) return files.exitStatus();
    std::vector<model::Program> made;
    std::vector<double> points;
    if (at) {
        made.push_back(model::blended(*a, *other, *at, locks));
        points.push_back(static_cast<double>(at->numerator) / static_cast<double>(at->denominator));
    } else {
        if (refusesABankOf(*a, *b.steps, b.places[0], console)) return kExitRefused;
        made = model::blendSteps(*a, *other, *b.steps, locks);
        for (std::size_t k = 0; k < *b.steps; ++k) {
            points.push_back(static_cast<double>(k) / static_cast<double>(*b.steps - 1));
        }
    }
    return writeMade({{{"a", b.places[0], &*a}, {"b", b.places[1], &*other}}, {}, &made, std::nullopt, points, {}},
                     b.destination, model::Done::BlendsMade, b.json, files);
}

}  // namespace orbelune::cli
