// SPDX-License-Identifier: MIT
#include "simulated_deepmind.h"

#include <algorithm>
#include <utility>

#include "midi/jack_link.h"
#include "model/packing.h"
#include "model/program.h"

namespace orbelune::testing {

// Plays the synth's side of a test with two threads. The listener thread hands each message it
// receives to heard(), which echoes it if told to, records and queues it, and applies it to the
// memory or the edit buffer. The worker thread takes the queue in order and answers through
// reply(). The mutex guards memory, edit buffer, queue and records, and changed_ wakes both the
// worker and a test waiting in dumpsHeard() or messagesHeard(). What a test has the synth send of
// itself goes through reply() too, so it counts towards vanishesAfter as answers do.
SimulatedDeepMind::SimulatedDeepMind(model::Bytes bank, model::Bytes editBuffer, Behaviour behaviour)
    : editBuffer_(std::move(editBuffer)), behaviour_(behaviour), nrpn_(behaviour.device), panel_(behaviour.device) {
    // A bank of fewer programs fills the 128 slots over again.
    const std::size_t given = std::max<std::size_t>(bank.size() / model::kRecordSize, 1);
    // Less than one whole record is filled up with zero bytes, so that there is always one record
    // to copy from.
    bank.resize(std::max(bank.size(), model::kRecordSize));
    for (std::uint8_t letter = 0; letter < 8; ++letter) {
        for (std::size_t number = 0; number < model::kRecordsPerBank; ++number) {
            // With three programs given, slot 4 takes program 4 % 3 = 1. Bytes after the last
            // whole record are not used.
            const auto start = bank.begin() + static_cast<std::ptrdiff_t>(number % given * model::kRecordSize);
            model::Bytes record(start, start + model::kRecordSize);
            record[model::kBankOffset] = letter;
            record[model::kProgramOffset] = static_cast<std::uint8_t>(number);
            // The order of the loops puts bank b, number n at index b * 128 + n, where
            // storeProgram() and program() look for it.
            memory_.push_back(std::move(record));
        }
    }
    // Two clients whose names differ by their direction only, as a synth's
    // ports do under JACK: one device to Orbelune.
    // Each returns once its port is there and carrying messages: the synth
    // listens from the moment it is made.
    in_ = std::make_unique<midi::JackLink>(midi::JackEnds{"deepmind-sim-in", "in", "", {}, {}, "simulated DeepMind"});
    out_ = std::make_unique<midi::JackLink>(midi::JackEnds{"deepmind-sim-out", "", "out", {}, {}, "simulated DeepMind"});
    listener_ = std::thread([this] { listen(); });
    worker_ = std::thread([this] { work(); });
}

SimulatedDeepMind::~SimulatedDeepMind() {
    {
        // Set under the mutex, or the worker could test its condition, miss the notification and
        // then wait for good.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    // Both threads are joined before the links are closed, since each may be using a link until
    // then. Requests still queued go unanswered.
    worker_.join();
    listening_ = false;
    listener_.join();
    in_->close();
    out_->close();
}

void SimulatedDeepMind::listen() {
    // The wait is short only so that the destructor need not wait long.
    while (listening_) {
        if (std::optional<model::Bytes> message = in_->receive(std::chrono::milliseconds(20))) {
            heard(std::move(*message));
        } else if (!in_->stillThere()) {
            // Vanished: nothing more can come.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
}

void SimulatedDeepMind::heard(model::Bytes message) {
    const std::lock_guard lock(mutex_);
    // Sent before the request is queued, and with the mutex held, so the worker cannot get an
    // answer out ahead of the echo.
    if (behaviour_.echoes) (void)out_->send(message);
    const auto now = std::chrono::steady_clock::now();
    requests_.push_back(message);
    everything_.push_back({message, now});
    if (const std::optional<midi::ParameterSet> change = nrpn_.read(message)) {
        model::Program sound = model::Program::fromMessage(editBuffer_);
        // A parameter change that setParameter() refuses leaves the edit buffer as it was.
        if (sound.setParameter(change->number, change->value)) editBuffer_ = sound.bytes();
    }
    // An edit buffer sent on its channel is the sound it plays from then on.
    if (message.size() == model::kEditBufferSize && message[model::kMessageTypeOffset] == model::kEditBufferDumpType &&
        message[model::kDeviceIdOffset] == behaviour_.device) {
        editBuffer_ = message;
    }
    if (message.size() > 6 && message[6] == model::kProgramDumpType) {
        // Recorded before the checks below, so dumpsHeard() also counts a dump that is forgotten,
        // of the wrong size or for another device.
        heard_.push_back({message, now});
        // The synth takes a program sent to its own device ID.
        if (message.size() == model::kRecordSize && message[model::kDeviceIdOffset] == behaviour_.device &&
            behaviour_.forgets != message[model::kProgramOffset]) {
            storeProgram(message);
        }
    }
    changed_.notify_all();
}

std::vector<SimulatedDeepMind::Heard> SimulatedDeepMind::dumpsHeard(std::size_t count,
                                                                    std::chrono::milliseconds within) {
    std::unique_lock lock(mutex_);
    // Running out of time is no error here: the caller gets what was heard so far and must check
    // the size. A count of 0 returns at once.
    changed_.wait_for(lock, within, [&] { return heard_.size() >= count; });
    return heard_;
}

std::vector<SimulatedDeepMind::Heard> SimulatedDeepMind::messagesHeard(std::size_t count,
                                                                       std::chrono::milliseconds within) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, within, [&] { return everything_.size() >= count; });
    return everything_;
}

void SimulatedDeepMind::storeProgram(const model::Bytes& record) {
    const std::size_t bank = record[model::kBankOffset];
    const std::size_t number = record[model::kProgramOffset];
    // A record for a place outside the eight banks is ignored. Bank 3, number 7 goes to index 3 *
    // 128 + 7 = 391.
    if (bank < 8 && number < model::kRecordsPerBank) memory_[bank * model::kRecordsPerBank + number] = record;
}

void SimulatedDeepMind::store(const model::Bytes& dump) {
    const std::lock_guard lock(mutex_);
    // Only whole records are stored; a shorter rest is left out. Neither the device ID nor the
    // forgets setting is looked at, and nothing is recorded as heard.
    for (std::size_t start = 0; start + model::kRecordSize <= dump.size(); start += model::kRecordSize) {
        storeProgram(model::Bytes(dump.begin() + static_cast<std::ptrdiff_t>(start),
                                  dump.begin() + static_cast<std::ptrdiff_t>(start + model::kRecordSize)));
    }
}

model::Bytes SimulatedDeepMind::program(std::uint8_t bank, std::uint8_t number) {
    model::Bytes record;
    {
        // The mutex is not recursive, so this must not be called from heard() or with the lock
        // held.
        const std::lock_guard lock(mutex_);
        record = memory_.at(std::size_t{bank} * model::kRecordsPerBank + number);
    }
    // Changed in the copy only: the memory keeps the device ID the record came with.
    record[model::kDeviceIdOffset] = behaviour_.answersAs.value_or(behaviour_.device);
    return record;
}

model::Bytes SimulatedDeepMind::stored(std::uint8_t bank, std::uint8_t number) { return program(bank, number); }

model::Bytes SimulatedDeepMind::editBuffer() {
    const std::lock_guard lock(mutex_);
    return editBuffer_;
}

void SimulatedDeepMind::work() {
    for (;;) {
        model::Bytes request;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return stopping_ || !requests_.empty(); });
            if (stopping_) return;
            request = std::move(requests_.front());
            requests_.pop_front();
        }
        // Answered without the lock, so that the listener can go on recording messages during an
        // answer that sleeps or sends a whole bank.
        answer(request);
    }
}

