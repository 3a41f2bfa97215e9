// SPDX-License-Identifier: MIT
#include "midi/transfer.h"

#include <algorithm>
#include <map>
#include <thread>

#include "midi/deepmind_protocol.h"
#include "model/bank.h"
#include "model/program.h"
#include "model/slot_names.h"
#include "sysex/bank_reading.h"

namespace orbelune::midi {
namespace {

using Clock = std::chrono::steady_clock;
using model::Bytes;
using sysex::DumpKind;
// Picks the most telling reason first: a port that has gone outranks a reply from another device,
// which outranks plain silence. Callers pass no otherDevice when the request could not be sent,
// since nothing had been heard yet.
MidiFailure noAnswer(Link& link, milliseconds timeout, std::optional<std::uint8_t> otherDevice, std::uint8_t device) {
    if (!link.stillThere()) return reason::PortGone{};
    if (otherDevice) return reason::AnsweredOnOtherChannel{.answeredDevice = *otherDevice, .askedDevice = device};
    return reason::NoDeepMindAnswered{timeout};
}

// What a received message is, once it passed the gate.
struct Answer {
    // dumpIn fills this with Program or EditBuffer only; the other kinds never get this far.
    DumpKind kind;
    std::uint8_t device;
};

// The cheap size test runs first, so that the full classification is spent only on messages that
// could be a dump. A dump whose device ID cannot be read counts as device 0.
std::optional<Answer> dumpIn(const Bytes& message) {
    if (message.size() != model::kRecordSize && message.size() != model::kEditBufferSize) return std::nullopt;
    const sysex::FileCheck check = sysex::classifyDump(message.size(), std::span<const std::uint8_t>(message));
    if (check.kind != DumpKind::Program && check.kind != DumpKind::EditBuffer) return std::nullopt;
    // The first size test lets either length through for either kind. A program must have exactly
    // the record size, because receiveBank stores these bytes as a bank record.
    if (check.kind == DumpKind::Program && message.size() != model::kRecordSize) return std::nullopt;
    return Answer{check.kind, model::Program::fromMessage(message).deviceId().value_or(0)};
}

// A null pointer means the caller offers no way to cancel. The flag is atomic because it may be
// set from another thread while a transfer is running.
bool cancelled(const std::atomic<bool>* cancel) { return cancel && cancel->load(); }

// More than a port holds waiting: a device that never stops sending is not
// drained for ever.
constexpr std::size_t kMostDrained = 4096;

// The request, after whatever was waiting: what comes next is what came
// after it. Notes one of Orbelune's requests among what was waiting.
bool askAfresh(Link& link, const Bytes& request, Received& received) {
    // Once set, the flag stays set: a later message that is no request does not clear it.
    for (const Bytes& waiting : drainInput(link)) received.echoed = received.echoed || isRequest(waiting);
    return link.send(request);
}

// Nothing means the program may go. Both refusalToSend and refusalToPlay ask here, so a program
// refused by one for its protocol is refused by the other too.
std::optional<MidiFailure> olderProtocol(const model::Program& program) {
    if (program.protocolVersion() != model::kOlderProtocol) return std::nullopt;
    return reason::OlderProtocolToSend{program.isEditBuffer()};
}

std::string slotList(const std::vector<std::uint8_t>& programs, std::uint8_t bank) {
    std::vector<std::string> names;
    for (const std::uint8_t program : programs) names.push_back(model::slotName(bank, program));
    return model::shortList(names);
}

}  // namespace

// Exactly one of the two fields is set in every result: the device when one was named, the failure
// otherwise.
Identity identify(Link& link, milliseconds timeout) {
    if (!link.send(deviceInquiry())) return {std::nullopt, noAnswer(link, timeout, std::nullopt, 0)};
    // The deadline is fixed once. Messages that are no identity reply use up the time without
    // extending it: with a timeout of 3000 ms, one that comes after 1200 ms leaves 1800 ms to
    // wait.
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
        const std::optional<Bytes> message = link.receive(left);
        // The wait covered all the time left, so an empty result is the timeout itself.
        if (!message) break;
        const std::optional<std::uint8_t> device = deepMindIdentity(*message);
        if (!device) continue;
        // MIDI has sixteen channels, 0 to 15 as bytes, and later requests need one of them.
        if (*device < 16) return {device, std::nullopt};
        // 7F answers for every channel: it names none.
        return {std::nullopt, reason::DeviceIdIsNoChannel{*device}};
    }
    return {std::nullopt, noAnswer(link, timeout, std::nullopt, 0)};
}

