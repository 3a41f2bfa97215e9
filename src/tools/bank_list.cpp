// SPDX-License-Identifier: MIT
#include "tools/bank_list.h"

#include <span>

#include "export/text_listing.h"
#include "export/xls_listing.h"
#include "tools/destination_rules.h"
#include "tools/write_outcome.h"

namespace orbelune::tools {

namespace {

// Turns a list of program names into a CSV, HTML or Excel listing and writes it with
// replaceDestination, once sameFile has shown that the destination is not the bank itself. The CSV
// and HTML exports share exportText. The Excel one repeats the check and calls replaceDestination
// itself, because it also passes a second reason, for a file that cannot be replaced.
model::Success exported(const char* format) { return {.what = model::Done::ListExported, .subject = format}; }

// The span only borrows the characters, so the string must outlive the write; a temporary made in
// the call's arguments lasts until that call returns.
std::span<const std::uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

Outcome exportText(const std::string& text, const std::filesystem::path& destination,
                   const std::filesystem::path& bank, const char* format) {
    if (sameFile(destination, bank)) return sameFileRefusal();
    return replaceDestination(destination, bytesOf(text), exported(format), reason::ListNotCreated{});
}

}  // namespace

Outcome exportCsv(const std::vector<std::string>& names, const std::filesystem::path& destination,
                  const std::filesystem::path& bank) {
    return exportText(exporting::csvListing(names), destination, bank, "CSV");
}

Outcome exportHtml(const std::vector<std::string>& names, const std::filesystem::path& destination,
                   const std::filesystem::path& bank) {
    return exportText(exporting::htmlListing(names), destination, bank, "HTML");
}

Outcome exportXls(const std::vector<std::string>& names, const std::filesystem::path& destination,
                  const std::filesystem::path& bank) {
    // Refused before the listing is built, so nothing is made or written for a destination that is
    // the bank.
    if (sameFile(destination, bank)) return sameFileRefusal();
    return replaceDestination(destination, bytesOf(exporting::xlsListing(names)), exported("Excel format"),
                              reason::XlsNotCreated{}, reason::XlsNotReplaced{});
}

}  // namespace orbelune::tools
