// SPDX-License-Identifier: MIT
#include "export/xls_listing.h"

#include <sstream>

#include "export/excel_writer.h"

namespace orbelune::exporting {

// Collects the worksheet in a memory stream: cells are written between BeginWrite and EndWrite,
// and the stream is read only after EndWrite. names[0] lands in row 1, numbered "1", below the
// title in row 0.
std::string xlsListing(const std::vector<std::string>& names) {
    std::ostringstream sheet;
    ExcelWriter writer(&sheet);
    writer.BeginWrite();
    writer.WriteCell(0, 0, "Bank content");
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto row = static_cast<std::uint16_t>(i + 1);
        writer.WriteCell(row, 0, std::to_string(i + 1));
        writer.WriteCell(row, 1, names[i]);
    }
    writer.EndWrite();
    return sheet.str();
}

}  // namespace orbelune::exporting
