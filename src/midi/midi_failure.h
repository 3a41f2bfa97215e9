// SPDX-License-Identifier: MIT
// Why a MIDI link could not be opened, or a transfer with the synth failed.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <variant>

#include "model/result.h"

#include "tools/tool_failure.h"

namespace orbelune::midi {

namespace reason {

// Opening a link.

// RtMidi or JACK, loaded at first use, is not installed.
struct MidiLibraryMissing {
    // "RtMidi" or "JACK", and the Debian package that brings it.
    std::string library;
    std::string package;
    // The loader's own words.
    std::string loaderWords;
    bool operator==(const MidiLibraryMissing&) const = default;
};
struct MidiLibraryLacks {
    std::string library;
    std::string function;
    bool operator==(const MidiLibraryLacks&) const = default;
};
struct NoSuchMidiSystem {
    std::string name;
    bool operator==(const NoSuchMidiSystem&) const = default;
};
struct NoJackServer {
    bool operator==(const NoJackServer&) const = default;
};
struct JackRefusedClient {
    bool operator==(const JackRefusedClient&) const = default;
};
// The JACK server, or ALSA's sequencer.
struct MidiSystemUnreachable {
    bool jack;
    bool operator==(const MidiSystemUnreachable&) const = default;
};
// The server took the client, then ran no cycle.
struct JackServerSilent {
    bool operator==(const JackServerSilent&) const = default;
};
struct JackPortNotMade {
    std::string port;
    bool operator==(const JackPortNotMade&) const = default;
};
// A port the chosen device names is not there any more.
struct PortMissing {
    std::string port;
    bool operator==(const PortMissing&) const = default;
};
struct PortNotOpened {
    std::string port;
    bool operator==(const PortNotOpened&) const = default;
};
struct DeviceLacksDirection {
    std::string device;
    // The input the synth's answers come through, else the output.
    bool input;
    bool operator==(const DeviceLacksDirection&) const = default;
};
// Choosing a device by what the user typed.
struct NoPortNamed {
    bool operator==(const NoPortNamed&) const = default;
};
struct NoDeviceNumbered {
    std::string asked;
    bool operator==(const NoDeviceNumbered&) const = default;
};
struct NoDeviceNamed {
    std::string asked;
    bool operator==(const NoDeviceNamed&) const = default;
};
struct DeviceNameAmbiguous {
    std::string asked;
    std::string first;
    std::string second;
    bool operator==(const DeviceNameAmbiguous&) const = default;
};

// The synth.

struct PortGone {
    bool operator==(const PortGone&) const = default;
};
// An audition's program that the port did not take.
struct ProgramNotTaken {
    bool operator==(const ProgramNotTaken&) const = default;
};
// A parameter change the port did not take.
struct ChangeNotTaken {
    bool operator==(const ChangeNotTaken&) const = default;
};
struct AnsweredOnOtherChannel {
    // Device IDs: the channel minus one.
    std::uint8_t answeredDevice;
    std::uint8_t askedDevice;
    bool operator==(const AnsweredOnOtherChannel&) const = default;
};
struct NoDeepMindAnswered {
    std::chrono::milliseconds waited;
    bool operator==(const NoDeepMindAnswered&) const = default;
};
// A device ID that names no channel.
struct DeviceIdIsNoChannel {
    std::uint8_t device;
    bool operator==(const DeviceIdIsNoChannel&) const = default;
};
struct ReceiveCancelled {
    bool operator==(const ReceiveCancelled&) const = default;
};
struct ProgramsMissing {
    std::size_t missing;
    std::size_t asked;
    bool portWentAway;
    // "C-12, C-13", shortened.
    std::string missingSlots;
    // The last place that came before the synth answered no more, as
    // "C-24", when asking stopped for that; else empty.
    std::string stoppedAfter = {};
    bool operator==(const ProgramsMissing&) const = default;
};
// A synth that answered, then answered nothing more.
struct SynthStoppedAnswering {
    // The last place that came, as "C-24".
    std::string after;
    bool operator==(const SynthStoppedAnswering&) const = default;
};
struct NoProgramCame {
    std::chrono::milliseconds listened;
    bool operator==(const NoProgramCame&) const = default;
};
// Dumps that make no one file.
struct NoOneFile {
    std::size_t programs;
    std::size_t editBuffers;
    bool operator==(const NoOneFile&) const = default;
};
struct NotWholeProgramToSend {
    // From 0.
    std::size_t program;
    bool operator==(const NotWholeProgramToSend&) const = default;
};
// A program or edit buffer of the older protocol 06.
struct OlderProtocolToSend {
    bool editBuffer;
    bool operator==(const OlderProtocolToSend&) const = default;
};
// Two programs of the file for one place of the synth: it would keep only
// the later one.
struct SlotTwiceToSend {
    // "B-4", and the two programs' positions in the file, from 0.
    std::string slot;
    std::size_t first;
    std::size_t second;
    bool operator==(const SlotTwiceToSend&) const = default;
};
struct SendCancelled {
    std::size_t sent;
    std::size_t total;
    bool operator==(const SendCancelled&) const = default;
};
struct PortWentAwayWhileSending {
    std::size_t sent;
    std::size_t total;
    std::string slotsNotSent;
    bool operator==(const PortWentAwayWhileSending&) const = default;
};
// The port still there, and programs handed to it that never left: the
// MIDI system stopped carrying them, or the connection was taken away.
struct SendNotCarried {
    std::size_t sent;
    std::size_t total;
    std::string slotsNotSent;
    bool operator==(const SendNotCarried&) const = default;
};
// A send read back.
struct SendNotStored {
    // The slots that differ or did not answer, of those sent.
    std::size_t differing;
    std::size_t sent;
    std::string wrongSlots;
    bool operator==(const SendNotStored&) const = default;
};
// Orbelune's own messages came back while it read a send back: an echo of
// a program can pass for the synth's answer.
struct SendEchoed {
    std::size_t sent;
    // The slots read back otherwise than sent, which no echo explains.
    std::size_t differing;
    std::string wrongSlots;
    bool operator==(const SendEchoed&) const = default;
};
// Every program sent, and the reading back cancelled part way.
struct ReadBackCancelled {
    std::size_t sent;
    std::size_t readBack;
    // Of those read back, the slots that differ or did not answer.
    std::size_t differing;
    std::string wrongSlots;
    bool operator==(const ReadBackCancelled&) const = default;
};

// A backup.
struct BackupWouldReplace {
    std::size_t files;
    std::string firstName;
    bool operator==(const BackupWouldReplace&) const = default;
};
// A name format that does not give eight names of files.
struct BadBackupNameFormat {
    std::string format;
    bool operator==(const BadBackupNameFormat&) const = default;
};
struct BackupCancelled {
    std::size_t banksWritten;
    bool operator==(const BackupCancelled&) const = default;
};
struct BackupNotWhole {
    std::size_t programsMissing;
    std::size_t banksWritten;
    // The banks they are missing from were written without them.
    bool writtenWithout;
    std::string missingSlots;
    bool operator==(const BackupNotWhole&) const = default;
};

}  // namespace reason

// A file a transfer writes is written by the tools' safe write, and fails as it does.
struct MidiFailure : model::OneOf<tools::ToolFailure, reason::MidiLibraryMissing, reason::MidiLibraryLacks, reason::NoSuchMidiSystem,
                   reason::NoJackServer, reason::JackRefusedClient, reason::MidiSystemUnreachable, reason::JackServerSilent,
                   reason::JackPortNotMade, reason::PortMissing, reason::PortNotOpened, reason::DeviceLacksDirection,
                   reason::NoPortNamed, reason::NoDeviceNumbered, reason::NoDeviceNamed,
                   reason::DeviceNameAmbiguous, reason::PortGone, reason::ProgramNotTaken, reason::ChangeNotTaken, reason::AnsweredOnOtherChannel,
                   reason::NoDeepMindAnswered, reason::DeviceIdIsNoChannel, reason::ReceiveCancelled,
                   reason::ProgramsMissing, reason::SynthStoppedAnswering, reason::NoProgramCame, reason::NoOneFile,
                   reason::NotWholeProgramToSend, reason::OlderProtocolToSend, reason::SlotTwiceToSend,
                   reason::SendCancelled, reason::PortWentAwayWhileSending, reason::SendNotCarried,
                   reason::SendNotStored, reason::SendEchoed, reason::ReadBackCancelled,
                   reason::BackupWouldReplace, reason::BadBackupNameFormat, reason::BackupCancelled,
                   reason::BackupNotWhole> {
    using OneOf::OneOf;
};

// What a transfer did, or why it could not; midi/messages.h has the words.
using MidiOutcome = model::Result<model::Success, MidiFailure>;

// A link that cannot be opened, thrown through the work that needed it.
class MidiError : public std::exception {
public:
    explicit MidiError(MidiFailure failure);
    const MidiFailure& failure() const { return failure_; }
    // The failure's words, for a catch that knows no MIDI.
    const char* what() const noexcept override { return words_.c_str(); }

private:
    MidiFailure failure_;
    std::string words_;
};

}  // namespace orbelune::midi
