// SPDX-License-Identifier: MIT
#include "library/upgrade_backup.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <system_error>
#include <unistd.h>

#include "library/schema.h"
#include "library/sqlite.h"

namespace orbelune::library {
namespace {

// Keeps a full copy of an SQLite library under a versioned name beside it, and clears away the
// copies of other versions. keepBackup builds the copy under a partial name, syncs it, renames it
// into place and then syncs the folder; a step that fails up to the rename drops the partial file
// and ends in an exception. backupPath and dropEarlierBackups must agree on the name's shape, as
// the second deletes by it.
constexpr const char* kBackupEnd = ".backup";

// What an fsync of the file or folder said: 0, or the system's error number.
int synced(const std::filesystem::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return errno;
    // errno is taken before close, which may overwrite it.
    const int failed = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return failed;
}

std::filesystem::path folderOf(const std::filesystem::path& file) {
    // A bare file name has an empty parent path, which can be neither opened nor listed.
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

[[noreturn]] void failed(const std::filesystem::path& file, const std::filesystem::path& backup, int systemError) {
    std::error_code error;
    // The error_code form does not throw: a size that cannot be read becomes 0, and the caller
    // still gets the LibraryError.
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    throw LibraryError(reason::BackupFailed{
        .backup = backup, .megabytes = upgradeMegabytes(error ? 0 : size), .systemError = systemError});
}

}  // namespace

std::filesystem::path backupPath(const std::filesystem::path& file, int version) {
    return file.string() + ".v" + std::to_string(version) + kBackupEnd;
}

void keepBackup(const std::filesystem::path& file, const std::filesystem::path& backup) {
    // Written under another name first: a copy cut short is never taken
    // for one, and one kept already stays until the new one is whole.
    const std::filesystem::path partial = backup.string() + ".partial";
    std::error_code error;
    // VACUUM INTO refuses a target that already holds data, so the remains of an interrupted run
    // must go first.
    std::filesystem::remove(partial, error);
    const auto dropPartial = [&] { std::filesystem::remove(partial, error); };
    try {
        Connection reader(file, Access::ReadOnly);
        Statement copy = reader.prepare("VACUUM INTO ?1");
        copy.bind(1, partial.string());
        copy.step();
    } catch (const LibraryError& failure) {
        dropPartial();
        // Only a lack of room is turned into BackupFailed; other library errors go on unchanged.
        if (const auto* full = std::get_if<reason::NoRoom>(&failure.failure())) failed(file, backup, full->systemError);
        throw;
    }
    if (const int notSynced = synced(partial, O_RDONLY)) {
        dropPartial();
        failed(file, backup, notSynced);
    }
    std::filesystem::rename(partial, backup, error);
    if (error) {
        dropPartial();
        failed(file, backup, error.value());
    }
    // The rename itself on the disk, before the upgrade writes anything.
    (void)synced(folderOf(backup), O_RDONLY | O_DIRECTORY);
}

void dropEarlierBackups(const std::filesystem::path& file, const std::filesystem::path& keep) {
    const std::string start = file.filename().string() + ".v";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folderOf(file), error)) {
        const std::string name = entry.path().filename().string();
        // For library.sqlite3.v4.backup the start is 17 characters and the end 7 of 25, which
        // leaves "4". Start and end cannot overlap, so the subtraction below does not wrap.
        if (name == keep.filename().string() || !name.starts_with(start) || !name.ends_with(kBackupEnd)) continue;
        // Only our own names: library.sqlite3.v<digits>.backup.
        const std::string version = name.substr(start.size(), name.size() - start.size() - std::string(kBackupEnd).size());
        if (version.empty() || version.find_first_not_of("0123456789") != std::string::npos) continue;
        std::filesystem::remove(entry.path(), error);
    }
}

}  // namespace orbelune::library
