// SPDX-License-Identifier: MIT
// Marks belong to the sound: they follow it through renames, moves and
// copies, two copies share them, and they move to another library whole.
#include <gtest/gtest.h>

#include <algorithm>

#include "library/adding.h"
#include "library/library.h"
#include "library/marks_file.h"
#include "library/search.h"
#include "library/stats.h"
#include "library/set_bank.h"
#include "library/sound_marks.h"
#include "library/sqlite.h"
#include "support/dumps.h"
#include "support/shown_marks.h"
#include "support/library_search.h"

namespace orbelune::library {
namespace {

using testing::ScratchFolder;

// Builds a small library in a scratch folder and checks what it keeps for a sound: favourite,
// hidden, tags and a note, and the ordered sets a sound can stand in. The fixture adds a bank of
// two programs and looks up their fingerprints; the tests change marks by fingerprint through
// changeMarks and read them back through marksOf, find and tagCounts. Tests of folding, refusing
// and merging call plain functions and need no library. The sync test passes marks between two
// libraries as file text, and the migration test takes tables away from a library file before
// opening it again.
std::vector<std::string> namesOf(const std::vector<ProgramRow>& rows) {
    std::vector<std::string> names;
    // For a name of spaces alone find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // result is an empty string.
    for (const ProgramRow& row : rows) names.push_back(row.name.substr(0, row.name.find_last_not_of(' ') + 1));
    return names;
}

// The default query still leaves hidden sounds out; withHidden has to be set to see them.
ProgramQuery every() { return {}; }

// Each test gets its own folder and library, so marks made in one cannot show up in another.
class Marks : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder.path() / "sounds");
        // The two programs differ in parameter 39, which gives them different fingerprints. The
        // name takes no part in that: a program named "Other Name" with 10 there shares Warm Pad's
        // marks further down.
        folder.write("sounds/bank.syx", testing::joined({testing::programOfSettings(0, "Warm Pad", {{39, 10}}),
                                                         testing::programOfSettings(1, "Cold Lead", {{39, 200}})}));
        library = std::make_unique<Library>(folder.path() / "library.sqlite3");
        (void)add(*library, {folder.path() / "sounds"});
        // at(0) throws when the add found nothing, so the test fails here and not later with a
        // fingerprint of 0.
        warm = testing::programsNamed(*library, "Warm").at(0).sound;
        cold = testing::programsNamed(*library, "Cold").at(0).sound;
    }

    // Keeps the order find returns, which the expected lists rely on.
    std::vector<std::string> found(ProgramQuery query) { return namesOf(find(*library, query)); }

    // Declared before the library, so it is destroyed after it: the library closes its file while
    // the folder object still exists.
    ScratchFolder folder;
    std::unique_ptr<Library> library;
    std::uint64_t warm = 0;
    std::uint64_t cold = 0;
};

TEST_F(Marks, FollowTheSoundThroughRenamesMovesAndCopies) {
    MarksChange change;
    // Fields of a change that are not set leave the sound's marks as they are; hidden is not set
    // here and stays false.
    change.favourite = true;
    change.tagged = {"Evening"};
    change.note = "from the last gig";
    const SoundMarks marked = library->changeMarks(warm, change);
    EXPECT_EQ(marked, (SoundMarks{true, false, {"Evening"}, "from the last gig"}));

    // Renamed and moved into another folder, then added again.
    std::filesystem::create_directories(folder.path() / "sounds" / "moved");
    std::filesystem::rename(folder.path() / "sounds" / "bank.syx", folder.path() / "sounds" / "moved" / "renamed.syx");
    (void)add(*library, {folder.path() / "sounds"});
    // Asks for favourites and not for a name, so the row can be found only if the mark is still
    // tied to the sound. One row also shows that the old path went out of the library at the
    // second add.
    ProgramQuery favourites;
    favourites.favouritesOnly = true;
    const std::vector<ProgramRow> rows = find(*library, favourites);
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0].file.filename(), "renamed.syx");
    // The fingerprint comes from the row just found, not from warm, so this also checks that the
    // move left it the same.
    EXPECT_EQ(library->marksOf(rows[0].sound), marked);

    // A copy elsewhere, under another name, carries them too: two copies, one set of marks.
    folder.write("sounds/copy.syx", testing::programOfSettings(9, "Other Name", {{39, 10}}));
    (void)add(*library, {folder.path() / "sounds"});
    ProgramQuery evening;
    evening.tags = {"EVENING"};
    EXPECT_EQ(found(evening), (std::vector<std::string>{"Other Name", "Warm Pad"}));
    // Two programs carry the tag but the count is 1, because tags are counted by sound.
    EXPECT_EQ(library->tagCounts(), (std::vector<std::pair<std::string, std::size_t>>{{"Evening", 1}}));
}

