// SPDX-License-Identifier: MIT
#include "export/excel_writer.h"

#include <gtest/gtest.h>

#include <numeric>
#include <sstream>

#include "export/xls_listing.h"

namespace orbelune::exporting {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Compares the writer's output with spreadsheet records spelled out in bytes, then uses the writer
// itself to state what larger sheets should contain. The helper named written runs a piece of code
// on a fresh ExcelWriter over a string stream and returns the bytes. The later tests therefore
// rely on the single records checked first: a wrong record layout would appear in both the
// expected and the actual sheet.
Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

template <typename Write>
Bytes written(Write write) {
    std::ostringstream out;
    ExcelWriter writer(&out);
    write(writer);
    return bytesOf(out.str());
}

// Lets a record header in hex stand next to its text in readable form.
Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(ExcelWriter, WritesTheRecordsByteForByte) {
    EXPECT_EQ(written([](ExcelWriter& w) { w.BeginWrite(); }),
              (Bytes{0x09, 0x08, 0x08, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00}));
    EXPECT_EQ(written([](ExcelWriter& w) { w.EndWrite(); }), (Bytes{0x0A, 0x00, 0x00, 0x00}));
    // The third and fourth bytes are the length of what follows, low byte first: 8 fixed bytes
    // plus 12 characters make 20, or 0x14. The last two header bytes repeat the 12.
    EXPECT_EQ(written([](ExcelWriter& w) { w.WriteCell(0, 0, "Bank content"); }),
              concat({{0x04, 0x02, 0x14, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x00},
                      bytesOf("Bank content")}));
    // The value is shifted left by two bits and 2 is added as a marker: 1 becomes 6, and -1
    // becomes -4 + 2 = -2, which is FE FF FF FF in the next check.
    EXPECT_EQ(written([](ExcelWriter& w) { w.WriteInt(0, 0, 1); }),
              (Bytes{0x7E, 0x02, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00}));
    EXPECT_EQ(written([](ExcelWriter& w) { w.WriteInt(1, 2, -1); }),
              (Bytes{0x7E, 0x02, 0x0A, 0x00, 0x01, 0x00, 0x02, 0x00, 0x00, 0x00, 0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(written([](ExcelWriter& w) { w.WriteCell(2, 3); }),
              (Bytes{0x01, 0x02, 0x06, 0x00, 0x02, 0x00, 0x03, 0x00, 0x17, 0x00}));
    // Row and column have different high and low bytes, so swapped bytes or swapped arguments
    // would show. The number itself is an eight-byte double, low byte first.
    EXPECT_EQ(written([](ExcelWriter& w) { w.WriteDouble(0x0102, 0x0304, 1.5); }),
              (Bytes{0x03, 0x02, 0x0E, 0x00, 0x02, 0x01, 0x04, 0x03, 0x00, 0x00,
                     0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x3F}));
}

TEST(ExcelWriter, LabelsLeaveOutLineBreaksAndCountWhatTheyWrite) {
    // An empty text still gives a label, of length 0; it is a different record from the blank cell
    // that WriteCell writes without a text.
    EXPECT_EQ(written([](ExcelWriter& w) { w.WriteCell(0, 1, ""); }),
              (Bytes{0x04, 0x02, 0x08, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00}));
    // Both lengths are taken after the line breaks are removed: 3 characters remain, and 8 + 3 =
    // 11, or 0x0B. In the next check the character outside ASCII becomes one "?", so it still
    // counts.
    EXPECT_EQ(written([](ExcelWriter& w) { w.WriteCell(0, 0, "a\r\nb\nc"); }),
              concat({{0x04, 0x02, 0x0B, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00}, bytesOf("abc")}));
    EXPECT_EQ(written([](ExcelWriter& w) { w.WriteCell(0, 0, "Caf\xE9"); }),
              concat({{0x04, 0x02, 0x0C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00}, bytesOf("Caf?")}));
}

TEST(ExcelWriter, WithoutAStreamWritesNothing) {
    // A null stream is allowed: usable reports it, and the calls that follow must return without
    // touching the stream.
    ExcelWriter writer(nullptr);
    EXPECT_FALSE(writer.usable());
    writer.BeginWrite();
    writer.WriteCell(0, 0, "x");
    writer.EndWrite();
}

TEST(ExcelWriter, ProcessRecordSetWritesAHeaderAndClassifiedCells) {
    RecordSet set;
    set.records = {{{"count", "3"}, {"name", "Brass"}, {"price", "1.25"}},
                   {{"count", "12"}, {"name", ""}, {"price", "2.5"}}};
    // The map sorts its keys, so count, name and price become columns 0, 1 and 2. A column without
    // a name of its own is headed by its key.
    std::map<std::string, ExcelWriterColumn> columns{{"count", {}}, {"name", {}}, {"price", {}}};
    columns["price"].name = "Price";

    const Bytes sheet = written([&](ExcelWriter& w) { w.ProcessRecordSet(set, columns, true, 10); });

    // ProcessRecordSet fills in the caller's columns. The decimals are the most found in a value,
    // 2 from "1.25" against 1 from "2.5", and the width 5 is the length of "Brass".
    EXPECT_EQ(columns["count"].type, ExcelWriterColumn::kTypeInteger);
    EXPECT_EQ(columns["name"].type, ExcelWriterColumn::kTypeText);
    EXPECT_EQ(columns["price"].type, ExcelWriterColumn::kTypeDecimal);
    EXPECT_EQ(columns["price"].decimals, 2);
    EXPECT_EQ(columns["name"].width, 5);
    const Bytes expected = written([](ExcelWriter& w) {
        w.WriteCell(0, 0, "count");
        w.WriteCell(0, 1, "name");
        w.WriteCell(0, 2, "Price");
        w.WriteInt(1, 0, 3);
        w.WriteCell(1, 1, "Brass");
        w.WriteDouble(1, 2, 1.25);
        w.WriteInt(2, 0, 12);
        // The empty value in the second record becomes a blank cell, not an empty label.
        w.WriteCell(2, 1);
        w.WriteDouble(2, 2, 2.5);
    });
    EXPECT_EQ(sheet, expected);
}

TEST(XlsListing, HasTheTitleTheNumbersAndTheNamesBetweenBofAndEof) {
    const std::string sheet = xlsListing({"Brass", ""});
    const Bytes expected = written([](ExcelWriter& w) {
        w.BeginWrite();
        w.WriteCell(0, 0, "Bank content");
        // The numbers are written as text, not with WriteInt, and an empty name stays an empty
        // label, unlike in ProcessRecordSet.
        w.WriteCell(1, 0, "1");
        w.WriteCell(1, 1, "Brass");
        w.WriteCell(2, 0, "2");
        w.WriteCell(2, 1, "");
        w.EndWrite();
    });
    EXPECT_EQ(bytesOf(sheet), expected);
}

TEST(XlsListing, AFullBankIs3388BytesPlusItsNames) {
    std::vector<std::string> names;
    for (int i = 1; i <= 128; ++i) names.push_back("Program " + std::to_string(i));
    const std::size_t namesLength =
        std::accumulate(names.begin(), names.end(), std::size_t{0}, [](auto n, const auto& s) { return n + s.size(); });
    // The fixed part adds up as 12 for the start, 4 for the end and 24 for the title, then 128
    // rows with two 12-byte label headers, 3072, and the digits of 1 to 128, 9 + 180 + 87 = 276.
    // Together that is 3388.
    EXPECT_EQ(xlsListing(names).size(), 3388 + namesLength);
}

}  // namespace
}  // namespace orbelune::exporting
