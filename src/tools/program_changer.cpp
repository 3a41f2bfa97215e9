// SPDX-License-Identifier: MIT
#include "tools/program_changer.h"

#include "model/program.h"
#include "sysex/file_bytes.h"
#include "tools/write_outcome.h"

namespace orbelune::tools {

using namespace orbelune::model;
using namespace orbelune::sysex;

// Readdresses one program and writes it over a destination. Both entry points end in
// writeChangedProgram, which builds the complete message in memory first and only then hands it on
// to be written.
Bytes changedProgram(std::span<const std::uint8_t> program, std::uint8_t bank, int number, int channel) {
    Program changed = Program::fromMessage(program).asProgramDump(bank, programByteForNumber(number));
    // Set on the converted program, whose bytes are the ones returned; the caller's span is only
    // read.
    changed.setDeviceId(deviceByteForChannel(channel));
    return changed.bytes();
}

Outcome changeProgramFile(const std::filesystem::path& source, const std::filesystem::path& destination,
                   std::uint8_t bank, int number, int channel) {
    // The whole source is in memory before any writing starts, so source and destination may be
    // the same file.
    const std::optional<Bytes> program = readWholeFile(source, kLargestProgramFile);
    if (!program) return cannotWriteDestination();
    return writeChangedProgram(*program, destination, bank, number, channel);
}

Outcome writeChangedProgram(std::span<const std::uint8_t> program, const std::filesystem::path& destination,
                            std::uint8_t bank, int number, int channel) {
    return replaceDestination(destination, changedProgram(program, bank, number, channel),
                              {Done::ProgramChanged});
}

}  // namespace orbelune::tools
