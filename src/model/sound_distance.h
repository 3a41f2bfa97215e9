// SPDX-License-Identifier: MIT
// How far apart two sounds are: 0 for the same sound, whatever the names,
// banks and numbers, up to 1 for sounds that share nothing. Only what can be
// heard counts: each parameter of the sound (data bytes 0 to 222) by its
// kind in the parameter table, the control sequencer's and arpeggiator's
// settings only where one of the two has them on, a mod matrix slot only
// where one of the two routes it, an effect's parameters only where both
// run the same effect there.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "model/parameters.h"
#include "model/program.h"

namespace orbelune::model {

// The bytes a distance reads: the sound's parameters, 0 to 222.
inline constexpr std::size_t kSoundParameterCount = kLastSoundParameter + 1;
using SoundBytes = std::array<std::uint8_t, kSoundParameterCount>;

// The sound's parameters of data bytes as a program holds them. Every
// accepted dump reaches them all (the older protocol lacks only bytes 242 to
// 244, which are not the sound); data that stop short read as 0 from there.
SoundBytes soundBytesOf(std::span<const std::uint8_t> data);
SoundBytes soundBytesOf(const Program& program);

// Whether the table gives this value a label of its own ("0=Off",
// "0=None", "0=skip step"). A value inside a run counted in its label
// ("1..255=-127..+127") is not labelled by it: its neighbours are near it.
bool isLabelledValue(const Parameter& parameter, int value);

// One parameter's part, 0 to 1: 0 for the same value, 1 where either value
// is labelled, else the values' difference over the parameter's range, at
// most 1.
double parameterDistance(const Parameter& parameter, int a, int b);

// The mean of the parameters' parts over those that count for the pair; 0
// when none does. Symmetric.
double soundDistance(const SoundBytes& a, const SoundBytes& b);
double soundDistance(const Program& a, const Program& b);

// One sound measured against many: each parameter's part worked out once
// for every value the other may hold, so that a measure is a lookup per
// parameter. Gives exactly what soundDistance gives.
class DistanceFrom {
public:
    explicit DistanceFrom(const SoundBytes& sound);

    double to(const SoundBytes& other) const { return to(other.data()); }
    // The sound's kSoundParameterCount bytes at `other`, as packed rows hold them.
    double to(const std::uint8_t* other) const;

    // The distance within kRoughness, from parts kept in 16 bits: a quarter
    // of the table, so that it stays in the processor's nearest cache, and
    // sums of whole numbers. A scan measures exactly only the sounds this
    // finds near enough.
    double roughlyTo(const std::uint8_t* other) const;
    static constexpr double kRoughness = 0.5 / 65535 + 1e-12;
    // False only for a sound sure to be farther than limit, known from the
    // parameters that always count, most often from the first few of them:
    // what a search among many pairs for the near ones asks first.
    bool couldBeWithin(const std::uint8_t* other, double limit) const;

private:
    SoundBytes sound_;
    // By parameter, then by the other's value.
    std::vector<double> parts_;
    std::vector<std::uint16_t> steps_;
};

}  // namespace orbelune::model
