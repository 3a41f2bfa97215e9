// SPDX-License-Identifier: MIT
#include "midi/deepmind_protocol.h"

#include <algorithm>
#include <utility>

#include "model/name_text.h"
#include "model/packing.h"

namespace orbelune::midi {
namespace {

// Builds the requests an editor sends to the synth and recognises the messages that come back. The
// request builders share one frame of header, device byte, body and end byte, whose fixed lengths
// isRequest relies on to tell a request from other messages. The readers check length and framing
// before they touch a byte inside, and give nothing for a message that does not fit.
model::Bytes request(std::uint8_t device, std::initializer_list<std::uint8_t> body) {
    model::Bytes message(model::kHeader.begin(), model::kHeader.end());
    message.push_back(device);
    message.insert(message.end(), body);
    message.push_back(model::kSysExEnd);
    return message;
}

}  // namespace

model::Bytes programRequest(std::uint8_t device, std::uint8_t bank, std::uint8_t program) {
    return request(device, {kProgramRequest, bank, program});
}

model::Bytes editBufferRequest(std::uint8_t device) { return request(device, {kEditBufferRequest}); }

model::Bytes bankRequest(std::uint8_t device, std::uint8_t bank, std::uint8_t first, std::uint8_t last) {
    return request(device, {kBankRequest, bank, first, last});
}

model::Bytes bankNamesRequest(std::uint8_t device, std::uint8_t bank) {
    return request(device, {kBankNamesRequest, bank});
}

model::Bytes deviceInquiry() { return {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}; }

bool isRequest(std::span<const std::uint8_t> message) {
    // Each request by its type and its length: header, device, type, its
    // bytes, F7.
    constexpr std::size_t kBare = model::kHeader.size() + 3;
    static constexpr std::pair<std::uint8_t, std::size_t> kRequests[] = {
        {kProgramRequest, kBare + 2}, {kEditBufferRequest, kBare}, {kBankRequest, kBare + 3}, {kBankNamesRequest, kBare + 1}};
    const model::Bytes inquiry = deviceInquiry();
    // Byte 2, the device, is left out of the comparison, so an inquiry to one device matches as
    // well as one to all.
    if (message.size() == inquiry.size() && message[0] == inquiry[0] && message[1] == inquiry[1] &&
        std::equal(inquiry.begin() + 3, inquiry.end(), message.begin() + 3)) {
        return true;
    }
    // The length is tested first, since the header comparison, back and the type byte below need
    // that many bytes.
    if (message.size() < kBare || !std::equal(model::kHeader.begin(), model::kHeader.end(), message.begin()) ||
        message.back() != model::kSysExEnd) {
        return false;
    }
    return std::any_of(std::begin(kRequests), std::end(kRequests), [&](const auto& request) {
        // Type and length must both fit: with a header of 5 bytes a program request is 5 + 3 + 2 =
        // 10 long, and a longer message of the same type is not one.
        return message[model::kMessageTypeOffset] == request.first && message.size() == request.second;
    });
}

std::optional<std::uint8_t> deepMindIdentity(std::span<const std::uint8_t> message) {
    // Universal non-realtime, device nn, general information, identity reply,
    // then Behringer's ID and the DeepMind family.
    static constexpr std::uint8_t kReply[] = {0x06, 0x02, 0x00, 0x20, 0x32, 0x20, 0x00};
    // At least 3 + 7 + 1 = 11 bytes. What lies between the compared bytes and the end byte is not
    // looked at.
    if (message.size() < 3 + std::size(kReply) + 1 || message[0] != 0xF0 || message[1] != 0x7E ||
        message.back() != model::kSysExEnd) {
        return std::nullopt;
    }
    if (!std::equal(std::begin(kReply), std::end(kReply), message.begin() + 3)) return std::nullopt;
    return message[2];
}

std::optional<BankNames> bankNamesIn(std::span<const std::uint8_t> message) {
    constexpr std::size_t kPackedFrom = 9;
    // At least 10 bytes, so the packed length taken below, the size less 9 and 1, cannot wrap
    // under zero.
    if (message.size() < kPackedFrom + 1 || !std::equal(model::kHeader.begin(), model::kHeader.end(), message.begin()) ||
        message[model::kMessageTypeOffset] != kBankNamesDump || message.back() != model::kSysExEnd) {
        return std::nullopt;
    }
    const model::Bytes characters = model::unpack(message.subspan(kPackedFrom, message.size() - kPackedFrom - 1));
    // The loop cuts 128 pieces of 16 at fixed places; with fewer characters subspan would reach
    // past the end.
    if (characters.size() < kBankNameCharacters) return std::nullopt;
    BankNames names{message[model::kDeviceIdOffset], message[8], {}};
    for (std::size_t start = 0; start < kBankNameCharacters; start += kNameCharacters) {
        names.names.push_back(model::nameOfCharacters(std::span(characters).subspan(start, kNameCharacters)));
    }
    return names;
}

}  // namespace orbelune::midi
