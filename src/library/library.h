// SPDX-License-Identifier: MIT
// The library: every program of every dump a user adds, in an SQLite
// database, found again by name or by sound. This is the library opened, one
// connection, with the user's marks and sets of sounds; the other rooms work
// through it: the schema and its upgrades (schema.h), adding (adding.h),
// and searching (search.h, nearest_programs.h, sharing.h, stats.h).
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "library/marks_copies.h"
#include "library/sound_marks.h"
#include "library/sqlite.h"
#include "model/program.h"

namespace orbelune::library {

// $XDG_DATA_HOME/orbelune/library.sqlite3, or the same under
// ~/.local/share when XDG_DATA_HOME is not set; empty when neither names an
// absolute folder.
std::filesystem::path defaultLibraryPath();

// A path as the library keeps it: absolute, in its plainest spelling.
std::filesystem::path keptPath(const std::filesystem::path& path);

// A sound of a set, with the name of the program it was put in as.
struct SetSound {
    std::uint64_t sound = 0;
    std::string name;  // in UTF-8, as the library keeps names

    bool operator==(const SetSound&) const = default;
};
// The program's sound as a set keeps it, under the name the library shows.
SetSound setSoundOf(const model::Program& program);

struct MarksFile;
struct NamedSet;

// A set of a file of marks as an import leaves it: put in under its own
// name, found there already (the same sounds in the same order), or, where a
// set of its name holds other sounds, put in under a name apart, "Gig
// (imported)" or "Gig (imported 2)": a set the user has is never replaced.
struct ImportedSet {
    enum class How { Added, AlreadyThere, NamedApart };
    std::string name;
    // The name the library keeps it under.
    std::string keptAs;
    How how = How::Added;

    bool operator==(const ImportedSet&) const = default;
};

// Whether a search failed for meeting the library while a writer switched
// its journal mode (its -wal and -shm files gone for a moment, which a user
// who may not write the folder cannot make, or the -shm not yet made ready,
// which only a writer may do): asked again, it succeeds.
bool metAJournalSwitch(const LibraryFailure& failure);
// Whether a search failed for being cut short by Library::interrupt.
bool wasInterrupted(const LibraryFailure& failure);

class Library {
public:
    // Opens the library, creating it and its folder when missing and bringing
    // an older one up to date, a copy of it kept first; read-only, it is only
    // opened, never made or changed, and an older one is brought up to date
    // where the user may write it, else read as it is. Throws LibraryError, with the reason, when it cannot: a file
    // that is no database, a database that is not an Orbelune library (left
    // exactly as it was), a library of a newer version, or, read-only, a
    // file that holds nothing yet. Nothing is written on opening but the
    // library made or brought up to date: the first write of a change does
    // the rest (writing()).
    explicit Library(const std::filesystem::path& file, Access access = Access::ReadWrite);
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    const std::filesystem::path& file() const { return file_; }
    // The connection the rooms of the library read and write through, on
    // the thread that opened it.
    Connection& connection() { return *db_; }
    // Begins a change: every write of the library is made in one of these.
    // The first switches the library to WAL mode while this connection
    // writes, so that a search in another process goes on meanwhile.
    WriteTransaction writing();
    // Cuts short the search this library runs on another thread, which then
    // throws (wasInterrupted); safe from any thread while the library is open.
    void interrupt();

