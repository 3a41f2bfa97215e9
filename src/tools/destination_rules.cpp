// SPDX-License-Identifier: MIT
#include "tools/destination_rules.h"

#include <system_error>

namespace orbelune::tools {

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

bool destinationOverwritesSource(const std::filesystem::path& destination,
                                 const std::filesystem::path& pickedSource,
                                 const std::filesystem::path& readSource) {
    return destination.filename() == pickedSource.filename() || sameFile(destination, pickedSource) ||
           sameFile(destination, readSource);
}

sysex::Message sameFileRefusal() {
    return {"Error",
            sysex::twoLines("You cannot overwrite the same file.", "Please, choose a different save file"),
            sysex::MessageKind::Error};
}

}  // namespace orbelune::tools
