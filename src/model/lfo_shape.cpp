// SPDX-License-Identifier: MIT
#include "model/lfo_shape.h"

#include <cmath>
#include <numbers>

namespace orbelune::model {
namespace {

// Reads one LFO's values from a program and turns its waveform number into the points of a single
// cycle. lfoShape finds the parameter numbers through lfoParameters and copies the values, then
// drawWaveform appends points to the same shape, so the waveform must be set before it runs. A
// parameter the program gives no value for counts as 0, which for the waveform means a sine.
constexpr std::size_t kLfoParameterCount = 7;

// The waveforms by their values in the table.
enum Waveform : int { Sine = 0, Triangle, Square, RampUp, RampDown, SampleAndHold, SampleAndGlide };

class Drawing {
public:
    explicit Drawing(LfoShape& shape) : shape_(shape) {}
    // Callers must stay within kMostLfoPoints: the sine fills all 33 places with its 32 pieces and
    // closing point, sample and hold takes 16.
    void add(double phase, double level) { shape_.points[shape_.pointCount++] = {phase, level}; }

private:
    LfoShape& shape_;
};

void drawWaveform(LfoShape& shape) {
    Drawing drawing(shape);
    const std::size_t samples = kSampledLevels.size();
    switch (shape.waveform) {
        case Sine:
            for (std::size_t piece = 0; piece <= kSinePieces; ++piece) {
                const double phase = static_cast<double>(piece) / kSinePieces;
                drawing.add(phase, std::sin(2 * std::numbers::pi * phase));
            }
            break;
        case Triangle:
            drawing.add(0, 0);
            drawing.add(0.25, 1);
            drawing.add(0.75, -1);
            drawing.add(1, 0);
            break;
        case Square:
            drawing.add(0, 1);
            drawing.add(0.5, 1);
            drawing.add(0.5, -1);
            drawing.add(1, -1);
            break;
        case RampUp:
            drawing.add(0, -1);
            drawing.add(1, 1);
            break;
        case RampDown:
            drawing.add(0, 1);
            drawing.add(1, -1);
            break;
        case SampleAndHold:
            for (std::size_t step = 0; step < samples; ++step) {
                drawing.add(static_cast<double>(step) / samples, kSampledLevels[step]);
                // The second point holds the level to the step's end: step 1 stays at -0.75 from
                // 0.125 to 0.25, where step 2 starts at 1.0 and so draws the jump.
                drawing.add(static_cast<double>(step + 1) / samples, kSampledLevels[step]);
            }
            break;
        case SampleAndGlide:
            // Back to the first level at the cycle's end, as the next cycle
            // glides on from there.
            for (std::size_t step = 0; step <= samples; ++step) {
                drawing.add(static_cast<double>(step) / samples, kSampledLevels[step % samples]);
            }
            break;
        default:
            break;
    }
}

}  // namespace

LfoParameters lfoParameters(Lfo lfo) {
    // Lfo::Two gives 7 * 1 = 7, so its waveform is number 9. The list below fills LfoParameters by
    // position and has to follow the order of its fields.
    const std::size_t first = kLfoParameterCount * static_cast<std::size_t>(lfo);
    return {first, first + 1, first + 2, first + 3, first + 4, first + 5, first + 6};
}

LfoShape lfoShape(const Program& program, Lfo lfo) {
    const LfoParameters numbers = lfoParameters(lfo);
    const auto valueOf = [&](std::size_t number) { return static_cast<int>(program.parameter(number).value_or(0)); };
    LfoShape shape;
    shape.waveform = valueOf(numbers.waveform);
    shape.rate = valueOf(numbers.rate);
    shape.delay = valueOf(numbers.delay);
    shape.keySync = valueOf(numbers.keySync) != 0;
    shape.tempoSync = valueOf(numbers.tempoSync) != 0;
    drawWaveform(shape);
    return shape;
}

}  // namespace orbelune::model
