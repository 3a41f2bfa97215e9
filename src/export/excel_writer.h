// SPDX-License-Identifier: MIT
// A cell-by-cell writer of a bare BIFF worksheet stream: a BOF record, one
// record per cell, an EOF record, and nothing else (no container, no fonts,
// formats or styles). Every record is a 16-bit number, a 16-bit length and
// its data, little-endian.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace orbelune::exporting {

// Describes one column for ProcessRecordSet.
struct ExcelWriterColumn {
    std::string name;
    std::int64_t type = -1;  // one of the kType values; -1 until classified
    std::string format;
    std::int64_t width = 2;
    std::int64_t decimals = 0;

    static constexpr std::int64_t kTypeText = 0;
    static constexpr std::int64_t kTypeInteger = 1;
    static constexpr std::int64_t kTypeDecimal = 2;
};

// Records of named text fields; a missing or empty value is an empty cell.
struct RecordSet {
    std::vector<std::map<std::string, std::string>> records;
};

class ExcelWriter {
public:
    static constexpr std::string_view kNoStreamMessage =
        "ExcelWriter: Constructor requires valid BinaryStream as parameter";

    // Without a stream the writer is unusable and writes nothing.
    explicit ExcelWriter(std::ostream* stream);
    virtual ~ExcelWriter() = default;

    bool usable() const { return bstream_ != nullptr; }

    // The BOF record; must come first.
    virtual void BeginWrite();
    // The EOF record; the caller closes the stream.
    virtual void EndWrite();
    // A LABEL: the text in ASCII (other characters become "?") without CR and LF.
    virtual void WriteCell(std::uint16_t row, std::uint16_t col, std::string_view text);
    // An RK holding an integer, which must lie within -2^29 .. 2^29 - 1.
    virtual void WriteInt(std::uint16_t row, std::uint16_t col, std::int32_t value);
    // A NUMBER holding an IEEE 754 double.
    virtual void WriteDouble(std::uint16_t row, std::uint16_t col, double value);
    // A BLANK: an empty cell.
    virtual void WriteCell(std::uint16_t row, std::uint16_t col);
    // A sheet of the records: a header row of the column names if asked, then
    // one row per record. A first pass over at most maxRows records classifies
    // each column as integer, decimal or text and measures its width.
    virtual void ProcessRecordSet(const RecordSet& records, std::map<std::string, ExcelWriterColumn>& columns,
                                  bool withHeader, std::int64_t maxRows);

private:
    void init(std::ostream* stream);
    void WriteBIFF(const std::vector<std::uint8_t>& buffer);
    // Writes the record number, the length and the 16-bit fields of a record.
    void writeFixedPart(std::uint16_t number, std::uint16_t length, std::initializer_list<std::uint16_t> fields);
    void writeRaw(const void* bytes, std::size_t count);

    std::ostream* bstream_ = nullptr;
    std::int64_t row_ = 0;
    std::int64_t col_ = 0;
};

}  // namespace orbelune::exporting
