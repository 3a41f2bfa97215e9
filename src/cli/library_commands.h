// SPDX-License-Identifier: MIT
// orbelune-cli library: the index of every dump added, searched by name and sound.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_files.h"
#include "cli/report.h"

namespace orbelune::cli {

struct LibraryRequest {
    enum class Action { Add, Remove, Prune, Find, Dupes, Names, Stats, Similar, Mark, Tags, Marks, Set, Sets, Check };
    Action action = Action::Stats;
    // The database; the default place when empty.
    std::filesystem::path library;
    std::vector<std::filesystem::path> added;
    std::vector<std::filesystem::path> removed;
    std::string text;
    // FILE or FILE:N, N counted from 1.
    std::string sound;
    // A category by name or number, and "PARAMETER OPERATOR VALUE" conditions.
    std::string category;
    std::vector<std::string> conditions;
    // find: only favourites, only sounds with every tag; every search:
    // hidden sounds too.
    bool favouritesOnly = false;
    std::vector<std::string> tags;
    bool withHidden = false;
    // mark: the program FILE[:N] (place) or a sound's fingerprint, and the
    // change; nothing given shows the marks.
    bool favourite = false;
    bool notFavourite = false;
    bool hide = false;
    bool show = false;
    std::vector<std::string> tagged;
    std::vector<std::string> untagged;
    std::optional<std::string> note;
    // marks: the file of JSON to write every mark to, or to merge marks from.
    std::filesystem::path exportTo;
    std::filesystem::path importFrom;
    // set NAME, and what is done with it: programs added (FILE[:N]), a
    // position (from 1) taken out, "FROM:TO" moved, the list, the set
    // deleted, or written as a bank of a letter to a file.
    std::string setName;
    std::vector<std::string> setAdded;
    std::optional<std::size_t> setRemoved;
    std::string setMoved;
    bool setListed = false;
    bool setDeleted = false;
    std::string setBank;
    std::filesystem::path setOutput;
    // similar: the program FILE[:N], or a sound's fingerprint as find prints
    // it; how many, and how far at most.
    std::string place;
    std::string fingerprint;
    std::size_t top = 10;
    std::optional<double> within;
    // check: integrity_check rather than quick_check; the library made
    // again when damaged.
    bool fullCheck = false;
    bool repair = false;
    bool json = false;
};

int runLibrary(const LibraryRequest& request, CommandFiles& files);

}  // namespace orbelune::cli
