// SPDX-License-Identifier: MIT
#include "midi/rtmidi_link.h"

#include <dlfcn.h>
#include <rtmidi/rtmidi_c.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <mutex>
#include <streambuf>
#include <thread>

#include "midi/jack_client.h"
#include "midi/jack_link.h"

namespace orbelune::midi {
namespace {

constexpr const char* kClientName = "Orbelune";

// Over JACK, the process's number too: a command run right after another
// would otherwise open a client of the name the last one just closed, which
// jackd often refuses while it still takes that one's socket away, and its
// tidying up after a refusal can hold every client's cycles for 5 s.
std::string jackClientName() { return std::string(kClientName) + "-" + std::to_string(getpid()); }
// ALSA's sequencer connects at once, but a message sent in the same breath
// was seen lost. (JACK links wait on the server's cycles: jack_link.h.)
constexpr std::chrono::milliseconds kAlsaConnectionSettles{100};

// RtMidi, with ALSA and JACK behind it, is loaded when MIDI is first used:
// linked in, it would cost every other command a third of its start.
struct RtMidiLibrary {
    decltype(&rtmidi_in_create) inCreate;
    decltype(&rtmidi_in_free) inFree;
    decltype(&rtmidi_in_set_callback) inSetCallback;
    decltype(&rtmidi_in_cancel_callback) inCancelCallback;
    decltype(&rtmidi_in_ignore_types) inIgnoreTypes;
    decltype(&rtmidi_out_create) outCreate;
    decltype(&rtmidi_out_free) outFree;
    decltype(&rtmidi_out_send_message) outSend;
    decltype(&rtmidi_open_port) openPort;
    decltype(&rtmidi_close_port) closePort;
    decltype(&rtmidi_get_port_count) portCount;
    decltype(&rtmidi_get_port_name) portName;
};

// alsa-lib's own account of a sequencer it cannot open.
void sayNothing(const char*, int, const char*, int, const char*, ...) {}

template <typename Function>
void resolve(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    if (!function) throw MidiError(reason::MidiLibraryLacks{.library = "RtMidi", .function = name});
}

const RtMidiLibrary& rtmidi() {
    static const RtMidiLibrary library = [] {
        void* handle = dlopen("librtmidi.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!handle) handle = dlopen("librtmidi.so", RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            throw MidiError(
                reason::MidiLibraryMissing{.library = "RtMidi", .package = "librtmidi6", .loaderWords = dlerror()});
        }
        RtMidiLibrary l{};
        resolve(handle, "rtmidi_in_create", l.inCreate);
        resolve(handle, "rtmidi_in_free", l.inFree);
        resolve(handle, "rtmidi_in_set_callback", l.inSetCallback);
        resolve(handle, "rtmidi_in_cancel_callback", l.inCancelCallback);
        resolve(handle, "rtmidi_in_ignore_types", l.inIgnoreTypes);
        resolve(handle, "rtmidi_out_create", l.outCreate);
        resolve(handle, "rtmidi_out_free", l.outFree);
        resolve(handle, "rtmidi_out_send_message", l.outSend);
        resolve(handle, "rtmidi_open_port", l.openPort);
        resolve(handle, "rtmidi_close_port", l.closePort);
        resolve(handle, "rtmidi_get_port_count", l.portCount);
        resolve(handle, "rtmidi_get_port_name", l.portName);
        // alsa-lib, loaded with RtMidi, writes why it failed on standard
        // error in its own words; ours follow.
        if (void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD)) {
            using Say = void (*)(const char*, int, const char*, int, const char*, ...);
            if (const auto setSay = reinterpret_cast<int (*)(Say)>(dlsym(alsa, "snd_lib_error_set_handler"))) {
                setSay(&sayNothing);
            }
            dlclose(alsa);
        }
        return l;
    }();
    return library;
}

