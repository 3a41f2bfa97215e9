// SPDX-License-Identifier: MIT
#include "midi/rtmidi_link.h"

#include <dlfcn.h>
#include <rtmidi/rtmidi_c.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

namespace orbelune::midi {
namespace {

constexpr const char* kClientName = "Orbelune";
constexpr std::chrono::milliseconds kConnectionSettles{100};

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

template <typename Function>
void resolve(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    if (!function) throw MidiError(std::string("the MIDI library lacks ") + name);
}

const RtMidiLibrary& rtmidi() {
    static const RtMidiLibrary library = [] {
        void* handle = dlopen("librtmidi.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!handle) handle = dlopen("librtmidi.so", RTLD_NOW | RTLD_LOCAL);
        if (!handle) throw MidiError("RtMidi cannot be loaded (install librtmidi6): " + std::string(dlerror()));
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
        return l;
    }();
    return library;
}

enum RtMidiApi rtApi(MidiApi api) { return api == MidiApi::Jack ? RTMIDI_API_UNIX_JACK : RTMIDI_API_LINUX_ALSA; }

std::string lower(std::string_view text) {
    std::string folded(text);
    std::transform(folded.begin(), folded.end(), folded.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return folded;
}

// A wrapper's failure, as RtMidi said it.
void check(RtMidiPtr device, const std::string& doing) {
    if (!device) throw MidiError(doing + ": out of memory");
    if (!device->ok) throw MidiError(doing + ": " + (device->msg ? device->msg : "failed"));
}

std::vector<std::string> namesOf(RtMidiPtr device) {
    const RtMidiLibrary& l = rtmidi();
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

std::optional<unsigned> portIndex(const std::vector<std::string>& names, const std::string& wanted) {
    const bool number = !wanted.empty() && std::all_of(wanted.begin(), wanted.end(), [](unsigned char c) {
        return std::isdigit(c) != 0;
    });
    if (number) {
        const unsigned long index = std::stoul(wanted);
        if (index < names.size()) return static_cast<unsigned>(index);
        return std::nullopt;
    }
    const std::string folded = lower(wanted);
    for (unsigned i = 0; i < names.size(); ++i) {
        if (lower(names[i]).find(folded) != std::string::npos) return i;
    }
    return std::nullopt;
}

// An input and an output of RtMidi's, freed however the opening ends.
struct Ports {
    RtMidiInPtr in = nullptr;
    RtMidiOutPtr out = nullptr;

    explicit Ports(MidiApi api) {
        const RtMidiLibrary& l = rtmidi();
        const std::string server = api == MidiApi::Jack ? "the JACK server" : "ALSA's MIDI sequencer";
        in = l.inCreate(rtApi(api), kClientName, 256);
        check(in, server + " cannot be reached");
        out = l.outCreate(rtApi(api), kClientName);
        check(out, server + " cannot be reached");
    }
    ~Ports() {
        const RtMidiLibrary& l = rtmidi();
        if (in) l.inFree(in);
        if (out) l.outFree(out);
    }
    Ports(const Ports&) = delete;
    Ports& operator=(const Ports&) = delete;
};

class RtMidiLink : public Link {
public:
    RtMidiLink(MidiApi api, const std::string& port) : ports_(api) {
        const RtMidiLibrary& l = rtmidi();
        const std::vector<std::string> inputs = namesOf(ports_.in);
        const std::vector<std::string> outputs = namesOf(ports_.out);
        const std::optional<unsigned> input = portIndex(inputs, port);
        const std::optional<unsigned> output = portIndex(outputs, port);
        if (!input || !output) throw MidiError("no MIDI port \"" + port + "\" both ways; see 'orbelune-cli midi ports'");
        inputName_ = inputs[*input];
        // SysEx kept; clock and active sensing left out.
        l.inIgnoreTypes(ports_.in, false, true, true);
        l.inSetCallback(ports_.in, &RtMidiLink::arrived, this);
        l.openPort(ports_.in, *input, "from synth");
        check(ports_.in, "the port " + inputs[*input] + " cannot be opened");
        l.openPort(ports_.out, *output, "to synth");
        check(ports_.out, "the port " + outputs[*output] + " cannot be opened");
        // A connection carries messages only from the server's next cycles
        // on: the first request would otherwise be lost.
        std::this_thread::sleep_for(kConnectionSettles);
    }

    ~RtMidiLink() override {
        const RtMidiLibrary& l = rtmidi();
        l.inCancelCallback(ports_.in);
        l.closePort(ports_.in);
        l.closePort(ports_.out);
    }

    bool send(std::span<const std::uint8_t> message) override {
        rtmidi().outSend(ports_.out, message.data(), static_cast<int>(message.size()));
        return ports_.out->ok;
    }

    std::optional<sysex::Bytes> receive(std::chrono::milliseconds timeout) override {
        std::unique_lock lock(mutex_);
        if (!ready_.wait_for(lock, timeout, [this] { return !queue_.empty(); })) return std::nullopt;
        sysex::Bytes message = std::move(queue_.front());
        queue_.pop_front();
        return message;
    }

    bool stillThere() override {
        const std::vector<std::string> inputs = namesOf(ports_.in);
        return std::find(inputs.begin(), inputs.end(), inputName_) != inputs.end();
    }

private:
    static void arrived(double, const unsigned char* message, size_t size, void* self) {
        auto* link = static_cast<RtMidiLink*>(self);
        {
            const std::lock_guard lock(link->mutex_);
            link->queue_.emplace_back(message, message + size);
        }
        link->ready_.notify_one();
    }

    std::string inputName_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<sysex::Bytes> queue_;
    // Last, so that it goes first: freeing RtMidi's client stops its thread,
    // which may be delivering a message to the queue above.
    Ports ports_;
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
    if (!api) throw MidiError("no MIDI system \"" + name + "\": choose alsa or jack");
    return *api;
}

PortNames listPorts(MidiApi api) {
    const Ports ports(api);
    return {namesOf(ports.in), namesOf(ports.out)};
}

std::unique_ptr<Link> openLink(MidiApi api, const std::string& port) { return std::make_unique<RtMidiLink>(api, port); }

}  // namespace orbelune::midi
