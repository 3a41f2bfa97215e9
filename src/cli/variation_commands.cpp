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
              const std::filesystem::path& destination, model::Done done, Console& console) {
    model::Bytes bytes;
    if (made.size() == 1) {
        bytes = made.front().bytes();
    } else {
        model::BankDocument document;
        (void)document.paste(0, std::vector<model::Slot>(made.begin(), made.end()));
        (void)document.setBank(source.bank().value_or(0));
        bytes = document.saved().bytes();
    }
    sysex::PrivateTempFolder temp;
    return writeDestination(destination, temp, console, [&](const std::filesystem::path& out) {
        return tools::replaceDestination(out, bytes, model::Success{done, {made.size()}});
    });
}

// A bank takes whole program dumps of the newer protocol only: said before
// anything is made.
bool refusesABankOf(const model::Program& source, std::size_t count, const std::string& place, Console& console) {
    if (count < 2 || sysex::fitsInABank(source)) return false;
    note(console) << printablePath(place) << ": this program cannot be a record of a bank (an edit buffer is "
                  << "put in one as a program; the older protocol cannot be): make one at a time\n";
    return true;
}

}  // namespace

int runMutate(const Mutating& m, Console& console) {
    const std::optional<model::MutationAmount> amount = model::mutationAmountOf(m.amount);
    if (!amount) {
        return usageError(console.err, "--amount is a percent from 0 to 100, to a hundredth: not \"" + m.amount + "\"",
                          "mutate");
    }
    model::ParameterLocks locks;
    if (const auto refusal = refusalOfLocks(m.locks, locks)) return usageError(console.err, *refusal, "mutate");
    sysex::PrivateTempFolder temp;
    int status = 0;
    const std::optional<model::Program> source = programNamed(m.place, temp, console, "mutate", status);
    if (!source) return status;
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
                     model::Done::VariationsMade, console);
}

int runBlend(const Blending& b, Console& console) {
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
    const auto readsStandardInput = [](const std::string& place) {
        const auto named = namedPlace(place);
        return named && isStandardStream(named->file);
    };
    if (readsStandardInput(b.places[0]) && readsStandardInput(b.places[1])) {
        return usageError(console.err, "standard input can be A or B, not both", "blend");
    }
    sysex::PrivateTempFolder temp;
    int status = 0;
    const std::optional<model::Program> a = programNamed(b.places[0], temp, console, "blend", status);
    if (!a) return status;
    const std::optional<model::Program> other = programNamed(b.places[1], temp, console, "blend", status);
    if (!other) return status;
    std::vector<model::Program> made;
    if (at) {
        made.push_back(model::blended(*a, *other, *at, locks));
    } else {
        if (refusesABankOf(*a, *b.steps, b.places[0], console)) return kExitRefused;
        made = model::blendSteps(*a, *other, *b.steps, locks);
    }
    return writeMade(made, *a, b.destination, model::Done::BlendsMade, console);
}

}  // namespace orbelune::cli