std::string lower(std::string_view text) {
    std::string folded(text);
    std::transform(folded.begin(), folded.end(), folded.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return folded;
}

// RtMidi writes its warnings and errors on standard error as well as
// returning them, some while it makes the object that an error callback
// would be given to: the reason is said in Orbelune's words, so theirs are
// kept off standard error while RtMidi works, on any thread.
class RtMidiWordsKeptOff {
public:
    RtMidiWordsKeptOff() {
        Kept& kept = keptOff();
        const std::lock_guard lock(kept.lock);
        if (kept.depth++ == 0) kept.standardError = std::cerr.rdbuf(&kept.nowhere);
    }
    ~RtMidiWordsKeptOff() {
        Kept& kept = keptOff();
        const std::lock_guard lock(kept.lock);
        if (--kept.depth == 0) std::cerr.rdbuf(kept.standardError);
    }
    RtMidiWordsKeptOff(const RtMidiWordsKeptOff&) = delete;
    RtMidiWordsKeptOff& operator=(const RtMidiWordsKeptOff&) = delete;

private:
    struct Nowhere : std::streambuf {
        int overflow(int c) override { return traits_type::not_eof(c); }
    };
    struct Kept {
        std::mutex lock;
        int depth = 0;
        std::streambuf* standardError = nullptr;
        Nowhere nowhere;
    };
    static Kept& keptOff() {
        static Kept kept;
        return kept;
    }
};

// RtMidi's C wrapper keeps a pointer to its exception's text, which is gone
// by the time it returns: only whether it failed can be read, and the reason
// is ours.
void check(RtMidiPtr device, const MidiFailure& failure) {
    if (!device || !device->ok) throw MidiError(failure);
}

constexpr reason::MidiSystemUnreachable kSequencerUnreachable{.jack = false};

std::vector<std::string> namesOf(RtMidiPtr device) {
    const RtMidiLibrary& l = rtmidi();
    const RtMidiWordsKeptOff quiet;
    std::vector<std::string> names;
    const unsigned count = l.portCount(device);
    for (unsigned i = 0; i < count; ++i) {
        int length = 0;
        l.portName(device, i, nullptr, &length);
        std::string name(static_cast<std::size_t>(std::max(length, 1)), '\0');
        l.portName(device, i, name.data(), &length);
        name.resize(name.find('\0') == std::string::npos ? name.size() : name.find('\0'));
        names.push_back(name);
    }
    return names;
}

std::optional<unsigned> indexOf(const std::vector<std::string>& names, const std::optional<std::string>& name) {
    if (!name) return std::nullopt;
    const auto found = std::find(names.begin(), names.end(), *name);
    if (found == names.end()) return std::nullopt;
    return static_cast<unsigned>(found - names.begin());
}

// An input and an output of RtMidi's on ALSA's sequencer, each freed however
// the opening ends.
struct Ports {
    struct FreeIn {
        void operator()(RtMidiWrapper* in) const {
            const RtMidiWordsKeptOff quiet;
            rtmidi().inFree(in);
        }
    };
    struct FreeOut {
        void operator()(RtMidiWrapper* out) const {
            const RtMidiWordsKeptOff quiet;
            rtmidi().outFree(out);
        }
    };
    std::unique_ptr<RtMidiWrapper, FreeIn> in;
    std::unique_ptr<RtMidiWrapper, FreeOut> out;

    Ports() {
        const RtMidiLibrary& l = rtmidi();
        const RtMidiWordsKeptOff quiet;
        in.reset(l.inCreate(RTMIDI_API_LINUX_ALSA, kClientName, 256));
        check(in.get(), kSequencerUnreachable);
        out.reset(l.outCreate(RTMIDI_API_LINUX_ALSA, kClientName));
        check(out.get(), kSequencerUnreachable);
    }
};

reason::DeviceLacksDirection missingDirection(const Device& device, bool input) {
    return {.device = device.name, .input = input};
}

// The directions a transfer needs, each refused when the device lacks it.
struct Wanted {
    bool input;
    bool output;
};

Wanted wantedOf(const Device& device, Directions needed) {
    const Wanted wanted{needed != Directions::OutputOnly, needed != Directions::InputOnly};
    if (wanted.input && !device.input) throw MidiError(missingDirection(device, true));
    if (wanted.output && !device.output) throw MidiError(missingDirection(device, false));
    return wanted;
}

// ALSA's link: RtMidi's ALSA side has no process thread of its own to race.
class RtMidiLink : public Link {
public:
    RtMidiLink(const Device& device, Directions needed) : device_(device) {
        const RtMidiLibrary& l = rtmidi();
        const Wanted wanted = wantedOf(device, needed);
        const RtMidiWordsKeptOff quiet;
        const bool wantsInput = wanted.input;
        const bool wantsOutput = wanted.output;
        if (wantsInput) {
            const std::optional<unsigned> input = indexOf(namesOf(ports_.in.get()), device.input);
            if (!input) throw MidiError(reason::PortMissing{*device.input});
            // SysEx kept; clock and active sensing left out.
            l.inIgnoreTypes(ports_.in.get(), false, true, true);
            l.inSetCallback(ports_.in.get(), &RtMidiLink::arrived, this);
            l.openPort(ports_.in.get(), *input, "from synth");
            check(ports_.in.get(), reason::PortNotOpened{*device.input});
            inputOpen_ = true;
        }
        if (wantsOutput) {
            const std::optional<unsigned> output = indexOf(namesOf(ports_.out.get()), device.output);
            if (!output) throw MidiError(reason::PortMissing{*device.output});
            l.openPort(ports_.out.get(), *output, "to synth");
            check(ports_.out.get(), reason::PortNotOpened{*device.output});
            outputOpen_ = true;
        }
        std::this_thread::sleep_for(kAlsaConnectionSettles);
    }

    ~RtMidiLink() override {
        const RtMidiLibrary& l = rtmidi();
        const RtMidiWordsKeptOff quiet;
        if (inputOpen_) {
            l.inCancelCallback(ports_.in.get());
            l.closePort(ports_.in.get());
        }
        if (outputOpen_) l.closePort(ports_.out.get());
    }

    bool send(std::span<const std::uint8_t> message) override {
        if (!outputOpen_) return false;
        const RtMidiWordsKeptOff quiet;
        const int result = rtmidi().outSend(ports_.out.get(), message.data(), static_cast<int>(message.size()));
        const bool taken = result >= 0 && ports_.out->ok;
        if (taken) ++messagesOut_;
        return taken;
    }

    // ALSA's sequencer has the message once RtMidi returns: what it took has left.
    std::size_t messagesOut() const override { return messagesOut_; }
    bool waitUntilSent() override { return true; }

    std::optional<model::Bytes> receive(std::chrono::milliseconds timeout) override {
        std::unique_lock lock(mutex_);
        if (!ready_.wait_for(lock, timeout, [this] { return !queue_.empty(); })) return std::nullopt;
        model::Bytes message = std::move(queue_.front());
        queue_.pop_front();
        return message;
    }

    // Both ports the link uses: a synth switched off takes its output away as
    // surely as its input.
    bool stillThere() override {
        if (inputOpen_ && !indexOf(namesOf(ports_.in.get()), device_.input)) return false;
        if (outputOpen_ && !indexOf(namesOf(ports_.out.get()), device_.output)) return false;
        return true;
    }

    std::string deviceName() const override { return device_.name; }

private:
    static void arrived(double, const unsigned char* message, size_t size, void* self) {
        auto* link = static_cast<RtMidiLink*>(self);
        {
            const std::lock_guard lock(link->mutex_);
            link->queue_.emplace_back(message, message + size);
        }
        link->ready_.notify_one();
    }

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<model::Bytes> queue_;
    bool inputOpen_ = false;
    bool outputOpen_ = false;
    std::atomic<std::size_t> messagesOut_{0};
    // Last, so that it goes first: freeing RtMidi's client stops its thread,
    // which may be delivering a message to the queue above.
    Ports ports_;
    Device device_;
};

}  // namespace

