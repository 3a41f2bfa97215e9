// SPDX-License-Identifier: MIT
// The library: every program of every dump a user adds, in an SQLite
// database, found again by name or by sound.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "library/name_search.h"
#include "library/sound_marks.h"
#include "library/sqlite.h"
#include "model/parameter_condition.h"
#include "model/sound_distance.h"
#include "tools/duplicates.h"

namespace orbelune::library {

class Connection;

// $XDG_DATA_HOME/orbelune/library.sqlite3, or the same under
// ~/.local/share when XDG_DATA_HOME is not set; empty when neither names an
// absolute folder.
std::filesystem::path defaultLibraryPath();

// Where a program is, and what it is.
struct ProgramRow {
    std::filesystem::path file;
    std::size_t position = 0;  // from 0
    std::string kind;          // "program", "edit-buffer" or "bank"
    std::optional<char> bankLetter;  // none for an edit buffer
    std::optional<int> number;
    std::string name;  // as stored, in UTF-8
    std::uint64_t sound = 0;
    // The data as they were when added, name included: whether the file
    // still holds this program at this position.
    std::uint64_t full = 0;
    // In a view of duplicates, the sound's group, from 1; 0 elsewhere.
    std::size_t group = 0;
    // Data byte 240, and every data byte as they were when added; nothing
    // for a program the library could not read again since it was made by
    // an older Orbelune (an add of its file fills them in).
    std::optional<int> category;
    std::vector<std::uint8_t> data;
    // The sound is a favourite (marksOf has all its marks).
    bool favourite = false;
};

using model::ParameterCondition;

// A sound of a set, with the name of the program it was put in as.
struct SetSound {
    std::uint64_t sound = 0;
    std::string name;  // in UTF-8, as the library keeps names

    bool operator==(const SetSound&) const = default;
};
// The program's sound as a set keeps it, under the name the library shows.
SetSound setSoundOf(const model::Program& program);

// A program found near a sound, and how near (model::soundDistance).
struct NearProgram {
    ProgramRow row;
    double distance = 0;
};

// A view of the library, read a page at a time: the programs whose name
// holds the text, in any case, of every sound or only of those in more than
// one place, in an order.
struct ProgramQuery {
    enum class Order { Place, Name, Bank, Number, Group, Position, Category };
    std::string text;
    // Only programs of this category, and whose parameters meet every condition.
    std::optional<int> category;
    std::vector<ParameterCondition> conditions;
    // Only favourites, only sounds with every tag (any case); hidden sounds
    // only when asked for.
    bool favouritesOnly = false;
    std::vector<std::string> tags;
    bool withHidden = false;
    bool duplicatesOnly = false;
    Order order = Order::Place;
    bool descending = false;

    bool operator==(const ProgramQuery&) const = default;
};

struct [[nodiscard]] AddReport {
    std::size_t filesSeen = 0;
    std::size_t filesIndexed = 0;    // new or changed since the last add
    std::size_t filesUnchanged = 0;  // left as they were
    std::size_t filesDropped = 0;    // gone, or refused now, since the last add
    std::size_t programsIndexed = 0;
    // Never indexed: each with its reason.
    std::vector<std::pair<std::filesystem::path, std::string>> refused;
    // Paths named that do not exist, under which the library held nothing:
    // most likely a typing mistake.
    std::vector<std::filesystem::path> missing;
    // Cancelled before the commit: nothing was written.
    bool cancelled = false;
};

struct LibraryStats {
    std::size_t files = 0;
    // Files the library holds whose path no longer names anything.
    std::size_t filesGone = 0;
    std::size_t programs = 0;
    std::size_t sounds = 0;
    std::uintmax_t bytes = 0;  // of the database
    // Programs per category value, in order; nothing for those not read
    // again since an older Orbelune made the library.
    std::vector<std::pair<std::optional<int>, std::size_t>> categories;
};

// Called with the files looked at so far and their number.
using AddProgress = std::function<void(std::size_t done, std::size_t total)>;

// The moments of an add a window tells its user of: the writing begins (a
// cancel still leaves the library as it was), and the commit, after which
// nothing can be cancelled.
struct AddStages {
    std::function<void()> writing;
    std::function<void()> committing;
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
    // an older one up to date; read-only, it is only opened, never made or
    // changed. Throws LibraryError, with the reason, when it cannot: a file
    // that is no database, a database that is not an Orbelune library (left
    // exactly as it was), or a library of a newer version.
    explicit Library(const std::filesystem::path& file, Access access = Access::ReadWrite);
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    // Indexes every accepted dump among the files and folders named (read to
    // the bottom). A file indexed before and unchanged (size and time) is
    // left alone, a changed one indexed again, and one gone from a folder or
    // a file named dropped. The index changes in one transaction: a process
    // killed meanwhile leaves it as it was.
    AddReport add(const std::vector<std::filesystem::path>& named, const AddProgress& progress = {},
                  const std::atomic<bool>* cancel = nullptr, const AddStages& stages = {});