    // The marks of a sound, by its fingerprint; none for a sound never marked
    // (or no longer held: marks outlive the files).
    SoundMarks marksOf(std::uint64_t sound);
    // Whether any sound is marked at all.
    bool holdsMarks();
    // Changes them in one transaction; gives them as they are now.
    SoundMarks changeMarks(std::uint64_t sound, const MarksChange& change);
    // The same change of each sound's marks, in one transaction.
    void changeMarks(const std::vector<std::uint64_t>& sounds, const MarksChange& change);
    // Puts them back as they were (an undo), in one transaction.
    void restoreMarks(std::uint64_t sound, const SoundMarks& marks);
    // Every tag in use, as first typed, with the number of sounds that carry it.
    std::vector<std::pair<std::string, std::size_t>> tagCounts();
    // Every sound's marks, by fingerprint; and marks from elsewhere merged
    // into the library's (mergedMarks), in one transaction.
    std::vector<std::pair<std::uint64_t, SoundMarks>> everyMark();
    void mergeMarks(const std::vector<std::pair<std::uint64_t, SoundMarks>>& marks);
    // Every mark and every set, as a file of marks holds them; and such a
    // file's marks merged and its sets put in, in one transaction.
    MarksFile marksAndSets();
    std::vector<ImportedSet> importMarksAndSets(const MarksFile& file);

    // Each change of marks or sets, once committed, writes a copy of them
    // all beside the library (marks_copies.h). A copy that could not be
    // written leaves the change made; why is kept until taken here, for the
    // front end to say. Nothing after a copy written.
    std::optional<MarksCopyFailure> takeMarksCopyFailure();

    // Sets: named, ordered lists of sounds (a gig, a project) of at most
    // kSetSize, kept by fingerprint. Each gives false, and changes nothing,
    // for a set that is not there or a position it does not have.
    static constexpr std::size_t kSetSize = 128;
    // Every set by name, with how many sounds it holds.
    std::vector<std::pair<std::string, std::size_t>> sets();
    // The set's sounds in order; nothing for a set that is not there.
    std::optional<std::vector<SetSound>> setSounds(const std::string& name);
    // Puts the sounds at the end of the set, made when missing; false when
    // the set would hold more than kSetSize.
    [[nodiscard]] bool addToSet(const std::string& name, const std::vector<SetSound>& sounds);
    // Positions from 0.
    [[nodiscard]] bool removeFromSet(const std::string& name, std::size_t position);
    [[nodiscard]] bool moveInSet(const std::string& name, std::size_t from, std::size_t to);
    [[nodiscard]] bool deleteSet(const std::string& name);

private:
    // Replaces a sound's marks, within the caller's transaction.
    void writeMarks(std::uint64_t sound, const SoundMarks& marks);
    std::optional<std::int64_t> setId(const std::string& name);
    // Writes the set's sounds in this order, within the caller's transaction.
    void writeSet(std::int64_t id, const std::vector<SetSound>& sounds);
    std::int64_t madeSet(const std::string& name);
    std::vector<NamedSet> everySet();
    ImportedSet importSet(const NamedSet& set);
    // Commits a change of marks or sets, then writes the copy of them as
    // this change left them: read within it, so that no later change of
    // another process is taken for this one's.
    void commitKeepingCopy(WriteTransaction& transaction);

    // Opens a library that is only searched, bringing an older one up to
    // date where this user may, and reading it as it is where not.
    void openForReading();
    // Brings the library up to date in one transaction, a copy of it kept
    // beside it first (upgrade_backup.h); a failure leaves it as it was.
    void upgrade();
    // Plays back the journal a change cut short left, as a connection that
    // may write does; throws UnfinishedChange where this user may not.
    void undoUnfinishedChange();
    // WAL while this connection writes, where no other one holds it back.
    void enterWalMode();
    // Asks for the journal mode up to attempts times, a pause apart, never
    // waiting on another connection's lock; true once it is in effect.
    bool switchJournalMode(const std::string& mode, int attempts, std::chrono::milliseconds pause);
    // Removes the library this connection began to make and could not, with
    // the files SQLite made beside it.
    void removeTheLibraryNotMade();
    // Leaves the library in rollback-journal mode where it may (see ~Library).
    void leaveAtRest();
    std::filesystem::path file_;
    Access access_;
    std::unique_ptr<Connection> db_;
    // Whether a write of this connection asked for WAL mode.
    bool wroteInWal_ = false;
    std::optional<MarksCopyFailure> marksCopyFailure_;
};

}  // namespace orbelune::library
