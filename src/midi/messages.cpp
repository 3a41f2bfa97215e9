// SPDX-License-Identifier: MIT
#include "midi/messages.h"

#include <string>

#include "tools/counted.h"
#include "tools/messages.h"

namespace orbelune::midi {

using tools::counted;
using tools::Message;
using tools::MessageKind;
using tools::twoLines;

namespace {

// Turns the reason a link or a transfer failed into a message: a title, a text and a kind.
// messageFor visits the failure, and overload resolution picks the words function for the reason
// it holds; a file's failure is passed on to the tools' own words. Reasons the user must act on go
// through error(), while a cancelled transfer builds its Warning itself under another title.
// MidiError takes the same path once, as it is constructed, and keeps only the text. Nothing here
// holds state between calls.
Message error(std::string text) { return {"Error", std::move(text), MessageKind::Error}; }

// "0.3 s", "12 s": a time as the messages give it; under a second, in
// milliseconds ("50 ms"), which tenths would call 0 s.
std::string seconds(std::chrono::milliseconds time) {
    // The count is printed as it stands, so 300 gives "300 ms" and 0 gives "0 ms"; from 1000 on,
    // tenths are used.
    if (time < std::chrono::seconds(1)) return std::to_string(time.count()) + " ms";
    // Integer division cuts rather than rounds: 1250 ms is 12 tenths, shown as "1.2 s", and 1999
    // ms shows as "1.9 s". A tenths digit of 0 is left out, so 12000 ms reads "12 s".
    const auto tenths = time.count() / 100;
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10 != 0) text.append(".").append(std::to_string(tenths % 10));
    return text.append(" s");
}

// The sum is an int, so 15 gives "16" as digits, not a character, and 255 gives "256" instead of
// wrapping to 0.
std::string channel(std::uint8_t device) { return std::to_string(device + 1); }

// Opening a link: said as the system's own state, which the command line
// prints after its name and the window in its status bar.
Message words(const reason::MidiLibraryMissing& r) {
    return error(r.library + " cannot be loaded (install " + r.package + "): " + r.loaderWords);
}
Message words(const reason::MidiLibraryLacks& r) {
    // Only the exact name "JACK" is said as such; any other library is called "MIDI" to the user.
    return error("the " + std::string(r.library == "JACK" ? "JACK" : "MIDI") + " library lacks " + r.function);
}
Message words(const reason::NoSuchMidiSystem& r) {
    return error("no MIDI system \"" + r.name + "\": choose alsa or jack");
}
Message words(const reason::NoJackServer&) {
    return error("no JACK server runs: start one (jackd, or PipeWire's JACK) and try again");
}
Message words(const reason::JackRefusedClient&) { return error("the JACK server refused Orbelune's client"); }
Message words(const reason::MidiSystemUnreachable& r) {
    // The one flag chooses the whole sentence, as only ALSA's has a remedy to suggest, the kernel
    // module.
    return error(r.jack ? "the JACK server cannot be reached"
                        : "ALSA's MIDI sequencer cannot be reached (is the snd-seq module loaded?)");
}
Message words(const reason::JackServerSilent&) { return error("the JACK server does not answer"); }
Message words(const reason::JackPortNotMade& r) { return error("the JACK port \"" + r.port + "\" cannot be made"); }
Message words(const reason::PortMissing& r) { return error("the MIDI port \"" + r.port + "\" is gone"); }
Message words(const reason::PortNotOpened& r) { return error("the MIDI port \"" + r.port + "\" cannot be opened"); }
Message words(const reason::DeviceLacksDirection& r) {
    // Both choices hang on the same flag and must stay in step: the direction that is lacking,
    // then what the user loses by it. Input is seen from Orbelune's side, so lacking it means the
    // synth is not heard.
    return error("the MIDI device \"" + r.device + "\" has no " + (r.input ? "input" : "output") +
                 (r.input ? ": the synth's answers cannot reach Orbelune" : ": nothing can reach the synth"));
}

// Where to see the ports is each front end's to add: the window lists them,
// the command line names its command.
Message words(const reason::NoPortNamed&) { return error("no MIDI port was named"); }
Message words(const reason::NoDeviceNumbered& r) { return error("no MIDI device number " + r.asked); }
Message words(const reason::NoDeviceNamed& r) { return error("no MIDI port \"" + r.asked + "\""); }
Message words(const reason::DeviceNameAmbiguous& r) {
    // The quotes are spread over the pieces: each literal closes the name before it and opens the
    // next, so a changed piece must keep the pairs whole.
    std::string text = "\"";
    text.append(r.asked).append("\" names more than one MIDI device: \"").append(r.first);
    text.append("\" and \"").append(r.second).append("\"; give more of the name or its number");
    return error(text);
}

// The synth.
Message words(const reason::PortGone&) {
    return error(twoLines("Sorry, the MIDI port is gone.", "Connect the synth again and retry."));
}
Message words(const reason::ProgramNotTaken&) { return error("the MIDI port did not take the program"); }
Message words(const reason::ChangeNotTaken&) { return error("the MIDI port did not take the parameter change"); }
Message words(const reason::AnsweredOnOtherChannel& r) {
    std::string text = "Sorry, the DeepMind answered on MIDI channel ";
    // Both IDs count from 0 and go through channel(): answered 2 and asked 0 read "on MIDI channel
    // 3, not on channel 1".
    text.append(channel(r.answeredDevice)).append(", not on channel ").append(channel(r.askedDevice)).append(".");
    return error(twoLines(text, "Use its channel, or set the synth's device ID to yours."));
}
Message words(const reason::NoDeepMindAnswered& r) {
    std::string text = "Sorry, no DeepMind answered within ";
    text.append(seconds(r.waited)).append(".");
    return error(twoLines(text, "Check the cable, the MIDI port and the channel, and that the synth's SysEx is on."));
}
Message words(const reason::DeviceIdIsNoChannel& r) {
    std::string text = "Sorry, the DeepMind answered with device ID ";
    // The ID is printed raw, without channel()'s plus one, because it stands for no channel: 16 is
    // shown as 16.
    text.append(std::to_string(r.device)).append(", which is no MIDI channel 1 to 16.");
    return error(twoLines(text, "Set its MIDI channel in its global settings and try again."));
}
Message words(const reason::ReceiveCancelled&) {
    // Built without error(), as the user asked for this: a Warning, so that a front end can tell
    // it from a failure.
    return {"Operation aborted", "The transfer was cancelled: nothing was written.", MessageKind::Warning};
}
Message words(const reason::ProgramsMissing& r) {
    // A port that went away outranks a synth that stopped answering: stoppedAfter is used only
    // while the port is there, and only when it is not empty. With 2 missing of 128 and "C-24",
    // the text runs "Sorry, the synth stopped answering after C-24: 2 of 128 programs did not
    // arrive: ", then the slots.
    std::string text = r.portWentAway ? "Sorry, the MIDI port went away: " : "Sorry, ";
    if (!r.portWentAway && !r.stoppedAfter.empty()) text.append("the synth stopped answering after " + r.stoppedAfter + ": ");
    text.append(std::to_string(r.missing)).append(" of ").append(std::to_string(r.asked));
    text.append(" programs did not arrive: ").append(r.missingSlots).append(".");
    return error(twoLines(text, "Nothing was written, as the bank would not be whole."));
}
Message words(const reason::SynthStoppedAnswering& r) {
    return error(twoLines("Sorry, the synth stopped answering after " + r.after + ": nothing more was asked of it.",
                          "Check that it is on and connected, then try again."));
}
Message words(const reason::NoProgramCame& r) {
    std::string text = "Sorry, no program came in ";
    text.append(seconds(r.listened)).append(".");
    return error(twoLines(text, "Send the programs from the synth's menu while Orbelune listens."));
}
Message words(const reason::NoOneFile& r) {
    std::string text = "Sorry, ";
    text += counted(r.programs, "program", "programs");
    // Edit buffers are named only when some came, but the programs are counted even at 0, so the
    // sentence has a subject in either case.
    if (r.editBuffers != 0) text.append(" and ").append(counted(r.editBuffers, "edit buffer", "edit buffers"));
    text += " came, which make no one file: a file holds one program, one edit buffer, or 2 to 128 programs "
            "as a bank.";
    return error(twoLines(text, "Capture into a folder to keep each in a file of its own."));
}
Message words(const reason::NotWholeProgramToSend& r) {
    std::string text = "Sorry, program ";
    // The position counts from 0 and the user's from 1: position 0 is "program 1".
    text.append(std::to_string(r.program + 1)).append(" of the file is not a whole program dump (F0 to F7, 291 bytes).");
    return error(twoLines(text, "The synth would not take it: nothing was sent."));
}
Message words(const reason::OlderProtocolToSend& r) {
    std::string text = r.editBuffer ? "Sorry, the edit buffer is" : "Sorry, the program is";
    text += " of the synth's older SysEx protocol (06, of its first firmware): Orbelune sends and receives protocol "
            "07 only, as whether a synth reads the older one as the same sound is not known.";
    return error(twoLines(text, "Nothing was sent."));
}
Message words(const reason::SlotTwiceToSend& r) {
    std::string text = "Sorry, programs ";
    // Positions 3 and 9 in the file read "programs 4 and 10"; the slot comes as finished text and
    // is not renumbered.
    text.append(std::to_string(r.first + 1)).append(" and ").append(std::to_string(r.second + 1));
    text.append(" of the file are both for ").append(r.slot).append(": the synth would keep only the later one.");
    return error(twoLines(text, "Give each program its own number: nothing was sent."));
}
Message words(const reason::SendCancelled& r) {
    std::string text = "The transfer was cancelled after ";
    text.append(std::to_string(r.sent)).append(" of ").append(std::to_string(r.total)).append(" programs.");
    return {"Operation aborted", text, MessageKind::Warning};
}
Message words(const reason::PortWentAwayWhileSending& r) {
    std::string text = "Sorry, the MIDI port went away after ";
    text.append(std::to_string(r.sent)).append(" of ").append(std::to_string(r.total));
    // The subtraction is unsigned, so sent must not exceed total, or the number would wrap to a
    // huge one. With 40 sent of 128, 88 are given as not sent, which slotsNotSent should name.
    text.append(" programs: ").append(std::to_string(r.total - r.sent)).append(" not sent (");
    text.append(r.slotsNotSent).append(").");
    return error(twoLines(text, "Connect the synth again and send the file again."));
}
Message words(const reason::SendNotCarried& r) {
    std::string text = "Sorry, only ";
    text.append(std::to_string(r.sent)).append(" of ").append(std::to_string(r.total));
    text.append(" programs left for the synth: the MIDI connection stopped carrying them; ");
    // The same unsigned difference as for a port that went away, with the same need that sent be
    // no more than total.
    text.append(std::to_string(r.total - r.sent)).append(" not sent (").append(r.slotsNotSent).append(").");
    return error(twoLines(text, "Check the connection to the synth and send the file again."));
}
Message words(const reason::SendNotStored& r) {
    std::string text = "Sorry, ";
    text.append(std::to_string(r.differing)).append(" of ").append(std::to_string(r.sent));
    text.append(" programs sent are not on the synth as sent: ").append(r.wrongSlots).append(".");
    return error(twoLines(text, "Check the synth's memory protection and MIDI settings, then send again."));
}
Message words(const reason::SendEchoed& r) {
    std::string text;
    // With nothing differing, the text still does not say the programs were stored, since an echo
    // would look the same as a good answer. With some differing, those are certain and only the
    // others are left in doubt.
    if (r.differing == 0) {
        text = counted(r.sent, "program", "programs") + " sent; an echo can pass for the synth's answer, so what the synth stored is not known";
    } else {
        text.append(std::to_string(r.differing)).append(" of ").append(std::to_string(r.sent));
        text.append(" programs sent are not on the synth as sent: ").append(r.wrongSlots);
        text.append("; an echo can pass for the synth's answer, so the others may not be either");
    }
    // Neither branch ends its text with a full stop, because the advice is joined on here after a
    // colon.
    return error(twoLines("Sorry, the line echoes what Orbelune sends: turn off MIDI thru between Orbelune and the synth.",
                          text + ": send again once thru is off."));
}
Message words(const reason::ReadBackCancelled& r) {
    // Whether anything differs decides the kind as well as the words: a cancel with no difference
    // found is a Warning, while one that found some is an Error, so that the cancel does not hide
    // them. With 10 sent and 4 read back, the first says "after 4 of 10 programs".
    if (r.differing == 0) {
        std::string text = "The reading back was cancelled after ";
        text.append(std::to_string(r.readBack)).append(" of ").append(std::to_string(r.sent));
        text.append(" programs: all were sent, and those read back are on the synth as sent.");
        return {"Operation aborted", text, MessageKind::Warning};
    }
    std::string text = "Sorry, ";
    // Differing slots are counted against those read back, not those sent: with 1 differing, 4
    // read back and 10 sent, it says "1 of the 4", and the second line gives the 10.
    text.append(std::to_string(r.differing)).append(" of the ").append(std::to_string(r.readBack));
    text.append(" programs read back are not on the synth as sent: ").append(r.wrongSlots).append(".");
    std::string rest = "All ";
    rest.append(std::to_string(r.sent)).append(" were sent; the reading back was cancelled before the others.");
    return error(twoLines(text, rest));
}
Message words(const reason::BackupWouldReplace& r) {
    std::string text = "The folder holds a backup already (";
    text.append(r.firstName);
    // The count includes the file already named, so 8 files read as the first name and 7 others.
    // The guard also keeps a count of 0 from wrapping in the unsigned subtraction.
    if (r.files > 1) text.append(" and ").append(counted(r.files - 1, "other file", "other files"));
    text.append(").");
    return error(twoLines(text, "Choose another folder, or replace the backup."));
}
Message words(const reason::BadBackupNameFormat& r) {
    std::string text = "Sorry, \"";
    text.append(r.format).append("\" does not name eight files: it needs {bank}, and no / or \\.");
    return error(text);
}
Message words(const reason::BackupCancelled& r) {
    std::string text = "The backup was cancelled: ";
    // The verb goes into the counted noun, so that it agrees with the number: one bank "was",
    // several "were".
    text.append(counted(r.banksWritten, "bank was", "banks were")).append(" written whole.");
    return {"Operation aborted", twoLines(text, "Nothing of the bank under way was written."), MessageKind::Warning};
}
Message words(const reason::BackupNotWhole& r) {
    std::string text = "Sorry, ";
    text.append(counted(r.programsMissing, "program", "programs")).append(" did not arrive: ");
    text.append(r.missingSlots).append(".");
    // The flag tells only what became of the banks with gaps; the count after it is of all banks
    // written.
    std::string done = r.writtenWithout ? "The banks were written without them" : "Their banks were not written";
    done.append("; ").append(counted(r.banksWritten, "bank was", "banks were")).append(" written in all.");
    return error(twoLines(text, done));
}

// A file a transfer wrote.
Message words(const tools::ToolFailure& failure) { return tools::messageFor(failure); }

}  // namespace

tools::Message messageFor(const MidiFailure& failure) {
    // The lambda is instantiated for each reason the failure can hold, so a new reason needs a
    // words overload, declared above this point: one placed further down would not be found.
    return std::visit([](const auto& why) { return words(why); }, failure);
}

tools::Message messageFor(const MidiOutcome& outcome) {
    // value() is read only on success and failure() only otherwise; the success has its words from
    // the tools.
    return outcome ? tools::messageFor(outcome.value()) : messageFor(outcome.failure());
}

// failure_ is declared before words_ and so is initialised first; the words must be made from the
// member, as the parameter has been moved from by then. They are stored because what() hands out a
// pointer into them.
MidiError::MidiError(MidiFailure failure) : failure_(std::move(failure)), words_(messageFor(failure_).text) {}

}  // namespace orbelune::midi
