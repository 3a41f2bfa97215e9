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
    // The name came by value, so the replacement changes this copy and not the caller's bytes.
    // Only the first length bytes are touched.
    std::replace_if(name.bytes.begin(), name.bytes.begin() + static_cast<std::ptrdiff_t>(name.length),
                    [](char c) { return model::isControlCharacter(static_cast<unsigned char>(c)); },
                    model::kNameReplacement);
    return model::NameUtf8(name.view());
}

}  // namespace

// Uses write() with an explicit size, so a width set on the stream neither pads the name nor is
// used up by it.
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
        // The mask keeps the top three bits, so 80..9F match and A0..BF do not: C2 85 is a control
        // code, C2 A9 is an ordinary character.
        const bool c1 = value == 0xC2 && i + 1 < path.size() && (static_cast<unsigned char>(path[i + 1]) & 0xE0) == 0x80;
        // Skips the second byte, so the pair becomes a single "?".
        if (c1) ++i;
        shown += value < 0x20 || value == 0x7F || c1 ? '?' : path[i];
    }
    return shown;
}

}  // namespace orbelune::cli
