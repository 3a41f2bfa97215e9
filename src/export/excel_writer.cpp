// SPDX-License-Identifier: MIT
#include "export/excel_writer.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>

namespace orbelune::exporting {
namespace {

// Writes a worksheet as a flat run of BIFF records to a stream the caller owns. BeginWrite() must
// come first and EndWrite() last, with cells written singly or by ProcessRecordSet() in between.
// Each record starts in writeFixedPart(); text, RK and NUMBER payloads follow through writeRaw(),
// which drops them if there is no stream. The row counter lives in the object, so a second
// ProcessRecordSet() call continues below the first.
constexpr std::uint16_t kBof = 0x0809;
constexpr std::uint16_t kLabel = 0x0204;
constexpr std::uint16_t kRk = 0x027E;
constexpr std::uint16_t kNumber = 0x0203;
constexpr std::uint16_t kBlank = 0x0201;
constexpr std::uint16_t kEof = 0x000A;

constexpr std::uint16_t kWorksheet = 0x0010;
constexpr std::uint16_t kCellStyle = 0x0000;
constexpr std::uint16_t kBlankCellStyle = 0x0017;

// A LABEL's length field holds the 8 bytes of its fixed part and the text.
constexpr std::size_t kLongestLabel = 0xFFFF - 8;

// An RK keeps 30 bits for a signed integer, hence -536870912 to 536870911.
constexpr std::int32_t kLowestRkInteger = -(1 << 29);
constexpr std::int32_t kHighestRkInteger = (1 << 29) - 1;

void appendLittleEndian(std::vector<std::uint8_t>& buffer, std::uint64_t value, int bytes) {
    // Shifting puts the lowest byte first whatever the host's byte order: 0x0204 gives 04, 02.
    for (int i = 0; i < bytes; ++i) buffer.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::string asciiLabelText(std::string_view text) {
    std::string ascii;
    for (const char c : text) {
        if (c == '\r' || c == '\n') continue;
        // Works per byte, so one two-byte UTF-8 character turns into two question marks.
        ascii += static_cast<unsigned char>(c) < 0x80 ? c : '?';
    }
    // 65527 bytes plus the 8 fixed ones reach 65535, the most a 16-bit length can hold.
    if (ascii.size() > kLongestLabel) ascii.resize(kLongestLabel);
    return ascii;
}

std::optional<double> numericValue(const std::string& text, bool& hasPoint, std::int64_t& decimals) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    // The whole text must be consumed: "12.50" gives 12.5 with 2 decimals, while "12 kg", "+3"
    // and, under the fixed format, "1e5" are no numbers. An empty text fails too.
    if (error != std::errc{} || stop != end) return std::nullopt;
    const std::size_t point = text.find('.');
    hasPoint = point != std::string::npos;
    decimals = hasPoint ? static_cast<std::int64_t>(text.size() - point - 1) : 0;
    return value;
}

}  // namespace

ExcelWriter::ExcelWriter(std::ostream* stream) { init(stream); }

void ExcelWriter::init(std::ostream* stream) { bstream_ = stream; }

void ExcelWriter::WriteBIFF(const std::vector<std::uint8_t>& buffer) { writeRaw(buffer.data(), buffer.size()); }

void ExcelWriter::writeRaw(const void* bytes, std::size_t count) {
    if (!bstream_) return;
    bstream_->write(static_cast<const char*>(bytes), static_cast<std::streamsize>(count));
}

// length counts the whole payload, also the bytes the caller appends afterwards, so the two must
// agree: WriteInt() passes 10 for three 2-byte fields and a 4-byte RK.
void ExcelWriter::writeFixedPart(std::uint16_t number, std::uint16_t length,
                                 std::initializer_list<std::uint16_t> fields) {
    std::vector<std::uint8_t> clData;
    appendLittleEndian(clData, number, 2);
    appendLittleEndian(clData, length, 2);
    for (const std::uint16_t field : fields) appendLittleEndian(clData, field, 2);
    WriteBIFF(clData);
}

void ExcelWriter::BeginWrite() { writeFixedPart(kBof, 8, {0x0000, kWorksheet, 0x0000, 0x0000}); }

void ExcelWriter::EndWrite() { writeFixedPart(kEof, 0, {}); }

void ExcelWriter::WriteCell(std::uint16_t row, std::uint16_t col, std::string_view text) {
    const std::string ascii = asciiLabelText(text);
    const auto count = static_cast<std::uint16_t>(ascii.size());
    writeFixedPart(kLabel, static_cast<std::uint16_t>(8 + count), {row, col, kCellStyle, count});
    writeRaw(ascii.data(), ascii.size());
}

void ExcelWriter::WriteInt(std::uint16_t row, std::uint16_t col, std::int32_t value) {
    // The value 5 is stored as 5 * 4 + 2 = 22; the shift would lose the top two bits of a value
    // out of range.
    writeFixedPart(kRk, 10, {row, col, kCellStyle});
    // Bit 1 set: an integer in the upper 30 bits; bit 0 clear: not divided by 100.
    const auto rk = static_cast<std::uint32_t>(value) << 2 | 2u;
    std::vector<std::uint8_t> bytes;
    appendLittleEndian(bytes, rk, 4);
    writeRaw(bytes.data(), bytes.size());
}

void ExcelWriter::WriteDouble(std::uint16_t row, std::uint16_t col, double value) {
    writeFixedPart(kNumber, 14, {row, col, kCellStyle});
    std::vector<std::uint8_t> bytes;
    appendLittleEndian(bytes, std::bit_cast<std::uint64_t>(value), 8);
    writeRaw(bytes.data(), bytes.size());
}

void ExcelWriter::WriteCell(std::uint16_t row, std::uint16_t col) {
    writeFixedPart(kBlank, 6, {row, col, kBlankCellStyle});
}

void ExcelWriter::ProcessRecordSet(const RecordSet& records, std::map<std::string, ExcelWriterColumn>& columns,
                                   bool withHeader, std::int64_t maxRows) {
    if (withHeader && !columns.empty()) {
        col_ = 0;
        for (const auto& [field, column] : columns) {
            // The map sorts by field key, so columns follow that order in header and rows alike,
            // whatever their display names.
            WriteCell(static_cast<std::uint16_t>(row_), static_cast<std::uint16_t>(col_++),
                      column.name.empty() ? field : column.name);
        }
        ++row_;
    }

    // A negative maxRows counts as 0; with no row sampled, each column becomes text.
    const auto sampled =
        std::min(records.records.size(), static_cast<std::size_t>(std::max<std::int64_t>(maxRows, 0)));
    for (auto& [field, column] : columns) {
        bool anyValue = false, allNumeric = true, anyPoint = false;
        // Starts from the width already set, so it can grow but not shrink; sizes count bytes.
        std::int64_t decimals = 0, width = column.width;
        for (std::size_t r = 0; r < sampled; ++r) {
            const auto found = records.records[r].find(field);
            if (found == records.records[r].end() || found->second.empty()) continue;
            anyValue = true;
            width = std::max(width, static_cast<std::int64_t>(found->second.size()));
            bool hasPoint = false;
            std::int64_t valueDecimals = 0;
            if (!numericValue(found->second, hasPoint, valueDecimals)) {
                allNumeric = false;
                continue;
            }
            anyPoint = anyPoint || hasPoint;
            decimals = std::max(decimals, valueDecimals);
        }
        column.width = width;
        column.decimals = decimals;
        // One non-numeric value in the sample makes the column text; "3" and "2.50" together make
        // it decimal with 2 decimals.
        if (!anyValue || !allNumeric) {
            column.type = ExcelWriterColumn::kTypeText;
        } else {
            column.type = anyPoint ? ExcelWriterColumn::kTypeDecimal : ExcelWriterColumn::kTypeInteger;
        }
    }

    for (const auto& record : records.records) {
        col_ = 0;
        for (const auto& [field, column] : columns) {
            const auto r = static_cast<std::uint16_t>(row_);
            const auto c = static_cast<std::uint16_t>(col_++);
            const auto found = record.find(field);
            if (found == record.end() || found->second.empty()) {
                WriteCell(r, c);
                continue;
            }
            bool hasPoint = false;
            std::int64_t decimals = 0;
            // The type comes from the sample, so a later value may not fit it: a word in a numeric
            // column is written as text, while digits in a text column stay text.
            const std::optional<double> number = column.type == ExcelWriterColumn::kTypeText
                                                     ? std::nullopt
                                                     : numericValue(found->second, hasPoint, decimals);
            if (!number) {
                WriteCell(r, c, found->second);
            } else if (!hasPoint && *number >= kLowestRkInteger && *number <= kHighestRkInteger) {
                // Chosen per value and not per column: in a decimal column "3" goes out as an RK
                // and "2.50" as a NUMBER.
                WriteInt(r, c, static_cast<std::int32_t>(*number));
            } else {
                WriteDouble(r, c, *number);
            }
        }
        ++row_;
    }
}

}  // namespace orbelune::exporting
