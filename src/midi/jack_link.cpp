// SPDX-License-Identifier: MIT
#include "midi/jack_link.h"

#include <semaphore.h>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "midi/jack_client.h"
#include "midi/jack_library.h"

namespace orbelune::midi {
namespace {

// Messages between the process callback and the rest, each as its length
// then its bytes: one writer and one reader, neither ever waiting for the
// other, as a real-time thread must not.
class MessageRing {
public:
    explicit MessageRing(std::size_t capacity) : bytes_(capacity) {}

    bool write(const std::uint8_t* data, std::uint32_t size) {
        const std::uint64_t at = written_.load(std::memory_order_relaxed);
        if (bytes_.size() - (at - read_.load(std::memory_order_acquire)) < sizeof size + size) return false;
        copyIn(at, reinterpret_cast<const std::uint8_t*>(&size), sizeof size);
        copyIn(at + sizeof size, data, size);
        written_.store(at + sizeof size + size, std::memory_order_release);
        return true;
    }

    std::optional<std::uint32_t> nextSize() const {
        const std::uint64_t at = read_.load(std::memory_order_relaxed);
        if (written_.load(std::memory_order_acquire) - at < sizeof(std::uint32_t)) return std::nullopt;
        std::uint32_t size = 0;
        copyOut(at, reinterpret_cast<std::uint8_t*>(&size), sizeof size);
        return size;
    }

    // The next message into `to` (nextSize() bytes), or past it when `to`
    // is null.
    void take(std::uint8_t* to) {
        const std::uint64_t at = read_.load(std::memory_order_relaxed);
        const std::uint32_t size = *nextSize();
        if (to) copyOut(at + sizeof size, to, size);
        read_.store(at + sizeof size + size, std::memory_order_release);
    }

    bool empty() const {
        return written_.load(std::memory_order_acquire) == read_.load(std::memory_order_acquire);
    }

private:
    void copyIn(std::uint64_t at, const std::uint8_t* data, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) bytes_[(at + i) % bytes_.size()] = data[i];
    }
    void copyOut(std::uint64_t at, std::uint8_t* data, std::size_t size) const {
        for (std::size_t i = 0; i < size; ++i) data[i] = bytes_[(at + i) % bytes_.size()];
    }

    std::vector<std::uint8_t> bytes_;
    std::atomic<std::uint64_t> written_{0};
    std::atomic<std::uint64_t> read_{0};
};

// Room for a few full banks each way: a bank is 37,248 bytes.
constexpr std::size_t kRingBytes = 256 * 1024;
// A connection made, or a message written to a port, is carried from one of
// the server's next cycles on: two whole cycles later it has been.
constexpr std::uint64_t kCyclesToSettle = 2;
// Only for a server that stopped turning without saying so: past the 5 s a
// server in step with its clients (jackd -S) holds its cycles when one of
// them misses one, and past a process of ours stopped for a few seconds.
constexpr std::chrono::seconds kStalledServer{10};

// Clock and time code (F1, F8) and active sensing (FE) are left out, as a
// transfer never needs them.
bool ignored(const std::uint8_t* data, std::size_t size) {
    return size == 0 || (size <= 2 && (data[0] == 0xF1 || data[0] == 0xF8 || data[0] == 0xFE));
}

timespec monotonicIn(std::chrono::nanoseconds wait) {
    timespec at{};
    clock_gettime(CLOCK_MONOTONIC, &at);
    const auto total = std::chrono::nanoseconds(at.tv_nsec) + wait;
    at.tv_sec += static_cast<time_t>(std::chrono::duration_cast<std::chrono::seconds>(total).count());
    at.tv_nsec = static_cast<long>((total % std::chrono::seconds(1)).count());
    return at;
}

}  // namespace

struct JackLink::State {
    JackEnds ends;
    // Shared with the listing of ports, and whatever else of this process
    // holds the client of that name.
    std::shared_ptr<JackClient> owner;
    jack_client_t* client = nullptr;
    jack_port_t* in = nullptr;
    jack_port_t* out = nullptr;
    bool active = false;

    MessageRing toSend{kRingBytes};
    MessageRing received{kRingBytes};
    std::atomic<std::uint64_t> cycles{0};
    std::atomic<std::uint64_t> lastWriteCycle{0};
    std::atomic<std::uint64_t> messagesLeft{0};
    std::atomic<bool> serverGone{false};
    // Set once the client is closed; `life` keeps a question about the
    // server's ports from meeting the closing.
    std::atomic<bool> closed{false};
    std::mutex life;
    sem_t arrived{};
    // Posted at the end of a cycle only while someone waits for one, so
    // that a link left open for hours does not pile up posts.
    sem_t cycled{};
    std::atomic<int> cycleWaiters{0};

    std::mutex sending;
    std::mutex receiving;
    // A SysEx message split over several events, put together here.
    model::Bytes assembling;

