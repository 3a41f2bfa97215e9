// SPDX-License-Identifier: MIT
#include "tools/write_outcome.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/safe_write.h"

namespace orbelune::tools {

Outcome notARegularFile(const std::filesystem::path& destination) {
    return {"Error",
            sysex::twoLines("Sorry, \"" + destination.filename().string() +
                                "\" is a device, a pipe or a folder, not a file.",
                            "Nothing was written to it."),
            sysex::MessageKind::Error};
}

std::optional<Outcome> refusalToWrite(const std::filesystem::path& destination) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(destination, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        return notARegularFile(destination);
    }
    const std::filesystem::path folder =
        destination.has_parent_path() ? destination.parent_path() : std::filesystem::path(".");
    // The new file is made beside the destination, then renamed over it.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        Outcome failure = cannotWriteDestination();
        failure.detail = sysex::systemDetail(destination.string(), std::strerror(errno));
        return failure;
    }
    return std::nullopt;
}

Outcome replaceDestination(const std::filesystem::path& destination, std::span<const std::uint8_t> bytes,
                           Outcome success, Outcome failure, std::optional<Outcome> failureToReplace) {
    std::string why;
    switch (writeFileReplacing(destination, bytes, &why)) {
        case WriteResult::Written:
            return success;
        case WriteResult::NotARegularFile:
            failure = notARegularFile(destination);
            break;
        case WriteResult::CannotReplace:
            if (failureToReplace) failure = *failureToReplace;
            break;
        case WriteResult::CannotCreate:
        case WriteResult::NameTaken:
            break;
    }
    failure.detail = sysex::systemDetail(destination.string(), why);
    return failure;
}

}  // namespace orbelune::tools
