// SPDX-License-Identifier: MIT
#include "midi/jack_client.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include "midi/jack_library.h"
#include "midi/midi_failure.h"

namespace orbelune::midi {
namespace {

using namespace std::chrono_literals;

// Asking again after 10, 20 ... 640 ms when the server's socket could not be
// reached (well past a socket's cleaning up), and on to 2,560 ms when the
// server refused the client: a loaded server refuses a new client when one
// of the clients it must tell of it is slow to answer, as on a busy machine.
constexpr std::chrono::milliseconds kUnreachedServerRetries{640};
constexpr std::chrono::milliseconds kRefusedClientRetries{2560};
// What the server is given to answer one try at opening, or a closing: a
// refusal is an answer. A server in step with its clients (jackd -S) holds
// everything for up to 5 s when one of them misses a cycle, which a loaded
// machine makes happen: the server that answers after that is waited for.
constexpr std::chrono::milliseconds kServerAnswers{10000};

// The time the server is given, counted only while this process runs: a
// process stopped for a while (a debugger, a suspended laptop, swapping)
// finds the answer waiting when it goes on, and does not blame the server
// for its own sleep.
class AnswerTime {
public:
    explicit AnswerTime(std::chrono::milliseconds given) : left_(given) {}

    template <typename Done>
    bool waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& changed, Done done) {
        constexpr std::chrono::milliseconds kSlice{100};
        // A slice this much longer than asked for was slept through.
        constexpr std::chrono::milliseconds kNotRun{1000};
        while (!done()) {
            if (left_ <= 0ms) return false;
            const std::chrono::milliseconds slice = std::min(left_, kSlice);
            const auto before = std::chrono::steady_clock::now();
            changed.wait_for(lock, slice);
            const auto took =
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - before);
            left_ -= took > slice + kNotRun ? slice : took;
        }
        return true;
    }

private:
    std::chrono::milliseconds left_;
};

// One call of jack_client_open, on a thread of its own.
struct Opening {
    bool done = false;
    // Nobody waits for the client any more: a late one is closed at once.
    bool givenUp = false;
    jack_client_t* client = nullptr;
    jack_status_t status{};
};

struct Clients {
    std::mutex lock;
    std::condition_variable changed;
    // By server and name, kept open until the process ends.
    std::map<std::string, std::shared_ptr<JackClient>> held;
    // Openings and closings still under way: an opening starts only when
    // none is, so that a client given up on is closed before the next opens.
    int underWay = 0;
};

// Never destroyed: a thread given up on may end after main() has returned.
Clients& clients() {
    static Clients* const all = new Clients;
    return *all;
}

// The server a client of this process opens now: JACK's default unless
// JACK_DEFAULT_SERVER names another.
std::string serverAsked() {
    const char* named = std::getenv("JACK_DEFAULT_SERVER");
    return named ? named : "default";
}

// Closed at the process's end, before libjack (loaded before the first
// opening) takes itself away: each waits for its server's answer there.
void closeEveryClient() {
    std::map<std::string, std::shared_ptr<JackClient>> held;
    {
        const std::lock_guard lock(clients().lock);
        held.swap(clients().held);
    }
}

void openBeside(const std::string& name, const std::shared_ptr<Opening>& opening) {
    const JackLibrary& j = jack();
    const BrokenPipeHeld held;
    jack_status_t status{};
    jack_client_t* client = j.clientOpen(name.c_str(), JackNoStartServer, &status);
    Clients& all = clients();
    std::unique_lock lock(all.lock);
    if (client && opening->givenUp) {
        lock.unlock();
        j.clientClose(client);
        lock.lock();
        client = nullptr;
    }
    opening->client = client;
    opening->status = status;
    opening->done = true;
    --all.underWay;
    all.changed.notify_all();
}

}  // namespace

// What JACK tells the client, kept apart from it: JACK may still say the
// server went while a closing given up on goes on.
struct JackClient::Watch {
    std::atomic<bool> gone{false};
    std::mutex lock;
    void (*linkGone)(void*) = nullptr;
    void* link = nullptr;

    static void serverWentAway(void* self) {
        auto* watch = static_cast<Watch*>(self);
        watch->gone = true;
        const std::lock_guard held(watch->lock);
        if (watch->linkGone) watch->linkGone(watch->link);
    }
};

JackClient::JackClient(jack_client_t* handle) : handle_(handle), watch_(std::make_shared<Watch>()) {
    jack().onShutdown(handle_, &Watch::serverWentAway, watch_.get());
}