    State() {
        sem_init(&arrived, 0, 0);
        sem_init(&cycled, 0, 0);
    }
    ~State() {
        sem_destroy(&arrived);
        sem_destroy(&cycled);
    }

    static int process(jack_nframes_t frames, void* self) {
        static_cast<State*>(self)->cycle(frames);
        return 0;
    }

    static void shutDown(void* self) {
        auto* state = static_cast<State*>(self);
        state->serverGone = true;
        sem_post(&state->arrived);
        sem_post(&state->cycled);
    }

    // The real-time part: no lock, no allocation, no wait.
    void cycle(jack_nframes_t frames) {
        const JackLibrary& j = jack();
        if (in) {
            void* buffer = j.portGetBuffer(in, frames);
            const std::uint32_t count = j.eventCount(buffer);
            bool any = false;
            for (std::uint32_t i = 0; i < count; ++i) {
                jack_midi_event_t event{};
                if (j.eventGet(&event, buffer, i) != 0 || ignored(event.buffer, event.size)) continue;
                // A full ring drops the message, as a busy MIDI cable would;
                // the transfers ask again for what did not come.
                any = received.write(event.buffer, static_cast<std::uint32_t>(event.size)) || any;
            }
            if (any) sem_post(&arrived);
        }
        if (out) {
            void* buffer = j.portGetBuffer(out, frames);
            j.clearBuffer(buffer);
            bool wrote = false;
            // What no connection carries away has not left for the device,
            // written out or not: a synth unplugged takes its port's
            // connection with it. (JACK reads the graph without waiting here.)
            const bool carried = j.portConnected(out) > 0;
            std::uint64_t left = 0;
            while (const std::optional<std::uint32_t> size = toSend.nextSize()) {
                std::uint8_t* room = j.eventReserve(buffer, 0, *size);
                // A message that does not fit an empty buffer never will: it
                // is dropped rather than holding back everything after it.
                if (!room && wrote) break;
                toSend.take(room);
                wrote = wrote || room != nullptr;
                if (room && carried) ++left;
            }
            if (left > 0) messagesLeft.fetch_add(left, std::memory_order_release);
            if (wrote) lastWriteCycle.store(cycles.load(std::memory_order_relaxed), std::memory_order_release);
        }
        cycles.fetch_add(1, std::memory_order_release);
        if (cycleWaiters.load(std::memory_order_acquire) > 0) sem_post(&cycled);
    }

    // Until `count` more cycles have run from now, the server stops, or it
    // stalls. False unless the cycles ran.
    bool waitCycles(std::uint64_t count) { return waitUntilCycle(cycles.load(std::memory_order_acquire) + count); }

    bool waitUntilCycle(std::uint64_t target) {
        // Counted as waiting before the counter is read: a cycle that ends
        // after the read posts for us.
        cycleWaiters.fetch_add(1, std::memory_order_acq_rel);
        const bool reached = cyclesReach(target);
        cycleWaiters.fetch_sub(1, std::memory_order_acq_rel);
        return reached;
    }

    bool cyclesReach(std::uint64_t target) {
        std::uint64_t seen = cycles.load(std::memory_order_acquire);
        auto progress = std::chrono::steady_clock::now();
        while (seen < target && !serverGone) {
            const timespec at = monotonicIn(std::chrono::milliseconds(100));
            sem_clockwait(&cycled, CLOCK_MONOTONIC, &at);
            const std::uint64_t now = cycles.load(std::memory_order_acquire);
            if (now != seen) {
                seen = now;
                progress = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - progress > kStalledServer) {
                return false;
            }
        }
        return seen >= target;
    }

    void shut() {
        const std::lock_guard lock(life);
        if (!client) return;
        const JackLibrary& j = jack();
        const BrokenPipeHeld held;
        if (active) {
            // What was sent leaves the port before the client goes.
            if (out && !serverGone) {
                while (!toSend.empty() && !serverGone) {
                    if (!waitCycles(1)) break;
                }
                (void)waitUntilCycle(lastWriteCycle.load(std::memory_order_acquire) + kCyclesToSettle);
            }
            // Returns once the process callback will not run again: only
            // then may what it reads go.
            j.deactivate(client);
            active = false;
        }
        // The client may go on without the link, for a listing: nothing of
        // the link's is left on it.
        j.setProcessCallback(client, nullptr, nullptr);
        for (jack_port_t* port : {in, out}) {
            if (port) j.portUnregister(client, port);
        }
        owner->dropLink();
        owner.reset();
        closed = true;
        sem_post(&arrived);
        client = nullptr;
        in = nullptr;
        out = nullptr;
    }
};

