// SPDX-License-Identifier: MIT
#include "cli/variation_commands.h"

#include "cli/command_files.h"
#include "cli/printable.h"
#include "cli/standard_streams.h"
#include "model/bank_document.h"
#include "model/seeded_random.h"
#include "model/sound_variations.h"
#include "sysex/file_check.h"
#include "sysex/private_temp_folder.h"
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

// One program as a file of its own, as it came; several as a bank through
// the bank document, slot N program N of the source's bank, as a bank
// editor saves one.
int writeMade(const std::vector<model::Program>& made, const model::Program& source,
              const std::filesystem::path& destination, model::Done done, CommandFiles& files) {
    model::Bytes bytes;
    if (made.size() == 1) {
        bytes = made.front().bytes();
    } else {
        model::BankDocument document;
        (void)document.paste(0, std::vector<model::Slot>(made.begin(), made.end()));
        (void)document.setBank(source.bank().value_or(0));
        bytes = document.saved().bytes();
    }
    return files.write(
        destination,
        [&](const std::filesystem::path& out) {
            return tools::replaceDestination(out, bytes, model::Success{done, {made.size()}});
        },
        {.about = printablePath(destination.string())});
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
    if (m.count < 1 || m.count > kMostMade) {
        return usageError(console.err, "--count is 1 to 128, a bank's worth", "mutate");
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
        // Said, so that the same variations can be made again.
        note(console) << "seed " << seed << " (--seed " << seed << " makes these again)\n";
    }
    return writeMade(model::variationsOf(*source, *amount, locks, seed, m.count), *source, m.destination,
                     model::Done::VariationsMade, files);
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
    if (b.steps && (*b.steps < 2 || *b.steps > kMostMade)) {
        return usageError(console.err, "--steps is 2 to 128: A's sound, B's, and as many between", "blend");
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
    if (at) {
        made.push_back(model::blended(*a, *other, *at, locks));
    } else {
        if (refusesABankOf(*a, *b.steps, b.places[0], console)) return kExitRefused;
        const auto last = static_cast<std::int64_t>(*b.steps - 1);
        for (std::int64_t k = 0; k <= last; ++k) made.push_back(model::blended(*a, *other, {k, last}, locks));
    }
    return writeMade(made, *a, b.destination, model::Done::BlendsMade, files);
}

}  // namespace orbelune::cli
