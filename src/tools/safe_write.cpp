// SPDX-License-Identifier: MIT
#include "tools/safe_write.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <system_error>

namespace orbelune::tools {
namespace {

constexpr int kNameAttempts = 32;

std::filesystem::path scratchNameBeside(const std::filesystem::path& destination) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::random_device random;
    std::string name = "." + destination.filename().string() + ".";
    for (int i = 0; i < 8; ++i) name += kDigits[random() % 16];
    name += ".part";
    return destination.parent_path() / name;
}

// Made exclusively ("x"): never an existing file, nor one that a link names.
std::FILE* createScratchFile(const std::filesystem::path& destination, std::filesystem::path& made) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        made = scratchNameBeside(destination);
        if (std::FILE* file = std::fopen(made.c_str(), "wbx")) return file;
        if (errno != EEXIST) return nullptr;
    }
    return nullptr;
}

bool writeAndClose(std::FILE* file, std::span<const std::uint8_t> bytes) {
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

// A replaced file keeps who may read and write it: a program kept private
// stays private.
void keepPermissionsOf(const std::filesystem::path& destination, const std::filesystem::path& scratch) {
    std::error_code error;
    const std::filesystem::file_status existing = std::filesystem::symlink_status(destination, error);
    if (error || existing.type() != std::filesystem::file_type::regular) return;
    std::filesystem::permissions(scratch, existing.permissions(), std::filesystem::perm_options::replace, error);
}

}  // namespace

bool writeNewFile(const std::filesystem::path& destination, std::span<const std::uint8_t> bytes) {
    std::FILE* file = std::fopen(destination.c_str(), "wbx");
    if (!file) return false;
    if (writeAndClose(file, bytes)) return true;
    std::error_code error;
    std::filesystem::remove(destination, error);
    return false;
}

WriteResult writeFileReplacing(const std::filesystem::path& destination, std::span<const std::uint8_t> bytes) {
    if (destination.filename().empty()) return WriteResult::CannotCreate;
    std::filesystem::path scratch;
    std::FILE* file = createScratchFile(destination, scratch);
    if (!file) return WriteResult::CannotCreate;

    std::error_code error;
    WriteResult result = WriteResult::CannotCreate;
    if (writeAndClose(file, bytes)) {
        keepPermissionsOf(destination, scratch);
        const bool existed = std::filesystem::symlink_status(destination, error).type() !=
                             std::filesystem::file_type::not_found;
        std::filesystem::rename(scratch, destination, error);
        if (!error) return WriteResult::Written;
        result = existed ? WriteResult::CannotReplace : WriteResult::CannotCreate;
    }
    std::filesystem::remove(scratch, error);
    return result;
}

}  // namespace orbelune::tools
