// SPDX-License-Identifier: MIT
#include "tools/messages.h"

#include <algorithm>
#include <string>

#include "model/dump_layout.h"
#include "model/parameters.h"
#include "tools/counted.h"

namespace orbelune::tools {

using model::Reason;
using tools::Message;
using tools::MessageKind;
using tools::twoLines;

namespace {

Message error(std::string text) { return {"Error", std::move(text), MessageKind::Error}; }

std::string hexByte(std::uintmax_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return {kDigits[(value >> 4) & 0x0F], kDigits[value & 0x0F]};
}

std::uintmax_t number(const model::Failure& failure, std::size_t i) {
    return i < failure.numbers.size() ? failure.numbers[i] : 0;
}

// A padded length whose extra bytes are not an editor's messages: cutting 11
// bytes off each end would cut into the dump itself.
Message notEditorPadding(std::uintmax_t extra, bool program) {
    std::string text = "Sorry, the file has ";
    text += counted(extra, "byte", "bytes");
    text += program ? " more than a program, and " : " more than a full bank, and ";
    text += extra == 1 ? "it is" : "they are";
    text += " not the two messages an editor adds.";
    return error(twoLines(text, "It cannot be repaired safely: nothing was changed."));
}

Message notWholeRecords(std::uintmax_t record, std::uintmax_t bytes, bool last) {
    std::string text = "Sorry, ";
    if (last && bytes < model::kRecordSize) {
        text += "the file ends with ";
        text += counted(bytes, "byte", "bytes");
        text += bytes == 1 ? " that is" : " that are";
    } else {
        text += "record ";
        text += std::to_string(record + 1);
        text += " is";
    }
    text += " not a whole program dump (F0 to F7, 291 bytes, no status byte between).";
    return error(twoLines(text, "A bank holds whole program dumps only: nothing was changed."));
}

// "0.3 s", "12 s": a time as the messages give it.
std::string seconds(std::uintmax_t milliseconds) {
    const auto tenths = milliseconds / 100;
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10 != 0) text.append(".").append(std::to_string(tenths % 10));
    return text.append(" s");
}

std::string channel(std::uintmax_t device) { return std::to_string(device + 1); }

Message wordsFor(const model::Failure& f) {
    switch (f.reason) {
        case Reason::Unreadable:
            return error("Sorry, the file cannot be read: it is missing, a folder or not readable");
        case Reason::NoLongerReadable:
            return error("Sorry, the file cannot be read any more");
        case Reason::TooShort:
            return error("Sorry, the file is too short and it's not a valid SysEx file");
        case Reason::NotSysEx:
            return error("Sorry, not a valid SysEx file");
        case Reason::OtherBehringerModel:
            return {"Unregular behaviour",
                    twoLines("The device is from Behringer but it's not a DeepMind 6/12/12D!",
                             "I'm sorry but I'm not able to load this kind of file"),
                    MessageKind::Warning};
        case Reason::NotEditorPadding:
            return notEditorPadding(number(f, 0), number(f, 1) != 0);
        case Reason::NotAProgramMessage: {
            std::string text = "Sorry, this DeepMind file holds a message of type ";
            text += hexByte(number(f, 0));
            text += ", not a program or a bank.";
            return {"Unhandled format",
                    twoLines(text, "Only program dumps (type 02) and edit-buffer dumps (type 04) can be loaded."),
                    MessageKind::Warning};
        }
        case Reason::BrokenEditBuffer: {
            std::string text = "Sorry, the file is an edit-buffer dump of ";
            text += std::to_string(number(f, 0));
            text += " bytes, and a whole one has 289 bytes ending with F7.";
            return error(twoLines(text, "It cannot be read safely: nothing was changed."));
        }
        case Reason::NotWholeRecords:
            return notWholeRecords(number(f, 0), number(f, 1), number(f, 2) != 0);
        case Reason::BankInsteadOfProgram:
            return error(twoLines("Sorry, you are trying to load a bank instead of a program.",
                                  "Try selecting another file."));
        case Reason::ProgramInsteadOfBank:
            return error("Sorry, you are trying to load a program instead of a bank");
        case Reason::EditBufferInsteadOfBank:
            return error(twoLines("Sorry, you are trying to load an edit buffer instead of a bank.",
                                  "Load it in the Program Changer, or add it to the Bank Creator."));
        case Reason::BankTooLong:
            return {"Unhandled format",
                    "Sorry, the bank you're trying to load has far more SysEx messages than expected.",
                    MessageKind::Warning};
        case Reason::BankAddedAsProgram:
            return error("Sorry, you've added a bank and not a program");
        case Reason::PaddedProgramAdded:
            return {"Error",
                    twoLines("The program you've added has more SysEx messages than expected.",
                             "I suggest you to re-save it using the Program Changer tool."),
                    MessageKind::Warning};
        case Reason::RepairFolderFailed:
            return {"IO Error", "Cannot create temporary bank", MessageKind::Error};
        case Reason::RepairCopyFailed:
            return error("Cannot create temporary bank");
        case Reason::PortGone:
            return error(twoLines("Sorry, the MIDI port is gone.", "Connect the synth again and retry."));
        case Reason::AnsweredOnOtherChannel: {
            std::string text = "Sorry, the DeepMind answered on MIDI channel ";
            text.append(channel(number(f, 0))).append(", not on channel ").append(channel(number(f, 1))).append(".");
            return error(twoLines(text, "Use its channel, or set the synth's device ID to yours."));
        }
        case Reason::NoDeepMindAnswered: {
            std::string text = "Sorry, no DeepMind answered within ";
            text.append(seconds(number(f, 0))).append(".");
            return error(
                twoLines(text, "Check the cable, the MIDI port and the channel, and that the synth's SysEx is on."));
        }
        case Reason::DeviceIdIsNoChannel: {
            std::string text = "Sorry, the DeepMind answered with device ID ";
            text.append(std::to_string(number(f, 0))).append(", which is no MIDI channel 1 to 16.");
            return error(twoLines(text, "Set its MIDI channel in its global settings and try again."));
        }
        case Reason::ReceiveCancelled:
            return {"Operation aborted", "The transfer was cancelled: nothing was written.", MessageKind::Warning};
        case Reason::ProgramsMissing: {
            std::string text = number(f, 2) != 0 ? "Sorry, the MIDI port went away: " : "Sorry, ";
            text.append(std::to_string(number(f, 0))).append(" of ").append(std::to_string(number(f, 1)));
            text.append(" programs did not arrive: ").append(f.subject).append(".");
            return error(twoLines(text, "Nothing was written, as the bank would not be whole."));
        }
        case Reason::NoProgramCame: {
            std::string text = "Sorry, no program came in ";
            text.append(seconds(number(f, 0))).append(".");
            return error(twoLines(text, "Send the programs from the synth's menu while Orbelune listens."));
        }
        case Reason::NoOneFile: {
            std::string text = "Sorry, ";
            text += counted(number(f, 0), "program", "programs");
            if (number(f, 1) != 0) text.append(" and ").append(counted(number(f, 1), "edit buffer", "edit buffers"));
            text += " came, which make no one file: a file holds one program, one edit buffer, or 2 to 128 programs "
                    "as a bank.";
            return error(twoLines(text, "Capture into a folder to keep each in a file of its own."));
        }
        case Reason::NotWholeProgramToSend: {
            std::string text = "Sorry, program ";
            text.append(std::to_string(number(f, 0) + 1))
                .append(" of the file is not a whole program dump (F0 to F7, 291 bytes).");
            return error(twoLines(text, "The synth would not take it: nothing was sent."));
        }
        case Reason::SendCancelled: {
            std::string text = "The transfer was cancelled after ";
            text.append(std::to_string(number(f, 0))).append(" of ").append(std::to_string(number(f, 1))).append(" programs.");
            return {"Operation aborted", text, MessageKind::Warning};
        }
        case Reason::PortWentAwayWhileSending: {
            std::string text = "Sorry, the MIDI port went away after ";
            text.append(std::to_string(number(f, 0))).append(" of ").append(std::to_string(number(f, 1)));
            text.append(" programs: ").append(std::to_string(number(f, 1) - number(f, 0))).append(" not sent (");
            text.append(f.subject).append(").");
            return error(twoLines(text, "Connect the synth again and send the file again."));
        }
        case Reason::SendNotStored: {
            std::string text = "Sorry, ";
            text.append(std::to_string(number(f, 0))).append(" of ").append(std::to_string(number(f, 1)));
            text.append(" programs sent are not on the synth as sent: ").append(f.subject).append(".");
            return error(twoLines(text, "Check the synth's memory protection and MIDI settings, then send again."));
        }
        case Reason::BackupWouldReplace: {
            std::string text = "The folder holds a backup already (";
            text.append(f.subject);
            if (number(f, 0) > 1) text.append(" and ").append(counted(number(f, 0) - 1, "other file", "other files"));
            text.append(").");
            return error(twoLines(text, "Choose another folder, or replace the backup."));
        }
        case Reason::BadBackupNameFormat: {
            std::string text = "Sorry, \"";
            text.append(f.subject).append("\" does not name eight files: it needs {bank}, and no / or \\.");
            return error(text);
        }
        case Reason::BackupCancelled: {
            std::string text = "The backup was cancelled: ";
            text.append(counted(number(f, 0), "bank was", "banks were")).append(" written whole.");
            return {"Operation aborted", twoLines(text, "Nothing of the bank under way was written."),
                    MessageKind::Warning};
        }
        case Reason::BackupNotWhole: {
            std::string text = "Sorry, ";
            text.append(counted(number(f, 0), "program", "programs")).append(" did not arrive: ");
            text.append(f.subject).append(".");
            std::string done = number(f, 2) != 0 ? "The banks were written without them" : "Their banks were not written";
            done.append("; ").append(counted(number(f, 1), "bank was", "banks were")).append(" written in all.");
            return error(twoLines(text, done));
        }
        case Reason::CannotWriteDestination:
            return error("Cannot write to destination folder");
        case Reason::CannotWriteFolder:
            return error("Cannot write to destination folder.");
        case Reason::NotARegularFile: {
            std::string text = "Sorry, \"";
            text.append(f.subject).append("\" is a device, a pipe or a folder, not a file.");
            return error(twoLines(text, "Nothing was written to it."));
        }
        case Reason::SplitNameTaken: {
            std::string text = "A file named \"";
            text.append(f.subject).append("\" is there already: the split stopped at program ");
            text.append(std::to_string(number(f, 0) + 1)).append(".");
            return error(twoLines("Cannot write to destination folder.", text));
        }
        case Reason::SameFile:
            return error(twoLines("You cannot overwrite the same file.", "Please, choose a different save file"));
        case Reason::CollectedFile:
            return error(twoLines("You cannot overwrite a program of the bank.", "Please, choose a different save file"));
        case Reason::TooManyPrograms:
            return error("Too many files in the destination bank!");
        case Reason::NoProgramsCollected:
            return error(twoLines("There are no programs in the bank.", "Add at least one program file first."));
        case Reason::CollectedProgramUnreadable:
            return error(twoLines("Sorry, a program of the bank cannot be read any more:", f.subject));
        case Reason::ListNotCreated:
            return error("The file could not be created!");
        case Reason::XlsNotCreated:
            return error("Cannot create binary output for XLS file");
        case Reason::XlsNotReplaced:
            return error("Unable to erase XLS file and create new version.");
        case Reason::PatchNumberTooHigh:
            return error(twoLines("The number of the patch is too high!", "The maximum allowed is 128"));
        case Reason::PatchNumberTooLow:
            return error(twoLines("The number of the patch is too low!", "The minimum allowed is 1"));
        case Reason::BadName:
            return error(twoLines("Sorry, a program name has 1 to 16 characters, letters, digits, spaces and the "
                                  "signs of a plain keyboard (ASCII).",
                                  "Nothing was changed."));
        case Reason::NoSuchProgram: {
            std::string text = "Sorry, there is no program ";
            text.append(std::to_string(number(f, 0) + 1)).append(number(f, 2) != 0 ? " in this bank" : " in this file");
            text.append(": it holds ").append(counted(number(f, 1), "program", "programs"));
            return error(text);
        }
        case Reason::StandardInputUnreadable:
            return error("Sorry, standard input could not be read");
        case Reason::StandardOutputUnwritable:
            return error("Sorry, standard output could not be written");
        case Reason::LibraryFileChanged: {
            std::string text = "Sorry, ";
            text.append(f.subject).append(" changed since it was added: program ").append(std::to_string(number(f, 0) + 1));
            text.append(" is no longer the one shown.");
            return error(twoLines(text, "Nothing was written; the library now shows what the file holds."));
        }
        case Reason::UnknownParameter: {
            std::string text = "Sorry, no parameter is called \"";
            text.append(f.subject).append("\": give its number, or its name as show prints it");
            return error(text);
        }
        case Reason::ValueOutOfRange: {
            std::string text = "Sorry, ";
            text.append(f.subject).append(" takes a value from ").append(std::to_string(number(f, 0)));
            text.append(" to ").append(std::to_string(number(f, 1)));
            return error(text);
        }
        case Reason::NotAValue: {
            std::string text = "Sorry, \"";
            const std::vector<model::Parameter>& table = model::parameterTable();
            text.append(f.subject).append("\" is not a value of ");
            text.append(number(f, 0) < table.size() ? table[number(f, 0)].name : "this parameter");
            text.append(": give a number in its range or one of its labels");
            return error(text);
        }
        case Reason::ParameterBeyondData: {
            std::string text = "Sorry, this program's data stop before ";
            text.append(f.subject).append(": it was stored by an older firmware");
            return error(twoLines(text, "Nothing was changed."));
        }
        case Reason::BadCondition: {
            std::string text = "Sorry, \"";
            text.append(f.subject).append("\" is no condition: write PARAMETER OPERATOR VALUE, "
                                          "the operator one of = != < <= > >=");
            return error(text);
        }
    }
    return error("Sorry, something went wrong");
}

std::string doneText(const model::Success& s) {
    const auto n = [&s](std::size_t i) { return i < s.numbers.size() ? s.numbers[i] : 0; };
    switch (s.what) {
        case model::Done::ProgramChanged: return "Program changed succesfully";
        case model::Done::BankChanged: return "Bank changed succesfully";
        case model::Done::ProgramExtracted: return "Program extracted succesfully.";
        case model::Done::BankSplit: return "Bank splitted succesfully";
        case model::Done::BankCreated: return "Bank created succesfully";
        case model::Done::BankArranged: return "Bank arranged successfully";
        case model::Done::BankSaved: return "Bank saved successfully";
        case model::Done::ListExported: return std::string("List exported succesfully in ").append(s.subject).append(".");
        case model::Done::ProgramRenamed: return "Program renamed successfully";
        case model::Done::ProgramEdited: return "Program edited successfully";
        case model::Done::ProgramRenamedNotIndexed:
            return twoLines("Program renamed successfully", std::string("The copy is not in the library: ").append(s.subject));
        case model::Done::Received: return std::string(s.subject).append(" received successfully");
        case model::Done::ProgramsSent: return counted(n(0), "program", "programs").append(" sent successfully");
        case model::Done::ProgramsSentAndChecked:
            return counted(n(0), "program", "programs").append(" sent and read back successfully");
        case model::Done::SynthBackedUp:
            return counted(n(0), "bank", "banks")
                .append(" (")
                .append(counted(n(1), "program", "programs"))
                .append(") backed up successfully");
        case model::Done::NamesWritten:
            return std::string("Names of ")
                .append(counted(n(1), "program", "programs"))
                .append(" in ")
                .append(counted(n(0), "bank", "banks"))
                .append(" written successfully as ")
                .append(s.subject);
        case model::Done::DumpsCaptured: return "Dumps captured successfully";
        case model::Done::DumpsCapturedApart:
            return counted(n(0), "dump", "dumps").append(" captured successfully, each in a file of its own");
    }
    return "Done";
}

}  // namespace

Message messageFor(const model::Success& success) {
    // Every success is said alike: the title, "Everything OK!", then what was done.
    return {"Success!", twoLines("Everything OK!", doneText(success)), MessageKind::Success};
}

Message messageFor(const Outcome& outcome) {
    return outcome ? messageFor(outcome.value()) : messageFor(outcome.failure());
}

Message messageFor(const model::Failure& failure) {
    Message message = wordsFor(failure);
    if (!failure.detail.empty()) message.detail = tools::systemDetail(failure.file.string(), failure.detail);
    return message;
}

std::string textOnOneLine(const model::Failure& failure) {
    std::string text = wordsFor(failure).text;
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

}  // namespace orbelune::tools
