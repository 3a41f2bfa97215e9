// SPDX-License-Identifier: MIT
#include "export/text_listing.h"

#include <gtest/gtest.h>

namespace orbelune::exporting {
namespace {

// Pins the CSV and HTML listings byte for byte, since both are read by other programs. Each takes
// the names in bank order and numbers them from 1, turns name bytes above ASCII into UTF-8, and
// escapes what its format would read as syntax. Lines end in CR LF in both.
TEST(CsvListing, NumbersEachNameOnALineOfItsOwn) {
    // Trailing blanks stay, and an empty name still takes its number, so the numbers keep matching
    // the positions in the bank. A comma needs no quotes because the separator is a semicolon.
    EXPECT_EQ(csvListing({"Brass Set 1     ", "", "a,b", "Caf\xE9"}),
              "1;Brass Set 1     \r\n2;\r\n3;a,b\r\n4;Caf\u00E9\r\n");
    // There is no heading row, so no names give an empty text.
    EXPECT_EQ(csvListing({}), "");
}

TEST(CsvListing, QuotesANameThatWouldSpillIntoAnotherCell) {
    // A semicolon, a quote, a line feed or a lone carriage return each force quotes around the
    // field. Inner quotes are doubled, and a line break inside the name is kept as it is.
    EXPECT_EQ(csvListing({"a;b", "say \"hi\"", "two\nlines", "cr\r"}),
              "1;\"a;b\"\r\n2;\"say \"\"hi\"\"\"\r\n3;\"two\nlines\"\r\n4;\"cr\r\"\r\n");
}

TEST(HtmlListing, WritesThePageLineByLine) {
    // The second name holds the characters that HTML would take as markup, and they must come out
    // as entities.
    EXPECT_EQ(htmlListing({"Pad", "<Lead> & \"Bass\""}),
              "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">\r\n"
              "<HTML><HEAD><meta http-equiv=\"Content-Type\" content=\"text/html;charset=UTF-8\">"
              "<TITLE>Resoconto</TITLE>\r\n"
              "<style> th {font-size:large;} #td_spec { border-bottom:1px dashed grey;height:25px;"
              "font-size:large;font-style: italic;} #td_spec_alt { border-bottom:1px dashed grey;height:25px;"
              "font-size:large;}#tr_spec { padding-top:15px; padding-bottom:15px} th {text-align: left;}</style>\r\n"
              "</HEAD><BODY style=\"font-family:Arial; font-size:80%; \">\r\n"
              "<H3>Bank Listing</h3>\r\n"
              "<hr>\r\n"
              "<table style=\"border: 1px solid #cccccc;\">\r\n"
              " <tr><th>Number</th><th>Name</th></tr>\r\n"
              "<tr>\r\n"
              "<td id =\"td_spec\" width=\"50px\">1</td>\r\n"
              "<td id =\"td_spec_alt\" width=\"200px\">Pad</td></tr>\r\n"
              "<tr>\r\n"
              "<td id =\"td_spec\" width=\"50px\">2</td>\r\n"
              "<td id =\"td_spec_alt\" width=\"200px\">&lt;Lead&gt; &amp; &quot;Bass&quot;</td></tr>\r\n"
              "</table></BODY></HTML> \r\n");
}

TEST(HtmlListing, HasOneTableRowPerProgramAndAnEmptyCellForAnEmptyName) {
    const std::vector<std::string> names(128, "x");
    const std::string page = htmlListing(names);
    std::size_t rows = 0;
    // The heading row is written as "<tr><th>", so searching for the tag followed by CR LF counts
    // program rows only.
    for (std::size_t at = page.find("<tr>\r\n"); at != std::string::npos; at = page.find("<tr>\r\n", at + 1)) ++rows;
    EXPECT_EQ(rows, 128u);
    // Numbers start at 1, so the last of 128 rows shows 128, not 127.
    EXPECT_NE(page.find(">128</td>"), std::string::npos);
    EXPECT_NE(htmlListing({""}).find("<td id =\"td_spec_alt\" width=\"200px\"></td></tr>\r\n"), std::string::npos);
    EXPECT_NE(htmlListing({"Caf\xE9"}).find(">Caf\u00E9</td>"), std::string::npos);
}

}  // namespace
}  // namespace orbelune::exporting
