// SPDX-License-Identifier: MIT
// Any names a bank can hold give listings that read back as those names:
// CSV and HTML text, and a worksheet whose records stay inside it.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "export/text_listing.h"
#include "export/xls_listing.h"
#include "model/name_text.h"
#include "require.h"

using orbelune::fuzzing::require;

namespace {

// Names of up to 17 bytes, as the bank reading gives them, at most 128.
std::vector<std::string> namesFrom(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> names;
    std::size_t at = 0;
    while (at < size && names.size() < 128) {
        const std::size_t length = data[at] % 18;
        ++at;
        const std::size_t taken = std::min(length, size - at);
        names.emplace_back(reinterpret_cast<const char*>(data + at), taken);
        at += taken;
    }
    return names;
}

// The CSV as a spreadsheet reads it: records of "number;name", quoted fields
// with doubled quotes, CR LF between records.
std::vector<std::string> csvNames(const std::string& csv) {
    std::vector<std::string> names;
    std::size_t at = 0;
    while (at < csv.size()) {
        const std::size_t semicolon = csv.find(';', at);
        require(semicolon != std::string::npos);
        require(csv.substr(at, semicolon - at) == std::to_string(names.size() + 1));
        at = semicolon + 1;
        std::string field;
        if (at < csv.size() && csv[at] == '"') {
            ++at;
            while (true) {
                require(at < csv.size());
                if (csv[at] == '"') {
                    if (at + 1 < csv.size() && csv[at + 1] == '"') {
                        field += '"';
                        at += 2;
                        continue;
                    }
                    ++at;
                    break;
                }
                field += csv[at++];
            }
        } else {
            const std::size_t end = csv.find("\r\n", at);
            require(end != std::string::npos);
            field = csv.substr(at, end - at);
            require(field.find_first_of(";\"\r\n") == std::string::npos);
            at = end;
        }
        require(csv.compare(at, 2, "\r\n") == 0);
        at += 2;
        names.push_back(field);
    }
    return names;
}

// BIFF records: a 16-bit type and a 16-bit length, little-endian; the last
// ends exactly at the end.
void requireWholeRecords(const std::string& xls) {
    std::size_t at = 0;
    while (at < xls.size()) {
        require(at + 4 <= xls.size());
        const std::size_t length = static_cast<unsigned char>(xls[at + 2]) |
                                   (static_cast<std::size_t>(static_cast<unsigned char>(xls[at + 3])) << 8);
        at += 4 + length;
    }
    require(at == xls.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> names = namesFrom(data, size);

    const std::vector<std::string> read = csvNames(orbelune::exporting::csvListing(names));
    require(read.size() == names.size());
    for (std::size_t i = 0; i < names.size(); ++i) require(read[i] == orbelune::model::nameToUtf8(names[i]));

    // A name never opens a tag of its own: the page holds the tags of its
    // frame and of one row per name, and no more.
    const auto tags = [](const std::string& page) { return std::count(page.begin(), page.end(), '<'); };
    const auto frame = tags(orbelune::exporting::htmlListing({}));
    const auto row = tags(orbelune::exporting::htmlListing({"x"})) - frame;
    require(tags(orbelune::exporting::htmlListing(names)) ==
            frame + row * static_cast<std::ptrdiff_t>(names.size()));

    requireWholeRecords(orbelune::exporting::xlsListing(names));
    return 0;
}