JackLink::JackLink(const JackEnds& ends) : state_(std::make_unique<State>()) {
    const JackLibrary& j = jack();
    State& s = *state_;
    s.ends = ends;
    s.owner = JackClient::open(ends.client);
    s.owner->carryLink(&State::shutDown, &s);
    s.client = s.owner->handle();
    // Held from before the client's process thread starts, which takes it.
    const BrokenPipeHeld held;
    try {
        const auto portOf = [&](const std::string& name, unsigned long flags) {
            jack_port_t* port = j.portRegister(s.client, name.c_str(), JACK_DEFAULT_MIDI_TYPE, flags, 0);
            if (!port) throw MidiError(reason::JackPortNotMade{name});
            return port;
        };
        if (!ends.input.empty()) s.in = portOf(ends.input, JackPortIsInput);
        if (!ends.output.empty()) s.out = portOf(ends.output, JackPortIsOutput);
        j.setProcessCallback(s.client, &State::process, &s);
        if (j.activate(s.client) != 0) throw MidiError(reason::MidiSystemUnreachable{.jack = true});
        s.active = true;
        const auto connect = [&](const std::string& from, const std::string& to, const std::string& theirs) {
            if (!j.portByName(s.client, theirs.c_str())) throw MidiError(reason::PortMissing{theirs});
            if (j.connect(s.client, from.c_str(), to.c_str()) != 0) {
                throw MidiError(reason::PortNotOpened{theirs});
            }
        };
        if (s.in && ends.connectInputFrom) connect(*ends.connectInputFrom, j.portName(s.in), *ends.connectInputFrom);
        if (s.out && ends.connectOutputTo) connect(j.portName(s.out), *ends.connectOutputTo, *ends.connectOutputTo);
        // The connections carry messages from one of the next cycles on.
        if (!s.waitCycles(kCyclesToSettle)) throw MidiError(reason::JackServerSilent{});
    } catch (...) {
        s.shut();
        throw;
    }
}

JackLink::~JackLink() { close(); }

void JackLink::close() { state_->shut(); }

bool JackLink::send(std::span<const std::uint8_t> message) {
    State& s = *state_;
    const std::lock_guard lock(s.sending);
    if (!s.out || s.closed || s.serverGone || message.empty()) return false;
    // A full ring empties a cycle at a time.
    while (!s.toSend.write(message.data(), static_cast<std::uint32_t>(message.size()))) {
        if (message.size() + sizeof(std::uint32_t) > kRingBytes || !s.waitCycles(1)) return false;
    }
    return true;
}

std::optional<model::Bytes> JackLink::receive(std::chrono::milliseconds timeout) {
    State& s = *state_;
    const std::lock_guard lock(s.receiving);
    const timespec deadline = monotonicIn(timeout);
    for (;;) {
        while (const std::optional<std::uint32_t> size = s.received.nextSize()) {
            model::Bytes event(*size);
            s.received.take(event.data());
            const bool startsSysEx = event.front() == model::kSysExStart;
            if (!s.assembling.empty() && !startsSysEx && event.front() < 0x80) {
                s.assembling.insert(s.assembling.end(), event.begin(), event.end());
                if (s.assembling.back() != model::kSysExEnd) continue;
                return std::exchange(s.assembling, {});
            }
            s.assembling.clear();
            if (startsSysEx && event.back() != model::kSysExEnd) {
                s.assembling = std::move(event);
                continue;
            }
            return event;
        }
        if (s.serverGone || s.closed) return std::nullopt;
        if (sem_clockwait(&s.arrived, CLOCK_MONOTONIC, &deadline) != 0 && errno == ETIMEDOUT) {
            // One last look: a message may have come with the deadline.
            if (s.received.empty()) return std::nullopt;
        }
    }
}

std::size_t JackLink::messagesOut() const {
    return static_cast<std::size_t>(state_->messagesLeft.load(std::memory_order_acquire));
}

bool JackLink::waitUntilSent() {
    State& s = *state_;
    while (!s.toSend.empty()) {
        if (s.closed || s.serverGone || !s.waitCycles(1)) return false;
    }
    return true;
}

bool JackLink::stillThere() {
    State& s = *state_;
    const std::lock_guard lock(s.life);
    if (!s.client || s.serverGone) return false;
    const JackLibrary& j = jack();
    for (const std::optional<std::string>& theirs : {s.ends.connectInputFrom, s.ends.connectOutputTo}) {
        if (theirs && !j.portByName(s.client, theirs->c_str())) return false;
    }
    return true;
}

std::string JackLink::deviceName() const { return state_->ends.deviceName; }

bool JackLink::waitForListener(std::chrono::milliseconds atMost) {
    State& s = *state_;
    const auto deadline = std::chrono::steady_clock::now() + atMost;
    for (;;) {
        {
            const std::lock_guard lock(s.life);
            if (!s.client || !s.out || s.serverGone) return false;
            if (jack().portConnected(s.out) > 0) break;
        }
        if (std::chrono::steady_clock::now() > deadline || !s.waitCycles(1)) return false;
    }
    // The new connection carries messages from one of the next cycles on.
    return s.waitCycles(kCyclesToSettle);
}

}  // namespace orbelune::midi
