// SPDX-License-Identifier: MIT
#include "tools/bank_list.h"

#include <span>

#include "export/text_listing.h"
#include "export/xls_listing.h"
#include "tools/destination_rules.h"
#include "tools/write_outcome.h"

namespace orbelune::tools {

using sysex::MessageKind;

namespace {

Outcome exported(const char* format) {
    return success(std::string("List exported succesfully in ") + format + ".");
}

std::span<const std::uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

Outcome exportText(const std::string& text, const std::filesystem::path& destination,
                   const std::filesystem::path& bank, const char* format) {
    if (sameFile(destination, bank)) return sameFileRefusal();
    return replaceDestination(destination, bytesOf(text), exported(format),
                              {"Error", "The file could not be created!", MessageKind::Error});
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
    if (sameFile(destination, bank)) return sameFileRefusal();
    return replaceDestination(destination, bytesOf(exporting::xlsListing(names)), exported("Excel format"),
                              {"Error", "Cannot create binary output for XLS file", MessageKind::Error},
                              Outcome{"Error", "Unable to erase XLS file and create new version.", MessageKind::Error});
}

}  // namespace orbelune::tools