// Works in two passes: one request for the whole range, then, if retries allow, single requests
// through receiveProgram for the gaps. What came is returned even when failure is set, so a caller
// can still use a partial bank.
Received receiveBank(Link& link, std::uint8_t device, std::uint8_t bank, std::uint8_t first, std::uint8_t last,
                     milliseconds timeout, const Progress& progress, const std::atomic<bool>* cancel, unsigned retries) {
    Received received;
    // Both ends count: 0 to 127 gives 128, and 5 to 5 gives 1. last must not be below first, as
    // the difference is turned into an unsigned count.
    const std::size_t total = static_cast<std::size_t>(last - first) + 1;
    // Keyed by program byte, which drops repeats and yields slot order when the bank is built
    // below.
    std::map<std::uint8_t, Bytes> programs;
    std::optional<std::uint8_t> otherDevice;
    if (!askAfresh(link, bankRequest(device, bank, first, last), received)) {
        received.failure = noAnswer(link, timeout, std::nullopt, device);
        return received;
    }
    if (progress) progress(0, total);
    auto deadline = Clock::now() + timeout;
    while (programs.size() < total && Clock::now() < deadline) {
        if (cancelled(cancel)) {
            received.cancelled = true;
            break;
        }
        // Short waits, so that a cancel is seen soon.
        const auto left = std::min(std::chrono::duration_cast<milliseconds>(deadline - Clock::now()), milliseconds(100));
        const std::optional<Bytes> message = link.receive(left);
        // An empty wait of at most 100 ms ends nothing here; the deadline in the loop condition
        // decides.
        if (!message) continue;
        received.echoed = received.echoed || isRequest(*message);
        const std::optional<Answer> answer = dumpIn(*message);
        if (!answer || answer->kind != DumpKind::Program) continue;
        const model::Program program = model::Program::fromMessage(*message);
        const std::uint8_t number = program.number().value_or(0);
        // Dumps from another bank or outside the range are passed over, and do not renew the
        // deadline.
        if (program.bank() != bank || number < first || number > last) continue;
        // Tested after bank and number, so another device is noted only when it sent a program
        // that was asked for. The note is used only if no program came at all.
        if (answer->device != device) {
            otherDevice = answer->device;
            continue;
        }
        // The first copy of a program is kept. A repeat neither counts as progress nor renews the
        // deadline, so a synth sending the same program over and over cannot hold the loop open.
        if (!programs.emplace(number, *message).second) continue;
        received.lastCame = number;
        if (progress) progress(programs.size(), total);
        // The timeout limits the gap between new programs, not the whole transfer: with 3000 ms, a
        // bank may take a minute as long as no gap reaches three seconds.
        deadline = Clock::now() + timeout;
    }
    // A program lost on the way is asked for alone; a synth that sent
    // nothing is not asked 128 times more, nor one that stopped answering
    // part way, which would cost the whole timeout for every program after.
    unsigned unanswered = 0;
    // The counter is wider than a byte so that stepping past last ends the loop even for 255,
    // where a byte would wrap to 0. With retries at 0 the inner loop never runs and gaps are only
    // reported.
    for (unsigned number = first; number <= last && !programs.empty() && !received.cancelled && !received.wentQuiet;
         ++number) {
        const auto program = static_cast<std::uint8_t>(number);
        // The lookup both skips programs that came in the first pass and stops the attempts once
        // one succeeds.
        for (unsigned attempt = 0; attempt < retries && !programs.count(program) && link.stillThere(); ++attempt) {
            if (cancelled(cancel)) {
                received.cancelled = true;
                break;
            }
            // The count runs across programs. With two retries, two silent requests for one
            // program and one for the next make three, and the fourth is not sent. The break
            // leaves only the inner loop; the flag ends the outer one.
            if (unanswered == kQuietAfter) {
                received.wentQuiet = true;
                break;
            }
            const Received one = receiveProgram(link, device, bank, program, timeout);
            received.echoed = received.echoed || one.echoed;
            if (one.failure) {
                ++unanswered;
                continue;
            }
            // Any answer starts the count again, so scattered losses do not add up to a synth gone
            // quiet.
            unanswered = 0;
            // A result without a failure holds exactly one program, so the first element exists.
            programs.emplace(program, one.programs[0].bytes());
            received.lastCame = program;
            if (progress) progress(programs.size(), total);
        }
    }
    // In slot order, whatever order they came in.
    model::Bank came({}, {.kind = model::BankOrigin::Kind::Synth, .synthBank = bank});
    for (const auto& [number, record] : programs) came.programs().emplace_back(model::ProgramForm::ProgramDump, record);
    received.programs = std::move(came);
    // The kind follows what was asked as well as what came: a single program out of 128 asked for
    // is still an incomplete bank, not a program.
    received.kind = programs.size() == 1 && total == 1 ? DumpKind::Program : DumpKind::Bank;
    for (unsigned number = first; number <= last; ++number) {
        if (!programs.count(static_cast<std::uint8_t>(number))) received.missing.push_back(static_cast<std::uint8_t>(number));
    }
    // Cancelling comes first because it usually leaves programs missing too, and would otherwise
    // be reported as a loss.
    if (received.cancelled) {
        received.failure = reason::ReceiveCancelled{};
    } else if (programs.empty()) {
        received.failure = noAnswer(link, timeout, otherDevice, device);
    } else if (!received.missing.empty()) {
        // lastCame follows arrival, not slot order, so the slot named after a stop need not be the
        // highest one received.
        received.failure = reason::ProgramsMissing{
            .missing = received.missing.size(),
            .asked = total,
            .portWentAway = !link.stillThere(),
            .missingSlots = slotList(received.missing, bank),
            .stoppedAfter = received.wentQuiet ? model::slotName(bank, received.lastCame.value_or(first)) : ""};
    }
    return received;
}

