// SPDX-License-Identifier: MIT
#include "tools/write_outcome.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/safe_write.h"

namespace orbelune::tools {

// Checks whether a destination may be written, and turns the result of a write into the outcome a
// tool reports. refusalToWrite only looks, while replaceDestination writes through
// writeFileReplacing and chooses one failure. withSystemWords then completes that failure with the
// path and the system's text.
reason::NotARegularFile notARegularFile(const std::filesystem::path& destination) {
    return {.name = destination.filename().string()};
}

ToolFailure withSystemWords(ToolFailure failure, model::SystemWords system) {
    std::visit(
        [&system](auto& why) {
            // Reasons without a system field, such as SameFile, pass through unchanged.
            if constexpr (requires { why.system; }) why.system = std::move(system);
        },
        failure);
    return failure;
}

std::optional<ToolFailure> refusalToWrite(const std::filesystem::path& destination) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(destination, error);
    // A destination that does not exist yet is no obstacle; only its folder is then checked.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        return notARegularFile(destination);
    }
    // A bare name such as "bank.syx" has an empty parent path, which access() would reject, so the
    // current folder stands in.
    const std::filesystem::path folder =
        destination.has_parent_path() ? destination.parent_path() : std::filesystem::path(".");
    // The new file is made beside the destination, then renamed over it.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        return reason::CannotWriteDestination{{.file = destination, .words = std::strerror(errno)}};
    }
    return std::nullopt;
}

Outcome replaceDestination(const std::filesystem::path& destination, std::span<const std::uint8_t> bytes,
                           model::Success success, ToolFailure failure,
                           std::optional<ToolFailure> failureToReplace) {
    std::string why;
    switch (writeFileReplacing(destination, bytes, &why)) {
        case WriteResult::Written:
            return success;
        case WriteResult::NotARegularFile:
            failure = notARegularFile(destination);
            break;
        case WriteResult::CannotReplace:
            // Without failureToReplace, the caller's general failure covers this case too.
            if (failureToReplace) failure = *failureToReplace;
            break;
        case WriteResult::CannotCreate:
        case WriteResult::NameTaken:
            break;
    }
    return withSystemWords(std::move(failure), {.file = destination, .words = why});
}

}  // namespace orbelune::tools
