// SPDX-License-Identifier: MIT
// Programs and banks to and from the synth over a Link: the requests, the
// answers picked out of whatever else arrives, and every dump through the
// same gate as a file.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "midi/link.h"
#include "model/bank.h"
#include "midi/midi_failure.h"
#include "model/result.h"
#include "sysex/file_check.h"

namespace orbelune::midi {

using std::chrono::milliseconds;

// Called with the messages done so far and their number.
using Progress = std::function<void(std::size_t done, std::size_t total)>;

inline constexpr milliseconds kDefaultTimeout{3000};
inline constexpr milliseconds kDefaultInterval{100};
// How often a program lost on the way is asked for again by itself.
inline constexpr unsigned kDefaultRetries = 2;
// Requests in a row left unanswered by a synth that answered before, after
// which it is taken to have stopped answering and is asked no more.
inline constexpr unsigned kQuietAfter = 3;

struct [[nodiscard]] Identity {
    std::optional<std::uint8_t> device;
    std::optional<MidiFailure> failure;
};
Identity identify(Link& link, milliseconds timeout = kDefaultTimeout);

struct [[nodiscard]] Received {
    // What came, in slot order: the whole request when nothing is missing.
    // Its bytes are made only where a file is written.
    model::Bank programs;
    sysex::DumpKind kind = sysex::DumpKind::Refused;
    // The program bytes (0..127) asked for that did not come.
    std::vector<std::uint8_t> missing;
    // Set whenever the dump is not the whole of what was asked.
    std::optional<MidiFailure> failure;
    bool cancelled = false;
    // The program byte of the last program that came, in the order they came.
    std::optional<std::uint8_t> lastCame;
    // Asking stopped before every program missing was asked for again: the
    // synth had left kQuietAfter requests in a row unanswered.
    bool wentQuiet = false;
    // One of Orbelune's requests came in: the line echoes what it sends.
    bool echoed = false;
};

// What a capture heard: every program and edit-buffer dump, in the order
// they came, and the one file they make, when they make one.
struct [[nodiscard]] Captured {
    std::vector<model::Bytes> dumps;
    // One program, one edit buffer, or 2 to 128 programs as a bank; empty
    // with a failure that says what came when they make no one file.
    Received file;
};

Received receiveProgram(Link& link, std::uint8_t device, std::uint8_t bank, std::uint8_t program,
                        milliseconds timeout = kDefaultTimeout);
Received receiveEditBuffer(Link& link, std::uint8_t device, milliseconds timeout = kDefaultTimeout);
// Each request goes out with the input drained first, so that only what
// comes after it is taken for its answer.
//
// first and last are program bytes (0..127); the timeout runs anew after
// each program that comes. A program that did not come is asked for again
// by itself, up to `retries` times, once the bank request is over; when
// nothing came at all the synth is not there, and nothing is asked again;
// once kQuietAfter of those requests in a row go unanswered, the synth has
// stopped answering, and nothing more is asked (wentQuiet).
Received receiveBank(Link& link, std::uint8_t device, std::uint8_t bank, std::uint8_t first, std::uint8_t last,
                     milliseconds timeout = kDefaultTimeout, const Progress& progress = {},
                     const std::atomic<bool>* cancel = nullptr, unsigned retries = 0);
// The bank's 128 names, by the bank names dump: one message instead of 128
// programs. Nothing when no names dump of that bank came from the device
// within the timeout, as a synth that does not know the request does.
std::optional<std::vector<std::string>> receiveBankNames(Link& link, std::uint8_t device, std::uint8_t bank,
                                                         milliseconds timeout = kDefaultTimeout);
// Whatever came in and was not read, taken out: what comes next came after.
std::vector<model::Bytes> drainInput(Link& link);
// Every program and edit-buffer dump the synth sends by itself during the
// time given, in the order they come.
Captured capture(Link& link, milliseconds duration);
// The one file the dumps make, or the failure that says what they are.
Received oneFileOf(const std::vector<model::Bytes>& dumps);

struct [[nodiscard]] Sent {
    // The messages that left for the synth, not only those handed over.
    std::size_t messages = 0;
    std::size_t total = 0;
    bool cancelled = false;
    std::optional<MidiFailure> failure;
};
// Each program as one message, with the interval between them. The synth
// stores each at its bank and program bytes, an edit buffer in its edit
// buffer. With a device, every message carries it, so that the synth on that
// channel takes them; without one, each keeps its own. Stops at the first
// message the port does not take, or once a port of the link is gone, and
// ends once what was handed over has left, counting what did.
Sent sendPrograms(Link& link, const model::Bank& programs, milliseconds interval = kDefaultInterval,
                  const Progress& progress = {}, const std::atomic<bool>* cancel = nullptr,
                  std::optional<std::uint8_t> device = std::nullopt);

// Why the programs cannot go to the synth: one that is not one whole message
// (a short program file, one without its F7) would reach it cut or run into
// the next message; one of the older protocol 06 may not be read as the
// sound it is; two for one place leave the synth only the later. Nothing
// when they can.
[[nodiscard]] std::optional<MidiFailure> refusalToSend(const model::Bank& programs);
// Why the program cannot be played through the synth's edit buffer: one
// that is not whole (sysex::whyNotWhole), or one of the older protocol, as it
// is not sent either. The one gate of every play, the windows' too.
[[nodiscard]] std::optional<MidiFailure> refusalToPlay(const model::Program& program);

// The device ID the programs' messages carry (the first one's).
std::uint8_t deviceOf(const model::Bank& programs);

// The synth's places a send replaces, for the user to confirm:
// "A-1 to A-128", "C-5", or "the edit buffer".
std::string slotsReplacedBy(const model::Bank& programs);

}  // namespace orbelune::midi
