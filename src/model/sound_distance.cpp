// SPDX-License-Identifier: MIT
#include "model/sound_distance.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace orbelune::model {
namespace {

constexpr std::size_t kSequencerOn = 117;
constexpr std::size_t kSequencerFirst = 118;
constexpr std::size_t kSequencerLast = 154;
constexpr std::size_t kArpeggiatorOn = 155;
constexpr std::size_t kArpeggiatorFirst = 156;
constexpr std::size_t kArpeggiatorLast = 164;
constexpr std::size_t kModSlots = 8;
constexpr std::size_t kFirstModSource = 93;  // then its destination and amount
constexpr std::size_t kFxSlots = 4;
constexpr std::size_t kFirstFxAlgorithm = 166;  // then its 12 parameters
constexpr std::size_t kFxSlotSize = 13;
constexpr std::size_t kFxParameters = 12;

bool routes(const std::uint8_t* sound, std::size_t slot) {
    const std::size_t source = kFirstModSource + 3 * slot;
    return sound[source] != 0 && sound[source + 1] != 0;
}

// The parameters that always count, as runs of numbers: everything but the
// gated groups (the sequencer's on switch, the arpeggiator's and the effects'
// algorithms do count).
struct Run {
    std::size_t first;
    std::size_t last;
};
constexpr Run kAlwaysCounted[] = {{0, kFirstModSource - 1},
                                  {kSequencerOn, kSequencerOn},
                                  {kArpeggiatorOn, kArpeggiatorOn},
                                  {kArpeggiatorLast + 1, kFirstFxAlgorithm},
                                  {kFirstFxAlgorithm + kFxSlotSize, kFirstFxAlgorithm + kFxSlotSize},
                                  {kFirstFxAlgorithm + 2 * kFxSlotSize, kFirstFxAlgorithm + 2 * kFxSlotSize},
                                  {kFirstFxAlgorithm + 3 * kFxSlotSize, kFirstFxAlgorithm + 3 * kFxSlotSize},
                                  {kFirstFxAlgorithm + 4 * kFxSlotSize, kLastSoundParameter}};

// The one place the parts add up, for the lookups of DistanceFrom and the
// direct measure alike: the same parts in the same order give the same sum
// to the last bit. part(p) is parameter p's part for the pair; Sum the type
// the parts add up in. Gives the sum and the number of parameters counted.
template <typename Sum, typename Part>
std::pair<Sum, std::size_t> sumOfCounted(const std::uint8_t* a, const std::uint8_t* b, Part part) {
    Sum sum = 0;
    std::size_t counted = 0;
    const auto add = [&](std::size_t first, std::size_t last) {
        for (std::size_t p = first; p <= last; ++p) sum += part(p);
        counted += last - first + 1;
    };
    for (const Run& run : kAlwaysCounted) add(run.first, run.last);
    if (a[kSequencerOn] == 1 || b[kSequencerOn] == 1) add(kSequencerFirst, kSequencerLast);
    if (a[kArpeggiatorOn] == 1 || b[kArpeggiatorOn] == 1) add(kArpeggiatorFirst, kArpeggiatorLast);
    for (std::size_t slot = 0; slot < kModSlots; ++slot) {
        if (routes(a, slot) || routes(b, slot)) add(kFirstModSource + 3 * slot, kFirstModSource + 3 * slot + 2);
    }
    for (std::size_t slot = 0; slot < kFxSlots; ++slot) {
        const std::size_t algorithm = kFirstFxAlgorithm + kFxSlotSize * slot;
        if (a[algorithm] != 0 && a[algorithm] == b[algorithm]) add(algorithm + 1, algorithm + kFxParameters);
    }
    return {sum, counted};
}

template <typename Part>
double meanOfCounted(const std::uint8_t* a, const std::uint8_t* b, Part part) {
    const auto [sum, counted] = sumOfCounted<double>(a, b, part);
    return counted == 0 ? 0.0 : sum / static_cast<double>(counted);
}

// A part in whole steps of 1/kSteps, rounded to the nearest: within half a
// step of the part, so a mean of such parts is within half a step of the
// mean of the parts.
constexpr double kSteps = 65535;

}  // namespace

SoundBytes soundBytesOf(std::span<const std::uint8_t> data) {
    SoundBytes sound{};
    std::copy_n(data.begin(), std::min(data.size(), sound.size()), sound.begin());
    return sound;
}

SoundBytes soundBytesOf(const Program& program) { return soundBytesOf(program.data()); }

bool isLabelledValue(const Parameter& parameter, int value) {
    return std::any_of(parameter.labels.begin(), parameter.labels.end(), [value](const ValueLabel& label) {
        return label.first == label.last && label.first == value;
    });
}

double parameterDistance(const Parameter& parameter, int a, int b) {
    if (a == b) return 0.0;
    if (isLabelledValue(parameter, a) || isLabelledValue(parameter, b)) return 1.0;
    const int range = parameter.max - parameter.min;
    if (range <= 0) return 1.0;
    return std::min(1.0, static_cast<double>(std::abs(a - b)) / static_cast<double>(range));
}

double soundDistance(const SoundBytes& a, const SoundBytes& b) {
    const std::vector<Parameter>& table = parameterTable();
    return meanOfCounted(a.data(), b.data(), [&](std::size_t p) { return parameterDistance(table[p], a[p], b[p]); });
}

double soundDistance(const Program& a, const Program& b) { return soundDistance(soundBytesOf(a), soundBytesOf(b)); }

DistanceFrom::DistanceFrom(const SoundBytes& sound)
    : sound_(sound), parts_(kSoundParameterCount * 256), steps_(kSoundParameterCount * 256) {
    const std::vector<Parameter>& table = parameterTable();
    for (std::size_t p = 0; p < kSoundParameterCount; ++p) {
        for (int value = 0; value < 256; ++value) {
            const double part = parameterDistance(table[p], sound[p], value);
            parts_[p * 256 + value] = part;
            steps_[p * 256 + value] = static_cast<std::uint16_t>(std::lround(part * kSteps));
        }
    }
}

double DistanceFrom::roughlyTo(const std::uint8_t* other) const {
    const auto [sum, counted] =
        sumOfCounted<std::uint32_t>(sound_.data(), other, [&](std::size_t p) { return steps_[p * 256 + other[p]]; });
    return counted == 0 ? 0.0 : static_cast<double>(sum) / (kSteps * static_cast<double>(counted));
}

double DistanceFrom::to(const std::uint8_t* other) const {
    return meanOfCounted(sound_.data(), other, [&](std::size_t p) { return parts_[p * 256 + other[p]]; });
}

bool DistanceFrom::couldBeWithin(const std::uint8_t* other, double limit) const {
    // The parameters that always count give a floor: at most all the
    // parameters count, and the others only add. Each part kept in steps is
    // within half a step of its own, which the floor allows for.
    const double most = limit * kSteps * static_cast<double>(kSoundParameterCount);
    std::uint32_t sum = 0;
    std::size_t added = 0;
    for (const Run& run : kAlwaysCounted) {
        for (std::size_t p = run.first; p <= run.last; ++p) {
            sum += steps_[p * 256 + other[p]];
            // Most pairs are far apart: a look now and then ends them early.
            if (++added % 8 == 0 && static_cast<double>(sum) - 0.5 * static_cast<double>(added) > most) return false;
        }
    }
    return static_cast<double>(sum) - 0.5 * static_cast<double>(added) <= most;
}

}  // namespace orbelune::model
