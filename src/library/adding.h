// SPDX-License-Identifier: MIT
// What the library holds changes here: every accepted dump among the files
// and folders named taken in, again where one changed, and files dropped.
// Each change is one transaction, and a call that finds nothing to change
// writes nothing.
#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "library/library.h"

namespace orbelune::library {

struct [[nodiscard]] AddReport {
    std::size_t filesSeen = 0;
    std::size_t filesIndexed = 0;    // new or changed since the last add
    std::size_t filesUnchanged = 0;  // left as they were
    std::size_t filesDropped = 0;    // gone, or refused now, since the last add
    std::size_t programsIndexed = 0;
    // Never indexed: each with its reason.
    std::vector<std::pair<std::filesystem::path, std::string>> refused;
    // Paths named that do not exist, under which the library held nothing:
    // most likely a typing mistake.
    std::vector<std::filesystem::path> missing;
    // Cancelled before the commit: nothing was written.
    bool cancelled = false;
};

// Called with the files looked at so far and their number.
using AddProgress = std::function<void(std::size_t done, std::size_t total)>;

// The moments of an add a window tells its user of: the writing begins (a
// cancel still leaves the library as it was), and the commit, after which
// nothing can be cancelled.
struct AddStages {
    std::function<void()> writing;
    std::function<void()> committing;
};

// Indexes every accepted dump among the files and folders named (read to
// the bottom). A file indexed before and unchanged (size and time) is left
// alone, a changed one indexed again, and one gone from a folder or a file
// named dropped. The index changes in one transaction: a process killed
// meanwhile leaves it as it was.
AddReport add(Library& library, const std::vector<std::filesystem::path>& named, const AddProgress& progress = {},
              const std::atomic<bool>* cancel = nullptr, const AddStages& stages = {});

// Drops every file at or under each path (which need not exist), in one
// transaction. Gives the number of files dropped.
[[nodiscard]] std::size_t remove(Library& library, const std::vector<std::filesystem::path>& paths);
// Drops every file whose path no longer names anything. Gives their number.
[[nodiscard]] std::size_t prune(Library& library);
// The files the library holds whose path no longer names anything, by path.
std::vector<std::string> goneFiles(Library& library);

}  // namespace orbelune::library
