// SPDX-License-Identifier: MIT
#include "cli/midi_commands.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <iostream>
#include <unistd.h>

#include "cli/cli.h"
#include "cli/command_files.h"
#include "cli/formatted.h"
#include "export/json.h"
#include "cli/midi_sound_commands.h"
#include "cli/names_command.h"
#include "cli/printable.h"
#include "cli/progress_lines.h"
#include "cli/sound_commands.h"
#include "cli/standard_streams.h"
#include "export/daw_names.h"
#include "export/text_listing.h"
#include "midi/backup.h"
#include "midi/bank_names.h"
#include "midi/messages.h"
#include "midi/rtmidi_link.h"
#include "midi/transfer.h"
#include "midi/send.h"
#include "sysex/bank_reading.h"
#include "model/bank.h"
#include "model/slot_names.h"
#include "tools/bank_splitter.h"
#include "tools/counted.h"
#include "tools/messages.h"
#include "tools/whole_number.h"
#include "tools/write_outcome.h"

namespace orbelune::cli {
namespace {

using midi::milliseconds;

// On the process's standard error only: a command run inside another
// program, with streams of its own, shows none.
midi::Progress progressLine(Console& console, std::string doing) {
    // The test compares the addresses of the two stream objects, so a different stream that
    // happens to write to the same terminal also counts as foreign and gets an empty callback.
    if (&console.err != &std::cerr) return {};
    return progressLines(console.err, isatty(STDERR_FILENO) != 0, std::move(doing));
}

// The channel of the request as a device byte. It is not midi::deviceOf, which send uses to read
// the device from the programs themselves.
std::uint8_t deviceOf(const MidiRequest& r) { return model::deviceByteForChannel(r.channel); }


// What a send replaces, and with a verification what it found: each slot
// that differs or did not answer.
struct SendReport {
    std::string file;
    std::string slots;
    std::size_t sent = 0;
    bool dryRun = false;
    // Null when nothing was read back. It is borrowed from the SendResult, which must stay alive
    // until the report has been printed.
    const midi::Verification* verification = nullptr;
};

// The keys checked, differ, no_answer and echo appear only with a verification, so their absence
// tells a script that no slot was compared. A dry run gives sent as 0.
void writeSendJson(const SendReport& r, exporting::JsonWriter& json) {
    json.beginObject().key("file").string(r.file).key("replaces").string(r.slots).key("sent").number(r.sent);
    if (r.verification) {
        json.key("checked").number(r.verification->checked.size());
        // One pass over the checked slots for each kind of trouble, because each kind has an array
        // of its own. Both arrays are written even when empty, and a slot that matched is in
        // neither.
        for (const auto& [key, check] : {std::pair("differ", midi::SlotCheck::Differs),
                                         std::pair("no_answer", midi::SlotCheck::NoAnswer)}) {
            json.key(key).beginArray();
            for (const midi::CheckedSlot& slot : r.verification->checked) {
                if (slot.check == check) json.string(midi::checkedSlotName(slot));
            }
            json.endArray();
        }
        json.key("echo").boolean(r.verification->echoed);
    }
    json.endObject();
}

// The send's own success is said by its outcome, after this.
void writeSendText(const SendReport& r, std::ostream& out) {
    // A dry run has nothing to verify, so it leaves here after naming the slots it would replace.
    if (r.dryRun) {
        out << "Would replace on the synth: " << r.slots << "\n";
        return;
    }
    if (!r.verification) return;
    // The text has two wordings, and whatever is not Differs is printed as unanswered. This relies
    // on wrong() leaving out the slots that matched.
    for (const midi::CheckedSlot& slot : r.verification->wrong()) {
        out << midi::checkedSlotName(slot) << "  "
            << (slot.check == midi::SlotCheck::Differs ? "differs" : "did not answer") << "\n";
    }
}


struct DeviceList {
    const char* api;
    std::vector<midi::Device> devices;
};

void writeDevicesJson(const DeviceList& list, exporting::JsonWriter& json) {
    json.beginObject();
    json.key("api").string(list.api);
    json.key("devices").beginArray(exporting::JsonWriter::Layout::Lines);
    for (std::size_t i = 0; i < list.devices.size(); ++i) {
        const midi::Device& device = list.devices[i];
        json.beginObject();
        // The number is the position in the list counted from 0, the same one the text form
        // prints, so both forms must walk the devices in the same order.
        json.key("number").number(i);
        json.key("name").string(device.name);
        json.key("input").maybe(device.input);
        json.key("output").maybe(device.output);
        json.endObject();
    }
    json.endArray().endObject();
}

void writeDevicesText(const DeviceList& list, std::ostream& out) {
    if (list.devices.empty()) {
        out << "No MIDI device (" << list.api << "): connect the synth and try again.\n";
        return;
    }
    for (std::size_t i = 0; i < list.devices.size(); ++i) {
        const midi::Device& d = list.devices[i];
        out << "  " << i << "  " << d.name;
        // The two remarks are tested separately. A device with both directions gets neither, and
        // one without an output is marked as input only.
        if (!d.output) out << "  (input only: the synth's answers, no requests)";
        if (!d.input) out << "  (output only: requests and dumps, no answers)";
        out << "\n";
    }
}

// No link is opened for this, which is why runMidi can call it before a port has been named. An
// empty list is still a success with status 0.
int ports(midi::MidiApi api, const MidiRequest& r, Console& console) {
    print(DeviceList{api == midi::MidiApi::Jack ? "jack" : "alsa", midi::listDevices(api)},
          Formatters<DeviceList>{writeDevicesText, writeDevicesJson}, r.json, console.out);
    return 0;
}


struct Answered {
    std::uint8_t device;
};

void writeAnsweredJson(const Answered& a, exporting::JsonWriter& json) {
    json.beginObject().key("device").number(a.device).key("channel").number(model::channelOfDeviceByte(a.device));
    json.endObject();
}

void writeAnsweredText(const Answered& a, std::ostream& out) {
    // The device is a std::uint8_t, which a stream would print as a character; int{} makes it a
    // number.
    out << "A DeepMind answered: device ID " << int{a.device} << ", MIDI channel "
        << model::channelOfDeviceByte(a.device) << "\n";
}

int identify(midi::Link& link, const MidiRequest& r, Console& console) {
    const midi::Identity identity = midi::identify(link, milliseconds(r.timeoutMs));
    // The failure is dereferenced without a test of its own, so midi::identify has to set it
    // whenever it returns no device.
    if (!identity.device) return reportOutcome(*identity.failure, console);
    print(Answered{*identity.device}, Formatters<Answered>{writeAnsweredText, writeAnsweredJson}, r.json, console.out);
    return 0;
}


// What receive is asked for, or why the line does not say.
std::optional<std::string> receiveUsageError(const MidiRequest& r) {
    // With --all the branch decides alone: a folder must be given and a single file must not. A
    // bank, program or edit buffer on the same line is not looked at here.
    if (r.all) {
        if (r.folder.empty() || !r.destination.empty()) return "receive --all needs -d DIR, and no -o";
        return std::nullopt;
    }
    if (r.bankLetter.empty() && r.program.empty() && !r.editBuffer) {
        return "receive needs --bank, --program, --edit-buffer or --all";
    }
    if (r.destination.empty() || !r.folder.empty()) return "receive needs -o FILE (-d DIR goes with --all)";
    // Equal ends are a range of one program: 5 to 5 passes, 6 to 5 is refused. The check applies
    // only with a bank letter, since the range has no meaning for a single program or the edit
    // buffer.
    if (!r.bankLetter.empty() && r.first > r.last) return "--first comes after --last";
    if (!r.program.empty()) {
        // r.program holds the letter first and the number second, both as text, so it must have
        // two elements once it is not empty. The number is tested for presence before its range.
        // receive depends on this check, because it converts the same text again without looking
        // for failure.
        const bool letter = model::bankByteForLetter(r.program[0]).has_value();
        const std::optional<unsigned long long> number = tools::wholeNumber(r.program[1]);
        if (!letter || !number || *number < 1 || *number > 128) {
            return "--program takes a bank letter A to H and a number 1 to 128";
        }
    }
    return std::nullopt;
}

std::optional<std::string> captureUsageError(const MidiRequest& r) {
    // The two emptiness tests are equal when both destinations are given and when neither is, so
    // one comparison refuses both cases.
    if (r.destination.empty() == r.folder.empty()) return "capture needs -o FILE or -d DIR, one of them";
    return std::nullopt;
}

// Refused before the synth is asked for anything: the answer could not be kept.
bool refusesDestination(const std::filesystem::path& destination, Console& console) {
    // A standard stream is not a file to be replaced, so the test for an existing destination does
    // not apply to it.
    if (isStandardStream(destination)) return false;
    const std::optional<tools::Outcome> refusal = tools::refusalToWrite(destination);
    if (refusal) reportOutcome(*refusal, console);
    return refusal.has_value();
}

// The places asked for that did not come, as "C-6".
std::vector<std::string> missingSlots(const MidiRequest& r, const std::vector<std::uint8_t>& missing) {
    // Follows the same preference as receive, a program's letter before --bank, so the names match
    // the bank that was asked for. Programs count from 0 in missing: a 5 in bank C becomes C-6.
    const std::uint8_t bank = model::bankByteForLetter(r.program.empty() ? r.bankLetter : r.program[0]).value_or(0);
    std::vector<std::string> slots;
    for (const std::uint8_t program : missing) slots.push_back(model::slotName(bank, program));
    return slots;
}

// A dump written where asked: its success, or for a script the file, its
// size and the places that did not come.
struct WrittenDump {
    std::string destination;
    std::size_t bytes = 0;
    std::vector<std::string> missing;
    // The success message, left empty when programs are missing so that a partial file is not
    // announced as a complete one.
    std::string said;
};

void writeWrittenDumpJson(const WrittenDump& w, exporting::JsonWriter& json) {
    json.beginObject();
    json.key("destination").string(w.destination);
    json.key("bytes").number(w.bytes);
    json.key("missing").beginArray();
    for (const std::string& slot : w.missing) json.string(slot);
    json.endArray().endObject();
}

// Shared by receive and capture, so a dump written to one file is reported in the same form
// whichever command made it.
constexpr Formatters<WrittenDump> kWrittenDumpFormatters{sayWhatWasWritten<WrittenDump>, writeWrittenDumpJson};

// Writes first and reports afterwards, so the note and the summary speak of a file that exists. A
// failed write returns at once with its own status, before missing programs are mentioned.
int writeReceived(const midi::Received& received, const MidiRequest& r, const char* what, CommandFiles& files) {
    Console& console = files.console();
    const Written written = files.writeFor(r.destination, [&](const std::filesystem::path& out) {
        return tools::replaceDestination(out, received.programs.bytes(),
                                         model::Success{.what = model::Done::Received, .subject = what});
    });
    if (written.status != 0) return written.status;
    const std::vector<std::string> missing = missingSlots(r, received.missing);
    if (received.failure) {
        // The failure is one of several kinds. For any other kind get_if gives null, and the note
        // starts directly with the count instead of saying where the synth stopped.
        const auto* why = std::get_if<midi::reason::ProgramsMissing>(&*received.failure);
        note(console);
        if (why && !why->stoppedAfter.empty()) console.err << "the synth stopped answering after " << why->stoppedAfter << ": ";
        console.err << tools::counted(missing.size(), "program", "programs") << " did not arrive:";
        // The first slot follows the colon after a space and the later ones after a comma: missing
        // programs 5 and 8 of bank C end the line with ": C-6, C-9".
        for (std::size_t i = 0; i < missing.size(); ++i) console.err << (i ? ", " : " ") << missing[i];
        console.err << "; the " << received.programs.size() << " that came were written to "
                    << r.destination.string() << "\n";
    }
    // What came was written, but not all that was asked: the note says so, not a success.
    print(WrittenDump{r.destination.string(), received.programs.bytes().size(), missing,
                      received.failure ? std::string() : written.said},
          kWrittenDumpFormatters, r.json, reportStream(r.destination, console));
    // The status is a refusal even though the file was written, so that a script does not take an
    // incomplete bank for a whole one.
    return received.failure ? kExitRefused : 0;
}


int receive(midi::Link& link, const MidiRequest& r, CommandFiles& files) {
    Console& console = files.console();
    const milliseconds timeout(r.timeoutMs);
    midi::Received received;
    const char* what = "Bank";
    const std::string doing = "receiving from " + link.deviceName();
    // The edit buffer comes before a program and a program before a bank, so when several are
    // given the first of these is received. The text in what follows the branch, because it
    // becomes the subject of the success message.
    if (r.editBuffer) {
        received = midi::receiveEditBuffer(link, deviceOf(r), timeout);
        what = "Edit buffer";
    } else if (!r.program.empty()) {
        const auto bank = model::bankByteForLetter(r.program[0]).value_or(0);
        // The user counts programs from 1 and the request from 0, so 128 becomes 127.
        // Dereferencing the number relies on receiveUsageError having accepted it, which also
        // keeps the result within a byte.
        received = midi::receiveProgram(link, deviceOf(r), bank,
                                        static_cast<std::uint8_t>(*tools::wholeNumber(r.program[1]) - 1), timeout);
        what = "Program";
    } else {
        const auto bank = model::bankByteForLetter(r.bankLetter).value_or(0);
        // Both ends are included and shifted to count from 0: 1 to 128 becomes 0 to 127. This is
        // the one branch with a progress line and retries, as it can ask for many programs.
        received = midi::receiveBank(link, deviceOf(r), bank, static_cast<std::uint8_t>(r.first - 1),
                                     static_cast<std::uint8_t>(r.last - 1), timeout, progressLine(console, doing),
                                     nullptr, r.retries);
    }
    // An incomplete answer is kept only if --partial was asked, at least one program came and the
    // user did not cancel. In any other failure nothing is written and an earlier file at the
    // destination is left alone.
    const bool partialKept = r.partial && !received.programs.empty() && !received.cancelled;
    if (received.failure && !partialKept) return reportOutcome(*received.failure, console);
    return writeReceived(received, r, what, files);
}

// Now, in UTC, as backup.json says when.
std::string nowText() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    // gmtime_r fills the local structure rather than one shared by the process. The text built
    // from it has 20 characters for a four-digit year, which fits the buffer with its terminating
    // null.
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// A backup, bank by bank; its outcome is said after it.
struct BackupSummary {
    const midi::BackupPlan& plan;
    const midi::Backup& backup;
    // False under quiet. Only the text form looks at it; a JSON report was asked for and is
    // written regardless.
    bool said;
};

void writeBackupJson(const BackupSummary& s, exporting::JsonWriter& json) {
    midi::writeBackupReport(s.plan, s.backup, json);
}

void writeBackupText(const BackupSummary& s, std::ostream& out) {
    if (!s.said) return;
    for (const midi::BankBackup& bank : s.backup.banks) {
        // The letter is dereferenced directly, so each bank in the backup must be one that has a
        // letter.
        out << *model::bankLetter(bank.bank) << "  " << printablePath(bank.file.filename().string()) << "  ";
        // Asked before written, because a bank from which nothing came has no file to speak of and
        // no use for a list of its missing programs.
        if (bank.received.programs.empty()) {
            out << "not received\n";
            continue;
        }
        if (bank.written) {
            out << tools::counted(bank.received.programs.size(), "program", "programs");
        } else {
            out << "not written";
        }
        // Added after either result above, so a line can say that a bank was not written and also
        // which of its programs did not come.
        if (!bank.received.missing.empty()) {
            out << "; missing:";
            for (std::size_t i = 0; i < bank.received.missing.size(); ++i) {
                out << (i ? ", " : " ") << model::slotName(bank.bank, bank.received.missing[i]);
            }
        }
        out << "\n";
    }
}

// Fills the complete plan, runs the backup, and then prints in a fixed order: the removal note,
// the table of banks, the outcome. runMidi has already checked the folder and asked
// refusalToBackUp with a shorter plan, before the port was opened.
int receiveAll(midi::Link& link, const MidiRequest& r, Console& console) {
    midi::BackupPlan plan;
    plan.folder = r.folder;
    plan.nameFormat = r.nameFormat;
    plan.replace = r.replace;
    plan.partial = r.partial;
    plan.device = deviceOf(r);
    plan.timeout = milliseconds(r.timeoutMs);
    plan.retries = r.retries;
    plan.when = nowText();
    plan.portName = link.deviceName();
    const midi::Backup backup =
        midi::backUpSynth(link, plan, progressLine(console, "backing up " + link.deviceName()));
    // Depends on the count alone and not on how the backup ended, since the earlier files are gone
    // even if the new ones did not all arrive.
    if (backup.earlierFilesRemoved > 0) {
        note(console) << "the earlier backup's " << tools::counted(backup.earlierFilesRemoved, "file", "files") << " in "
                      << printablePath(r.folder.string()) << " were removed first, as --replace asked\n";
    }
    print(BackupSummary{plan, backup, !console.quiet}, Formatters<BackupSummary>{writeBackupText, writeBackupJson},
          r.json, console.out);
    const midi::MidiOutcome outcome = midi::outcomeOf(backup, r.partial);
    for (const midi::BankBackup& bank : backup.banks) {
        // A bank that could not be written gives the outcome a path to name. The first such bank
        // is reported and ends the search; the table above already shows the others.
        if (bank.writeFailure) return reportOutcome(outcome, console, bank.file.string());
    }
    Console saying = console;
    // Silence is set on a copy, so the caller's console keeps its own setting. A successful JSON
    // run says nothing more, because the report on standard output is the answer, while a failure
    // is still spoken.
    saying.quiet = console.quiet || (r.json && outcome.ok());
    return reportOutcome(outcome, saying);
}


// The whole bank, asked again for what was lost; a bank with programs still
// missing has its positions shifted, so it is refused for a comparison.
std::optional<model::Bank> wholeBank(midi::Link& link, const MidiRequest& r, std::uint8_t bank, Console& console) {
    // The range is fixed at 0 to 127; --first, --last and --partial have no effect on a
    // comparison.
    const midi::Received received =
        midi::receiveBank(link, deviceOf(r), bank, 0, 127, milliseconds(r.timeoutMs),
                          progressLine(console, "receiving from " + link.deviceName()), nullptr, r.retries);
    if (received.failure) {
        reportOutcome(*received.failure, console);
        return std::nullopt;
    }
    return received.programs;
}

int compareWithSynth(midi::Link& link, const MidiRequest& r, const TakenSource& file, CommandFiles& files) {
    Console& console = files.console();
    std::optional<model::Bank> synth = wholeBank(link, r, model::bankByteForLetter(r.bankLetter).value_or(0), console);
    // wholeBank has already reported why, so only the status is left to return.
    if (!synth) return kExitRefused;
    Comparing how;
    how.json = r.json;
    // The synth is the first side and the file the second, each with the label the report shows.
    // The synth's bank is moved, so the optional must not be read after this.
    return reportComparison({"synth bank " + r.bankLetter, std::move(*synth)},
                            {r.file.string(), file.programs}, how, console);
}

// Declared ahead because names needs it before its definition further down.
int usage(const std::string& what, const char* command, Console& console);

// A bank's names as list prints a bank file's, every bank's as text does.
void writeNamesText(const exporting::NameList& list, std::ostream& out) {
    // Just one bank takes the plain listing of names. With several, the names alone would not show
    // where one bank ends, so plainNames gets the whole structure.
    if (list.size() != 1) {
        out << exporting::plainNames(list);
        return;
    }
    std::vector<std::string> names;
    for (const exporting::NamedProgram& program : list.front().programs) names.push_back(program.name);
    out << exporting::csvListing(names);
}

// Each program by its slot, as info gives a program's bank and number.
void writeNamesJson(const exporting::NameList& list, exporting::JsonWriter& json) {
    json.beginArray(exporting::JsonWriter::Layout::Items);
    for (const exporting::NamedBank& bank : list) {
        // Banks are not nested in the output: all programs stand in one flat array, and each entry
        // carries its bank letter to tell them apart.
        for (const exporting::NamedProgram& program : bank.programs) {
            json.beginObject().key("bank").maybe(model::bankLetter(bank.bank));
            // The stored position counts from 0 and the printed number from 1, so the first
            // program of a bank is number 1.
            json.key("number").number(program.program + 1).key("name").name(program.name).endObject();
        }
    }
    json.endArray();
}

constexpr Formatters<exporting::NameList> kNamesFormatters{writeNamesText, writeNamesJson};

int names(midi::Link& link, const MidiRequest& r, CommandFiles& files) {
    Console& console = files.console();
    std::vector<std::uint8_t> banks;
    if (r.all) {
        for (std::uint8_t bank = 0; bank < model::kBankCount; ++bank) banks.push_back(bank);
    } else {
        banks.push_back(model::bankByteForLetter(r.bankLetter).value_or(0));
    }
    exporting::NameList list;
    for (const std::uint8_t bank : banks) {
        midi::NamesReceived names =
            midi::receiveNames(link, deviceOf(r), bank, milliseconds(r.timeoutMs), r.retries,
                               progressLine(console, "receiving from " + link.deviceName()));
        if (names.fromPrograms && !console.quiet) {
            // The cast is needed because 'A' + bank is an int: for bank 2 the stream would print
            // 67 instead of C.
            note(console) << "the synth did not send bank " << static_cast<char>('A' + bank)
                        << "'s names within " << r.timeoutMs << " ms; its programs were received instead\n";
        }
        // One failed bank ends the command, and the names gathered from earlier banks are dropped
        // with it. Printing waits until after the loop, so no shortened list is mistaken for a
        // full one.
        if (names.failure) return reportOutcome(*names.failure, console);
        list.push_back(std::move(names.bank));
    }
    // With neither a format nor a file the names are shown for reading or as JSON. Either one
    // turns the command into writing a name list, handled below.
    if (!r.listFormat && r.destination.empty()) {
        print(list, kNamesFormatters, r.json, console.out);
        return 0;
    }
    const std::filesystem::path destination = r.destination.empty() ? std::filesystem::path("-") : r.destination;
    // A format given on the line wins over the one suggested by the file name. runMidi has made
    // the same test before opening the port; it is repeated here because the format is
    // dereferenced below.
    const std::optional<exporting::NameFormat> format = r.listFormat ? r.listFormat : exporting::formatOfFileName(destination);
    if (!format) return usage("say the format: --midnam, --reabank, --cubase or --text", "names", console);
    return writeNameList(list, *format, destination, files, r.json);
}

std::string channelText(std::uint8_t device, bool filesOwn) {
    return "MIDI channel " + std::to_string(model::channelOfDeviceByte(device)) + (filesOwn ? " (the file's own)" : "");
}

// The link may be null, which is how runMidi calls this for a dry run before any port is opened.
// Everything up to the dry-run return must therefore work from the file alone.
int send(midi::Link* link, const MidiRequest& r, const TakenSource& taken, CommandFiles& files) {
    Console& console = files.console();
    const model::Bank& programs = taken.programs;
    const std::string slots = midi::slotsReplacedBy(programs);
    const std::optional<std::uint8_t> device =
        r.channelGiven ? std::optional<std::uint8_t>(deviceOf(r)) : std::nullopt;
    // An empty device means that no channel was given on the line. The text then shows the device
    // found in the programs and marks it as the file's own.
    const std::string channel = channelText(device.value_or(midi::deviceOf(programs)), !device);
    const Formatters<SendReport> formatters{writeSendText, writeSendJson};
    if (r.dryRun || !link) {
        print(SendReport{r.file.string(), slots, 0, true, nullptr}, formatters, r.json, console.out);
        return 0;
    }
    // Said before the first message goes out, while the slots still hold their old programs. It is
    // left out under JSON as well as under quiet.
    if (!console.quiet && !r.json) {
        note(console) << "replacing on the synth: " << slots << ", on " << channel << "\n";
    }
    const midi::SendRequest request{device, r.verify, milliseconds(r.intervalMs), milliseconds(r.timeoutMs), r.retries};
    const midi::SendResult result =
        midi::sendBank(*link, programs, request,
                       progressLine(console, "sending to " + link->deviceName()), progressLine(console, "reading back"));
    // A send that broke off returns its failure without a report, so no count of messages is
    // printed for it.
    if (result.sent.failure) return reportOutcome(*result.sent.failure, console);
    // The verification is passed as a pointer into result, which lives until the end of this
    // function. Without --verify the pointer stays null and the slot checks are left out of the
    // report.
    print(SendReport{r.file.string(), slots, result.sent.messages, false,
                     result.verification ? &*result.verification : nullptr},
          formatters, r.json, console.out);
    // Taken from the whole result and not just from the sending, and reported after the slots have
    // been listed.
    const midi::MidiOutcome outcome = midi::outcomeOf(result);
    // A report in JSON is the success; a failure is still said.
    Console saying = console;
    saying.quiet = console.quiet || (r.json && outcome.ok());
    return reportOutcome(outcome, saying);
}


// Dumps captured, each into a new file of its own in the folder.
struct CapturedFiles {
    std::string folder;
    std::vector<tools::NewFile> files;
    std::string said;
};

void writeCapturedJson(const CapturedFiles& c, exporting::JsonWriter& json) {
    json.beginObject().key("folder").string(c.folder).key("files").beginArray();
    for (const tools::NewFile& file : c.files) json.string(file.name);
    json.endArray().endObject();
}

// Each dump in a new file of its own, named as a split names its programs.
int captureIntoFolder(const std::vector<model::Bytes>& dumps, const MidiRequest& r, Console& console) {
    CapturedFiles captured{r.folder.string(), {}, {}};
    for (std::size_t i = 0; i < dumps.size(); ++i) {
        // All names and contents are gathered before anything is written. Each name is built from
        // the position in the capture and the program name decoded from that dump.
        captured.files.push_back({tools::splitFileName(i, model::Program::fromMessage(dumps[i]).name()), dumps[i]});
    }
    // One call writes the whole set, so there is a single outcome to check, and its count is the
    // number of dumps captured.
    const tools::Outcome outcome =
        tools::writeNewFiles(captured.files, r.folder, {model::Done::DumpsCapturedApart, {dumps.size()}});
    if (!outcome.ok()) return reportOutcome(outcome, console);
    // Quiet leaves only this sentence empty. The print below still runs, so JSON output comes
    // either way.
    if (!console.quiet) captured.said = tools::messageFor(outcome).text;
    print(captured, Formatters<CapturedFiles>{sayWhatWasWritten<CapturedFiles>, writeCapturedJson}, r.json,
          console.out);
    return 0;
}

int capture(midi::Link& link, const MidiRequest& r, CommandFiles& files) {
    Console& console = files.console();
    // The multiplication is done before the cast, so a fraction of a second survives: 1.5 seconds
    // becomes 1500 milliseconds. Anything finer than a millisecond is cut off.
    const midi::Captured captured = midi::capture(link, milliseconds(static_cast<long long>(r.seconds * 1000)));
    if (captured.dumps.empty()) return reportOutcome(*captured.file.failure, console);
    // The folder branch uses the separate dumps and leaves before the combined file is examined,
    // so a failure in combining them matters only when one file was asked for.
    if (!r.folder.empty()) return captureIntoFolder(captured.dumps, r, console);
    const midi::Received& file = captured.file;
    if (file.failure) return reportOutcome(*file.failure, console);
    const Written written = files.writeFor(r.destination, [&](const std::filesystem::path& out) {
        return tools::replaceDestination(out, file.programs.bytes(), {model::Done::DumpsCaptured});
    });
    if (written.status != 0) return written.status;
    // The list of missing places is empty by nature: a capture takes what arrives and has no
    // expected slots to compare with.
    print(WrittenDump{r.destination.string(), file.programs.bytes().size(), {}, written.said}, kWrittenDumpFormatters,
          r.json, reportStream(r.destination, console));
    return 0;
}



int usage(const std::string& what, const char* command, Console& console) {
    return usageError(console.err, what, std::string("midi ") + command);
}

const char* commandName(MidiRequest::Action action) {
    // There is no default, so a compiler can warn when an action is added without a name. The
    // results are string literals and stay valid for the whole run.
    switch (action) {
        case MidiRequest::Action::Identify: return "identify";
        case MidiRequest::Action::Receive: return "receive";
        case MidiRequest::Action::Send: return "send";
        case MidiRequest::Action::Capture: return "capture";
        case MidiRequest::Action::Compare: return "compare";
        case MidiRequest::Action::Names: return "names";
        case MidiRequest::Action::Set: return "set";
        case MidiRequest::Action::Play: return "play";
        case MidiRequest::Action::Listen: return "listen";
        case MidiRequest::Action::Ports: break;
    }
    return "ports";
}

midi::Directions directionsFor(const MidiRequest& r) {
    const MidiRequest::Action action = r.action;
    // Sending needs the output alone, but a verification reads the slots back and so needs the
    // input too.
    if (action == MidiRequest::Action::Send) return r.verify ? midi::Directions::Both : midi::Directions::OutputOnly;
    if (action == MidiRequest::Action::Capture || action == MidiRequest::Action::Listen) {
        return midi::Directions::InputOnly;
    }
    if (action == MidiRequest::Action::Set || action == MidiRequest::Action::Play) return midi::Directions::OutputOnly;
    // What remains asks the synth and waits for its answer: identify, receive, compare and names.
    // A new action lands here unless it is given a line above.
    return midi::Directions::Both;
}

}  // namespace

// The checks run from cheap to costly: the command line, then files and folders, then the port.
// Everything that can be refused without the synth is refused before openLink, and the link is
// handed to one command. The order matters, because the commands rely on these checks when they
// dereference their arguments.
int runMidi(const MidiRequest& r, CommandFiles& files) {
    Console& console = files.console();
    try {
        const midi::MidiApi api = midi::chosenMidiApi(r.api);
        if (r.action == MidiRequest::Action::Ports) return ports(api, r, console);
        const char* command = commandName(r.action);
        if (r.action == MidiRequest::Action::Receive) {
            if (const std::optional<std::string> error = receiveUsageError(r)) return usage(*error, command, console);
        }
        if (r.action == MidiRequest::Action::Capture) {
            if (const std::optional<std::string> error = captureUsageError(r)) return usage(*error, command, console);
        }
        // Both sides are equal when --all and a bank letter are given together and when both are
        // absent, so this refuses both.
        if (r.action == MidiRequest::Action::Names && r.all == !r.bankLetter.empty()) {
            return usage("names needs --bank L or --all, one of them", command, console);
        }
        // Before the synth is asked for anything: the list could not be written.
        if (r.action == MidiRequest::Action::Names && !r.listFormat && !r.destination.empty() &&
            !exporting::formatOfFileName(r.destination)) {
            return usage("say the format: --midnam, --reabank, --cubase or --text", command, console);
        }
        if (r.action == MidiRequest::Action::Set) {
            if (const std::optional<std::string> error = setUsageError(r)) return usage(*error, command, console);
            // A null link marks the dry run. It leaves before the port is looked up, so no --port
            // is needed for it.
            if (r.dryRun) return setParameters(nullptr, r, console);
        }
        // Read before the port is opened: a file refused never costs one.
        std::optional<TakenSource> file;
        // Fills file and answers whether the command may go on. The cause has been reported by
        // then, so callers just return kExitRefused. A comparison stops after reading, while a
        // send must also pass refusalToSend.
        const auto readFile = [&] {
            file = files.takeAsItIs(r.file, printablePath(r.file.string()));
            if (!file) return false;
            // Refused in a dry run too: it says what the send would do.
            if (r.action != MidiRequest::Action::Send) return true;
            if (const std::optional<midi::MidiFailure> refusal = midi::refusalToSend(file->programs)) {
                reportOutcome(*refusal, console, printablePath(r.file.string()));
                return false;
            }
            return true;
        };
        // The file is read and checked just as for a real send, but a port is neither required nor
        // opened.
        if (r.action == MidiRequest::Action::Send && r.dryRun) {
            return readFile() ? send(nullptr, r, *file, files) : kExitRefused;
        }
        // Nothing goes to a port the user did not name.
        const std::string port = midi::portAsked(r.port);
        if (port.empty()) return usage(std::string(command) + " needs --port, or ORBELUNE_MIDI_PORT", command, console);
        // These are the cases that end in one file. A backup and a capture into a folder have
        // checks of their own below, and names without a destination prints its list.
        if ((r.action == MidiRequest::Action::Receive && !r.all) ||
            (r.action == MidiRequest::Action::Capture && r.folder.empty()) ||
            (r.action == MidiRequest::Action::Names && !r.destination.empty())) {
            if (refusesDestination(r.destination, console)) return kExitRefused;
        }
        if (r.action == MidiRequest::Action::Receive && r.all) {
            // Nothing is asked of the synth that could not be kept.
            if (!std::filesystem::is_directory(r.folder)) {
                return reportOutcome(tools::cannotWriteDestination(), console, r.folder.string());
            }
            // Holds just the folder, the naming and the replacement choice, for a refusal before
            // the port is opened. receiveAll builds its own plan, so a change to these three
            // fields belongs in both places.
            midi::BackupPlan plan;
            plan.folder = r.folder;
            plan.nameFormat = r.nameFormat;
            plan.replace = r.replace;
            if (const std::optional<midi::MidiFailure> refusal = midi::refusalToBackUp(plan)) {
                return reportOutcome(*refusal, console);
            }
        }
        if (r.action == MidiRequest::Action::Capture && !r.folder.empty() && !std::filesystem::is_directory(r.folder)) {
            return reportOutcome(tools::cannotWriteDestination(), console, r.folder.string());
        }
        // The action is tested first, so readFile runs only for a send or a comparison. A dry send
        // has already returned, so the file is read once.
        if ((r.action == MidiRequest::Action::Send || r.action == MidiRequest::Action::Compare) && !readFile()) {
            return kExitRefused;
        }
        std::optional<model::Program> toPlay;
        if (r.action == MidiRequest::Action::Play) {
            // Kept outside this block because the switch below still needs the program once the
            // link is open.
            toPlay = files.program(r.place);
            if (!toPlay) return files.exitStatus();
            if (const std::optional<midi::MidiFailure> refusal = midi::refusalToPlay(*toPlay)) {
                return reportOutcome(*refusal, console, printablePath(r.place));
            }
        }
        // Owned here and lent to the commands, so the link is released on each return and also
        // when an exception passes through. It is opened just in the directions the action uses.
        const std::unique_ptr<midi::Link> link = midi::openLink(api, port, directionsFor(r));
        // file and toPlay are dereferenced without a test: the actions that use them have returned
        // above if they were empty.
        switch (r.action) {
            case MidiRequest::Action::Identify: return identify(*link, r, console);
            case MidiRequest::Action::Receive: return r.all ? receiveAll(*link, r, console) : receive(*link, r, files);
            case MidiRequest::Action::Compare: return compareWithSynth(*link, r, *file, files);
            case MidiRequest::Action::Names: return names(*link, r, files);
            case MidiRequest::Action::Send: return send(link.get(), r, *file, files);
            case MidiRequest::Action::Capture: return capture(*link, r, files);
            case MidiRequest::Action::Set: return setParameters(link.get(), r, console);
            case MidiRequest::Action::Play: return play(*link, *toPlay, r, console);
            case MidiRequest::Action::Listen: return listen(*link, r, console);
            // Ports returned near the top and does not get here; the case keeps the switch
            // complete without a default.
            case MidiRequest::Action::Ports: break;
        }
        return 0;
    } catch (const midi::MidiError& error) {
        // Only MidiError is turned into a message here, whether it comes from choosing the
        // interface, opening the port or the command itself. Other exceptions go on to the caller.
        note(console) << midiMessageFor(error.failure()).text << "\n";
        return kExitRefused;
    }
}

}  // namespace orbelune::cli
