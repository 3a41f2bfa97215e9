// SPDX-License-Identifier: MIT
#include "midi/nrpn.h"

#include "model/dump_layout.h"

namespace orbelune::midi {

namespace {

// Splits a parameter's number and value into seven-bit halves to send as control changes, and
// joins such halves again from what comes in. Writer and reader each remember the selected
// parameter between calls, so one object must see its port's messages in order. The value's low
// half completes a change; until it comes the reader returns nothing.
constexpr std::uint8_t kControlChange = 0xB0;
constexpr std::uint8_t kParameterHigh = 99;
constexpr std::uint8_t kParameterLow = 98;
constexpr std::uint8_t kValueHigh = 6;
constexpr std::uint8_t kValueLow = 38;
// Data entry after these is a registered parameter's (pitch bend range ...).
constexpr std::uint8_t kRegisteredHigh = 101;
constexpr std::uint8_t kRegisteredLow = 100;

model::Bytes controlChange(std::uint8_t device, std::uint8_t controller, std::uint8_t value) {
    return {static_cast<std::uint8_t>(kControlChange | (device & 0x0F)), controller, value};
}

}  // namespace

bool isEditableOverNrpn(std::size_t number) {
    return number <= model::kLastSoundParameter || number == model::kCategoryParameter;
}

bool isEditableOverNrpn(const model::Parameter& parameter) { return isEditableOverNrpn(parameter.number); }

std::vector<model::Bytes> NrpnWriter::messagesOf(const ParameterSet& change) {
    std::vector<model::Bytes> messages;
    // Parameter 240 is selected as 1 and 112, and value 200 follows as 1 and 72. The selection is
    // remembered once built, not once sent, so the caller must send every message returned, in
    // order.
    if (selected_ != change.number) {
        messages.push_back(controlChange(device_, kParameterHigh, static_cast<std::uint8_t>(change.number >> 7)));
        messages.push_back(controlChange(device_, kParameterLow, static_cast<std::uint8_t>(change.number & 0x7F)));
        selected_ = change.number;
    }
    messages.push_back(controlChange(device_, kValueHigh, static_cast<std::uint8_t>(change.value >> 7)));
    messages.push_back(controlChange(device_, kValueLow, static_cast<std::uint8_t>(change.value & 0x7F)));
    return messages;
}

std::optional<ParameterSet> NrpnReader::read(std::span<const std::uint8_t> message) {
    if (message.size() != 3 || message[0] != (kControlChange | (device_ & 0x0F))) return std::nullopt;
    const std::uint8_t controller = message[1];
    const std::uint8_t value = message[2] & 0x7F;
    switch (controller) {
        case kParameterHigh:
            selectedHigh_ = value;
            // The value's top bit may be left out for a parameter of 0-127.
            valueHigh_ = 0;
            return std::nullopt;
        case kParameterLow:
            selectedLow_ = value;
            valueHigh_ = 0;
            return std::nullopt;
        case kRegisteredHigh:
        case kRegisteredLow:
            // Forgetting both halves keeps data entry meant for a registered parameter from
            // changing the last one selected here.
            selectedHigh_.reset();
            selectedLow_.reset();
            return std::nullopt;
        case kValueHigh: valueHigh_ = value; return std::nullopt;
        case kValueLow: {
            if (!selectedHigh_ || !selectedLow_) return std::nullopt;
            const std::size_t number = (std::size_t{*selectedHigh_} << 7) | *selectedLow_;
            const int full = (valueHigh_ << 7) | value;
            // A high half of 1 with 72 gives 200; a high half of 2 or more exceeds a byte and is
            // dropped, not cut.
            if (full > 0xFF) return std::nullopt;
            return ParameterSet{number, static_cast<std::uint8_t>(full)};
        }
        default: plainControlChanges_ = true; return std::nullopt;
    }
}

}  // namespace orbelune::midi
