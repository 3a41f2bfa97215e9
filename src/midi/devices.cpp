// SPDX-License-Identifier: MIT
#include "midi/devices.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

#include "tools/whole_number.h"

namespace orbelune::midi {
namespace {

// Turns separate lists of input and output ports into devices, then a user's text into one of
// those devices. Pairing compares names through deviceKey, while choosing by number relies on the
// order devicesOf gives, so a number holds only for the list it was read from.
constexpr std::array<std::string_view, 6> kDirectionWords{"capture", "playback", "in", "out", "input", "output"};

std::string lower(std::string_view text) {
    std::string folded(text);
    std::transform(folded.begin(), folded.end(), folded.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return folded;
}

// The name's words, in lower case, without the words of direction: what an
// input and an output of one device have in common.
std::string deviceKey(std::string_view name) {
    std::string key;
    std::string word;
    const auto endWord = [&] {
        // Only whole words are dropped: "Synth MIDI-In 1" and "Synth MIDI_Out 1" both become
        // "synth midi 1", but "Linkin" keeps its ending.
        if (!word.empty() && std::find(kDirectionWords.begin(), kDirectionWords.end(), word) == kDirectionWords.end()) {
            key += (key.empty() ? "" : " ") + word;
        }
        word.clear();
    };
    for (const char c : lower(name)) {
        if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
            word += c;
        } else {
            endWord();
        }
    }
    // The last word has no separator after it to end it.
    endWord();
    return key;
}

// The caller must pass `folded` in lower case already; a missing port matches nothing.
bool contains(const std::optional<std::string>& port, const std::string& folded) {
    return port && lower(*port).find(folded) != std::string::npos;
}

}  // namespace

std::vector<Device> devicesOf(const PortNames& ports) {
    std::vector<Device> paired;
    std::vector<Device> loneInputs;
    // Keeps an output from being paired twice: two inputs with equal keys take the first and
    // second matching outputs in list order.
    std::vector<bool> outputTaken(ports.outputs.size(), false);
    for (const std::string& input : ports.inputs) {
        const std::string key = deviceKey(input);
        // The same name first: under ALSA one port has both directions.
        std::optional<std::size_t> match;
        for (std::size_t o = 0; o < ports.outputs.size() && !match; ++o) {
            if (!outputTaken[o] && ports.outputs[o] == input) match = o;
        }
        // Runs only when no free output has the identical name, since a match already set ends the
        // loop before its first step.
        for (std::size_t o = 0; o < ports.outputs.size() && !match; ++o) {
            if (!outputTaken[o] && deviceKey(ports.outputs[o]) == key) match = o;
        }
        if (!match) {
            loneInputs.push_back({input, input, std::nullopt});
            continue;
        }
        outputTaken[*match] = true;
        const std::string& output = ports.outputs[*match];
        paired.push_back({output == input ? input : input + " / " + output, input, output});
    }
    std::vector<Device> devices = std::move(paired);
    devices.insert(devices.end(), loneInputs.begin(), loneInputs.end());
    for (std::size_t o = 0; o < ports.outputs.size(); ++o) {
        if (!outputTaken[o]) devices.push_back({ports.outputs[o], std::nullopt, ports.outputs[o]});
    }
    return devices;
}

DeviceChoice chooseDevice(const std::vector<Device>& devices, std::string_view wanted) {
    // Must come before the digit test, because all_of is true for an empty text.
    if (wanted.empty()) return {std::nullopt, reason::NoPortNamed{}};
    // Digits are a number, however many: one too large for any list is no
    // device, not part of a name.
    if (std::all_of(wanted.begin(), wanted.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) {
        const std::optional<unsigned long long> number = tools::wholeNumber(wanted);
        // Numbers count from 0: with three devices, "2" is the last and "3" is refused.
        if (number && *number < devices.size()) return {devices[*number], std::nullopt};
        return {std::nullopt, reason::NoDeviceNumbered{std::string(wanted)}};
    }
    const std::string folded = lower(wanted);
    std::vector<const Device*> matches;
    for (const Device& device : devices) {
        // A full name wins at once, even over partial matches found earlier: "synth" picks "Synth"
        // although "Synth 2" contains it too. Port names must match in case here, the device name
        // need not.
        if (lower(device.name) == folded || device.input == wanted || device.output == wanted) {
            return {device, std::nullopt};
        }
        // One entry per device, so a text found in both of its ports is not ambiguous.
        if (contains(device.input, folded) || contains(device.output, folded)) matches.push_back(&device);
    }
    if (matches.size() == 1) return {*matches.front(), std::nullopt};
    if (matches.empty()) return {std::nullopt, reason::NoDeviceNamed{std::string(wanted)}};
    return {std::nullopt, reason::DeviceNameAmbiguous{.asked = std::string(wanted),
                                                      .first = matches[0]->name,
                                                      .second = matches[1]->name}};
}

std::string portAsked(const std::string& asked) {
    if (!asked.empty()) return asked;
    const char* fromEnvironment = std::getenv("ORBELUNE_MIDI_PORT");
    // getenv gives null for an unset variable, from which no std::string may be built.
    return fromEnvironment ? fromEnvironment : "";
}

}  // namespace orbelune::midi
