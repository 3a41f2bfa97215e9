// SPDX-License-Identifier: MIT
#include "tools/bank_creator.h"

#include <algorithm>
#include <array>
#include <optional>

#include "model/bank.h"
#include "sysex/file_bytes.h"
#include "sysex/file_check.h"
#include "tools/destination_rules.h"
#include "tools/write_outcome.h"

namespace orbelune::tools {

using namespace orbelune::model;
using namespace orbelune::sysex;

Bytes assembledBank(const std::vector<Bytes>& programs, std::uint8_t bankByte, int channel,
                    ProgramNumbers numbers) {
    Bank bank;
    for (std::size_t position = 0; position < programs.size(); ++position) {
        const auto positionByte = static_cast<std::uint8_t>(position);
        const Program given = Program::fromMessage(programs[position]);
        // With Kept, a program dump numbered 40 in third place stays 40, while an edit buffer
        // there gets 2, as does a dump whose number() gives nothing. With Positions, all three get
        // 2.
        Program& program = bank.programs().emplace_back(
            given.asProgramDump(bankByte, given.isEditBuffer() || numbers == ProgramNumbers::Positions
                                              ? positionByte
                                              : given.number().value_or(positionByte)));
        // Set on the record inside the bank, through the reference emplace_back returned; that
        // reference must not be used after the next emplace_back, which may move the records.
        program.setDeviceId(deviceByteForChannel(channel));
    }
    return bank.bytes();
}

// Every program is read and checked before anything is written, so the first unreadable or unfit
// file ends the call with the destination untouched.
Outcome assembleBank(const std::vector<std::filesystem::path>& programs, std::uint8_t bankByte, int channel,
                     const std::filesystem::path& destination, ProgramNumbers numbers) {
    if (programs.empty()) return noProgramsCollected();
    if (destinationIsCollected(destination, programs)) return collectedFileRefusal();
    std::vector<Bytes> records;
    for (const std::filesystem::path& program : programs) {
        std::optional<Bytes> bytes = readWholeFile(program, kRecordSize);
        if (!bytes) return reason::CollectedProgramUnreadable{program.filename().string()};
        // This has to come before the move below, which gives the bytes away. Only the file name,
        // without its folder, goes into the refusal.
        if (auto refusal = refusalToJoinABank(Program::fromMessage(*bytes), program.filename().string())) {
            return *refusal;
        }
        records.push_back(std::move(*bytes));
    }
    return writeAssembledBank(assembledBank(records, bankByte, channel, numbers), programs, destination);
}

// The paths serve only the two refusals; the bytes are written as given. The checks are repeated
// here because a caller may come with a bank it assembled itself, without going through
// assembleBank.
Outcome writeAssembledBank(std::span<const std::uint8_t> bank, std::span<const std::filesystem::path> programs,
                           const std::filesystem::path& destination) {
    if (programs.empty()) return noProgramsCollected();
    if (destinationIsCollected(destination, programs)) return collectedFileRefusal();
    return replaceDestination(destination, bank,
                              {Done::BankCreated}, reason::CannotWriteFolder{});
}

std::vector<std::pair<std::size_t, std::size_t>> programsSharingANumber(std::span<const std::uint8_t> bank) {
    std::vector<std::pair<std::size_t, std::size_t>> shared;
    // Indexed by the program number, a single byte, so 256 entries cover every value. Each entry
    // holds the position where that number first appeared.
    std::array<std::optional<std::size_t>, 256> firstWithNumber{};
    const Bank read = Bank::fromDump(bank);
    const std::vector<Program>& programs = read.programs();
    for (std::size_t k = 0; k < programs.size(); ++k) {
        const std::optional<std::uint8_t> number = programs[k].number();
        if (!number) continue;
        std::optional<std::size_t>& first = firstWithNumber[*number];
        // The first position is never replaced, so numbers 5, 7, 5, 5 give the pairs (0, 2) and
        // (0, 3), not (2, 3).
        if (first) shared.emplace_back(*first, k);
        else first = k;
    }
    return shared;
}

std::optional<reason::NotABankRecord> refusalToJoinABank(const Program& program, std::string source) {
    if (fitsInABank(program)) return std::nullopt;
    return reason::NotABankRecord{.source = std::move(source), .length = program.bytes().size()};
}

// Two comparisons are made for each program: the normalized paths, which works even for files that
// don't exist, and the file identities, which catches one file reached by two different paths.
bool destinationIsCollected(const std::filesystem::path& destination,
                            std::span<const std::filesystem::path> programs) {
    // A failure here is not reported: the folder is then empty, and relative paths are compared as
    // relative ones.
    std::error_code error;
    const std::filesystem::path here = std::filesystem::current_path(error);
    const auto normal = [&here](const std::filesystem::path& file) {
        // Purely textual, without following links: in /work, both "x/../a.syx" and "/work/a.syx"
        // become "/work/a.syx".
        return (file.is_absolute() ? file : here / file).lexically_normal();
    };
    const std::filesystem::path wanted = normal(destination);
    // A destination that does not exist yet can only be collected by its path.
    const std::optional<FileIdentity> written = identityOf(destination);
    return std::any_of(programs.begin(), programs.end(), [&](const std::filesystem::path& program) {
        // The test of written is needed because two empty optionals compare equal: without it, a
        // destination with no identity would match any program whose identity can't be had either.
        return normal(program) == wanted || (written && written == identityOf(program));
    });
}

reason::CollectedFile collectedFileRefusal() { return {}; }

reason::TooManyPrograms tooManyPrograms() { return {}; }

reason::NoProgramsCollected noProgramsCollected() { return {}; }

}  // namespace orbelune::tools