namespace {

// Sends the request and waits for the one answer of that kind it calls for,
// noting a DeepMind that answers as another device.
Received awaitOne(Link& link, const Bytes& request, std::uint8_t device, milliseconds timeout, DumpKind kind,
                  const std::function<bool(const Bytes&)>& isTheAnswer) {
    Received received;
    std::optional<std::uint8_t> otherDevice;
    // A request that could not be sent skips the wait and ends in the same failure choice as a
    // timeout.
    if (askAfresh(link, request, received)) {
        const auto deadline = Clock::now() + timeout;
        while (Clock::now() < deadline) {
            const std::optional<Bytes> message =
                link.receive(std::chrono::duration_cast<milliseconds>(deadline - Clock::now()));
            if (!message) break;
            received.echoed = received.echoed || isRequest(*message);
            const std::optional<Answer> answer = dumpIn(*message);
            // The caller's test runs last, on messages already known to be dumps of the right
            // kind, so it can read them as programs without checking again.
            if (!answer || answer->kind != kind || !isTheAnswer(*message)) continue;
            if (answer->device != device) {
                otherDevice = answer->device;
                continue;
            }
            received.programs = model::Bank({model::Program::fromMessage(*message)},
                                            {.kind = model::BankOrigin::Kind::Synth});
            received.kind = kind;
            return received;
        }
    }
    received.failure = noAnswer(link, timeout, otherDevice, device);
    return received;
}

}  // namespace

// The test on bank and number keeps a late dump for another slot from passing as this one's
// answer.
Received receiveProgram(Link& link, std::uint8_t device, std::uint8_t bank, std::uint8_t program,
                        milliseconds timeout) {
    Received received = awaitOne(link, programRequest(device, bank, program), device, timeout, DumpKind::Program,
                                 [bank, program](const Bytes& message) {
                                     const model::Program found = model::Program::fromMessage(message);
                                     return found.bank() == bank && found.number() == program;
                                 });
    // Filled in so that a lost program reads the same way here as in receiveBank.
    if (received.failure) received.missing = {program};
    return received;
}

// An edit buffer carries no slot to compare, so the kind and device checks in awaitOne decide
// alone.
Received receiveEditBuffer(Link& link, std::uint8_t device, milliseconds timeout) {
    return awaitOne(link, editBufferRequest(device), device, timeout, DumpKind::EditBuffer,
                    [](const Bytes&) { return true; });
}

std::optional<std::vector<std::string>> receiveBankNames(Link& link, std::uint8_t device, std::uint8_t bank,
                                                         milliseconds timeout) {
    if (!link.send(bankNamesRequest(device, bank))) return std::nullopt;
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        const std::optional<Bytes> message =
            link.receive(std::chrono::duration_cast<milliseconds>(deadline - Clock::now()));
        if (!message) break;
        std::optional<BankNames> names = bankNamesIn(*message);
        // The names are a member of a local, not a local themselves, so without the move they
        // would be copied.
        if (names && names->device == device && names->bank == bank) return std::move(names->names);
    }
    return std::nullopt;
}

