// SPDX-License-Identifier: MIT
#include "cli/standard_streams.h"

#include <fstream>
#include <iterator>

#include "model/dump_layout.h"
#include "sysex/file_bytes.h"

namespace orbelune::cli {
namespace {

// Lets a command that works on files take "-" at either end. sourceFile() spools standard input
// into a file of the temporary folder, destinationFile() names the file a tool writes, and
// sendWrittenFile() copies that file out afterwards. Paths other than "-" pass through untouched.
constexpr const char* kStandardInputCopy = "standard-input.syx";
constexpr const char* kStandardOutputCopy = "standard-output.syx";

}  // namespace

std::optional<std::filesystem::path> sourceFile(const std::filesystem::path& source, Console& console,
                                                sysex::PrivateTempFolder& folder) {
    if (!isStandardStream(source)) return source;
    const std::optional<std::filesystem::path> copy = folder.file(kStandardInputCopy);
    if (!copy) return std::nullopt;
    // One byte beyond the largest bank is enough for the gate to refuse a longer one.
    std::string bytes(model::kLargestBankFile + 1, '\0');
    console.in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A short input makes read() set failbit, so gcount() and not the stream state tells how many
    // bytes came.
    bytes.resize(static_cast<std::size_t>(console.in.gcount()));
    std::ofstream out(*copy, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the test below also catches a write that fails late.
    out.close();
    if (!out) return std::nullopt;
    return copy;
}

std::filesystem::path destinationFile(const std::filesystem::path& destination, sysex::PrivateTempFolder& folder) {
    if (!isStandardStream(destination)) return destination;
    // An empty path tells the caller that the folder gave no file.
    return folder.file(kStandardOutputCopy).value_or(std::filesystem::path{});
}

bool sendWrittenFile(const std::filesystem::path& destination, const std::filesystem::path& written,
                     Console& console) {
    // The tool already wrote to the named destination.
    if (!isStandardStream(destination)) return true;
    const std::optional<model::Bytes> bytes = sysex::readWholeFile(written, model::kLargestBankFile);
    if (!bytes) return false;
    console.out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    return static_cast<bool>(console.out);
}

}  // namespace orbelune::cli