TEST_F(Marks, KeepATagAsFirstTypedAndCompareItInAnyCase) {
    // The tag is typed first for one sound, again in another case for the other, then searched for
    // in the third spelling.
    const struct {
        const char* first;
        const char* again;
        const char* searched;
    } cases[] = {
        {"Warm", "WARM", "warm"},
        {"50% \"wet\"_mix", "50% \"WET\"_MIX", "50% \"wet\"_mix"},
        {"Ölig", "ÖLIG", "ölig"},
        {"Дом", "ДОМ", "дом"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        MarksChange first;
        first.tagged = {c.first};
        (void)library->changeMarks(warm, first);
        MarksChange again;
        again.tagged = {c.again};
        // The change returns the marks as stored: after "WARM" is typed for cold, its tags hold
        // "Warm", the spelling warm brought in.
        const std::vector<std::string> tags = library->changeMarks(cold, again).tags;
        EXPECT_NE(std::find(tags.begin(), tags.end(), c.first), tags.end());
        ProgramQuery tagged;
        tagged.tags = {c.searched};
        // Nothing is cleared between cases, so after the loop both sounds carry all four tags; the
        // checks below count on that.
        EXPECT_EQ(found(tagged), (std::vector<std::string>{"Warm Pad", "Cold Lead"}));
    }
    // A tag is compared whole: SQL's wildcards in it are only characters.
    ProgramQuery wildcard;
    // As a LIKE pattern this would match the stored tag that begins with 50%.
    wildcard.tags = {"50%"};
    EXPECT_TRUE(found(wildcard).empty());
    // Here the underscore would stand for the percent sign if it were taken as a wildcard.
    wildcard.tags = {"50_ \"wet\"_mix"};
    EXPECT_TRUE(found(wildcard).empty());
    // All of the tags asked for.
    MarksChange untag;
    // Taking a tag off ignores case too: of cold's four tags, three are left.
    untag.untagged = {"wArM"};
    EXPECT_EQ(library->changeMarks(cold, untag).tags.size(), 3U);
    ProgramQuery both;
    // Cold still has the second tag but has just lost the first, so only Warm Pad has both.
    both.tags = {"warm", "дом"};
    EXPECT_EQ(found(both), (std::vector<std::string>{"Warm Pad"}));
    // The tag starting with a digit comes first, and both sounds still carry it.
    EXPECT_EQ(library->tagCounts().front(), (std::pair<std::string, std::size_t>{"50% \"wet\"_mix", 2}));
}

TEST_F(Marks, LeaveHiddenSoundsOutUnlessAskedFor) {
    MarksChange hide;
    hide.hidden = true;
    (void)library->changeMarks(cold, hide);
    EXPECT_EQ(found(every()), (std::vector<std::string>{"Warm Pad"}));
    // count must apply the same rule as find, or a total would disagree with the rows listed.
    EXPECT_EQ(count(*library, every()), 1U);
    ProgramQuery withHidden;
    withHidden.withHidden = true;
    EXPECT_EQ(found(withHidden), (std::vector<std::string>{"Warm Pad", "Cold Lead"}));
    MarksChange show;
    show.hidden = false;
    // Hidden was cold's one mark. Taking it off gives marks equal to a default SoundMarks, and the
    // library then says it holds none.
    EXPECT_EQ(library->changeMarks(cold, show), SoundMarks{});
    EXPECT_EQ(count(*library, every()), 2U);
    EXPECT_FALSE(library->holdsMarks());
}

TEST_F(Marks, MoveToAnotherLibraryWhole) {
    MarksChange change;
    change.favourite = true;
    change.tagged = {"Gig", "Bright"};
    (void)library->changeMarks(warm, change);
    MarksChange note;
    note.note = "too loud";
    (void)library->changeMarks(cold, note);

    // No sound files are added here: marks are kept by fingerprint, so a library can take marks
    // for sounds it holds no program of.
    Library elsewhere(folder.path() / "elsewhere.sqlite3");
    elsewhere.mergeMarks(library->everyMark());
    EXPECT_EQ(elsewhere.everyMark(), library->everyMark());
    // Typed as Gig, Bright and read back in alphabetical order.
    EXPECT_EQ(elsewhere.marksOf(warm).tags, (std::vector<std::string>{"Bright", "Gig"}));

    // Merged with marks of its own: the union of the tags (each spelt as the
    // library first had it), the notes joined.
    MarksChange own;
    // The merge has already brought "Gig" here, so "gig" keeps that spelling. The note is replaced
    // and not joined: this library now has "fine" alone for cold, and joining happens in the merge
    // back.
    own.tagged = {"gig", "Soft"};
    own.note = "fine";
    (void)elsewhere.changeMarks(cold, own);
    library->mergeMarks(elsewhere.everyMark());
    EXPECT_EQ(library->marksOf(cold), (SoundMarks{false, false, {"Gig", "Soft"}, "too loud / fine"}));
    // Warm's marks come back unchanged from the other library, so merging them adds nothing.
    EXPECT_EQ(library->marksOf(warm), (SoundMarks{true, false, {"Bright", "Gig"}, ""}));
}

TEST(SoundMarks, FoldAndMerge) {
    EXPECT_EQ(foldedTag("WARM Pad"), "warm pad");
    // The multiplication sign lies among the Latin-1 capitals, where adding 0x20 gives the small
    // letter; the same step would turn it into a division sign.
    EXPECT_EQ(foldedTag("ÀÉÎÕÜ×"), "àéîõü×");
    // Each of the first two is one code point below its small letter, but the last, U+0178, folds
    // back to U+00FF.
    EXPECT_EQ(foldedTag("ŁĄŸ"), "łąÿ");
    EXPECT_EQ(foldedTag("ΣΑΛΑ"), "σαλα");
    // Most of these capitals lie 0x20 below their small letters; U+0401 lies 0x50 below, at
    // U+0451.
    EXPECT_EQ(foldedTag("ДОМ ЁЖ"), "дом ёж");
    EXPECT_EQ(foldedTag("Straße 日本"), "straße 日本");
    // A byte that is not UTF-8 passes through as it is, and folding goes on after it. The literal
    // is split because A is a hex digit and would be read as part of the escape.
    EXPECT_EQ(foldedTag("\xFF" "A"), "\xFF" "a");
    // "A" written in two bytes is no character, and no "A".
    EXPECT_NE(foldedTag("\xC1\x81"), foldedTag("A"));
    // A decoder that took the two bytes as 0x41 would fold them to this.
    EXPECT_NE(foldedTag("\xC1\x81"), foldedTag("a"));

    EXPECT_FALSE(refusalOfTag("Warm"));
    for (const char* refused : {"", " warm", "warm ", "a\tb", "x\x7F"}) EXPECT_TRUE(refusalOfTag(refused)) << refused;
    // The letter is one byte long, so this is one over the limit whether bytes or characters are
    // counted.
    EXPECT_TRUE(refusalOfTag(std::string(kLongestTag + 1, 'a')));

    // A flag set on either side stays set. "A" and "a" are one tag and keep the first argument's
    // spelling, and the tags sort without regard to case. An empty note gives way to the other.
    const SoundMarks merged = mergedMarks({false, true, {"b", "A"}, ""}, {true, false, {"a", "C"}, "theirs"});
    EXPECT_EQ(merged, (SoundMarks{true, true, {"A", "b", "C"}, "theirs"}));
    EXPECT_EQ(mergedMarks({false, false, {}, "same"}, {false, false, {}, "same"}).note, "same");

    // The tags and note typed, against the marks there: what to add, take off and change.
    const SoundMarks now{true, false, {"Gig", "Warm"}, "old"};
    // "warm" is there already in another case, "Dark" and "DARK" are one new tag in its first
    // spelling, and "Gig" was not typed, so it comes off. The same note gives no change.
    const MarksChange typed = tagsAndNoteChange(now, {"warm", "Dark", "DARK"}, "old");
    EXPECT_EQ(typed.tagged, (std::vector<std::string>{"Dark"}));
    EXPECT_EQ(typed.untagged, (std::vector<std::string>{"Gig"}));
    EXPECT_FALSE(typed.note);
    EXPECT_FALSE(typed.favourite);
    EXPECT_FALSE(changesNothing(typed));
    EXPECT_TRUE(changesNothing(tagsAndNoteChange(now, {"GIG", "warm"}, "old")));
    // An empty string in the optional means the note is to be cleared; an optional without a value
    // means it is left alone.
    EXPECT_EQ(tagsAndNoteChange(now, {"Gig", "Warm"}, "").note, std::optional<std::string>(""));
}

// One rule for every text a user types to keep: a tag, a note, a set's name.
TEST(SoundMarks, KeepOnlyUtf8TextWithoutControlCharacters) {
    // The control characters above ASCII run from C2 80 to C2 9F in UTF-8. The non-breaking space,
    // C2 A0, comes right after them and has to pass.
    const struct {
        const char* what;
        std::string_view text;
        const char* refusal;  // of a note; a tag and a set's name say "a tag", "a set's name"
    } cases[] = {
        {"accents, symbols, emoji", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB9", nullptr},
        {"a non-breaking space", "a\xC2\xA0" "b", nullptr},
        {"a Latin-1 terminal's \"caf\xE9\"", "caf\xE9", " is UTF-8 text"},
        {"A written in two bytes", "\xC1\x81", " is UTF-8 text"},
        {"a surrogate", "\xED\xB3\xA9", " is UTF-8 text"},
        {"cut short", "x\xE2\x82", " is UTF-8 text"},
        {"an escape", "a\x1B[31mb", " holds no control character"},
        {"a newline", "a\nb", " holds no control character"},
        {"a tab", "a\tb", " holds no control character"},
        {"DEL", "x\x7F", " holds no control character"},
        {"C1's next line", "a\xC2\x85" "b", " holds no control character"},
        {"C1's last", "a\xC2\x9F", " holds no control character"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Builds the whole expected answer, such as "a tag is UTF-8 text", or none when the text
        // is accepted.
        const auto said = [&c](const char* whose) {
            return c.refusal ? std::optional<std::string>(std::string(whose) + c.refusal) : std::nullopt;
        };
        EXPECT_EQ(refusalOfTag(c.text), said("a tag"));
        EXPECT_EQ(refusalOfNote(c.text), said("a note"));
        EXPECT_EQ(refusalOfSetName(c.text), said("a set's name"));
    }
    // A note may be empty, where a tag may not.
    EXPECT_FALSE(refusalOfNote(""));
}

// Merged again, or merged back the other way, a note stays as it is.
TEST(SoundMarks, MergeANoteWithOnlyThePartsItLacks) {
    // A note is compared part by part, split at " / ". The last two cases hold the same parts in
    // opposite order and must give one result either way round, or two libraries would go on
    // swapping notes.
    const struct {
        const char* ours;
        const char* theirs;
        const char* merged;
    } cases[] = {
        {"", "theirs", "theirs"},
        {"ours", "", "ours"},
        {"first", "second", "first / second"},
        {"first / second", "second", "first / second"},
        {"first / second / third", "first / third", "first / second / third"},
        {"first / second", "second / third / third", "first / second / third"},
        {"second", "first / second", "first / second"},
        {"second / first", "first / second", "first / second"},
        {"first / second", "second / first", "first / second"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ours) + " + " + c.theirs);
        const SoundMarks theirs{false, false, {}, c.theirs};
        const SoundMarks merged = mergedMarks({false, false, {}, c.ours}, theirs);
        EXPECT_EQ(merged.note, c.merged);
        // Merging the same marks a second time must change nothing.
        EXPECT_EQ(mergedMarks(merged, theirs), merged);
    }
}

// Two libraries that send each other their marks, three times over: after
// the first round both hold the same marks, and no later round changes them.
TEST(MarksSync, ThreeRoundsBetweenTwoLibrariesEndEqualWithNotesThatDoNotGrow) {
    ScratchFolder folder;
    Library home(folder.path() / "home.sqlite3");
    Library studio(folder.path() / "studio.sqlite3");
    // Sets a sound's marks directly by fingerprint, so neither library needs a sound file.
    const auto mark = [](Library& library, std::uint64_t sound, SoundMarks marks) {
        library.restoreMarks(sound, marks);
    };
    mark(home, 1, {true, false, {"Gig", "Warm"}, "intro / too loud / needs reverb"});
    mark(studio, 1, {false, true, {"Bright", "Gig"}, "too loud / check the filter"});
    mark(home, 2, {false, false, {"Bass"}, ""});
    mark(studio, 2, {false, false, {}, "from the old bank"});
    // Home knows nothing of sound 3, so it arrives there with the second send.
    mark(studio, 3, {true, false, {}, "a / b / c"});
    // Sends marks as a marks file would carry them, so writing and reading that text is tested
    // too. The ASSERT leaves this lambda but not the test, which goes on to its comparisons.
    const auto send = [](Library& from, Library& to) {
        const auto read = marksOfFileText(marksFileText({from.everyMark(), {}}));
        ASSERT_TRUE(read) << read.failure();
        to.mergeMarks(read->marks);
    };
    MarksBySound afterFirst;
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        // The order decides how the joined notes read. Studio adds "intro" and "needs reverb"
        // after its own parts; home then finds all its parts in studio's note and takes that
        // order.
        send(home, studio);
        send(studio, home);
        EXPECT_EQ(home.everyMark(), studio.everyMark());
        // The first round sets the marks to compare with, so the next check has force from the
        // second round on.
        if (round == 1) afterFirst = home.everyMark();
        EXPECT_EQ(home.everyMark(), afterFirst);
    }
    EXPECT_EQ(afterFirst, (MarksBySound{
                              {1, {true, true, {"Bright", "Gig", "Warm"}, "too loud / check the filter / intro / needs reverb"}},
                              {2, {false, false, {"Bass"}, "from the old bank"}},
                              {3, {true, false, {}, "a / b / c"}},
                          }));
}

TEST(LibraryMigration, AddsMarksToALibraryOfTheThirdVersionWithNothingLost) {
    ScratchFolder folder;
    folder.write("one.syx", testing::programOfSettings(0, "Kept"));
    const std::filesystem::path file = folder.path() / "library.sqlite3";
    {
        // The inner scope closes the library before the file is opened again as a plain database.
        Library made(file);
        (void)add(made, {folder.path() / "one.syx"});
    }
    {
        Connection db(file);
        // Drops these tables and the index and sets the version back to 3, leaving the programs in
        // place.
        db.execute("DROP TABLE marks; DROP TABLE tags; DROP TABLE tag_names; DROP TABLE sets; DROP TABLE set_sounds; "
                   "DROP TABLE program_names; DROP INDEX programs_by_name; PRAGMA user_version = 3;");
    }
    // Even opened ReadOnly, the old file has to list its program and answer for marks it has no
    // table for.
    Library library(file, Access::ReadOnly);
    ASSERT_EQ(testing::programsNamed(library, "Kept").size(), 1U);
    EXPECT_EQ(library.marksOf(testing::programsNamed(library, "Kept")[0].sound), SoundMarks{});
    EXPECT_EQ(stats(library).programs, 1U);
}

}  // namespace
}  // namespace orbelune::library

