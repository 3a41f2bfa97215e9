// SPDX-License-Identifier: MIT
#include "cli/printable.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "export/json.h"
#include "model/name_text.h"

namespace orbelune::cli {

namespace {

// The model's name rule, without an allocation: info lists many.
model::NameUtf8 printableText(model::NameBytes name) {
    std::replace_if(name.bytes.begin(), name.bytes.begin() + static_cast<std::ptrdiff_t>(name.length),
                    [](char c) { return model::isControlCharacter(static_cast<unsigned char>(c)); },
                    model::kNameReplacement);
    return model::NameUtf8(name.view());
}

}  // namespace

void writePrintableName(model::NameBytes name, std::ostream& out) {
    const model::NameUtf8 text = printableText(name);
    out.write(text.view().data(), static_cast<std::streamsize>(text.view().size()));
}

void appendPrintableName(model::NameBytes name, std::string& out) { model::appendShownName(out, name.view()); }

std::string printableName(std::string_view nameBytes) { return model::shownName(nameBytes); }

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

std::optional<std::uint64_t> soundOfText(std::string_view text) {
    if (text.size() != 16) return std::nullopt;
    std::uint64_t sound = 0;
    for (const char c : text) {
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) return std::nullopt;
        sound = sound << 4 | static_cast<std::uint64_t>(digit);
    }
    return sound;
}

}  // namespace orbelune::cli
