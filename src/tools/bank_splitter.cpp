// SPDX-License-Identifier: MIT
#include "tools/bank_splitter.h"

#include "sysex/bank_reading.h"
#include "sysex/file_bytes.h"
#include "sysex/name_text.h"
#include "tools/safe_write.h"

namespace orbelune::tools {

using namespace orbelune::sysex;

namespace {

bool unfitForFileNames(char c) {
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

std::string splitFileName(std::size_t position, std::string_view programName) {
    std::string name(programName);
    for (char& c : name) {
        if (unfitForFileNames(c)) c = '_';
    }
    return std::to_string(position + 1) + "_" + nameToUtf8(name) + ".syx";
}

Outcome dividiBank(const std::filesystem::path& bank, const std::filesystem::path& folder) {
    const Outcome failed{"Error", "Cannot write to destination folder.", MessageKind::Error};
    const auto nameTaken = [](const std::string& name, std::size_t position) {
        return Outcome{"Error",
                       twoLines("Cannot write to destination folder.",
                                "A file named \"" + name + "\" is there already: the split stopped at program " +
                                    std::to_string(position + 1) + "."),
                       MessageKind::Error};
    };
    const std::optional<Bytes> bytes = readWholeFile(bank, kLargestBankFile);
    if (!bytes) return failed;
    const std::span<const std::uint8_t> all(*bytes);
    const std::vector<BankRecord> records = readBankRecords(all);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto start = static_cast<std::size_t>(records[i].offsetStart);
        const auto length = static_cast<std::size_t>(records[i].offsetEnd - records[i].offsetStart);
        const std::string name = splitFileName(i, records[i].name);
        switch (writeNewFile(folder / name, all.subspan(start, length))) {
            case WriteResult::Written:
                continue;
            case WriteResult::NameTaken:
                return nameTaken(name, i);
            case WriteResult::CannotCreate:
            case WriteResult::CannotReplace:
            case WriteResult::NotARegularFile:
                break;
        }
        return failed;
    }
    return {"Success!", twoLines("Everything OK!", "Bank splitted succesfully"), MessageKind::Success};
}

}  // namespace orbelune::tools
