// SPDX-License-Identifier: MIT
#include "library/messages.h"

#include <cerrno>
#include <string>
#include <system_error>

#include "tools/counted.h"
#include "tools/messages.h"

namespace orbelune::library {

using tools::Message;
using tools::MessageKind;
using tools::twoLines;

namespace {

// Turns each typed reason of the library into the words a person reads. An overload of words,
// found or lost writes the sentence for one reason, and the public functions at the end of each
// group visit a variant to pick the overload by the type it holds. A reason that carries another
// failure puts that one's words inside its own, so the text is built from the inside out. Nothing
// is kept between calls, except that a LibraryError holds the words made when it was constructed.
Message error(std::string text) { return {"Error", std::move(text), MessageKind::Error}; }

// Opening and using the library: said as its state, which the command line
// prints after its name.
Message words(const reason::NoLibraryYet&) {
    return error("there is no library here yet: add a folder to it first");
}
Message words(const reason::NotALibrary&) {
    return error("an SQLite database, but not an Orbelune library: it was left as it was");
}
Message words(const reason::NotAFile&) {
    return error("the library must be a file, and this is a device, a pipe or a folder");
}
// An older library is read as it is wherever its tables allow; what it
// cannot answer is said with the way out.
Message words(const reason::OtherVersion& r) {
    // Only two things can be lacking here: whatever is not the sound columns is worded as the
    // search for the nearest sounds.
    const char* search = r.lacks == reason::OlderLacks::SoundColumns ? "a search by category or by parameters"
                                                                      : "a search for the nearest sounds";
    return error("the library is of version " + std::to_string(r.version) +
                 ", which cannot be brought up to date here, and " + search +
                 " needs it brought up to date: copy it where you may write, or free " +
                 std::to_string(r.megabytes) + " MB beside it");
}
Message words(const reason::BackupFailed& r) {
    std::string text = std::generic_category().message(r.systemError) + " for the copy kept before an upgrade, " +
                       r.backup.string() + ": the library was not brought up to date";
    // A full disk and a used-up quota are the two causes that freeing room cures, so only they get
    // the advice; a refusal of permission, say, ends with the library not brought up to date.
    if (r.systemError == ENOSPC || r.systemError == EDQUOT) {
        text += "; free " + std::to_string(r.megabytes) + " MB beside it";
    }
    return error(text);
}
Message words(const reason::UpgradeFailed& r) {
    return error("the library could not be brought up to date (" + r.why + "): it was left as it was, and a copy of it is kept in " +
                 r.backup.string());
}
Message words(const reason::NewerVersion& r) {
    return error("the library " + r.file.string() + " was made by a newer Orbelune (version " +
                 std::to_string(r.version) + ")");
}
Message words(const reason::UnfinishedChange& r) {
    // A bare file name has no parent path, and the sentence would name an empty folder: for "a.db"
    // it says ".", for "/x/a.db" it says "/x".
    const std::filesystem::path folder = r.file.has_parent_path() ? r.file.parent_path() : ".";
    return error("a change to the library was cut short (a crash or a power cut) and must be undone before it can "
                 "be read, by a user who may write it and its folder " + folder.string() +
                 ": a search by its owner undoes it");
}
Message words(const reason::CannotOpen& r) { return error("cannot open the library: " + r.sqliteWords); }
Message words(const reason::SqliteFailed& r) {
    // The step is optional: with one the text is "step: SQLite's words", without one SQLite's
    // words stand alone and no stray colon leads them.
    return error(r.step.empty() ? r.sqliteWords : r.step + ": " + r.sqliteWords);
}
// As the system says it, as Unix tools do: SQLite's own "disk I/O error"
// names no cause.
Message words(const reason::NoRoom& r) { return error(std::generic_category().message(r.systemError)); }
Message words(const reason::NoRoomToStage& r) {
    return error(std::generic_category().message(r.systemError) + " in the temporary folder " + r.folder.string() +
                 ", where an add keeps what it reads (about 0.55 KB a program): free room there, or set TMPDIR to a folder with more");
}
Message words(const reason::SqliteMissing& r) {
    return error("SQLite could not be loaded (install the package libsqlite3-0): " + r.loaderWords);
}
Message words(const reason::SqliteLacks& r) {
    return error("the SQLite found has no " + r.function + ": it is older than the library needs");
}
Message words(const reason::FileChanged& r) {
    std::string text = "Sorry, ";
    // Positions count from 0 and people count from 1: position 0 is said as program 1. The other
    // sentences here that name a position add 1 in the same way.
    text.append(r.fileName).append(" changed since it was added: program ").append(std::to_string(r.position + 1));
    text.append(" is no longer the one shown.");
    return error(twoLines(text, "Nothing was written; the library now shows what the file holds."));
}
// A failure of the tools can be an alternative of LibraryFailure too; it keeps the words the tools
// give it.
Message words(const tools::ToolFailure& failure) { return tools::messageFor(failure); }

}  // namespace

tools::Message messageFor(const LibraryFailure& failure) {
    // The lambda is compiled for each alternative of the variant, so a new reason without words to
    // match it stops the build here. Its ordinary name lookup sees only what is declared above it:
    // keep the overloads before this function.
    return std::visit([](const auto& why) { return words(why); }, failure);
}

tools::Message messageFor(const LibraryOutcome& outcome) {
    // A success has words of its own from the tools; only a failure goes through the library's
    // reasons.
    return outcome ? tools::messageFor(outcome.value()) : messageFor(outcome.failure());
}

tools::Message messageFor(const MarksCopyFailure& failure) {
    return {"Warning",
            failure.copy.string() + ": " + failure.systemWords +
                ": no copy of the marks and sets was written beside the library; the change is in the library all the "
                "same",
            MessageKind::Warning};
}

// The words are made from failure_, not from the parameter, which has been moved from by then.
// Members are initialised in the order the class declares them, so failure_ must stay declared
// before words_.
LibraryError::LibraryError(LibraryFailure failure) : failure_(std::move(failure)), words_(messageFor(failure_).text) {}

namespace {

std::string found(const finding::Unreadable& f) { return "SQLite cannot read it as a database: " + f.sqliteWords; }
std::string found(const finding::DamagedPages& f) { return "SQLite finds its pages damaged: " + f.sqliteWords; }
std::string found(const finding::CutShort& f) {
    return "SQLite could not read " + f.what + " to the end, so they were not checked whole: " + f.sqliteWords;
}
std::string found(const finding::ProgramsWithoutFile& f) {
    return tools::counted(f.programs, "program is", "programs are") + " kept under a file the library no longer holds (" +
           std::to_string(f.fileId) + ")";
}
std::string found(const finding::NamesOutOfStep& f) {
    std::string text = "the names' index does not agree with the programs: ";
    // Either count may be zero and its part is then left out; ", and " comes only between two
    // parts. With 2 programs and no stray names, only the programs are told. The sentence needs at
    // least one count above zero to say anything.
    if (f.programs) text += tools::counted(f.programs, "program's name", "programs' names") + " missing or different";
    if (f.programs && f.strayNames) text += ", and ";
    if (f.strayNames) text += tools::counted(f.strayNames, "name", "names") + " of no program";
    return text + "; a search by name misses or invents them";
}
std::string found(const finding::PackedSoundsOutOfStep& f) {
    // An empty path stands for packed sounds whose file is gone from the library: only the file's
    // id is left to name it by.
    if (f.path.empty()) return "sounds are packed for a file the library no longer holds (" + std::to_string(f.fileId) + ")";
    return "the packed sounds of " + f.path + " are not its programs' sounds: a search for similar sounds measures the wrong ones";
}
std::string found(const finding::SetSoundNotAFingerprint& f) {
    return "set '" + f.set + "' position " + std::to_string(f.position + 1) + " holds no sound's fingerprint";
}

std::string lost(const unsaved::Unreadable& u) { return u.what + ", which SQLite could not read to the end: " + u.sqliteWords; }
std::string lost(const unsaved::SetSound& u) {
    // Numbered from 1 as the check's own finding is, so that both lines point to the same place in
    // the set.
    return "set '" + u.set + "' position " + std::to_string(u.position + 1) + ", which held no sound's fingerprint";
}
std::string lost(const unsaved::Copy& u) { return "the copy of the marks and sets " + u.file.string() + ": " + u.why; }
std::string lost(const unsaved::OlderVersion& u) {
    return "the marks and sets, kept by a library of version " + std::to_string(u.version) +
           ", which only an add would read, and an add writes";
}

Message words(const reason::NotPutInPlace& r) {
    return error(r.file.string() + ": " + r.systemWords + ": the library was made again but could not take the " +
                 "damaged one's place; the damaged one is " +
                 (r.stranded ? "kept as " + r.stranded->string() : std::string("as it was")));
}
Message words(const reason::NotRead& r) {
    // The failure within is a LibraryFailure of its own: its text goes in parentheses, and its
    // title and kind are dropped.
    return error("the damaged library could not be read now (" + messageFor(r.why).text +
                 "), so it was not made again; it is as it was, and a repair may be tried again");
}
Message words(const reason::FileNotReadAgain& r) {
    return error(r.file.string() + ": " + r.why + ": the damaged library held it, so it was not made again without " +
                 "it; the damaged one is as it was: try again, or move the file out of its folder");
}
Message words(const reason::NotMadeAgain& r) {
    return error("the library could not be made again in " + r.file.string() + " (" + messageFor(r.why).text +
                 "); the damaged one is as it was");
}
Message words(const reason::NewLibraryNotAtRest&) {
    return error("the library was made again but could not be closed whole, so it did not take the damaged one's "
                 "place, which is as it was");
}
Message words(const reason::NewLibraryNotWhole& r) {
    return error("the library was made again but its own check found it damaged too (" + r.problem +
                 "), so it did not take the damaged one's place, which is as it was");
}
// One alternative of RepairFailure is a whole LibraryFailure, as when the first check cannot be
// made. It is unwrapped by a second visit and said just as it would be outside a repair.
Message words(const LibraryFailure& failure) { return messageFor(failure); }

}  // namespace

tools::Message messageFor(const RepairFailure& failure) {
    // The overloads for a repair's own reasons must stand above this line, as those of the
    // library's reasons stand above their visit.
    return std::visit([](const auto& why) { return words(why); }, failure);
}

std::string wordsOf(const CheckFinding& finding) {
    // One overload of found for each kind of finding: a kind added to the variant needs its own,
    // or this does not compile.
    return std::visit([](const auto& f) { return found(f); }, finding);
}

std::string wordsOf(const Unsaved& unsaved) {
    // Works as the findings do, through the overloads of lost.
    return std::visit([](const auto& u) { return lost(u); }, unsaved);
}

std::string repairAdvice() {
    return "'orbelune-cli library check --repair' keeps the damaged file aside and makes the library again from what "
           "can be read";
}

}  // namespace orbelune::library
