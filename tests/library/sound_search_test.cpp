// SPDX-License-Identifier: MIT
// The library's categories and parameters: kept at add, filled in for a
// library of the first version, and searched with every value bound.
#include <gtest/gtest.h>

#include <variant>

#include "model/parameter_condition.h"
#include "library/adding.h"
#include "library/library.h"
#include "library/nearest_programs.h"
#include "library/schema.h"
#include "library/search.h"
#include "library/stats.h"
#include "library/sqlite.h"
#include "model/parameters.h"
#include "model/sound_distance.h"
#include "support/dumps.h"
#include "support/library_search.h"
#include "support/three_sounds.h"

namespace orbelune::library {
namespace {

using testing::Bytes;
using testing::ScratchFolder;
using Comparison = ParameterCondition::Comparison;

model::Program programOf(const Bytes& record) { return model::Program::fromMessage(record); }

// Keeps the order of the rows and the spaces that pad each name to sixteen characters, so the
// expected lists must have both.
std::vector<std::string> namesOf(const std::vector<ProgramRow>& rows) {
    std::vector<std::string> names;
    for (const ProgramRow& row : rows) names.push_back(row.name);
    return names;
}

// Choir (Pad, cutoff 101), Synth Bass I (Bass, 52), Snare Drum (Perc, 216),
// and a darker Choir (Pad, 50).
class SoundSearch : public ::testing::Test {
protected:
    // The darker Choir differs from Choir in name and in parameter 39, 50 against 101, so the two
    // are different sounds of one category.
    void SetUp() override {
        model::Program darkChoir = programOf(testing::choirRecord());
        darkChoir.setName("Dark Choir");
        ASSERT_TRUE(darkChoir.setParameter(39, 50));
        folder.write("three.syx", testing::joined({testing::choirRecord(), testing::synthBassRecord(),
                                                   testing::snareDrumRecord()}));
        // In a file of its own, whose path sorts before three.syx; that is why Dark Choir leads
        // the expected results.
        folder.write("dark.syx", darkChoir.bytes());
        library = std::make_unique<Library>(folder.path() / "library.sqlite3");
        // The folder added also holds the library's own database file, which must add nothing to
        // the four programs.
        ASSERT_EQ(add(*library, {folder.path()}).programsIndexed, 4u);
    }

    // Runs find and count on the same query, so each case that goes through here also checks that
    // the two agree. Conditions and category left empty do not narrow the search.
    std::vector<std::string> found(std::optional<int> category, std::vector<ParameterCondition> conditions,
                                   std::string text = {}) {
        ProgramQuery query;
        query.text = std::move(text);
        query.category = category;
        query.conditions = std::move(conditions);
        const std::vector<ProgramRow> rows = find(*library, query);
        EXPECT_EQ(count(*library, query), rows.size());
        return namesOf(rows);
    }

    ScratchFolder folder;
    // Made in SetUp, once the files are written. Being declared after folder, it is destroyed
    // before it.
    std::unique_ptr<Library> library;
};

TEST_F(SoundSearch, KeepsEachProgramsCategoryAndData) {
    // An empty text matches all programs, which come by path and then by position in the file.
    const std::vector<ProgramRow> rows = testing::programsNamed(*library, "");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].name, "Dark Choir      ");
    EXPECT_EQ(rows[0].category, 2);
    EXPECT_EQ(rows[1].category, 2);
    EXPECT_EQ(rows[2].category, 1);
    EXPECT_EQ(rows[3].category, 10);
    EXPECT_EQ(rows[1].data, programOf(testing::choirRecord()).data());

    const LibraryStats stats = library::stats(*library);
    // Pairs of category and number of programs, in ascending order of category: one bass, two
    // choirs, one drum. The category is optional because a row may have none.
    EXPECT_EQ(stats.categories, (std::vector<std::pair<std::optional<int>, std::size_t>>{{1, 1}, {2, 2}, {10, 1}}));
}

