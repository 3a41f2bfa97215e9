// SPDX-License-Identifier: MIT
// Why the library could not be opened, read or written, or a program it
// shows is no longer what its file holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>
#include <variant>

#include "model/result.h"
#include "tools/tool_failure.h"

namespace orbelune::library {

namespace reason {

// A search before any add: nothing is made for a look.
struct NoLibraryYet {
    bool operator==(const NoLibraryYet&) const = default;
};
// The library's path names a device, a pipe or a folder: SQLite would wait
// on a pipe for a writer that never comes.
struct NotAFile {
    bool operator==(const NotAFile&) const = default;
};
// An SQLite database of another program, left as it was.
struct NotALibrary {
    bool operator==(const NotALibrary&) const = default;
};
// What a search needs that a library of an older version, read as it is,
// does not hold.
enum class OlderLacks {
    // Each program's category and data bytes (version 2): a search by
    // category or by parameters.
    SoundColumns,
    // Each file's sounds packed (version 3): a search for the nearest sounds.
    PackedSounds,
};
// An older library, read as it is where it cannot be brought up to date,
// asked for what its version does not hold. megabytes: the room an upgrade
// needs beside it.
struct OtherVersion {
    int version = 0;
    OlderLacks lacks = OlderLacks::SoundColumns;
    std::uintmax_t megabytes = 0;
    bool operator==(const OtherVersion&) const = default;
};
// The copy made before a library is brought up to date could not be
// written whole beside it (no room, or the system refused it): nothing was
// changed. megabytes: the room the upgrade needs.
struct BackupFailed {
    std::filesystem::path backup;
    std::uintmax_t megabytes = 0;
    int systemError = 0;
    bool operator==(const BackupFailed&) const = default;
};
// An upgrade that failed, the library left as it was: why (the failure's
// words) and the copy kept of it.
struct UpgradeFailed {
    std::filesystem::path backup;
    std::string why;
    bool operator==(const UpgradeFailed&) const = default;
};
struct NewerVersion {
    std::filesystem::path file;
    int version;
    bool operator==(const NewerVersion&) const = default;
};
struct CannotOpen {
    std::string sqliteWords;
    bool operator==(const CannotOpen&) const = default;
};
// A statement SQLite refused, with what it said.
struct SqliteFailed {
    // "cannot bind", "query failed"; empty for a statement run whole.
    std::string step;
    std::string sqliteWords;
    // SQLite's result code, for a caller that can try again.
    int code = 0;
    bool operator==(const SqliteFailed&) const = default;
};
// A write the system refused for want of room: the disk, or the user's
// quota, is full. systemError: the system's error number (ENOSPC, EDQUOT).
struct NoRoom {
    int systemError = 0;
    bool operator==(const NoRoom&) const = default;
};
// No room in the temporary folder where an add keeps what it reads, which
// is often on another disk than the library's.
struct NoRoomToStage {
    std::filesystem::path folder;
    int systemError = 0;
    bool operator==(const NoRoomToStage&) const = default;
};
// SQLite itself could not be loaded, or is not the SQLite the library needs.
struct SqliteMissing {
    std::string loaderWords;
    bool operator==(const SqliteMissing&) const = default;
};
struct SqliteLacks {
    std::string function;
    bool operator==(const SqliteLacks&) const = default;
};
// A change cut short (a crash, a power cut) left its rollback journal
// beside the library, which only a connection that may write the library and
// its folder can play back; until then nothing can read it.
struct UnfinishedChange {
    std::filesystem::path file;
    bool operator==(const UnfinishedChange&) const = default;
};
// A program whose file changed since it was added.
struct FileChanged {
    // From 0.
    std::size_t position;
    std::string fileName;
    bool operator==(const FileChanged&) const = default;
};

}  // namespace reason

// A copy the library writes is written by the tools' safe write.
struct LibraryFailure : model::OneOf<tools::ToolFailure, reason::NoLibraryYet, reason::NotAFile, reason::NotALibrary, reason::OtherVersion,
                   reason::BackupFailed, reason::UpgradeFailed, reason::NewerVersion, reason::CannotOpen,
                   reason::SqliteFailed, reason::NoRoom, reason::NoRoomToStage, reason::SqliteMissing,
                   reason::SqliteLacks, reason::FileChanged, reason::UnfinishedChange> {
    using OneOf::OneOf;
};

using LibraryOutcome = model::Result<model::Success, LibraryFailure>;

// The library's failure, thrown through the work that needed it.
class LibraryError : public std::exception {
public:
    explicit LibraryError(LibraryFailure failure);
    const LibraryFailure& failure() const { return failure_; }
    // The failure's words, for a catch that knows no library.
    const char* what() const noexcept override { return words_.c_str(); }

private:
    LibraryFailure failure_;
    std::string words_;
};

}  // namespace orbelune::library
