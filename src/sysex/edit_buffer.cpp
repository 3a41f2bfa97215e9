// SPDX-License-Identifier: MIT
#include "sysex/edit_buffer.h"

#include <algorithm>

namespace orbelune::sysex {

bool isEditBuffer(std::span<const std::uint8_t> dump) {
    // The size is compared first, so a shorter dump never reaches the header comparison, the type
    // index or back().
    return dump.size() == kEditBufferSize && std::equal(kHeader.begin(), kHeader.end(), dump.begin()) &&
           dump[kMessageTypeOffset] == kEditBufferDumpType && dump.back() == kSysExEnd;
}

Bytes programFromEditBuffer(std::span<const std::uint8_t> editBuffer, std::uint8_t bankByte,
                            std::uint8_t programByte) {
    // The buffer must hold at least kBankOffset bytes, since nothing here checks its length.
    Bytes program(editBuffer.begin(), editBuffer.begin() + kBankOffset);
    program[kMessageTypeOffset] = kProgramDumpType;
    program.push_back(bankByte);
    program.push_back(programByte);
    // The rest follows two places later, F7 included, so 289 bytes become 291.
    program.insert(program.end(), editBuffer.begin() + kBankOffset, editBuffer.end());
    return program;
}

}  // namespace orbelune::sysex
