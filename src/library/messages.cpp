// SPDX-License-Identifier: MIT
#include "library/messages.h"

#include <cerrno>
#include <string>
#include <system_error>

#include "tools/messages.h"

namespace orbelune::library {

using tools::Message;
using tools::MessageKind;
using tools::twoLines;

namespace {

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
    const std::filesystem::path folder = r.file.has_parent_path() ? r.file.parent_path() : ".";
    return error("a change to the library was cut short (a crash or a power cut) and must be undone before it can "
                 "be read, by a user who may write it and its folder " + folder.string() +
                 ": a search by its owner undoes it");
}
Message words(const reason::CannotOpen& r) { return error("cannot open the library: " + r.sqliteWords); }
Message words(const reason::SqliteFailed& r) {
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
    text.append(r.fileName).append(" changed since it was added: program ").append(std::to_string(r.position + 1));
    text.append(" is no longer the one shown.");
    return error(twoLines(text, "Nothing was written; the library now shows what the file holds."));
}
Message words(const tools::ToolFailure& failure) { return tools::messageFor(failure); }

}  // namespace

tools::Message messageFor(const LibraryFailure& failure) {
    return std::visit([](const auto& why) { return words(why); }, failure);
}

tools::Message messageFor(const LibraryOutcome& outcome) {
    return outcome ? tools::messageFor(outcome.value()) : messageFor(outcome.failure());
}

tools::Message messageFor(const MarksCopyFailure& failure) {
    return {"Warning",
            failure.copy.string() + ": " + failure.systemWords +
                ": no copy of the marks and sets was written beside the library; the change is in the library all the "
                "same",
            MessageKind::Warning};
}

LibraryError::LibraryError(LibraryFailure failure) : failure_(std::move(failure)), words_(messageFor(failure_).text) {}

}  // namespace orbelune::library
