// SPDX-License-Identifier: MIT
#include "sysex/file_bytes.h"

#include <fstream>
#include <system_error>

namespace orbelune::sysex {

std::optional<Bytes> readFilePrefix(const std::filesystem::path& file, std::size_t maxBytes) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;

    std::ifstream stream(file, std::ios::binary);
    if (!stream) return std::nullopt;

    Bytes bytes(maxBytes);
    stream.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(maxBytes));
    if (stream.bad()) return std::nullopt;
    bytes.resize(static_cast<std::size_t>(stream.gcount()));
    return bytes;
}

std::optional<Bytes> readWholeFile(const std::filesystem::path& file, std::size_t maxBytes) {
    std::optional<Bytes> bytes = readFilePrefix(file, maxBytes + 1);
    if (bytes && bytes->size() > maxBytes) return std::nullopt;
    return bytes;
}

}  // namespace orbelune::sysex