namespace orbelune::library {
namespace {

TEST_F(Marks, KeepASetInOrderAndWriteItAsABank) {
    const std::string gone = "Gone Sound";
    // No file holds 0x1234, yet a set accepts it: a set keeps fingerprints with names, not
    // programs.
    ASSERT_TRUE(library->addToSet("Gig", {{cold, "Cold Lead"}, {0x1234, gone}, {warm, "Warm Pad"}}));
    // Moves the sound at 2 to the front and shifts the others down: cold, gone, warm becomes warm,
    // cold, gone.
    ASSERT_TRUE(library->moveInSet("Gig", 2, 0));
    EXPECT_EQ(*library->setSounds("Gig"),
              (std::vector<SetSound>{{warm, "Warm Pad"}, {cold, "Cold Lead"}, {0x1234, gone}}));
    EXPECT_EQ(library->sets(), (std::vector<std::pair<std::string, std::size_t>>{{"Gig", 3}}));

    // Slot N is the set's sound N, numbered as a bank editor saves it; the
    // sound no file holds leaves its slot empty, and is named.
    const std::optional<SetAsBank> made = bankOfSet(*library, "Gig", 7);
    ASSERT_TRUE(made);
    // Positions count from 0, so 2 is the set's third sound.
    EXPECT_EQ(made->missing, (std::vector<std::pair<std::size_t, SetSound>>{{2, {0x1234, gone}}}));
    const std::vector<model::Program>& programs = made->bank.programs();
    ASSERT_EQ(programs.size(), 2U);
    EXPECT_EQ(programs[0].name().substr(0, 8), "Warm Pad");
    EXPECT_EQ(programs[0].number(), 0);
    EXPECT_EQ(programs[1].name().substr(0, 9), "Cold Lead");
    EXPECT_EQ(programs[1].number(), 1);
    EXPECT_EQ(programs[1].bank(), 7);

    // With three sounds the last position is 2, so 3 is refused.
    EXPECT_FALSE(library->moveInSet("Gig", 3, 0));
    EXPECT_FALSE(library->removeFromSet("Gig", 3));
    EXPECT_TRUE(library->removeFromSet("Gig", 2));
    // Two sounds are left, and kSetSize - 1 more would make one too many. The whole addition is
    // refused, not cut to fit, so the size stays 2.
    EXPECT_FALSE(library->addToSet("Gig", std::vector<SetSound>(Library::kSetSize - 1, {warm, "Warm Pad"})));
    EXPECT_EQ(library->setSounds("Gig")->size(), 2U);
    EXPECT_TRUE(library->deleteSet("Gig"));
    // A set that does not exist gives no value, which differs from an empty list.
    EXPECT_FALSE(library->setSounds("Gig"));
    EXPECT_FALSE(library->deleteSet("Gig"));
    EXPECT_FALSE(bankOfSet(*library, "Gig", 0));
}

}  // namespace
}  // namespace orbelune::library
