// SPDX-License-Identifier: MIT
// What a panel draws of LFO 1 or LFO 2: its waveform over one cycle, and the
// values of its rate, delay and sync beside it.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "model/program.h"

namespace orbelune::model {

enum class Lfo { One, Two };

// The numbers of one LFO's parameters: LFO 1's from 0, LFO 2's from 7.
struct LfoParameters {
    std::size_t rate;
    std::size_t delay;
    std::size_t waveform;
    std::size_t keySync;
    std::size_t tempoSync;
    std::size_t monoOrSpread;
    std::size_t slew;
};
LfoParameters lfoParameters(Lfo lfo);

// A point of one cycle: the phase from 0 to 1, the level from -1 to +1.
struct LfoPoint {
    double phase = 0;
    double level = 0;
    bool operator==(const LfoPoint&) const = default;
};

// A sine drawn as this many straight pieces; the other waveforms need fewer
// points (a square's edge is two points at one phase).
inline constexpr std::size_t kSinePieces = 32;
inline constexpr std::size_t kMostLfoPoints = kSinePieces + 1;

struct LfoShape {
    // The waveform's value, shown by its parameter's text; a value the table
    // names no waveform for draws nothing.
    int waveform = 0;
    int rate = 0;
    int delay = 0;
    bool keySync = false;
    bool tempoSync = false;

    std::array<LfoPoint, kMostLfoPoints> points{};
    std::size_t pointCount = 0;
    std::span<const LfoPoint> cycle() const { return {points.data(), pointCount}; }
};

// Sample and hold and sample and glide draw the same eight random-looking
// levels, held or joined, the same on every redraw.
inline constexpr std::array<double, 8> kSampledLevels{0.5, -0.75, 1.0, -0.25, 0.25, -1.0, 0.75, -0.5};

// Nothing is allocated: a panel asks for it on every redraw.
LfoShape lfoShape(const Program& program, Lfo lfo);

}  // namespace orbelune::model
