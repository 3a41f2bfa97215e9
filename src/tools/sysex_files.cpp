// SPDX-License-Identifier: MIT
#include "tools/sysex_files.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <sys/stat.h>
#include <system_error>

namespace orbelune::tools {

// Turns the paths a user names into one sorted list of files without repeats. gatherSysExFiles
// sorts each path into missing, unreadable, folder or file, and gatherFolder adds what lies below
// a folder, calling itself for each folder inside. Both append to one raw list, which is thinned
// of repeats only at the end, so a file reached by two routes is caught.
bool hasSysExExtension(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".syx";
}

namespace {

void gatherFolder(const std::filesystem::path& folder, std::vector<std::filesystem::path>& files,
                  GatheredFiles& gathered) {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) {
        gathered.unreadable.emplace_back(folder, error.message());
        return;
    }
    std::vector<std::filesystem::path> folders;
    for (const std::filesystem::directory_iterator end; entries != end; entries.increment(error)) {
        // Kept apart from error, which belongs to the iteration and is read after the loop: an
        // entry whose type cannot be told is passed over without marking the folder unreadable.
        std::error_code typeError;
        const std::filesystem::directory_entry& entry = *entries;
        // is_directory follows links, so the link test is what keeps a loop of links from
        // recursing forever. A link to a regular .syx file is still taken below.
        if (entry.is_directory(typeError) && !entry.is_symlink(typeError)) {
            folders.push_back(entry.path());
        } else if (entry.is_regular_file(typeError) && hasSysExExtension(entry.path())) {
            files.push_back(entry.path());
        }
    }
    // A failed increment ends the loop, so the files found until then stay in the list beside this
    // entry.
    if (error) gathered.unreadable.emplace_back(folder, error.message());
    for (const std::filesystem::path& below : folders) gatherFolder(below, files, gathered);
}

}  // namespace

GatheredFiles gatherSysExFiles(const std::vector<std::filesystem::path>& named) {
    GatheredFiles gathered;
    std::vector<std::filesystem::path> files;
    for (const std::filesystem::path& path : named) {
        std::error_code error;
        const std::filesystem::file_status status = std::filesystem::status(path, error);
        if (!std::filesystem::exists(status)) {
            gathered.missing.push_back(path);
        } else if (std::filesystem::is_directory(status)) {
            gatherFolder(path, files, gathered);
        } else if (!std::filesystem::is_regular_file(status)) {
            // A pipe or a device named as a file: reading one would wait for
            // a writer, or never end.
            gathered.unreadable.emplace_back(path, "Not a regular file");
        } else {
            // A file named outright is taken whatever its extension.
            files.push_back(path);
        }
    }
    // One file is one place, whichever way it was reached.
    std::set<std::pair<std::uintmax_t, std::uintmax_t>> seen;
    for (const std::filesystem::path& file : files) {
        struct stat info {};
        // stat follows links, so a link and its target give the same device and inode pair, and
        // the later one is dropped. A file that stat fails on is kept.
        if (::stat(file.c_str(), &info) == 0 &&
            !seen.emplace(static_cast<std::uintmax_t>(info.st_dev), static_cast<std::uintmax_t>(info.st_ino)).second) {
            continue;
        }
        gathered.files.push_back(file);
    }
    std::sort(gathered.files.begin(), gathered.files.end());
    return gathered;
}

}  // namespace orbelune::tools
