// SPDX-License-Identifier: MIT
#include "sysex/repair.h"

#include <fstream>
#include <system_error>

namespace orbelune::sysex {

using namespace orbelune::model;
namespace {

constexpr std::string_view kFailureText = "Cannot create temporary bank";

RepairOutcome failed(std::string_view title) {
    return {std::nullopt, Message{std::string(title), std::string(kFailureText), MessageKind::Error}};
}

// The temporary folder or the copy's place in it could not be prepared.
RepairOutcome temporaryFileFailure() { return failed("IO Error"); }
// The copy could not be written.
RepairOutcome copyFailure() { return failed("Error"); }

}  // namespace

Bytes withoutPadding(std::span<const std::uint8_t> padded) {
    if (padded.size() <= kPaddingSize) return {};
    const auto dump = padded.subspan(kExtraMessageSize, padded.size() - kPaddingSize);
    return Bytes(dump.begin(), dump.end());
}

RepairOutcome writeRepairedCopy(std::span<const std::uint8_t> dump, PrivateTempFolder& folder,
                                std::string_view copyName) {
    const std::optional<std::filesystem::path> place = folder.file(copyName);
    if (!place) return temporaryFileFailure();
    const std::filesystem::path& copy = *place;

    std::error_code error;
    std::filesystem::remove(copy, error);
    if (error) return temporaryFileFailure();

    std::ofstream out(copy, std::ios::binary | std::ios::trunc);
    if (!out) return temporaryFileFailure();
    out.write(reinterpret_cast<const char*>(dump.data()), static_cast<std::streamsize>(dump.size()));
    out.close();
    if (!out) return copyFailure();
    return {copy, std::nullopt};
}

}  // namespace orbelune::sysex