// The cutoffs 50, 101, 52 and 216 decide most cases: at least 100 keeps 101 and 216, less than 100
// keeps 50 and 52. Parameter 240 is the category itself, so not equal to 2 leaves the bass and the
// drum. For parameter 85 the bass is in neither list, its value lying from 1 to 4. Any byte would
// meet the last case's condition, at least 0, so its empty result can only come from there being
// no byte to compare.
TEST_F(SoundSearch, FindsByCategoryAndEveryCondition) {
    const struct {
        std::optional<int> category;
        std::vector<ParameterCondition> conditions;
        // Compared in order as well as in content, so a change in how find sorts its rows fails
        // here too.
        std::vector<std::string> names;
    } cases[] = {
        {2, {}, {"Dark Choir      ", "Choir           "}},
        {7, {}, {}},
        {std::nullopt, {{39, Comparison::GreaterOrEqual, 100}}, {"Choir           ", "Snare Drum      "}},
        {std::nullopt, {{39, Comparison::Less, 100}}, {"Dark Choir      ", "Synth Bass I    "}},
        {std::nullopt, {{39, Comparison::Equal, 216}}, {"Snare Drum      "}},
        {std::nullopt, {{240, Comparison::NotEqual, 2}}, {"Synth Bass I    ", "Snare Drum      "}},
        {std::nullopt, {{85, Comparison::Greater, 4}}, {"Snare Drum      "}},
        {std::nullopt, {{85, Comparison::LessOrEqual, 0}}, {"Dark Choir      ", "Choir           "}},
        // Two conditions and a category: all must hold.
        {2, {{39, Comparison::GreaterOrEqual, 100}, {2, Comparison::Equal, 1}}, {"Choir           "}},
        {2, {{39, Comparison::GreaterOrEqual, 100}, {2, Comparison::Equal, 0}}, {}},
        // Past the end of the data: no program has it.
        {std::nullopt, {{300, Comparison::GreaterOrEqual, 0}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.names));
        EXPECT_EQ(found(c.category, c.conditions), c.names);
    }
    // The text narrows the category further, from two choirs to one, and its case does not matter.
    EXPECT_EQ(found(2, {}, "dark"), (std::vector<std::string>{"Dark Choir      "}));

    // Category 2 has two programs, but their cutoffs differ, so neither is a duplicate of the
    // other and the page is empty.
    ProgramQuery duplicates;
    duplicates.duplicatesOnly = true;
    duplicates.category = 2;
    EXPECT_TRUE(page(*library, duplicates, 0, 10).empty());
}

