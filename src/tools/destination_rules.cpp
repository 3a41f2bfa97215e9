// SPDX-License-Identifier: MIT
#include "tools/destination_rules.h"

#include <sys/stat.h>

namespace orbelune::tools {

// Tells whether a destination would overwrite a file being read. identityOf asks stat, which
// follows links, for the device and inode, and the two checks compare those identities, so that
// different paths to one file are still recognised.
std::optional<FileIdentity> identityOf(const std::filesystem::path& file) {
    struct stat info {};
    if (stat(file.c_str(), &info) != 0) return std::nullopt;
    return FileIdentity{static_cast<std::uintmax_t>(info.st_dev), static_cast<std::uintmax_t>(info.st_ino)};
}

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    const std::optional<FileIdentity> first = identityOf(a);
    // Without the test of first, two paths that name nothing would compare equal, both being
    // nullopt.
    return first && first == identityOf(b);
}

bool destinationOverwritesSource(const std::filesystem::path& destination,
                                 const std::filesystem::path& pickedSource,
                                 const std::filesystem::path& readSource) {
    // An equal name is enough, even in another folder or for a file not yet there.
    if (destination.filename() == pickedSource.filename()) return true;
    // A destination that does not exist yet is no file read: one look decides.
    const std::optional<FileIdentity> written = identityOf(destination);
    if (!written) return false;
    return written == identityOf(pickedSource) || (readSource != pickedSource && written == identityOf(readSource));
}

reason::SameFile sameFileRefusal() { return {}; }

}  // namespace orbelune::tools