bool SimulatedDeepMind::waitUntilListenedTo() { return out_->waitForListener(std::chrono::seconds(20)); }

void SimulatedDeepMind::sendFromMenu(const model::Bytes& dump) {
    // Unlike store(), this sends a last piece shorter than a record as it is.
    for (std::size_t start = 0; start < dump.size(); start += model::kRecordSize) {
        reply(model::Bytes(dump.begin() + static_cast<std::ptrdiff_t>(start),
                           dump.begin() + static_cast<std::ptrdiff_t>(std::min(start + model::kRecordSize, dump.size()))));
    }
}

void SimulatedDeepMind::turnKnobs(const std::vector<midi::ParameterSet>& changes) {
    for (const midi::ParameterSet& change : changes) {
        for (model::Bytes& message : panel_.messagesOf(change)) reply(std::move(message));
    }
}

void SimulatedDeepMind::sendPlainControlChange(std::uint8_t controller, std::uint8_t value) {
    reply({static_cast<std::uint8_t>(0xB0 | behaviour_.device), controller, value});
}

void SimulatedDeepMind::reply(model::Bytes message) {
    if (gone_) return;
    // With vanishesAfter at 40, forty messages go out; the forty-first is dropped and closes both
    // ports instead.
    if (behaviour_.vanishesAfter && answers_ >= *behaviour_.vanishesAfter) {
        in_->close();
        out_->close();
        gone_ = true;
        return;
    }
    ++answers_;
    (void)out_->send(message);
    // A JACK cycle carries a few dumps; a real synth is slower still.
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
}

