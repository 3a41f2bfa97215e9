// SPDX-License-Identifier: MIT
#include "tools/messages.h"

#include <algorithm>
#include <string>

#include "model/dump_layout.h"
#include "model/parameters.h"
#include "tools/counted.h"

namespace orbelune::tools {

using tools::Message;
using tools::MessageKind;
using tools::twoLines;

namespace {

// The shorthand for a reason titled "Error" with the kind Error. A reason with another title, or
// with the kind Warning, builds its Message by hand.
Message error(std::string text) { return {"Error", std::move(text), MessageKind::Error}; }

// Two uppercase hex digits for the low eight bits: 0x0A gives "0A", 0x104 gives "04". The masks
// keep both indexes inside the sixteen digits. The braces make a string of these two characters;
// parentheses would read the first as a count.
std::string hexByte(std::uintmax_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return {kDigits[(value >> 4) & 0x0F], kDigits[value & 0x0F]};
}

// A padded length whose extra bytes are not an editor's messages: cutting 11
// bytes off each end would cut into the dump itself.
Message notEditorPadding(std::uintmax_t extra, bool program) {
    // With 5 extra bytes and a program this reads "the file has 5 bytes more than a program, and
    // they are not the two messages an editor adds."
    std::string text = "Sorry, the file has ";
    text += counted(extra, "byte", "bytes");
    text += program ? " more than a program, and " : " more than a full bank, and ";
    // The verb has to agree with the noun that counted picked, so both test for exactly 1.
    text += extra == 1 ? "it is" : "they are";
    text += " not the two messages an editor adds.";
    return error(twoLines(text, "It cannot be repaired safely: nothing was changed."));
}

// Words for a bank that does not divide into whole records. The start of the sentence depends on
// where the reading stopped; the end is common to both cases.
Message notWholeRecords(std::uintmax_t record, std::uintmax_t bytes, bool last) {
    std::string text = "Sorry, ";
    // A remainder shorter than a record at the end of the file is named by its size: 3 bytes left
    // over read "the file ends with 3 bytes that are". A last record of full length or more that
    // is still not whole goes to the other branch and is named by its number.
    if (last && bytes < model::kRecordSize) {
        text += "the file ends with ";
        text += counted(bytes, "byte", "bytes");
        text += bytes == 1 ? " that is" : " that are";
    } else {
        text += "record ";
        // Records count from 0 in the code and from 1 for the user: record 4 is printed as "record
        // 5".
        text += std::to_string(record + 1);
        text += " is";
    }
    // The 291 is typed into the text, while the test above uses kRecordSize: if one changes, so
    // must the other.
    text += " not a whole program dump (F0 to F7, 291 bytes, no status byte between).";
    return error(twoLines(text, "A bank holds whole program dumps only: nothing was changed."));
}

// The gate, the loads and the repair.
Message words(const sysex::reason::Unreadable&) {
    // One text for several causes, since the reason carries no field that is read here. What the
    // system said, if anything, is added later as the detail by messageFor.
    return error("Sorry, the file cannot be read: it is missing, a folder or not readable");
}
Message words(const sysex::reason::NoLongerReadable&) { return error("Sorry, the file cannot be read any more"); }
Message words(const sysex::reason::TooShort&) {
    return error("Sorry, the file is too short and it's not a valid SysEx file");
}
Message words(const sysex::reason::NotSysEx&) { return error("Sorry, not a valid SysEx file"); }
// A warning with its own title, so error() does not fit.
Message words(const sysex::reason::OtherBehringerModel&) {
    return {"Unregular behaviour",
            twoLines("The device is from Behringer but it's not a DeepMind 6/12/12D!",
                     "I'm sorry but I'm not able to load this kind of file"),
            MessageKind::Warning};
}
Message words(const sysex::reason::NotEditorPadding& r) { return notEditorPadding(r.extraBytes, r.ofAProgram); }
// The type is printed with two hex digits to match the "02" and "04" in the second line: a message
// of type 5 reads "type 05".
Message words(const sysex::reason::NotAProgramMessage& r) {
    std::string text = "Sorry, this DeepMind file holds a message of type ";
    text += hexByte(r.messageType);
    text += ", not a program or a bank.";
    return {"Unhandled format",
            twoLines(text, "Only program dumps (type 02) and edit-buffer dumps (type 04) can be loaded."),
            MessageKind::Warning};
}
// The 289 is part of the text and not taken from the reason, unlike the whole length in
// NotAWholeDump.
Message words(const sysex::reason::BrokenEditBuffer& r) {
    std::string text = "Sorry, the file is an edit-buffer dump of ";
    text += std::to_string(r.length);
    text += " bytes, and a whole one has 289 bytes ending with F7.";
    return error(twoLines(text, "It cannot be read safely: nothing was changed."));
}
// Serves programs and edit buffers alike: editBuffer chooses the noun, and the rest of the
// sentence comes from the other fields.
Message words(const sysex::reason::NotAWholeDump& r) {
    std::string text = r.editBuffer ? "Sorry, the edit buffer " : "Sorry, the program ";
    // A status byte inside the data is reported before any length, because it explains the failure
    // better: a dump can have the right length and still hold one. The position is printed as the
    // reason gives it, with nothing added.
    if (r.statusByteAt) {
        text += "holds a status byte inside its data, at byte ";
        text += std::to_string(*r.statusByteAt);
        text += " of ";
        text += std::to_string(r.length);
        text += ": it is two messages run together, not one dump.";
    } else {
        // Only a dump shorter than wholeLength is called cut short: 200 bytes against 291 read "is
        // cut short: 200 bytes, and a whole one has 291 bytes". One of equal or greater length is
        // "not one whole dump".
        text += r.length < r.wholeLength ? "is cut short: " : "is not one whole dump: ";
        text += counted(r.length, "byte", "bytes");
        text += ", and a whole one has ";
        text += std::to_string(r.wholeLength);
        text += " bytes ending with F7.";
    }
    return error(twoLines(text, "It cannot be used safely: nothing was changed."));
}
// Passes the fields on in the order of the helper's parameters: record index, length in bytes, and
// whether it is the last one.
Message words(const sysex::reason::NotWholeRecords& r) { return notWholeRecords(r.record, r.length, r.last); }
Message words(const sysex::reason::BankInsteadOfProgram&) {
    return error(twoLines("Sorry, you are trying to load a bank instead of a program.", "Try selecting another file."));
}
Message words(const sysex::reason::ProgramInsteadOfBank&) {
    return error("Sorry, you are trying to load a program instead of a bank");
}
Message words(const sysex::reason::EditBufferInsteadOfBank&) {
    return error(twoLines("Sorry, you are trying to load an edit buffer instead of a bank.",
                          "Load it in the Program Changer, or add it to the Bank Creator."));
}
Message words(const sysex::reason::BankTooLong&) {
    return {"Unhandled format", "Sorry, the bank you're trying to load has far more SysEx messages than expected.",
            MessageKind::Warning};
}
Message words(const sysex::reason::BankAddedAsProgram&) {
    return error("Sorry, you've added a bank and not a program");
}
// Titled "Error" but of the kind Warning, so error() would give it the wrong kind.
Message words(const sysex::reason::PaddedProgramAdded&) {
    return {"Error",
            twoLines("The program you've added has more SysEx messages than expected.",
                     "I suggest you to re-save it using the Program Changer tool."),
            MessageKind::Warning};
}
// The same text as RepairCopyFailed below under another title. Message compares titles, so the two
// are different messages.
Message words(const sysex::reason::RepairFolderFailed&) {
    return {"IO Error", "Cannot create temporary bank", MessageKind::Error};
}
Message words(const sysex::reason::RepairCopyFailed&) { return error("Cannot create temporary bank"); }

// A sound's parameters.
Message words(const model::reason::UnknownParameter& r) {
    std::string text = "Sorry, no parameter is called \"";
    text.append(r.text).append("\": give its number, or its name as show prints it");
    return error(text);
}
// Both limits come from the reason, and the text reads them as included in the range.
Message words(const model::reason::ValueOutOfRange& r) {
    std::string text = "Sorry, ";
    text.append(r.parameter).append(" takes a value from ").append(std::to_string(r.lowest));
    text.append(" to ").append(std::to_string(r.highest));
    return error(text);
}
Message words(const model::reason::NotAValue& r) {
    std::string text = "Sorry, \"";
    // The reason holds the parameter's number and not its name, so the name is looked up in the
    // table.
    const std::vector<model::Parameter>& table = model::parameterTable();
    text.append(r.text).append("\" is not a value of ");
    // A number past the end of the table gets "this parameter" instead of an index outside the
    // vector.
    text.append(r.parameterNumber < table.size() ? table[r.parameterNumber].name : "this parameter");
    text.append(": give a number in its range or one of its labels");
    return error(text);
}
// The reason for a parameter that the program's shorter data do not reach; editedDump gives it
// when a setting cannot be read or stored.
Message words(const model::reason::ParameterBeyondData& r) {
    std::string text = "Sorry, this program's data stop before ";
    text.append(r.parameter).append(": it was stored by an older firmware.");
    return error(twoLines(text, "Nothing was changed."));
}
Message words(const model::reason::BadCondition& r) {
    std::string text = "Sorry, \"";
    text.append(r.condition).append("\" is no condition: write PARAMETER OPERATOR VALUE, "
                                    "the operator one of = != < <= > >=");
    return error(text);
}

// Writing what a tool made, and what it was given.
Message words(const reason::CannotWriteDestination&) { return error("Cannot write to destination folder"); }
Message words(const reason::CannotWriteFolder&) { return error("Cannot write to destination folder."); }
Message words(const reason::ListNotCreated&) { return error("The file could not be created!"); }
Message words(const reason::XlsNotCreated&) { return error("Cannot create binary output for XLS file"); }
Message words(const reason::XlsNotReplaced&) { return error("Unable to erase XLS file and create new version."); }
Message words(const reason::NotARegularFile& r) {
    std::string text = "Sorry, \"";
    text.append(r.name).append("\" is a device, a pipe or a folder, not a file.");
    return error(twoLines(text, "Nothing was written to it."));
}
// The program index counts from 0 and is printed from 1: a split stopped at index 2 reads "stopped
// at program 3".
Message words(const reason::SplitNameTaken& r) {
    std::string text = "A file named \"";
    text.append(r.name).append("\" is there already: the split stopped at program ");
    text.append(std::to_string(r.program + 1)).append(".");
    return error(twoLines("Cannot write to destination folder.", text));
}
Message words(const reason::SameFile&) {
    return error(twoLines("You cannot overwrite the same file.", "Please, choose a different save file"));
}
Message words(const reason::CollectedFile&) {
    return error(twoLines("You cannot overwrite a program of the bank.", "Please, choose a different save file"));
}
Message words(const reason::TooManyPrograms&) { return error("Too many files in the destination bank!"); }
Message words(const reason::NoProgramsCollected&) {
    return error(twoLines("There are no programs in the bank.", "Add at least one program file first."));
}
// The name stands on a line of its own, which textOnOneLine turns into a space after the colon.
Message words(const reason::CollectedProgramUnreadable& r) {
    return error(twoLines("Sorry, a program of the bank cannot be read any more:", r.name));
}
// The expected size comes from kRecordSize here, so this text follows the constant.
Message words(const reason::NotABankRecord& r) {
    std::string text = "Sorry, ";
    text.append(r.source).append(" holds a program of ").append(std::to_string(r.length));
    text.append(" bytes, not a whole program dump of ").append(std::to_string(model::kRecordSize)).append(": ");
    text.append("in a bank it would break every program after it.");
    return error(twoLines(text, "Nothing was written."));
}
// The 128 here and the 1 below repeat the limits that checkPatchNumber documents; a change there
// needs both texts changed.
Message words(const reason::PatchNumberTooHigh&) {
    return error(twoLines("The number of the patch is too high!", "The maximum allowed is 128"));
}
Message words(const reason::PatchNumberTooLow&) {
    return error(twoLines("The number of the patch is too low!", "The minimum allowed is 1"));
}
// Answers a whole name refused and also a single name character set by its parameter number, which
// settingOf refuses with the same reason.
Message words(const reason::BadName&) {
    return error(twoLines("Sorry, a program name has 1 to 16 characters, letters, digits, spaces and the "
                          "signs of a plain keyboard (ASCII).",
                          "Nothing was changed."));
}
// Position 4 in a bank of 3 programs reads "there is no program 5 in this bank: it holds 3
// programs".
Message words(const reason::NoSuchProgram& r) {
    std::string text = "Sorry, there is no program ";
    text.append(std::to_string(r.position + 1)).append(r.inABank ? " in this bank" : " in this file");
    text.append(": it holds ").append(counted(r.programsHeld, "program", "programs"));
    return error(text);
}

// The visitor is generic, so the type of the reason held picks the overload of words. A reason
// added to the variant needs an overload of its own above. The two functions below work the same
// way.
Message words(const sysex::FileFailure& failure) {
    return std::visit([](const auto& why) { return words(why); }, failure);
}
Message words(const model::ParameterFailure& failure) {
    return std::visit([](const auto& why) { return words(why); }, failure);
}
Message words(const ToolFailure& failure) {
    return std::visit([](const auto& why) { return words(why); }, failure);
}

// The sentence for each thing a tool can do. Counts come from numbers by position and a file or
// device from subject, so whoever builds a Success must fill them in the order read here.
std::string doneText(const model::Success& s) {
    // A count that was not given reads as 0 instead of reaching past the end of numbers.
    const auto n = [&s](std::size_t i) { return i < s.numbers.size() ? s.numbers[i] : 0; };
    switch (s.what) {
        case model::Done::ProgramChanged: return "Program changed succesfully";
        case model::Done::BankChanged: return "Bank changed succesfully";
        case model::Done::ProgramExtracted: return "Program extracted succesfully.";
        case model::Done::BankSplit: return "Bank splitted succesfully";
        case model::Done::BankCreated: return "Bank created succesfully";
        case model::Done::BankArranged: return "Bank arranged successfully";
        case model::Done::BankSaved: return "Bank saved successfully";
        // The subject is put in the middle of the sentence, so it must read well there without
        // punctuation of its own.
        case model::Done::ListExported: return std::string("List exported succesfully in ").append(s.subject).append(".");
        case model::Done::ProgramRenamed: return "Program renamed successfully";
        case model::Done::ProgramEdited: return "Program edited successfully";
        case model::Done::ProgramRenamedNotIndexed:
            return twoLines("Program renamed successfully", std::string("The copy is not in the library: ").append(s.subject));
        case model::Done::Received: return std::string(s.subject).append(" received successfully");
        case model::Done::ProgramsSent: return counted(n(0), "program", "programs").append(" sent successfully");
        case model::Done::ProgramsSentAndChecked:
            return counted(n(0), "program", "programs").append(" sent and read back successfully");
        // The first number is the banks, the second the programs: 2 and 256 read "2 banks (256
        // programs) backed up successfully".
        case model::Done::SynthBackedUp:
            return counted(n(0), "bank", "banks")
                .append(" (")
                .append(counted(n(1), "program", "programs"))
                .append(") backed up successfully");
        // The sentence names the programs first, yet the numbers keep the order of a backup: banks
        // at 0, programs at 1.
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
        // The sets are named only when there are some: 3 and 0 read "The marks of 3 sounds written
        // successfully", 3 and 1 add "and 1 set".
        case model::Done::MarksExported:
            return std::string("The marks of ")
                .append(counted(n(0), "sound", "sounds"))
                .append(n(1) ? " and " + counted(n(1), "set", "sets") : std::string())
                .append(" written successfully");
        case model::Done::VariationsMade:
            return counted(n(0), "variation", "variations").append(" written successfully");
        case model::Done::BlendsMade: return counted(n(0), "blend", "blends").append(" written successfully");
    }
    // Reached only by a value that no case returns for. The switch has no default, which lets a
    // compiler warn about an enumerator left out.
    return "Done";
}

}  // namespace

Message messageFor(const model::Success& success) {
    // Every success is said alike: the title, "Everything OK!", then what was done.
    return {"Success!", twoLines("Everything OK!", doneText(success)), MessageKind::Success};
}

// An Outcome holds either a success or a failure, and only the one it holds may be asked for, so
// the test comes first.
Message messageFor(const Outcome& outcome) {
    return outcome ? messageFor(outcome.value()) : messageFor(outcome.failure());
}

// The words come from the reason alone; the file and the system's words are put in detail, which
// stays empty when the system said nothing.
Message messageFor(const ToolFailure& failure) {
    return withSystemDetail(words(failure), model::systemWordsOf(failure));
}

// Wrapped as a ToolFailure so that the system detail is added in one place for every kind of
// failure.
Message messageFor(const sysex::FileFailure& failure) { return messageFor(ToolFailure(failure)); }

Message messageFor(const model::ParameterFailure& failure) { return messageFor(ToolFailure(failure)); }

// Takes the text straight from words, so title and detail are left out. Each line break becomes
// one space: "A.\nB." gives "A. B."
std::string textOnOneLine(const ToolFailure& failure) {
    std::string text = words(failure).text;
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

}  // namespace orbelune::tools
