// SPDX-License-Identifier: MIT
#include "sysex/repair.h"

#include <fstream>
#include <system_error>

namespace orbelune::sysex {

using namespace orbelune::model;
// Cuts the padding off a dump and writes a dump as a file into the private temporary folder. Input
// no longer than the padding gives an empty result, which also keeps the size subtraction from
// wrapping around.
Bytes withoutPadding(std::span<const std::uint8_t> padded) {
    if (padded.size() <= kPaddingSize) return {};
    const auto dump = padded.subspan(kExtraMessageSize, padded.size() - kPaddingSize);
    return Bytes(dump.begin(), dump.end());
}

Result<std::filesystem::path, FileFailure> writeRepairedCopy(std::span<const std::uint8_t> dump, PrivateTempFolder& folder,
                                std::string_view copyName) {
    const std::optional<std::filesystem::path> place = folder.file(copyName);
    // The folder or the copy's place in it could not be prepared.
    if (!place) return reason::RepairFolderFailed{};
    const std::filesystem::path& copy = *place;

    std::error_code error;
    // An absent copy is no error to remove; only a removal that fails stops here.
    std::filesystem::remove(copy, error);
    if (error) return reason::RepairFolderFailed{};

    std::ofstream out(copy, std::ios::binary | std::ios::trunc);
    if (!out) return reason::RepairFolderFailed{};
    out.write(reinterpret_cast<const char*>(dump.data()), static_cast<std::streamsize>(dump.size()));
    out.close();
    // Closing flushes what is still buffered, so a full disk may show only now.
    if (!out) return reason::RepairCopyFailed{};
    return copy;
}

}  // namespace orbelune::sysex