void SimulatedDeepMind::replyProgram(std::uint8_t bank, std::uint8_t number) {
    model::Bytes record = program(bank, number);
    // The exchange runs only when the number matches, so other programs do not use up the one
    // garbling. Flipping the lowest bit keeps the byte a valid SysEx data byte.
    if (behaviour_.garblesOnce == number && !std::exchange(garbled_, true)) record[20] ^= 0x01;
    reply(std::move(record));
    // Set after the reply, so that this program itself still goes out.
    if (behaviour_.fallsSilentAfter == number) silent_ = true;
}

void SimulatedDeepMind::answer(const model::Bytes& request) {
    if (silent_) return;
    const std::uint8_t answersAs = behaviour_.answersAs.value_or(behaviour_.device);
    // The universal identity request, addressed to all devices (0x7F), so it is answered whatever
    // the synth's own device ID.
    if (request == model::Bytes{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}) {
        std::this_thread::sleep_for(behaviour_.answersAfter);
        reply({0xF0, 0x7E, answersAs, 0x06, 0x02, 0x00, 0x20, 0x32, 0x20, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF7});
        return;
    }
    if (request.size() < 8 || !std::equal(model::kHeader.begin(), model::kHeader.end(), request.begin()) ||
        request[model::kDeviceIdOffset] != behaviour_.device) {
        return;
    }
    // Waited once for each request, not for each program of a bank.
    std::this_thread::sleep_for(behaviour_.answersAfter);
    switch (request[model::kMessageTypeOffset]) {
        case 0x01:
            if (behaviour_.dropsForGood != request[8]) replyProgram(request[7], request[8]);
            break;
        case 0x03: {
            model::Bytes buffer = editBuffer();
            buffer[model::kDeviceIdOffset] = answersAs;
            reply(buffer);
            break;
        }
        case 0x09:
            // Both ends are included: 0 to 127 gives 128 programs.
            for (unsigned number = request[8]; number <= request[9]; ++number) {
                if (behaviour_.drops == number || behaviour_.dropsForGood == number) continue;
                replyProgram(request[7], static_cast<std::uint8_t>(number));
                // answer() tests silent_ only on entry, so the rest of the bank has to be stopped
                // here.
                if (silent_) break;
            }
            break;
        case 0x0A: {
            if (!behaviour_.answersNames) break;
            // The names of the bank's programs, padded to whole groups of
            // seven as the manual's length (2,344 packed bytes) suggests.
            // Each name's 16 characters as stored, NUL padding and all.
            model::Bytes characters;
            for (unsigned number = 0; number < model::kRecordsPerBank; ++number) {
                const model::Program stored =
                    model::Program::fromMessage(program(request[7], static_cast<std::uint8_t>(number)));
                for (std::size_t i = 0; i < model::kNameLength; ++i) {
                    characters.push_back(stored.dataByte(model::kNameFirstDataByte + i).value_or(0) & 0x7F);
                }
            }
            // 128 names of 16 characters make 2048, which is 292 groups of seven and 4 over. Three
            // zeros complete group 293, and 293 * 8 gives the 2,344 packed bytes.
            characters.resize(2051, 0);
            model::Bytes names{0xF0, 0x00, 0x20, 0x32, 0x20, answersAs, 0x0B, 0x06, request[7]};
            const model::Bytes packed = model::pack(characters);
            names.insert(names.end(), packed.begin(), packed.end());
            names.push_back(0xF7);
            reply(names);
            break;
        }
        default:
            break;
    }
}

}  // namespace orbelune::testing