// Reads with no waiting until nothing is left or the cap is reached. The messages are handed back
// rather than dropped so that callers can look for echoes among them.
std::vector<Bytes> drainInput(Link& link) {
    std::vector<Bytes> waiting;
    while (waiting.size() < kMostDrained) {
        std::optional<Bytes> message = link.receive(milliseconds(0));
        if (!message) break;
        waiting.push_back(std::move(*message));
    }
    return waiting;
}

Captured capture(Link& link, milliseconds duration) {
    Captured captured;
    const auto deadline = Clock::now() + duration;
    while (Clock::now() < deadline) {
        const std::optional<Bytes> message = link.receive(std::chrono::duration_cast<milliseconds>(deadline - Clock::now()));
        // Silence does not end the capture, unlike in awaitOne: the synth may start sending at any
        // moment until the time is up.
        if (!message || !dumpIn(*message)) continue;
        captured.dumps.push_back(*message);
    }
    if (captured.dumps.empty()) {
        captured.file.failure = reason::NoProgramCame{duration};
        return captured;
    }
    // The dumps stay in the result even when they make no one file.
    captured.file = oneFileOf(captured.dumps);
    return captured;
}

// One edit buffer gives an edit buffer file and three programs give a bank, while a program with
// an edit buffer, two edit buffers or 129 programs give the failure. An empty list would give an
// empty bank, which is why capture deals with that case before calling.
Received oneFileOf(const std::vector<Bytes>& dumps) {
    Received file;
    const auto editBuffers = static_cast<std::size_t>(std::count_if(
        dumps.begin(), dumps.end(), [](const Bytes& dump) { return model::Program::fromMessage(dump).isEditBuffer(); }));
    const std::size_t programs = dumps.size() - editBuffers;
    // Only program dumps make a bank, and a bank holds 128 at most: anything
    // else written back to back would be a file Orbelune itself refuses.
    if (dumps.size() == 1 || (editBuffers == 0 && programs <= model::kRecordsPerBank)) {
        model::Bank came({}, {.kind = model::BankOrigin::Kind::Synth});
        for (const Bytes& dump : dumps) came.programs().push_back(model::Program::fromMessage(dump));
        file.programs = std::move(came);
        file.kind = editBuffers == 1 ? DumpKind::EditBuffer : programs == 1 ? DumpKind::Program : DumpKind::Bank;
        return file;
    }
    file.failure = reason::NoOneFile{.programs = programs, .editBuffers = editBuffers};
    return file;
}

// Returns the first problem in the order of the bank, so later ones show only once it is gone.
std::optional<MidiFailure> refusalToSend(const model::Bank& programs) {
    // One program is refused in the words every command uses for it; a bank's
    // records passed the gate, and one made otherwise is named by its place.
    if (programs.size() == 1) {
        if (std::optional<sysex::reason::NotAWholeDump> why = sysex::whyNotWhole(programs[0])) {
            return tools::ToolFailure(sysex::FileFailure(*why));
        }
    }
    std::map<std::pair<std::uint8_t, std::uint8_t>, std::size_t> places;
    for (std::size_t k = 0; k < programs.size(); ++k) {
        const model::Program& program = programs[k];
        if (std::optional<MidiFailure> older = olderProtocol(program)) return older;
        // A lone edit buffer leaves here, ahead of the checks that need a program dump with a slot
        // of its own.
        if (programs.size() == 1 && program.isEditBuffer()) return std::nullopt;
        if (!sysex::isWholeProgramDump(program.bytes())) return reason::NotWholeProgramToSend{k};
        const std::uint8_t bank = program.bank().value_or(0);
        const std::uint8_t number = program.number().value_or(0);
        // On a repeated slot emplace keeps the earlier entry, which gives both positions for the
        // message: the same slot at 4 and 9, counted from 0, reports first 4 and second 9.
        const auto [place, first] = places.emplace(std::pair(bank, number), k);
        if (!first) {
            return reason::SlotTwiceToSend{.slot = model::slotName(bank, number), .first = place->second, .second = k};
        }
    }
    return std::nullopt;
}

// Makes the same two checks, in the same order, as refusalToSend does for a lone edit buffer.
std::optional<MidiFailure> refusalToPlay(const model::Program& program) {
    if (std::optional<sysex::reason::NotAWholeDump> why = sysex::whyNotWhole(program)) {
        return tools::ToolFailure(sysex::FileFailure(*why));
    }
    return olderProtocol(program);
}

