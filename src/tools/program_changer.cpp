// SPDX-License-Identifier: MIT
#include "tools/program_changer.h"

#include "sysex/edit_buffer.h"
#include "sysex/file_bytes.h"
#include "tools/safe_write.h"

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
    const Bytes changed = changedProgram(*program, bank, number, channel);
    if (writeFileReplacing(destination, changed) != WriteResult::Written) return cannotWriteDestination();
    return {"Success!", twoLines("Everything OK!", "Program changed succesfully"), MessageKind::Success};
}

}  // namespace orbelune::tools
