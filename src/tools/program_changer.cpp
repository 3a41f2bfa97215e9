// SPDX-License-Identifier: MIT
#include "tools/program_changer.h"

#include "sysex/edit_buffer.h"
#include "sysex/file_bytes.h"
#include "tools/write_outcome.h"

namespace orbelune::tools {

using namespace orbelune::sysex;

Bytes changedProgram(std::span<const std::uint8_t> program, std::uint8_t bank, int number, int channel) {
    Bytes changed = isEditBuffer(program) ? programFromEditBuffer(program, bank, programByteForNumber(number))
                                          : Bytes(program.begin(), program.end());
    if (changed.size() > kBankOffset) changed[kBankOffset] = bank;
    if (changed.size() > kProgramOffset) changed[kProgramOffset] = programByteForNumber(number);
    if (changed.size() > kDeviceIdOffset) changed[kDeviceIdOffset] = deviceByteForChannel(channel);
    return changed;
}

Outcome cambiaProg(const std::filesystem::path& source, const std::filesystem::path& destination,
                   std::uint8_t bank, int number, int channel) {
    const std::optional<Bytes> program = readWholeFile(source, kLargestProgramFile);
    if (!program) return cannotWriteDestination();
    return writeChangedProgram(*program, destination, bank, number, channel);
}

Outcome writeChangedProgram(std::span<const std::uint8_t> program, const std::filesystem::path& destination,
                            std::uint8_t bank, int number, int channel) {
    return replaceDestination(destination, changedProgram(program, bank, number, channel),
                              {"Success!", twoLines("Everything OK!", "Program changed succesfully"),
                               MessageKind::Success},
                              cannotWriteDestination());
}

}  // namespace orbelune::tools
