// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <optional>

namespace orbelune::sysex {

// A folder of this run's own inside the system's temporary folder, readable
// and writable by its owner only. The system's folder is shared with other
// users: a file or link planted there under one of our fixed names could
// otherwise redirect a repair's write or read its copy. Made on first use,
// removed with its content when the object goes.
class PrivateTempFolder {
public:
    // parent: where to make the folder; the system's temporary folder when empty.
    explicit PrivateTempFolder(std::filesystem::path parent = {});
    ~PrivateTempFolder();

    PrivateTempFolder(const PrivateTempFolder&) = delete;
    PrivateTempFolder& operator=(const PrivateTempFolder&) = delete;

    // The folder, made now if it does not exist yet; nothing when it cannot be made.
    std::optional<std::filesystem::path> path();

private:
    std::filesystem::path parent_;
    std::optional<std::filesystem::path> folder_;
};

}  // namespace orbelune::sysex