std::optional<MidiApi> midiApiNamed(std::string_view name) {
    const std::string folded = lower(name);
    if (folded == "alsa") return MidiApi::Alsa;
    if (folded == "jack") return MidiApi::Jack;
    return std::nullopt;
}

MidiApi chosenMidiApi(const std::string& asked) {
    std::string name = asked;
    if (name.empty()) {
        const char* fromEnvironment = std::getenv("ORBELUNE_MIDI_API");
        name = fromEnvironment ? fromEnvironment : "alsa";
    }
    const std::optional<MidiApi> api = midiApiNamed(name);
    if (!api) throw MidiError(reason::NoSuchMidiSystem{name});
    return *api;
}

PortNames listPorts(MidiApi api) {
    if (api == MidiApi::Jack) return JackClient::open(jackClientName())->ports();
    const Ports ports;
    return {namesOf(ports.in.get()), namesOf(ports.out.get())};
}

std::vector<Device> listDevices(MidiApi api) { return devicesOf(listPorts(api)); }

std::unique_ptr<Link> openLink(MidiApi api, const std::string& port, Directions needed, const ChosenPorts& chosen) {
    // Over JACK the ports are listed on the client that then carries the
    // link: one client opened, not one for each.
    const std::shared_ptr<JackClient> jackClient = api == MidiApi::Jack ? JackClient::open(jackClientName()) : nullptr;
    Device device;
    if (!port.empty() || chosen.input.empty() || chosen.output.empty()) {
        const DeviceChoice choice = chooseDevice(listDevices(api), port);
        if (!choice.device) throw MidiError(*choice.refusal);
        device = *choice.device;
    }
    if (!chosen.input.empty()) device.input = chosen.input;
    if (!chosen.output.empty()) device.output = chosen.output;
    if (!chosen.input.empty() || !chosen.output.empty()) {
        device.name = device.output.value_or("no output") + " / " + device.input.value_or("no input");
    }
    if (api == MidiApi::Jack) {
        const Wanted wanted = wantedOf(device, needed);
        JackEnds ends{jackClientName(), wanted.input ? "from synth" : "", wanted.output ? "to synth" : "",
                      wanted.input ? device.input : std::nullopt, wanted.output ? device.output : std::nullopt,
                      device.name};
        return std::make_unique<JackLink>(ends);
    }
    return std::make_unique<RtMidiLink>(device, needed);
}

}  // namespace orbelune::midi
