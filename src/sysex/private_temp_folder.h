// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace orbelune::sysex {

// A folder of this run's own inside the system's temporary folder, readable
// and writable by its owner only from the moment it exists. The system's
// folder is shared with other users: a file or link planted there under one
// of our fixed names could otherwise redirect a repair's write or read its
// copy. Made on first use, removed with its content when the object goes, and
// on SIGINT, SIGTERM or SIGHUP once removeOnSignals() has been called. A run
// that died some other way leaves its folder, named after its process; the
// next run that makes a folder in the same place removes it.
class PrivateTempFolder {
public:
    // parent: where to make the folder; the system's temporary folder when empty.
    explicit PrivateTempFolder(std::filesystem::path parent = {});
    ~PrivateTempFolder();

    PrivateTempFolder(const PrivateTempFolder&) = delete;
    PrivateTempFolder& operator=(const PrivateTempFolder&) = delete;

    // The folder, made now if it does not exist yet; nothing when it cannot be made.
    std::optional<std::filesystem::path> path();

    // A file of that name in the folder; a signal removes it with the folder.
    // Nothing when the folder cannot be made.
    std::optional<std::filesystem::path> file(std::string_view name);

private:
    std::filesystem::path parent_;
    std::optional<std::filesystem::path> folder_;
    int signalSlot_ = -1;
};

// Makes SIGINT, SIGTERM and SIGHUP remove every private folder of the process
// before it ends as the signal would end it. Called once by each program at start.
void removeOnSignals();

// "orbelune-<process>-<six characters>": the folders that runs leave behind.
std::optional<int> processOfLeftFolder(std::string_view name);

}  // namespace orbelune::sysex
