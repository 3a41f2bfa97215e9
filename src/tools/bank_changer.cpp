// SPDX-License-Identifier: MIT
#include "tools/bank_changer.h"

#include "sysex/file_bytes.h"
#include "tools/write_outcome.h"

namespace orbelune::tools {

using namespace orbelune::sysex;

Bytes changedBank(std::span<const std::uint8_t> bank, std::uint8_t bankByte, int channel) {
    Bytes changed(bank.begin(), bank.end());
    for (std::size_t k = 0; recordStart(k) < changed.size(); ++k) {
        if (recordField(k, kBankOffset) < changed.size()) changed[recordField(k, kBankOffset)] = bankByte;
        if (recordField(k, kDeviceIdOffset) < changed.size()) {
            changed[recordField(k, kDeviceIdOffset)] = deviceByteForChannel(channel);
        }
    }
    return changed;
}

Outcome cambiaBank(const std::filesystem::path& source, const std::filesystem::path& destination,
                   std::uint8_t bankByte, int channel) {
    const std::optional<Bytes> bank = readWholeFile(source, kLargestBankFile);
    if (!bank) return cannotWriteDestination();
    return writeChangedBank(*bank, destination, bankByte, channel);
}

Outcome writeChangedBank(std::span<const std::uint8_t> bank, const std::filesystem::path& destination,
                         std::uint8_t bankByte, int channel) {
    return replaceDestination(destination, changedBank(bank, bankByte, channel),
                              {"Success!", twoLines("Everything OK!", "Bank changed succesfully"),
                               MessageKind::Success},
                              cannotWriteDestination());
}

}  // namespace orbelune::tools
