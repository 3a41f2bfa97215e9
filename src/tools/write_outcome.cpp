// SPDX-License-Identifier: MIT
#include "tools/write_outcome.h"

#include "tools/safe_write.h"

namespace orbelune::tools {

Outcome notARegularFile(const std::filesystem::path& destination) {
    return {"Error",
            sysex::twoLines("Sorry, \"" + destination.filename().string() +
                                "\" is a device, a pipe or a folder, not a file.",
                            "Nothing was written to it."),
            sysex::MessageKind::Error};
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
