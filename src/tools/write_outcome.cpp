// SPDX-License-Identifier: MIT
#include "tools/write_outcome.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/safe_write.h"

namespace orbelune::tools {

model::Failure notARegularFile(const std::filesystem::path& destination) {
    return {.reason = model::Reason::NotARegularFile, .subject = destination.filename().string()};
}

std::optional<model::Failure> refusalToWrite(const std::filesystem::path& destination) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(destination, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        return notARegularFile(destination);
    }
    const std::filesystem::path folder =
        destination.has_parent_path() ? destination.parent_path() : std::filesystem::path(".");
    // The new file is made beside the destination, then renamed over it.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        return model::Failure{.reason = model::Reason::CannotWriteDestination, .file = destination,
                              .detail = std::strerror(errno)};
    }
    return std::nullopt;
}

Outcome replaceDestination(const std::filesystem::path& destination, std::span<const std::uint8_t> bytes,
                           model::Success success, model::Failure failure,
                           std::optional<model::Failure> failureToReplace) {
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
    failure.file = destination;
    failure.detail = why;
    return failure;
}

}  // namespace orbelune::tools
