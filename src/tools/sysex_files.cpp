// SPDX-License-Identifier: MIT
#include "tools/sysex_files.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace orbelune::tools {

bool hasSysExExtension(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".syx";
}

GatheredFiles gatherSysExFiles(const std::vector<std::filesystem::path>& named) {
    GatheredFiles gathered;
    for (const std::filesystem::path& path : named) {
        std::error_code error;
        if (!std::filesystem::is_directory(path, error)) {
            gathered.files.push_back(path);
            continue;
        }
        std::filesystem::recursive_directory_iterator entries(
            path, std::filesystem::directory_options::skip_permission_denied, error);
        for (const std::filesystem::recursive_directory_iterator end; !error && entries != end;
             entries.increment(error)) {
            std::error_code typeError;
            if (entries->is_regular_file(typeError) && hasSysExExtension(entries->path())) {
                gathered.files.push_back(entries->path());
            }
        }
        if (error) gathered.unreadable.emplace_back(path, error.message());
    }
    std::sort(gathered.files.begin(), gathered.files.end());
    gathered.files.erase(std::unique(gathered.files.begin(), gathered.files.end()), gathered.files.end());
    return gathered;
}

}  // namespace orbelune::tools
