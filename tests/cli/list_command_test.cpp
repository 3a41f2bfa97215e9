// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "cli_runner.h"
#include "export/text_listing.h"
#include "export/xls_listing.h"
#include "support/dumps.h"

namespace orbelune::cli {
namespace {

using testing::Bytes;
using testing::readFile;
using testing::runCli;
using testing::ScratchFolder;


// Runs the list command on bank files written to a scratch folder and compares exit status,
// printed text and written files in full. The expected listings come from the exporting functions,
// called with the names the bank was built from, so the tests pin that the command reads the right
// names and hands the listing on unaltered. Files are read back as Bytes, so a listing string has
// to become Bytes before the two can be compared.
Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

TEST(ListCommand, PrintsTheCsvLinesWithoutOptions) {
    ScratchFolder folder;
    const auto bank = folder.write("bank.syx", testing::bankOfRecords(3)).string();
    const auto result = runCli({"list", bank});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, exporting::csvListing(testing::namesOfBankOfRecords(3)));
}

TEST(ListCommand, WritesEveryListingAskedFor) {
    ScratchFolder folder;
    // The bank is padded, yet the names expected below are those of its 128 records alone: padding
    // must not add or shift an entry.
    const Bytes bankBytes = testing::padded(testing::bankOfRecords(128));
    const auto bank = folder.write("bank.syx", bankBytes).string();
    const auto csv = folder.path() / "l.csv";
    const auto html = folder.path() / "l.html";
    const auto xls = folder.path() / "l.xls";
    const auto result =
        runCli({"list", bank, "--csv", csv.string(), "--html", html.string(), "--xls", xls.string()});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out,
              "Everything OK!\nList exported succesfully in CSV.\n"
              "Everything OK!\nList exported succesfully in HTML.\n"
              "Everything OK!\nList exported succesfully in Excel format.\n");
    EXPECT_EQ(readFile(csv), bytesOf(exporting::csvListing(testing::namesOfBankOfRecords(128))));
    EXPECT_EQ(readFile(html), bytesOf(exporting::htmlListing(testing::namesOfBankOfRecords(128))));
    EXPECT_EQ(readFile(xls), bytesOf(exporting::xlsListing(testing::namesOfBankOfRecords(128))));
    EXPECT_EQ(readFile(bank), bankBytes);
}

TEST(ListCommand, RefusesAsTheBankTabsDoAndNeverWritesOverTheBank) {
    ScratchFolder folder;
    const auto program = folder.write("p.syx", testing::programRecord()).string();
    const auto refused = runCli({"list", program});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "Error: Sorry, you are trying to load a program instead of a bank\n");

    const Bytes bankBytes = testing::bankOfRecords(2);
    const auto bank = folder.write("bank.syx", bankBytes).string();
    // The bank is its own destination here. The status cannot show whether the file was emptied
    // before the refusal, so its bytes are read back too.
    EXPECT_EQ(runCli({"list", bank, "--csv", bank}).status, 1);
    EXPECT_EQ(readFile(bank), bankBytes);

    // The folder "missing" is never created, so the file cannot be opened, and the error must give
    // the full path asked for.
    const auto unwritable = runCli({"list", bank, "--xls", (folder.path() / "missing" / "l.xls").string()});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_EQ(unwritable.err,
              "orbelune-cli: " + (folder.path() / "missing" / "l.xls").string() + ": No such file or directory\n");
    // No bank at all, then an option list does not have: both are usage mistakes, with a status of
    // their own.
    EXPECT_EQ(runCli({"list"}).status, kExitUsage);
    EXPECT_EQ(runCli({"list", bank, "--pdf", "x"}).status, kExitUsage);
}

}  // namespace
}  // namespace orbelune::cli
