// SPDX-License-Identifier: MIT
#include "midi/audition.h"

#include <thread>

namespace orbelune::midi {
namespace {

constexpr std::uint8_t kNoteOn = 0x90;
constexpr std::uint8_t kNoteOff = 0x80;
// How often a held note looks whether it is to be let go early.
constexpr std::chrono::milliseconds kHeldNoteLooks{5};

}  // namespace

bool audition(Link& link, const model::Program& program, std::uint8_t device, const std::optional<TestNote>& note,
              const std::atomic<bool>* cancel) {
    model::Program heard = program.asEditBuffer();
    heard.setDeviceId(device);
    if (!link.send(heard.bytes())) return false;
    if (!note) return true;
    const std::uint8_t channel = device & 0x0F;
    const std::uint8_t on[] = {static_cast<std::uint8_t>(kNoteOn | channel), static_cast<std::uint8_t>(note->note & 0x7F),
                               static_cast<std::uint8_t>(note->velocity & 0x7F)};
    if (!link.send(on)) return false;
    const auto until = std::chrono::steady_clock::now() + note->length;
    while (std::chrono::steady_clock::now() < until && !(cancel && cancel->load())) {
        std::this_thread::sleep_for(kHeldNoteLooks);
    }
    // Let go whatever happened meanwhile: a note left on would hang.
    const std::uint8_t off[] = {static_cast<std::uint8_t>(kNoteOff | channel), on[1], 0};
    return link.send(off);
}

}  // namespace orbelune::midi