    // Drops every file at or under each path (which need not exist), in one
    // transaction. Gives the number of files dropped.
    [[nodiscard]] std::size_t remove(const std::vector<std::filesystem::path>& paths);
    // Drops every file whose path no longer names anything. Gives their number.
    [[nodiscard]] std::size_t prune();

    // How many programs the query finds, and a page of them. Given that
    // count, a page past the middle is read from the end backwards, as
    // quickly as its mirror near the start: an offset costs every row it
    // skips.
    std::size_t count(const ProgramQuery& query);
    // Cuts short the search this library runs on another thread, which then
    // throws (wasInterrupted); safe from any thread while the library is open.
    void interrupt();
    std::vector<ProgramRow> page(const ProgramQuery& query, std::size_t offset, std::size_t limit,
                                 std::optional<std::size_t> count = std::nullopt);

    // Programs whose name holds the text, in any case.
    std::vector<ProgramRow> find(const std::string& text);
    // Every program the query finds, in the query's order.
    std::vector<ProgramRow> find(const ProgramQuery& query);
    std::vector<ProgramRow> withSound(std::uint64_t sound);
    // The programs nearest the sound, nearest first (of two as near, the one
    // the library took in first): at most count, none farther than within,
    // the program at leftOut left out. Reads no file. A program an older
    // Orbelune indexed whose file no longer holds it has no data to measure
    // and is not among them.
    std::vector<NearProgram> nearest(const model::SoundBytes& sound, std::size_t count,
                                     std::optional<double> within = std::nullopt,
                                     const std::optional<tools::ProgramPlace>& leftOut = std::nullopt);
    // The sounds found in more than one place, each with its places, one
    // group at a time (in the order shown), so that none is held longer.
    void forEachDuplicateGroup(const std::function<void(const std::vector<ProgramRow>&)>& each);
    // The names (without their padding) that different sounds share.
    std::vector<std::pair<std::string, std::vector<ProgramRow>>> sharedNames();
    LibraryStats stats();

    // The marks of a sound, by its fingerprint; none for a sound never marked
    // (or no longer held: marks outlive the files).
    SoundMarks marksOf(std::uint64_t sound);
    // Whether any sound is marked at all.
    bool holdsMarks();
    // Changes them in one transaction; gives them as they are now.
    SoundMarks changeMarks(std::uint64_t sound, const MarksChange& change);
    // Puts them back as they were (an undo), in one transaction.
    void restoreMarks(std::uint64_t sound, const SoundMarks& marks);
    // Every tag in use, as first typed, with the number of sounds that carry it.
    std::vector<std::pair<std::string, std::size_t>> tagCounts();
    // Every sound's marks, by fingerprint; and marks from elsewhere merged
    // into the library's (mergedMarks), in one transaction.
    std::vector<std::pair<std::uint64_t, SoundMarks>> everyMark();
    void mergeMarks(const std::vector<std::pair<std::uint64_t, SoundMarks>>& marks);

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

    static constexpr int kSchemaVersion = 5;

private:
    int schemaVersion();
    bool isOurs();
    std::vector<std::string> goneFiles();
    // The file and its programs; true when the library held it.
    bool dropFile(const std::string& path);
    // Reads every file again to fill in what version 2 added, where the
    // file still holds what was indexed.
    void fillSoundColumns();
    // Packs each file's sounds from its programs' data, for version 3.
    void fillPackedSounds();
    // The trigram query of the names that hold the text, when the names'
    // index narrows the search to few programs.
    std::optional<TrigramQuery> fewCandidates(const std::string& text);
    // Replaces a sound's marks, within the caller's transaction.
    void writeMarks(std::uint64_t sound, const SoundMarks& marks);
    std::optional<std::int64_t> setId(const std::string& name);
    // Writes the set's sounds in this order, within the caller's transaction.
    void writeSet(std::int64_t id, const std::vector<SetSound>& sounds);

    // Opens a library that is only searched, bringing an older one up to
    // date where this user may.
    void openForReading();
    // WAL while this connection writes, where no other one holds it back.
    void enterWalMode();
    // Asks for the journal mode up to attempts times, a pause apart, never
    // waiting on another connection's lock; true once it is in effect.
    bool switchJournalMode(const std::string& mode, int attempts, std::chrono::milliseconds pause);
    std::filesystem::path file_;
    Access access_;
    std::unique_ptr<Connection> db_;
};

}  // namespace orbelune::library
