// SPDX-License-Identifier: MIT
#include "cli/standard_streams.h"

#include "model/dump_layout.h"
#include "sysex/file_bytes.h"

namespace orbelune::cli {
namespace {

// The file's name inside the temporary folder; the user's output never shows it.
constexpr const char* kStandardOutputCopy = "standard-output.syx";

}  // namespace

// A named destination is used as it is. Standard output gets a file in the folder instead, or an
// empty path when the folder yields none, which the caller must check for.
std::filesystem::path destinationFile(const std::filesystem::path& destination, sysex::PrivateTempFolder& folder) {
    if (!isStandardStream(destination)) return destination;
    return folder.file(kStandardOutputCopy).value_or(std::filesystem::path{});
}

// The second half of destinationFile: once the file is written, its bytes are copied out. A named
// destination needs nothing more.
bool sendWrittenFile(const std::filesystem::path& destination, const std::filesystem::path& written,
                     Console& console) {
    if (!isStandardStream(destination)) return true;
    const std::optional<model::Bytes> bytes = sysex::readWholeFile(written, model::kLargestBankFile);
    if (!bytes) return false;
    console.out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    return static_cast<bool>(console.out);
}

}  // namespace orbelune::cli
