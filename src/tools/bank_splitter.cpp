// SPDX-License-Identifier: MIT
#include "tools/bank_splitter.h"

#include "model/name_text.h"
#include "sysex/bank_reading.h"
#include "sysex/file_bytes.h"
#include "tools/safe_write.h"

namespace orbelune::tools {

using namespace orbelune::model;

using namespace orbelune::sysex;

namespace {

// Cuts a bank into one new file per program. planSplit reads the records and gives each a file
// name and a byte range, splitBank turns the ranges into views of the bank, and writeNewFiles
// writes them in order until one fails. splitBankFile reads the bank from disk and then takes the
// same path. The bank's bytes must stay alive until the writing ends, since the list of files only
// points into them.
bool unfitForFileNames(char c) {
    // Where char is signed, a byte of 0x80 or more is negative and would pass for a value below
    // 0x20.
    const auto value = static_cast<unsigned char>(c);
    // C0, DEL and C1: control codes, NEL among them, become line breaks or
    // commands wherever a name is shown.
    if (value < 0x20 || (value >= 0x7F && value < 0xA0)) return true;
    switch (c) {
        case ' ': case '/': case '\\': case ':': case '*': case '?': case '"': case '<': case '>': case '|':
            return true;
        default:
            return false;
    }
}

}  // namespace

std::string splitFileName(std::size_t position, std::string_view programName, SplitNumbers numbers) {
    std::string name(programName);
    for (char& c : name) {
        // Done on the stored bytes, before nameToUtf8: afterwards, a UTF-8 continuation byte from
        // 0x80 to 0x9F would be taken for a control code and replaced.
        if (unfitForFileNames(c)) c = '_';
    }
    std::string number = std::to_string(position + 1);
    // Position 6 gives "7" and then "007"; position 999 gives "1000", which is left as it is. The
    // size is checked first because 3 minus a larger size would wrap round.
    if (numbers == SplitNumbers::Padded && number.size() < 3) number.insert(0, 3 - number.size(), '0');
    return number + "_" + nameToUtf8(name) + ".syx";
}

std::vector<SplitFile> planSplit(std::span<const std::uint8_t> bank, SplitNumbers numbers) {
    std::vector<SplitFile> files;
    const std::vector<BankRecord> records = readBankRecords(bank);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto start = static_cast<std::size_t>(records[i].offsetStart);
        const auto length = static_cast<std::size_t>(records[i].offsetEnd - records[i].offsetStart);
        files.push_back({splitFileName(i, records[i].name, numbers), start, length});
    }
    return files;
}

reason::SplitNameTaken splitNameTaken(const std::string& name, std::size_t position) {
    return {.name = name, .program = position};
}

Outcome writeNewFiles(const std::vector<NewFile>& files, const std::filesystem::path& folder, Success success) {
    // The loop runs in a lambda so that its early returns still reach the folder flush below.
    const auto written = [&]() -> Outcome {
        std::string why;
        for (std::size_t i = 0; i < files.size(); ++i) {
            const std::filesystem::path destination = folder / files[i].name;
            switch (writeNewFile(destination, files[i].bytes, &why, FolderSync::Later)) {
                case WriteResult::Written:
                    // Goes on with the next file; the break below leaves only the switch and so
                    // reaches the failure return.
                    continue;
                case WriteResult::NameTaken:
                    return splitNameTaken(files[i].name, i);
                case WriteResult::CannotCreate:
                case WriteResult::CannotReplace:
                case WriteResult::NotARegularFile:
                    break;
            }
            return reason::CannotWriteFolder{{.file = destination, .words = why}};
        }
        return success;
    }();
    // Once for all the names, those written before a failure included.
    syncFolder(folder);
    return written;
}

Outcome splitBank(std::span<const std::uint8_t> bank, const std::filesystem::path& folder, SplitNumbers numbers) {
    std::vector<NewFile> files;
    for (const SplitFile& file : planSplit(bank, numbers)) {
        files.push_back({file.name, bank.subspan(file.start, file.length)});
    }
    return writeNewFiles(files, folder, {Done::BankSplit});
}

Outcome splitBankFile(const std::filesystem::path& bank, const std::filesystem::path& folder, SplitNumbers numbers) {
    std::string why;
    const std::optional<Bytes> bytes = readWholeFile(bank, kLargestBankFile, &why);
    if (!bytes) return reason::CannotWriteFolder{{.file = bank, .words = why}};
    return splitBank(*bytes, folder, numbers);
}

}  // namespace orbelune::tools
