// SPDX-License-Identifier: MIT
// A damaged library made again from what can be read of it: the folders
// that held its files added again, the marks and sets it still holds, and a
// copy of the marks and sets kept outside it. The damaged file is kept aside,
// never written; the new library takes its place only once it is whole.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "library/adding.h"
#include "library/check.h"
#include "model/result.h"

namespace orbelune::library {

// What a repair could not bring into the new library.
namespace unsaved {

// A part of the damaged library SQLite could not read (the files, the marks,
// the sets, a set): what, and SQLite's words. Whatever was read before the
// damage was saved.
struct Unreadable {
    std::string what;
    std::string sqliteWords;
    bool operator==(const Unreadable&) const = default;
};
// A set's sound that was no fingerprint, left out of the set. From 0.
struct SetSound {
    std::string set;
    std::size_t position = 0;
    bool operator==(const SetSound&) const = default;
};
// The copy of the marks and sets, which could not be read or is no marks
// file: why, in words.
struct Copy {
    std::filesystem::path file;
    std::string why;
    bool operator==(const Copy&) const = default;
};
// A library of an older version: its marks and sets are not read from it.
struct OlderVersion {
    int version = 0;
    bool operator==(const OlderVersion&) const = default;
};

}  // namespace unsaved

using Unsaved = std::variant<unsaved::Unreadable, unsaved::SetSound, unsaved::Copy, unsaved::OlderVersion>;

struct [[nodiscard]] RepairReport {
    // What the check found; nothing is done for a library found whole.
    CheckReport found;
    // Where the damaged file was kept.
    std::filesystem::path keptAside;
    // The folders added again, and what that add did.
    std::vector<std::filesystem::path> folders;
    AddReport added;
    // Sounds whose marks, and sets, read from the damaged library.
    std::size_t marksSaved = 0;
    std::size_t setsSaved = 0;
    // The copy imported, with the number of sounds whose marks it held.
    std::optional<std::filesystem::path> copy;
    std::size_t copiedMarks = 0;
    std::vector<Unsaved> unsaved;
};

namespace reason {

// The damaged file could not be kept aside, or the new library not put in
// its place: file, what the system refused, in its words. The damaged
// library is where it was, unless the system refused to put it back there
// too: then it is at stranded.
struct NotPutInPlace {
    std::filesystem::path file;
    std::string systemWords;
    std::optional<std::filesystem::path> stranded = {};
    bool operator==(const NotPutInPlace&) const = default;
};

// What can be read of the damaged library could not be read, for a reason
// other than its damage (a file that could not be opened, a disk that
// failed): nothing was made of it, so that nothing is lost by a repair made
// at a bad moment.
struct NotRead {
    LibraryFailure why;
    bool operator==(const NotRead&) const = default;
};
// A file the damaged library held that the add made again could not read
// now (it is there, but could not be opened or is no longer a dump): the
// new library would lack its programs, so none is put in place. why: the
// add's words.
struct FileNotReadAgain {
    std::filesystem::path file;
    std::string why;
    bool operator==(const FileNotReadAgain&) const = default;
};
// The new library could not be made in file: why, as the library says it.
// The damaged one is as it was.
struct NotMadeAgain {
    std::filesystem::path file;
    LibraryFailure why;
    bool operator==(const NotMadeAgain&) const = default;
};
// The new library, closed, was left in WAL mode, its journal beside it: the
// file alone is not the library, and is not put in place.
struct NewLibraryNotAtRest {
    bool operator==(const NewLibraryNotAtRest&) const = default;
};
// The new library's own check found it damaged, as it found the old one:
// the first problem, in words. Nothing is put in place.
struct NewLibraryNotWhole {
    std::string problem;
    bool operator==(const NewLibraryNotWhole&) const = default;
};

}  // namespace reason

struct RepairFailure
    : model::OneOf<LibraryFailure, reason::NotRead, reason::FileNotReadAgain, reason::NotMadeAgain, reason::NotPutInPlace, reason::NewLibraryNotAtRest,
                   reason::NewLibraryNotWhole> {
    using OneOf::OneOf;
};

// Where the damaged library is kept: FILE.damaged, or where that name is
// taken (by an earlier repair's), the first of FILE.damaged.2, .3 ... free,
// so that no damaged file kept before is written over.
std::filesystem::path asideNameFor(const std::filesystem::path& file);

// Checks the library at depth; one found damaged is made again in a file
// beside it, from the folders of the files it knew, the marks and sets it
// still holds and, when given, the copy of marks and sets (a marks file) at
// marksCopy; then the damaged file (with its journal) is kept aside under
// asideNameFor(file) and the new one put in its place. A failure on the way
// leaves the damaged library where it was, and no new one.
model::Result<RepairReport, RepairFailure> repairLibrary(const std::filesystem::path& file, CheckDepth depth,
                                                         const std::optional<std::filesystem::path>& marksCopy);

}  // namespace orbelune::library
