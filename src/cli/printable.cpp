// SPDX-License-Identifier: MIT
#include "cli/printable.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "export/json.h"
#include "model/name_text.h"

namespace orbelune::cli {
namespace {

bool isControlCode(char c) {
    const auto value = static_cast<unsigned char>(c);
    return value < 0x20 || (value >= 0x7F && value < 0xA0);
}

}  // namespace

void writePrintableName(model::NameBytes name, std::ostream& out) {
    std::replace_if(name.bytes.begin(), name.bytes.begin() + static_cast<std::ptrdiff_t>(name.length),
                    isControlCode, '?');
    const model::NameUtf8 text(name.view());
    out.write(text.view().data(), static_cast<std::streamsize>(text.view().size()));
}

std::string printableName(std::string_view nameBytes) {
    std::string shown(nameBytes);
    std::replace_if(shown.begin(), shown.end(), isControlCode, '?');
    return model::nameToUtf8(shown);
}

std::string printablePath(const std::string& path) {
    std::string shown;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const auto value = static_cast<unsigned char>(path[i]);
        const bool c1 = value == 0xC2 && i + 1 < path.size() && (static_cast<unsigned char>(path[i + 1]) & 0xE0) == 0x80;
        if (c1) ++i;
        shown += value < 0x20 || value == 0x7F || c1 ? '?' : path[i];
    }
    return shown;
}

std::string soundText(std::uint64_t sound) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(sound));
    return text;
}

}  // namespace orbelune::cli
