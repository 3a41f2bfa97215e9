// SPDX-License-Identifier: MIT
#include "tools/bank_list.h"

#include <gtest/gtest.h>

#include "export/text_listing.h"
#include "export/xls_listing.h"
#include "support/dumps.h"
#include "support/shown.h"
#include "tools/write_outcome.h"

namespace orbelune::tools {

using namespace orbelune::model;
namespace {

using testing::Bytes;
using testing::readFile;
using testing::ScratchFolder;
using tools::MessageKind;

// Runs the three list exporters against real files in a scratch folder and compares both the
// returned outcome and the bytes left on disk. The expected bytes come from the listing functions
// called with the same names, so what is checked is that a listing reaches its file unchanged, not
// how it is laid out. Each exporter takes the names, the destination and the bank being listed, in
// that order.
const std::vector<std::string> kNames{"Brass", "Strings"};

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

TEST(BankListExports, WriteTheirListingAndReportSuccess) {
    ScratchFolder folder;
    const auto bank = folder.write("bank.syx", testing::bankOfRecords(2));
    const struct {
        Outcome (*exporter)(const std::vector<std::string>&, const std::filesystem::path&,
                            const std::filesystem::path&);
        const char* file;
        std::string bytes;
        const char* format;
    } cases[] = {
        {exportCsv, "Bank_Content.csv", exporting::csvListing(kNames), "CSV"},
        {exportHtml, "Bank_Content.html", exporting::htmlListing(kNames), "HTML"},
        {exportXls, "Bank_Content.xls", exporting::xlsListing(kNames), "Excel format"},
    };
    for (const auto& c : cases) {
        // The destination already holds 5000 spaces and must be replaced whole: old bytes left
        // behind a shorter listing would fail the comparison below.
        const auto destination = folder.write(c.file, Bytes(5000, 0x20));  // replaced
        EXPECT_EQ(c.exporter(kNames, destination, bank),
                  (tools::Message{"Success!", std::string("Everything OK!\nList exported succesfully in ") + c.format + ".",
                           MessageKind::Success}));
        EXPECT_EQ(readFile(destination), bytesOf(c.bytes)) << c.file;
    }
}

TEST(BankListExports, ReportFilesThatCannotBeCreatedOrReplaced) {
    ScratchFolder folder;
    const auto bank = folder.write("bank.syx", testing::bankOfRecords(2));
    // The parent folder is never made, so no file can be created at this path.
    const auto missing = folder.path() / "missing" / "out";
    const auto aFolder = folder.path() / "taken";
    std::filesystem::create_directory(aFolder);
    const tools::Message notCreated{"Error", "The file could not be created!", MessageKind::Error};

    EXPECT_EQ(exportCsv(kNames, missing, bank), notCreated);
    EXPECT_EQ(exportHtml(kNames, missing, bank), notCreated);
    // A folder in the destination's place has its own outcome, which names the path; it is not
    // reported as a file that could not be created.
    EXPECT_EQ(exportCsv(kNames, aFolder, bank), notARegularFile(aFolder));
    EXPECT_EQ(exportXls(kNames, missing, bank),
              (tools::Message{"Error", "Cannot create binary output for XLS file", MessageKind::Error}));
    EXPECT_EQ(exportXls(kNames, aFolder, bank), notARegularFile(aFolder));
    EXPECT_TRUE(std::filesystem::is_directory(aFolder));
}

TEST(BankListExports, NeverWriteOverTheBankBeingListed) {
    ScratchFolder folder;
    const Bytes bankBytes = testing::bankOfRecords(2);
    const auto bank = folder.write("bank.syx", bankBytes);
    // The bank is given as destination and source at once. The byte check after the loop covers
    // all three refusals.
    for (const auto exporter : {exportCsv, exportHtml, exportXls}) {
        EXPECT_EQ(testing::shown(exporter(kNames, bank, bank)).title, "Error");
    }
    EXPECT_EQ(readFile(bank), bankBytes);
}

}  // namespace
}  // namespace orbelune::tools