std::shared_ptr<JackClient> JackClient::open(const std::string& name) {
    jack();
    Clients& all = clients();
    // Clients found useless are let go of after the lock: the last holder's
    // closing takes it.
    std::vector<std::shared_ptr<JackClient>> useless;
    std::unique_lock lock(all.lock);
    const std::string key = serverAsked() + '\n' + name;
    const auto held = [&]() -> std::shared_ptr<JackClient> {
        const auto found = all.held.find(key);
        if (found == all.held.end()) return nullptr;
        if (!found->second->serverGone()) return found->second;
        useless.push_back(std::move(found->second));
        all.held.erase(found);
        return nullptr;
    };
    for (std::chrono::milliseconds pause{10};; pause *= 2) {
        if (std::shared_ptr<JackClient> client = held()) return client;
        AnswerTime time(kServerAnswers);
        if (!time.waitUntil(lock, all.changed, [&] { return all.underWay == 0; })) {
            throw MidiError(reason::JackServerSilent{});
        }
        // Another thread of this process may have opened it meanwhile.
        if (std::shared_ptr<JackClient> client = held()) return client;
        const auto opening = std::make_shared<Opening>();
        ++all.underWay;
        try {
            std::thread([name, opening] { openBeside(name, opening); }).detach();
        } catch (const std::system_error&) {
            --all.underWay;
            throw;
        }
        if (!time.waitUntil(lock, all.changed, [&] { return opening->done; })) {
            opening->givenUp = true;
            throw MidiError(reason::JackServerSilent{});
        }
        if (opening->client) {
            static const bool closedAtExit = std::atexit(closeEveryClient) == 0;
            (void)closedAtExit;
            std::shared_ptr<JackClient> client(new JackClient(opening->client));
            all.held[key] = client;
            return client;
        }
        // One refusal is no proof: the server may be busy, or still taking
        // away the socket of a client of this name closed a moment before.
        const bool unreached = (opening->status & JackServerFailed) != 0;
        if (pause > (unreached ? kUnreachedServerRetries : kRefusedClientRetries)) {
            if (unreached) throw MidiError(reason::NoJackServer{});
            throw MidiError(reason::JackRefusedClient{});
        }
        lock.unlock();
        std::this_thread::sleep_for(pause);
        lock.lock();
    }
}

JackClient::~JackClient() {
    Clients& all = clients();
    const auto closed = std::make_shared<bool>(false);
    auto close = [handle = handle_, watch = watch_, closed]() mutable {
        {
            const BrokenPipeHeld held;
            jack().clientClose(handle);
        }
        // JACK says nothing more to a client closed.
        watch.reset();
        const std::lock_guard lock(clients().lock);
        *closed = true;
        --clients().underWay;
        clients().changed.notify_all();
    };
    std::unique_lock lock(all.lock);
    ++all.underWay;
    try {
        std::thread(close).detach();
    } catch (const std::system_error&) {
        lock.unlock();
        close();
        return;
    }
    // Waited for, so that a command that ends now leaves no client behind; a
    // silent server is given up on.
    (void)AnswerTime(kServerAnswers).waitUntil(lock, all.changed, [&] { return *closed; });
}

PortNames JackClient::ports() const {
    const JackLibrary& j = jack();
    const auto named = [&](unsigned long flags) {
        std::vector<std::string> names;
        const char** found = j.getPorts(handle_, nullptr, JACK_DEFAULT_MIDI_TYPE, flags);
        for (const char** name = found; name && *name; ++name) {
            // A link's own ports are no device to choose.
            const jack_port_t* port = j.portByName(handle_, *name);
            if (port && j.portIsMine(handle_, port)) continue;
            names.emplace_back(*name);
        }
        if (found) j.free(static_cast<void*>(found));
        return names;
    };
    return {named(JackPortIsOutput), named(JackPortIsInput)};
}

bool JackClient::serverGone() const { return watch_->gone; }

void JackClient::carryLink(void (*gone)(void*), void* link) {
    const std::lock_guard held(watch_->lock);
    if (watch_->link) throw std::logic_error("a JACK client carries one link at a time");
    watch_->linkGone = gone;
    watch_->link = link;
    if (watch_->gone) gone(link);
}

void JackClient::dropLink() {
    const std::lock_guard held(watch_->lock);
    watch_->linkGone = nullptr;
    watch_->link = nullptr;
}

}  // namespace orbelune::midi
