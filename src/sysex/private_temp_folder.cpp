// SPDX-License-Identifier: MIT
#include "sysex/private_temp_folder.h"

#include <random>
#include <string>
#include <system_error>

namespace orbelune::sysex {
namespace {

constexpr int kNameAttempts = 32;

std::string randomFolderName() {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::random_device random;
    std::string name = "orbelune-";
    for (int i = 0; i < 16; ++i) name += kDigits[random() % 16];
    return name;
}

}  // namespace

PrivateTempFolder::PrivateTempFolder(std::filesystem::path parent) : parent_(std::move(parent)) {}

PrivateTempFolder::~PrivateTempFolder() {
    if (!folder_) return;
    std::error_code ignored;
    std::filesystem::remove_all(*folder_, ignored);
}

std::optional<std::filesystem::path> PrivateTempFolder::path() {
    if (folder_) return folder_;

    std::error_code error;
    std::filesystem::path parent = parent_;
    if (parent.empty()) {
        parent = std::filesystem::temp_directory_path(error);
        if (error) return std::nullopt;
    }
    // Only a folder that this call created is ours: an existing name, whoever
    // made it, is never reused.
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::filesystem::path candidate = parent / randomFolderName();
        if (!std::filesystem::create_directory(candidate, error)) {
            if (error) return std::nullopt;
            continue;
        }
        std::filesystem::permissions(candidate, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, error);
        if (error) {
            std::filesystem::remove(candidate, error);
            return std::nullopt;
        }
        folder_ = candidate;
        return folder_;
    }
    return std::nullopt;
}

}  // namespace orbelune::sysex
