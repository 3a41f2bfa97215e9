// SPDX-License-Identifier: MIT
// Feeds arbitrary text to what reads JSON and a file of marks from a user's
// disk, and checks that marks and sets taken are what the library could
// hold and that a file written from them reads back the same.
#include <cstdint>
#include <string_view>

#include "export/json_reader.h"
#include "library/marks_file.h"
#include "require.h"

using namespace orbelune;
using orbelune::fuzzing::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)exporting::readJson(text);
    const auto marks = library::marksOfFileText(text);
    if (!marks) return 0;
    for (const auto& [sound, m] : marks->marks) {
        for (const std::string& tag : m.tags) require(!library::refusalOfTag(tag));
        require(!library::refusalOfNote(m.note));
    }
    for (const library::NamedSet& set : marks->sets) {
        require(!library::refusalOfSetName(set.name));
        require(set.sounds.size() <= library::Library::kSetSize);
    }
    const auto again = library::marksOfFileText(library::marksFileText(*marks));
    require(again && *again == *marks);
    return 0;
}