Sent sendPrograms(Link& link, const model::Bank& programs, milliseconds interval, const Progress& progress,
                  const std::atomic<bool>* cancel, std::optional<std::uint8_t> device) {
    Sent sent;
    sent.total = programs.size();
    // The whole bank is checked before the first message, so a refusal leaves the synth untouched.
    if (std::optional<MidiFailure> refusal = refusalToSend(programs)) {
        sent.failure = std::move(refusal);
        return sent;
    }
    // Counted from here: what an earlier transfer left to go is gone first.
    (void)link.waitUntilSent();
    const std::size_t before = link.messagesOut();
    // What left for the synth, once all handed over has left or cannot: a
    // program handed to a link that stopped carrying them never reached it.
    // They leave in order, so the first not counted is the first not sent.
    const auto countLeft = [&] {
        (void)link.waitUntilSent();
        // The difference leaves out what the link carried before this send. The cap keeps the
        // count usable as an index into the bank, which notSent relies on.
        sent.messages = std::min(link.messagesOut() - before, sent.total);
    };
    // Needs countLeft to have run: the count is also the index of the first program not sent. With
    // 3 of 10 gone, the rest starts at index 3.
    const auto notSent = [&] {
        const model::Bank rest(std::vector<model::Program>(
            programs.programs().begin() + static_cast<std::ptrdiff_t>(sent.messages), programs.programs().end()));
        return slotsReplacedBy(rest);
    };
    if (progress) progress(0, sent.total);
    for (std::size_t i = 0; i < programs.size(); ++i) {
        // The pause falls only between messages. Cancelling is checked right after it, so a cancel
        // made during the pause stops the next program.
        if (i > 0) std::this_thread::sleep_for(interval);
        if (cancelled(cancel)) {
            countLeft();
            sent.cancelled = true;
            sent.failure = reason::SendCancelled{.sent = sent.messages, .total = sent.total};
            return sent;
        }
        // A copy, so that setting the device ID leaves the caller's bank as it was.
        model::Program message = programs[i];
        if (device) message.setDeviceId(*device);
        // A port gone before the message, or one that refused it: what was
        // not handed over never reached the synth.
        if (!link.stillThere() || !link.send(message.bytes())) {
            countLeft();
            sent.failure = reason::PortWentAwayWhileSending{
                .sent = sent.messages, .total = sent.total, .slotsNotSent = notSent()};
            return sent;
        }
        // Progress counts messages handed to the link, which can run ahead of sent.messages, the
        // count of those that left.
        if (progress) progress(i + 1, sent.total);
    }
    countLeft();
    // Every message was accepted by now, but some may not have left; the port's state then tells
    // which failure it is.
    if (sent.messages == sent.total) return sent;
    if (!link.stillThere()) {
        sent.failure = reason::PortWentAwayWhileSending{
            .sent = sent.messages, .total = sent.total, .slotsNotSent = notSent()};
    } else {
        sent.failure = reason::SendNotCarried{.sent = sent.messages, .total = sent.total, .slotsNotSent = notSent()};
    }
    return sent;
}

// An empty bank, or a first message without a readable device ID, gives 0.
std::uint8_t deviceOf(const model::Bank& programs) {
    return programs.empty() ? 0 : programs[0].deviceId().value_or(0);
}

// Runs follow the order of the bank, without sorting: A-1, A-2, A-3, C-5 becomes "A-1 to A-3,
// C-5", while A-3, A-2, A-1 stays three entries.
std::string slotsReplacedBy(const model::Bank& programs) {
    if (programs.size() == 1 && programs[0].isEditBuffer()) return "the edit buffer";
    std::string slots;
    std::size_t i = 0;
    while (i < programs.size()) {
        // Runs of consecutive programs in one bank, as "A-1 to A-128".
        const auto slot = [&](std::size_t k) {
            return std::pair<std::uint8_t, std::uint8_t>(programs[k].bank().value_or(0), programs[k].number().value_or(0));
        };
        std::size_t j = i;
        // Neighbours must share a bank, so a run never crosses from the end of one into the next.
        // The sum is done as an int, so a byte of 255 does not wrap round to match 0.
        while (j + 1 < programs.size() && slot(j + 1).first == slot(i).first &&
               slot(j + 1).second == slot(j).second + 1) {
            ++j;
        }
        slots += (slots.empty() ? "" : ", ") + model::slotName(slot(i).first, slot(i).second);
        if (j > i) slots += " to " + model::slotName(slot(j).first, slot(j).second);
        // j is the last program of the run, so the next run starts just after it and every pass
        // moves forward.
        i = j + 1;
    }
    return slots;
}

}  // namespace orbelune::midi
