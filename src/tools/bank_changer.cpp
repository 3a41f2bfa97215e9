// SPDX-License-Identifier: MIT
#include "tools/bank_changer.h"

#include "model/bank.h"
#include "sysex/file_bytes.h"
#include "tools/write_outcome.h"

namespace orbelune::tools {

using namespace orbelune::model;
using namespace orbelune::sysex;

// Rewrites the bank byte and device ID throughout a bank and puts the result over a destination.
// changeBankFile reads the source and hands its bytes to writeChangedBank, which has changedBank
// build the whole copy in memory before the destination is replaced.
Bytes changedBank(std::span<const std::uint8_t> bank, std::uint8_t bankByte, int channel) {
    Bank changed = Bank::fromDump(bank);
    for (Program& program : changed.programs()) {
        program.setBank(bankByte);
        // The channel is converted to its device byte first, whereas bankByte is written as given.
        program.setDeviceId(deviceByteForChannel(channel));
    }
    return changed.bytes();
}

Outcome changeBankFile(const std::filesystem::path& source, const std::filesystem::path& destination,
                   std::uint8_t bankByte, int channel) {
    const std::optional<Bytes> bank = readWholeFile(source, kLargestBankFile);
    if (!bank) return cannotWriteDestination();
    return writeChangedBank(*bank, destination, bankByte, channel);
}

Outcome writeChangedBank(std::span<const std::uint8_t> bank, const std::filesystem::path& destination,
                         std::uint8_t bankByte, int channel) {
    return replaceDestination(destination, changedBank(bank, bankByte, channel),
                              {Done::BankChanged});
}

}  // namespace orbelune::tools