TEST_F(SoundSearch, ReadsConditionsAsTyped) {
    using Refused = model::ParameterFailure;
    using model::reason::BadCondition;
    using model::reason::NotAValue;
    using model::reason::UnknownParameter;
    using model::reason::ValueOutOfRange;
    // The alternative held says whether the text must parse or be refused. A value is expected as
    // the number stored, not as typed: an amount of -8 becomes 120, which is 128 higher. The first
    // operator splits the text, and what follows it must be a value as a whole: in the case of =>
    // the operator read is =, leaving "> 100", and in the one with OR the later = stays within the
    // refused value. What stands before the operator is the parameter's name, semicolons included.
    const struct {
        const char* text;
        std::variant<ParameterCondition, model::ParameterFailure> expected;
    } cases[] = {
        {"VCF cutoff >= 100", ParameterCondition{39, Comparison::GreaterOrEqual, 100}},
        {"vcf cutoff<100", ParameterCondition{39, Comparison::Less, 100}},
        {"39 != 0", ParameterCondition{39, Comparison::NotEqual, 0}},
        {"LFO 1 waveform = Triangle", ParameterCondition{2, Comparison::Equal, 1}},
        {"Category = pad", ParameterCondition{240, Comparison::Equal, 2}},
        {"Mod matrix 1 amount > -8", ParameterCondition{95, Comparison::Greater, 120}},
        // Routes and effects by the names the synth gives their numbers.
        {"Mod matrix 1 source = LFO 1", ParameterCondition{93, Comparison::Equal, 6}},
        {"Mod matrix 8 destination = VCF cutoff", ParameterCondition{115, Comparison::Equal, 17}},
        {"FX 2 algorithm = Chorus-D", ParameterCondition{179, Comparison::Equal, 17}},
        {"VCF cutoff => 100", Refused(NotAValue{.parameterNumber = 39, .text = "> 100"})},
        {"VCF cutoff 100", Refused(BadCondition{"VCF cutoff 100"})},
        {"VCF cutoff = 256", Refused(ValueOutOfRange{.parameter = "VCF cutoff", .lowest = 0, .highest = 255})},
        {"Cutoff = 1", Refused(UnknownParameter{"Cutoff"})},
        {"VCF cutoff >= 100 OR 1=1", Refused(NotAValue{.parameterNumber = 39, .text = "100 OR 1=1"})},
        {"VCF cutoff; DROP TABLE programs; -- = 1", Refused(UnknownParameter{"VCF cutoff; DROP TABLE programs; --"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto condition = model::parseCondition(c.text);
        if (std::holds_alternative<ParameterCondition>(c.expected)) {
            // Stops the test before a failed result is dereferenced below; the index printed tells
            // which kind of failure it was.
            ASSERT_TRUE(condition.ok()) << condition.failure().index();
            EXPECT_EQ(*condition, std::get<ParameterCondition>(c.expected));
        } else {
            ASSERT_FALSE(condition.ok());
            // Compares the whole failure, with the text or range it carries, and not just its
            // kind, because messages are made from those details.
            EXPECT_TRUE(condition.failure() == std::get<model::ParameterFailure>(c.expected))
                << condition.failure().index();
        }
    }
}

TEST_F(SoundSearch, TakesTextThatLooksLikeSqlAsText) {
    // Read as SQL, the OR would let rows through; as plain text it matches no name, though
    // category 2 alone finds two programs.
    EXPECT_TRUE(found(2, {}, "' OR 1=1 --").empty());
    // All four programs meet the condition, so it is the text alone that empties this result.
    EXPECT_TRUE(found(std::nullopt, {{39, Comparison::GreaterOrEqual, 0}}, "'; DROP TABLE programs; --").empty());
    // The count also shows that the table is still there with its rows after both searches.
    EXPECT_EQ(stats(*library).programs, 4u);
}

// The tables and rows an Orbelune of the first library version wrote.
void writeFirstVersion(const std::filesystem::path& file, const std::vector<std::tuple<std::string, int, model::Program,
                                                                                         std::uint64_t>>& rows) {
    Connection db(file);
    // The programs table has neither category nor data, and the tables and indexes of later
    // versions are absent. The user_version set at the end marks the file as one to upgrade, so it
    // has to agree with the tables made here.
    db.execute(
        "CREATE TABLE files(id INTEGER PRIMARY KEY, path TEXT NOT NULL UNIQUE, size INTEGER NOT NULL,"
        "  mtime INTEGER NOT NULL, kind TEXT NOT NULL);"
        "CREATE TABLE programs(file_id INTEGER NOT NULL REFERENCES files(id) ON DELETE CASCADE,"
        "  position INTEGER NOT NULL, bank INTEGER, number INTEGER, name TEXT NOT NULL, sound INTEGER NOT NULL,"
        "  full INTEGER NOT NULL, PRIMARY KEY(file_id, position)) WITHOUT ROWID;"
        "CREATE INDEX programs_by_sound ON programs(sound);"
        "PRAGMA user_version = 1;");
    // Paths are unique, so a second program of the same file is ignored here and shares the row
    // already present.
    Statement addFile = db.prepare("INSERT OR IGNORE INTO files(path, size, mtime, kind) VALUES(?1, 1, 1, 'bank')");
    // The file's id is looked up by its path, so addFile has to run first: without that row the
    // lookup gives NULL, which file_id refuses. Bank 7 and number 1 are the same for all rows, as
    // no check reads them.
    Statement program = db.prepare(
        "INSERT INTO programs(file_id, position, bank, number, name, sound, full) "
        "VALUES((SELECT id FROM files WHERE path = ?1), ?2, 7, 1, ?3, ?4, ?5)");
    for (const auto& [path, position, stored, full] : rows) {
        addFile.bind(1, path);
        addFile.step();
        // SQLite refuses new values for a statement that has been stepped and not reset, so both
        // statements are reset before the next row binds them.
        addFile.reset();
        program.bind(1, path).bind(2, std::int64_t{position}).bind(3, stored.name());
        // SQLite integers are signed 64-bit, so the unsigned fingerprints are cast. One above the
        // signed maximum is stored as a negative number, with its bits unchanged.
        program.bind(4, static_cast<std::int64_t>(stored.fingerprints().sound)).bind(5, static_cast<std::int64_t>(full));
        program.step();
        program.reset();
    }
}

// The three files stand for the cases an upgrade meets when it looks for the data the first
// version did not store: a file still as indexed, one with other contents, and one that is
// missing.
TEST(LibraryMigration, KeepsEveryRowAndFillsWhatTheFilesStillHold) {
    ScratchFolder folder;
    const model::Program choir = programOf(testing::choirRecord());
    const model::Program bass = programOf(testing::synthBassRecord());
    const std::string kept = folder.write("kept.syx", testing::joined({choir.bytes(), bass.bytes()})).string();
    // Changed since it was added: its program is no longer the one indexed.
    const std::string changed = folder.write("changed.syx", testing::snareDrumRecord()).string();
    // Only the path is made up; no file is written there.
    const std::string gone = (folder.path() / "gone.syx").string();
    const std::filesystem::path file = folder.path() / "library.sqlite3";
    // Four rows over three paths, with positions 0 and 1 both in kept.syx. The row for changed.syx
    // says Choir while the file now holds the snare drum.
    writeFirstVersion(file, {{kept, 0, choir, choir.fingerprints().full},
                             {kept, 1, bass, bass.fingerprints().full},
                             {changed, 0, choir, choir.fingerprints().full},
                             {gone, 0, bass, bass.fingerprints().full}});

    // A search brings it up to date, where it may write it.
    const std::vector<ProgramRow> rows = [&] {
        // Opened for reading, yet the rows below have the columns only an upgrade adds. The
        // lambda's end closes this library before the file is opened again.
        Library searched(file, Access::ReadOnly);
        return testing::programsNamed(searched, "");
    }();
    ASSERT_EQ(rows.size(), 4u);
    // By path: changed, gone, kept 1, kept 2.
    EXPECT_EQ(rows[0].file, changed);
    // Filling this from the file would give the row called Choir the category and data of a snare
    // drum, so both stay empty until the file is added again.
    EXPECT_FALSE(rows[0].category.has_value());
    EXPECT_TRUE(rows[0].data.empty());
    EXPECT_EQ(rows[1].file, gone);
    // There is no file to read, but the row itself is kept with its path.
    EXPECT_FALSE(rows[1].category.has_value());
    EXPECT_EQ(rows[2].category, 2);
    EXPECT_EQ(rows[2].data, choir.data());
    EXPECT_EQ(rows[3].category, 1);
    EXPECT_EQ(rows[3].data, bass.data());

    Library library(file);
    ProgramQuery pads;
    pads.category = 2;
    // Two rows are named Choir, but the one of changed.syx has no category and so is not found.
    EXPECT_EQ(namesOf(find(library, pads)), (std::vector<std::string>{"Choir           "}));
    {
        // A connection of its own reads the version from the file, which shows the upgrade was
        // written there and not just held by the open library.
        Connection db(file);
        Statement version = db.prepare("PRAGMA user_version");
        ASSERT_TRUE(version.step());
        EXPECT_EQ(version.integer(0), kSchemaVersion);
    }
    // The sounds the files still hold are searched for the nearest; the rows
    // without data are not.
    const std::vector<NearProgram> near = nearest(library, model::soundBytesOf(choir), {}, 10);
    // Two of the four rows have data, both of kept.syx: the Choir itself at distance 0 and then
    // the bass.
    ASSERT_EQ(near.size(), 2u);
    EXPECT_EQ(near[0].row.file, kept);
    EXPECT_EQ(near[0].distance, 0.0);
    EXPECT_EQ(near[1].row.name, bass.name());
    // An add brings the changed file's row up to date.
    (void)add(library, {changed});
    // The path still sorts first, and its row now describes the snare drum the file holds, of
    // category 10.
    EXPECT_EQ(testing::programsNamed(library, "")[0].category, 10);
    // The snare drum joins the two of kept.syx; the row of the missing file still has no data to
    // compare.
    EXPECT_EQ(nearest(library, model::soundBytesOf(choir), {}, 10).size(), 3u);
}

TEST(LibraryMigration, PacksTheSoundsOfALibraryOfTheSecondVersion) {
    ScratchFolder folder;
    const model::Program choir = programOf(testing::choirRecord());
    const model::Program bass = programOf(testing::synthBassRecord());
    folder.write("two.syx", testing::joined({choir.bytes(), bass.bytes()}));
    const std::filesystem::path file = folder.path() / "library.sqlite3";
    // Taken from a library made at the current version, as the reference for the search after the
    // upgrade. The lambda's end closes the library before its tables are dropped.
    const std::vector<NearProgram> before = [&] {
        Library library(file);
        (void)add(library, {folder.path() / "two.syx"});
        return nearest(library, model::soundBytesOf(bass), {}, 10);
    }();
    ASSERT_EQ(before.size(), 2u);
    {
        // What the second version had: everything but the packed sounds and the marks.
        Connection db(file);
        // All that versions after the second added must go, since an upgrade fails on a table that
        // already exists. The category and data columns stay, as the second version had them.
        db.execute("DROP TABLE packed_sounds; DROP TABLE marks; DROP TABLE tags; DROP TABLE tag_names; DROP TABLE sets; "
                   "DROP TABLE set_sounds; DROP TABLE program_names; DROP INDEX programs_by_name; "
                   "PRAGMA user_version = 2;");
    }
    Library library(file, Access::ReadOnly);
    const std::vector<NearProgram> after = nearest(library, model::soundBytesOf(bass), {}, 10);
    // Together with the check of before, this keeps the loop's index within both lists.
    ASSERT_EQ(after.size(), 2u);
    for (std::size_t k = 0; k < after.size(); ++k) {
        EXPECT_EQ(after[k].row.name, before[k].row.name);
        // Compared exactly, with no tolerance: sounds packed by the upgrade must give the same
        // distances as those packed when they were added.
        EXPECT_EQ(after[k].distance, before[k].distance);
    }
    // The upgrade and the searches leave the number of programs as it was.
    EXPECT_EQ(stats(library).programs, 2u);
}

}  // namespace
}  // namespace orbelune::library
