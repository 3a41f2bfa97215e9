// SPDX-License-Identifier: MIT
#include "library/repair.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

#include "library/marks_copies.h"
#include "library/marks_file.h"
#include "library/messages.h"
#include "library/schema.h"
#include "sysex/file_bytes.h"
#include "tools/safe_write.h"

namespace orbelune::library {
namespace {

// What SQLite keeps beside a database while it writes: a journal that
// belongs to it (a hot one rolls back what was half-written), and the WAL
// index, which is made again from the file.
constexpr std::string_view kJournals[] = {"-journal", "-wal"};
constexpr std::string_view kWalIndex = "-shm";

std::filesystem::path with(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path named = file;
    named += std::string(suffix);
    return named;
}

bool taken(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

std::string sqliteWordsOf(const LibraryError& error) {
    const auto* refused = std::get_if<reason::SqliteFailed>(&error.failure());
    return refused ? refused->sqliteWords : error.what();
}

// What is read of the damaged library, each part as far as SQLite can; a
// part it cannot read for a reason other than the damage is thrown.
struct Salvage {
    std::vector<std::filesystem::path> files;
    MarksBySound marks;
    std::vector<std::pair<std::string, std::vector<SetSound>>> sets;
};

bool leftOut(const CheckReport& found, const std::string& set, std::size_t position) {
    return std::ranges::any_of(found.findings, [&](const CheckFinding& finding) {
        const auto* odd = std::get_if<finding::SetSoundNotAFingerprint>(&finding);
        return odd && odd->set == set && odd->position == position;
    });
}

// The marks and sets, read through the library's own rooms; only from a
// library of this version, since opening an older one would bring the
// damaged file up to date, which is to write it.
void salvageMarksAndSets(const std::filesystem::path& file, RepairReport& report, Salvage& salvage) {
    std::optional<Library> old;
    try {
        old.emplace(file, Access::ReadOnly);
    } catch (const LibraryError& error) {
        if (!meansDamage(error.failure())) throw;
        report.unsaved.push_back(unsaved::Unreadable{"the marks and sets", sqliteWordsOf(error)});
        return;
    }
    try {
        salvage.marks = old->everyMark();
    } catch (const LibraryError& error) {
        if (!meansDamage(error.failure())) throw;
        report.unsaved.push_back(unsaved::Unreadable{"the marks", sqliteWordsOf(error)});
    }
    std::vector<std::pair<std::string, std::size_t>> sets;
    try {
        sets = old->sets();
    } catch (const LibraryError& error) {
        if (!meansDamage(error.failure())) throw;
        report.unsaved.push_back(unsaved::Unreadable{"the sets", sqliteWordsOf(error)});
    }
    for (const auto& [name, size] : sets) {
        try {
            const std::optional<std::vector<SetSound>> held = old->setSounds(name);
            if (!held) continue;
            std::vector<SetSound> kept;
            for (std::size_t position = 0; position < held->size(); ++position) {
                if (leftOut(report.found, name, position)) {
                    report.unsaved.push_back(unsaved::SetSound{name, position});
                } else {
                    kept.push_back((*held)[position]);
                }
            }
            salvage.sets.emplace_back(name, std::move(kept));
        } catch (const LibraryError& error) {
            if (!meansDamage(error.failure())) throw;
            report.unsaved.push_back(unsaved::Unreadable{"set '" + name + "'", sqliteWordsOf(error)});
        }
    }
}

Salvage salvageOf(const std::filesystem::path& file, RepairReport& report) {
    Salvage salvage;
    std::optional<int> version;
    try {
        Connection db(file, Access::ReadOnly);
        version = schemaVersion(db);
        Statement paths = db.prepare("SELECT path FROM files");
        while (paths.step()) salvage.files.emplace_back(paths.text(0));
    } catch (const LibraryError& error) {
        if (!meansDamage(error.failure())) throw;
        report.unsaved.push_back(unsaved::Unreadable{"the list of files", sqliteWordsOf(error)});
        // A file whose version cannot be read holds nothing more SQLite can read.
        if (!version) report.unsaved.push_back(unsaved::Unreadable{"the marks and sets", sqliteWordsOf(error)});
    }
    if (version == kSchemaVersion) {
        salvageMarksAndSets(file, report, salvage);
    } else if (version) {
        report.unsaved.push_back(unsaved::OlderVersion{*version});
    }
    return salvage;
}

bool within(const std::filesystem::path& inner, const std::filesystem::path& outer) {
    const auto [stop, unused] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    return stop == outer.end();
}

// The folders that held the files, each once: an add reads a folder to the
// bottom, so one within another is left to it.
std::vector<std::filesystem::path> foldersOf(const std::vector<std::filesystem::path>& files) {
    std::vector<std::filesystem::path> folders;
    for (const std::filesystem::path& file : files) folders.push_back(file.parent_path());
    std::ranges::sort(folders);
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    std::vector<std::filesystem::path> outermost;
    for (const std::filesystem::path& folder : folders) {
        if (outermost.empty() || !within(folder, outermost.back())) outermost.push_back(folder);
    }
    return outermost;
}

void removeWithJournals(const std::filesystem::path& file) {
    std::error_code error;
    // The copies of its marks and sets it wrote as it was made: the
    // library's own copies are beside the library.
    std::filesystem::remove_all(marksCopiesFolder(file), error);
    std::filesystem::remove(file, error);
    for (const std::string_view journal : kJournals) std::filesystem::remove(with(file, journal), error);
    std::filesystem::remove(with(file, kWalIndex), error);
}

void importCopy(Library& fresh, const std::filesystem::path& copy, RepairReport& report) {
    std::string why;
    const std::optional<model::Bytes> bytes = sysex::readWholeFile(copy, kLargestMarksFile, &why);
    if (!bytes) {
        report.unsaved.push_back(unsaved::Copy{copy, why.empty() ? "larger than a marks file may be" : why});
        return;
    }
    auto marks = marksOfFileText(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!marks) {
        report.unsaved.push_back(unsaved::Copy{copy, marks.failure()});
        return;
    }
    // Sets the damaged library still held are found there already; one
    // that differs is put in under a name apart.
    (void)fresh.importMarksAndSets(marks.value());
    report.copy = copy;
    report.copiedMarks = marks.value().marks.size();
}

// A file the damaged library held, or a folder that holds one, which the add
// refused: a moment's failure to read it would otherwise lose its programs.
std::optional<reason::FileNotReadAgain> heldAndRefused(const Salvage& salvage, const AddReport& added) {
    for (const auto& refused : added.refused) {
        const std::filesystem::path& path = refused.first;
        const bool held = std::ranges::any_of(salvage.files, [&](const std::filesystem::path& file) {
            return file == path || within(file, path);
        });
        if (held) return reason::FileNotReadAgain{path, refused.second};
    }
    return std::nullopt;
}

// The new library, made whole in scratch, or why not.
std::optional<RepairFailure> makeAgain(const std::filesystem::path& scratch, const Salvage& salvage,
                                        const std::optional<std::filesystem::path>& marksCopy, RepairReport& report) {
    try {
        {
            Library fresh(scratch);
            if (!report.folders.empty()) report.added = add(fresh, report.folders);
            if (const auto refused = heldAndRefused(salvage, report.added)) return *refused;
            if (!salvage.marks.empty()) fresh.mergeMarks(salvage.marks);
            report.marksSaved = salvage.marks.size();
            for (const auto& [name, sounds] : salvage.sets) {
                // A set of the damaged library held no more than a set may.
                if (fresh.addToSet(name, sounds)) ++report.setsSaved;
            }
            if (marksCopy) importCopy(fresh, *marksCopy, report);
        }
        // Closed, it rests in rollback-journal mode: a journal left means it
        // could not, and the file alone would not be the library.
        for (const std::string_view journal : kJournals) {
            if (taken(with(scratch, journal))) {
                return reason::NewLibraryNotAtRest{};
            }
        }
        const model::Result<CheckReport, LibraryFailure> made = checkLibraryFile(scratch, CheckDepth::Quick);
        if (!made) return reason::NotMadeAgain{scratch, made.failure()};
        if (!made.value().whole()) return reason::NewLibraryNotWhole{wordsOf(made.value().findings.front())};
    } catch (const LibraryError& error) {
        return reason::NotMadeAgain{scratch, error.failure()};
    }
    return std::nullopt;
}

std::string systemWords() { return std::strerror(errno); }

bool syncFile(const std::filesystem::path& file) {
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return false;
    const bool synced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return synced;
}

// Where a file system gives no second name to a file, and the damaged one
// is moved aside instead.
bool noSecondNames(int error) {
    return error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == EMLINK || error == ENOSYS;
}

// The damaged file and its journals under the aside name, the new library
// under the library's: the library's name holds the damaged file until the
// new one takes it in one rename. On a failure everything is put back.
std::optional<RepairFailure> putInPlace(const std::filesystem::path& file, const std::filesystem::path& scratch,
                                        const std::filesystem::path& aside) {
    // The new library is the user's file as the damaged one was.
    std::error_code error;
    const std::filesystem::perms perms = std::filesystem::status(file, error).permissions();
    if (!error) std::filesystem::permissions(scratch, perms, error);
    if (!syncFile(scratch)) return reason::NotPutInPlace{scratch, systemWords()};
    // A second name for the damaged file keeps it where it is meanwhile.
    const bool linked = ::link(file.c_str(), aside.c_str()) == 0;
    if (!linked && (!noSecondNames(errno) || ::rename(file.c_str(), aside.c_str()) != 0)) {
        return reason::NotPutInPlace{aside, systemWords()};
    }
    std::vector<std::string_view> moved;
    const auto putBack = [&](const std::filesystem::path& failed) -> RepairFailure {
        reason::NotPutInPlace why{failed, systemWords()};
        for (const std::string_view journal : moved) ::rename(with(aside, journal).c_str(), with(file, journal).c_str());
        if (linked) {
            ::unlink(aside.c_str());
        } else if (::rename(aside.c_str(), file.c_str()) != 0) {
            why.stranded = aside;
        }
        return why;
    };
    for (const std::string_view journal : kJournals) {
        if (!taken(with(file, journal))) continue;
        if (::rename(with(file, journal).c_str(), with(aside, journal).c_str()) != 0) return putBack(with(aside, journal));
        moved.push_back(journal);
    }
    if (::rename(scratch.c_str(), file.c_str()) != 0) return putBack(file);
    std::filesystem::remove(with(file, kWalIndex), error);
    tools::syncFolder(file.has_parent_path() ? file.parent_path() : std::filesystem::path("."));
    return std::nullopt;
}

}  // namespace

std::filesystem::path asideNameFor(const std::filesystem::path& file) {
    for (int n = 1;; ++n) {
        const std::filesystem::path aside = with(file, n == 1 ? std::string(".damaged") : ".damaged." + std::to_string(n));
        if (!taken(aside) && std::ranges::none_of(kJournals, [&](std::string_view j) { return taken(with(aside, j)); })) {
            return aside;
        }
    }
}

model::Result<RepairReport, RepairFailure> repairLibrary(const std::filesystem::path& file, CheckDepth depth,
                                                         const std::optional<std::filesystem::path>& marksCopy) {
    RepairReport report;
    {
        model::Result<CheckReport, LibraryFailure> found = checkLibraryFile(file, depth);
        if (!found) return RepairFailure(found.failure());
        report.found = std::move(found.value());
    }
    if (report.found.whole()) return report;
    Salvage salvage;
    try {
        salvage = salvageOf(file, report);
    } catch (const LibraryError& error) {
        return reason::NotRead{error.failure()};
    }
    report.folders = foldersOf(salvage.files);
    // Beside the library, so that it takes its place by a rename; one left
    // by a repair cut short is made again.
    const std::filesystem::path scratch = with(file, ".repairing");
    removeWithJournals(scratch);
    if (const std::optional<RepairFailure> failed = makeAgain(scratch, salvage, marksCopy, report)) {
        removeWithJournals(scratch);
        return *failed;
    }
    report.keptAside = asideNameFor(file);
    if (const std::optional<RepairFailure> failed = putInPlace(file, scratch, report.keptAside)) {
        removeWithJournals(scratch);
        return *failed;
    }
    std::error_code error;
    std::filesystem::remove_all(marksCopiesFolder(scratch), error);
    return report;
}

}  // namespace orbelune::library
