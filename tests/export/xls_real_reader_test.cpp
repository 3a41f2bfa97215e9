// SPDX-License-Identifier: MIT
// The worksheet as real spreadsheet software reads it: Debian's python3-xlrd.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "export/xls_listing.h"
#include "support/dumps.h"

namespace orbelune::exporting {

using namespace orbelune::model;
namespace {

// Writes a worksheet to a scratch folder, has a Python script read it in a separate process, and
// compares the cells that the script prints. Each printed line holds row, column and value with
// tabs between them. The check therefore does not depend on the exporter's own idea of the format.
std::string cellsReadBack(const std::filesystem::path& sheet) {
    const std::string command = std::string("/usr/bin/python3 ") + ORBELUNE_READ_XLS + " '" + sheet.string() + "'";
    // pclose as the deleter closes the pipe and waits for the reader on every return path.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    // This text matches no expected listing, so the test fails and shows the cause.
    if (!pipe) return "cannot run the reader";
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe.get())) output += buffer;
    return output;
}

TEST(XlsListing, OpensInARealSpreadsheetReader) {
    testing::ScratchFolder folder;
    const std::string sheet = xlsListing({"Brass Set 1", "Owgan", "", "Caf\xE9"});
    const auto file = folder.write("Bank_Content.xls", testing::Bytes(sheet.begin(), sheet.end()));
    // Row 0 holds the title, so program n stands in row n. The empty name must still give a cell.
    EXPECT_EQ(cellsReadBack(file),
              "0\t0\tBank content\n"
              "1\t0\t1\n1\t1\tBrass Set 1\n"
              "2\t0\t2\n2\t1\tOwgan\n"
              "3\t0\t3\n3\t1\t\n"
              "4\t0\t4\n4\t1\tCaf?\n");
}

}  // namespace
}  // namespace orbelune::exporting
