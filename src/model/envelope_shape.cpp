// SPDX-License-Identifier: MIT
#include "model/envelope_shape.h"

#include <cmath>

namespace orbelune::model {
namespace {

constexpr std::size_t kFirstEnvelopeParameter = 53;  // the VCA envelope's attack
constexpr std::size_t kEnvelopeParameterCount = 9;

// A curve's bend as a power of the time fraction: 1 at the straight value,
// 4 at 0 and a quarter at 256, so that each 64 steps double or halve it.
double curvePower(int curve) { return std::exp2(static_cast<double>(kStraightCurve - curve) / 64.0); }

int valueOf(const Program& program, std::size_t number) { return program.parameter(number).value_or(0); }

// The stage from one point to another in kPiecesPerStage pieces, written
// from `at` on; gives where the next stage starts.
std::size_t drawStage(std::array<EnvelopePoint, kEnvelopePointCount>& points, std::size_t at, EnvelopePoint from,
                      EnvelopePoint to, int curve) {
    for (std::size_t piece = 0; piece <= kPiecesPerStage; ++piece) {
        const double fraction = static_cast<double>(piece) / kPiecesPerStage;
        points[at + piece] = {from.time + (to.time - from.time) * fraction,
                              from.level + (to.level - from.level) * curvedFraction(fraction, curve)};
    }
    return at + kPiecesPerStage;
}

}  // namespace

EnvelopeParameters envelopeParameters(Envelope envelope) {
    const std::size_t first = kFirstEnvelopeParameter + kEnvelopeParameterCount * static_cast<std::size_t>(envelope);
    return {first, first + 1, first + 2, first + 3, first + 4, first + 5, first + 6, first + 7, first + 8};
}

double curvedFraction(double timeFraction, int curve) {
    if (timeFraction <= 0) return 0;
    if (timeFraction >= 1) return 1;
    return std::pow(timeFraction, curvePower(curve));
}

EnvelopeShape envelopeShape(const Program& program, Envelope envelope) {
    const EnvelopeParameters numbers = envelopeParameters(envelope);
    EnvelopeShape shape;
    const double sustain = valueOf(program, numbers.sustain);
    shape.peak = {static_cast<double>(valueOf(program, numbers.attack)), kEnvelopeTop};
    shape.sustainStart = {shape.peak.time + valueOf(program, numbers.decay), sustain};
    shape.releaseStart = {shape.sustainStart.time + kSustainHold, sustain};
    shape.end = {shape.releaseStart.time + valueOf(program, numbers.release), 0};
    shape.trigger = valueOf(program, numbers.trigger);
    shape.sustainCurve = program.parameter(numbers.sustainCurve).value_or(kStraightCurve);

    std::size_t at = drawStage(shape.points, 0, {0, 0}, shape.peak, valueOf(program, numbers.attackCurve));
    at = drawStage(shape.points, at, shape.peak, shape.sustainStart, valueOf(program, numbers.decayCurve));
    // The sustain held is the one straight piece between the decay's end
    // and the release's start.
    drawStage(shape.points, at + 1, shape.releaseStart, shape.end, valueOf(program, numbers.releaseCurve));
    return shape;
}

}  // namespace orbelune::model
