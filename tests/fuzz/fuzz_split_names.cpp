// SPDX-License-Identifier: MIT
// Any name a program can carry gives a plain file name in the chosen folder.
#include <cstdint>
#include <string>
#include <string_view>

#include "tools/bank_splitter.h"
#include "require.h"

using orbelune::fuzzing::require;

namespace {

// Well-formed UTF-8 with no control code, C1 included, and no separator.
bool isPlainUtf8Name(std::string_view name) {
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (byte < 0x20 || byte == 0x7F || byte == '/' || byte == '\\') return false;
        if (byte < 0x80) continue;
        // Name bytes become U+0080..U+00FF: two bytes, C2 or C3 first.
        if ((byte != 0xC2 && byte != 0xC3) || i + 1 >= name.size()) return false;
        const auto next = static_cast<unsigned char>(name[++i]);
        if ((next & 0xC0) != 0x80) return false;
        if (byte == 0xC2 && next < 0xA0) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t position = data[0] % 128;
    const std::string name(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::string file = orbelune::tools::splitFileName(position, name);
    const std::string prefix = std::to_string(position + 1) + "_";
    require(file.starts_with(prefix));
    require(file.ends_with(".syx"));
    require(file != "." && file != "..");
    require(isPlainUtf8Name(file));
    return 0;
}
