// SPDX-License-Identifier: MIT
// The copy of a library kept before it is brought up to date: beside it,
// named with the version it was of (library.sqlite3.v4.backup), and kept
// until the next upgrade succeeds, so that an upgrade gone wrong, now or
// found wrong later, loses nothing the user made.
#pragma once

#include <filesystem>

namespace orbelune::library {

// library.sqlite3.v4.backup for a library.sqlite3 of version 4.
std::filesystem::path backupPath(const std::filesystem::path& file, int version);
// Makes the copy: consistent, through a connection of its own that reads
// the library as it is (the caller holds its write lock, so that nothing
// changes it meanwhile), and on the disk before it returns. A copy of the
// same name is replaced only once the new one is whole. Throws
// reason::NoRoomForBackup where it does not fit, leaving no part of it.
void keepBackup(const std::filesystem::path& file, const std::filesystem::path& backup);
// Drops the copies kept before earlier upgrades, all but keep: called once
// an upgrade succeeded.
void dropEarlierBackups(const std::filesystem::path& file, const std::filesystem::path& keep);

}  // namespace orbelune::library
