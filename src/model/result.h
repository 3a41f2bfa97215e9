// SPDX-License-Identifier: MIT
// What a routine gives back: the value it made, or why it could not. The
// reasons are typed; each front end turns them into its own words in one
// place (tools/messages.h for the window's and the command line's texts).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace orbelune::model {

enum class Reason {
    // The file cannot be opened or read (detail: the system's words).
    Unreadable,
    // A file that passed its load cannot be read when it is needed again.
    NoLongerReadable,
    TooShort,
    NotSysEx,
    OtherBehringerModel,
    // numbers: the bytes beyond the dump, and 1 for a program's length, 0 for a bank's.
    NotEditorPadding,
    // numbers: the message type.
    NotAProgramMessage,
    // numbers: the edit buffer's length.
    BrokenEditBuffer,
    // numbers: the record (from 0), its length, and 1 when it is the last.
    NotWholeRecords,
    // A load for one use given a file of another kind.
    BankInsteadOfProgram,
    ProgramInsteadOfBank,
    EditBufferInsteadOfBank,
    BankTooLong,
    BankAddedAsProgram,
    PaddedProgramAdded,
    // The repaired copy of a padded dump: its folder, or the copy itself.
    RepairFolderFailed,
    RepairCopyFailed,

    // The synth, over MIDI. Times are in milliseconds.
    PortGone,
    // numbers: the device ID that answered, the one asked.
    AnsweredOnOtherChannel,
    // numbers: the time waited.
    NoDeepMindAnswered,
    // numbers: the device ID, which names no channel.
    DeviceIdIsNoChannel,
    ReceiveCancelled,
    // numbers: the programs missing, the programs asked for, and 1 when the
    // port went away; subject: the slots missing.
    ProgramsMissing,
    // numbers: the time listened.
    NoProgramCame,
    // numbers: the programs and the edit buffers that came.
    NoOneFile,
    // numbers: the program (from 0) that is no whole program dump.
    NotWholeProgramToSend,
    // numbers: the programs sent and their total.
    SendCancelled,
    // numbers: the programs sent and their total; subject: the slots not sent.
    PortWentAwayWhileSending,
    // A send read back: numbers: the slots that differ or did not answer,
    // the slots sent; subject: those slots.
    SendNotStored,
    // A backup into a folder that holds one already. numbers: the files
    // that would be replaced; subject: the first one's name.
    BackupWouldReplace,
    // subject: a --name-format that does not give eight names of files.
    BadBackupNameFormat,
    // numbers: the banks written before the cancel.
    BackupCancelled,
    // numbers: the programs that never came, the banks written, and 1 when
    // the banks they are missing from were written without them; subject:
    // the slots missing.
    BackupNotWhole,

    // Writing what a tool made (file: the destination, detail: the system's words).
    CannotWriteDestination,
    // The same said of a folder a split or a capture writes into.
    CannotWriteFolder,
    // subject: the destination's name.
    NotARegularFile,
    // numbers: the program (from 0) whose file's name is taken; subject: the name.
    SplitNameTaken,
    // A destination that is the file read.
    SameFile,
    // A bank's destination that is one of the programs collected for it.
    CollectedFile,
    TooManyPrograms,
    NoProgramsCollected,
    // subject: the name of the program file that cannot be read.
    CollectedProgramUnreadable,
    ListNotCreated,
    XlsNotCreated,
    XlsNotReplaced,
    PatchNumberTooHigh,
    PatchNumberTooLow,
    // A program name that cannot be stored.
    BadName,
    // numbers: the position asked for (from 0), the programs held, and 1
    // when the file is a bank.
    NoSuchProgram,
    // The command line's "-" for a file.
    StandardInputUnreadable,
    StandardOutputUnwritable,
    // A library's program whose file changed since it was added. numbers:
    // the position (from 0); subject: the file's name.
    LibraryFileChanged,

    // A sound's parameters. subject: the text that names no parameter.
    UnknownParameter,
    // numbers: the lowest and highest value; subject: the parameter's name.
    ValueOutOfRange,
    // numbers: the parameter's number; subject: the text that is none of its values.
    NotAValue,
    // A parameter past the end of a program's data (the older protocol
    // holds fewer). subject: the parameter's name.
    ParameterBeyondData,
    // A search condition that is not "PARAMETER OPERATOR VALUE"; subject: the condition.
    BadCondition,
};

// What a tool did, for the words that say so.
enum class Done {
    ProgramChanged,
    BankChanged,
    ProgramExtracted,
    BankSplit,
    BankCreated,
    BankArranged,
    BankSaved,
    // subject: the format.
    ListExported,
    ProgramRenamed,
    ProgramEdited,
    // subject: why the library did not take the renamed copy in.
    ProgramRenamedNotIndexed,
    // subject: what came ("Bank", "Edit buffer").
    Received,
    // numbers: the programs sent.
    ProgramsSent,
    // numbers: the programs sent, each read back from the synth as sent.
    ProgramsSentAndChecked,
    // numbers: the banks written, the programs in them.
    SynthBackedUp,
    // A name list for a DAW. numbers: the banks, the programs; subject: the format.
    NamesWritten,
    DumpsCaptured,
    // numbers: the dumps, each in a file of its own.
    DumpsCapturedApart,
};

struct Success {
    Done what;
    std::vector<std::uintmax_t> numbers = {};
    std::string subject = {};

    bool operator==(const Success&) const = default;
};

struct Failure {
    Reason reason;
    // What the words need beyond the reason, as each reason says above.
    std::vector<std::uintmax_t> numbers = {};
    // A name or a list the words quote.
    std::string subject = {};
    // The file concerned and the system's words, when the system refused.
    std::filesystem::path file = {};
    std::string detail = {};

    // The same failure, wherever it happened.
    bool operator==(const Failure& other) const {
        return reason == other.reason && numbers == other.numbers && subject == other.subject;
    }
};

template <typename Value>
class [[nodiscard]] Result {
public:
    Result(Value value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }
    const Value& value() const { return std::get<0>(state_); }
    Value& value() { return std::get<0>(state_); }
    const Value& operator*() const { return value(); }
    const Value* operator->() const { return &value(); }
    const Failure& failure() const { return std::get<1>(state_); }
    Failure& failure() { return std::get<1>(state_); }

    bool operator==(const Result& other) const { return state_ == other.state_; }

private:
    std::variant<Value, Failure> state_;
};

}  // namespace orbelune::model
