// SPDX-License-Identifier: MIT
// Whether a library is whole: what SQLite says of its pages, and whether
// what the library keeps twice (the names' index, the packed sounds) agrees
// with its programs, every program has its file, and every set's sound is
// a fingerprint. Nothing is written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "library/library.h"
#include "model/result.h"

namespace orbelune::library {

// Quick: SQLite's quick_check, which reads every page but does not compare
// the indexes with their tables; Full: integrity_check, which does.
enum class CheckDepth { Quick, Full };

namespace finding {

// The file holds no database SQLite can read: its first page is damaged.
struct Unreadable {
    std::string sqliteWords;
    bool operator==(const Unreadable&) const = default;
};
// One line of what SQLite's check said of the pages.
struct DamagedPages {
    std::string sqliteWords;
    bool operator==(const DamagedPages&) const = default;
};
// A part of the library SQLite could not read to the end, so that it was not
// checked whole: what (the programs, the names...), and SQLite's words.
struct CutShort {
    std::string what;
    std::string sqliteWords;
    bool operator==(const CutShort&) const = default;
};
// Programs kept under a file the library no longer holds.
struct ProgramsWithoutFile {
    std::int64_t fileId = 0;
    std::size_t programs = 0;
    bool operator==(const ProgramsWithoutFile&) const = default;
};
// Programs whose name the names' index lacks or holds otherwise, and names
// it holds of no program: a search by name would miss or invent them.
struct NamesOutOfStep {
    std::size_t programs = 0;
    std::size_t strayNames = 0;
    bool operator==(const NamesOutOfStep&) const = default;
};
// A file whose packed sounds are not its programs' sounds: a search for the
// nearest sounds would measure the wrong ones. path: empty for packed sounds
// of a file the library no longer holds.
struct PackedSoundsOutOfStep {
    std::int64_t fileId = 0;
    std::string path;
    bool operator==(const PackedSoundsOutOfStep&) const = default;
};
// A set's sound that is no fingerprint (a 64-bit number): the set cannot
// find it. position: from 0.
struct SetSoundNotAFingerprint {
    std::string set;
    std::size_t position = 0;
    bool operator==(const SetSoundNotAFingerprint&) const = default;
};

}  // namespace finding

using CheckFinding = std::variant<finding::Unreadable, finding::DamagedPages, finding::CutShort,
                                  finding::ProgramsWithoutFile, finding::NamesOutOfStep,
                                  finding::PackedSoundsOutOfStep, finding::SetSoundNotAFingerprint>;

struct [[nodiscard]] CheckReport {
    CheckDepth depth = CheckDepth::Quick;
    // Empty for a library that is whole.
    std::vector<CheckFinding> findings;
    bool whole() const { return findings.empty(); }
};

// Whether SQLite refused for finding the file damaged, rather than for a
// reason of the moment (a file it could not open, a disk that failed).
bool meansDamage(const LibraryFailure& failure);

// Checks the library open here, on its thread.
CheckReport checkLibrary(Library& library, CheckDepth depth);
// Opens the library read-only and checks it. A file SQLite cannot read as a
// database is a finding; a library that cannot be opened for another reason
// (none there, not a library, of a newer version) is the failure.
model::Result<CheckReport, LibraryFailure> checkLibraryFile(const std::filesystem::path& file, CheckDepth depth);

}  // namespace orbelune::library
