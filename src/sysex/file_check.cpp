// SPDX-License-Identifier: MIT
#include "sysex/file_check.h"

#include <system_error>
#include <utility>

#include "sysex/file_bytes.h"

namespace orbelune::sysex {
namespace {

// Bytes 1..3 carry the maker's ID; byte 4 the model.
constexpr std::size_t kMakerIdEnd = kModelIdOffset;

FileCheck refused(std::optional<std::uintmax_t> length, Message message) {
    return {DumpKind::Refused, length, std::move(message)};
}

Message tooShort() {
    return {"Error", "Sorry, the file is too short and it's not a valid SysEx file", MessageKind::Error};
}

Message notSysEx() {
    return {"Error", "Sorry, not a valid SysEx file", MessageKind::Error};
}

Message otherBehringerModel() {
    return {"Unregular behaviour",
            twoLines("The device is from Behringer but it's not a DeepMind 6/12/12D!",
                     "I'm sorry but I'm not able to load this kind of file"),
            MessageKind::Warning};
}

Message unreadable() {
    return {"Error", "Sorry, the file cannot be read: it is missing, a folder or not readable",
            MessageKind::Error};
}

}  // namespace

FileCheck classifyDump(std::uintmax_t length, std::span<const std::uint8_t> head) {
    if (length < kShortestFile) return refused(length, tooShort());
    for (std::size_t i = 0; i < kMakerIdEnd; ++i) {
        if (i >= head.size() || head[i] != kHeader[i]) return refused(length, notSysEx());
    }
    if (kModelIdOffset >= head.size() || head[kModelIdOffset] != kHeader[kModelIdOffset]) {
        return refused(length, otherBehringerModel());
    }
    const DumpKind kind = length <= kLargestProgramFile ? DumpKind::Program : DumpKind::Bank;
    return {kind, length, std::nullopt};
}

FileCheck controllaProgConFurbata(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return refused(std::nullopt, unreadable());
    const std::uintmax_t length = std::filesystem::file_size(file, error);
    if (error) return refused(std::nullopt, unreadable());
    if (length < kShortestFile) return refused(length, tooShort());

    const std::optional<Bytes> head = readFilePrefix(file, kHeader.size());
    if (!head) return refused(length, unreadable());
    return classifyDump(length, *head);
}

}  // namespace orbelune::sysex
