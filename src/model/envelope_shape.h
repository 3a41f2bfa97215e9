// SPDX-License-Identifier: MIT
// What a panel draws of one of the three envelopes: its curve as points, in
// the panel's own units, from the program's attack, decay, sustain, release
// and curve parameters, and the handles a drag moves them by.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "model/parameters.h"
#include "model/program.h"

namespace orbelune::model {

enum class Envelope { Vca, Vcf, Mod };
inline constexpr std::array<Envelope, 3> kEnvelopes{Envelope::Vca, Envelope::Vcf, Envelope::Mod};

// The numbers of one envelope's parameters, in the order the table keeps
// them: the VCA envelope's from 53, the VCF's from 62, the mod envelope's
// from 71.
struct EnvelopeParameters {
    std::size_t attack;
    std::size_t decay;
    std::size_t sustain;
    std::size_t release;
    std::size_t trigger;
    std::size_t attackCurve;
    std::size_t decayCurve;
    std::size_t sustainCurve;
    std::size_t releaseCurve;
};
EnvelopeParameters envelopeParameters(Envelope envelope);

// The panel's units are the sliders' own: a stage takes as much time as its
// slider's value (0 to 255), and a level runs from the floor (0) to the top
// (255), where the attack ends. The sustain is held for a fixed time, since
// it lasts as long as the key.
inline constexpr double kEnvelopeTop = 255;
inline constexpr double kSustainHold = 64;
// A curve of this value draws its stage straight; below it a stage starts
// slowly and ends fast, above it the other way round. The synth's own
// drawing of the curves is not confirmed.
inline constexpr int kStraightCurve = 128;

struct EnvelopePoint {
    double time = 0;
    double level = 0;
    bool operator==(const EnvelopePoint&) const = default;
};

// Each stage that moves (attack, decay, release) is drawn as this many
// straight pieces, so that its curve shows.
inline constexpr std::size_t kPiecesPerStage = 16;
inline constexpr std::size_t kEnvelopePointCount = 1 + 3 * kPiecesPerStage + 1;

struct EnvelopeShape {
    // From the key down at (0, 0) through the attack, the decay, the sustain
    // held and the release back to the floor.
    std::array<EnvelopePoint, kEnvelopePointCount> points{};
    // Where the handles sit: the attack's end (dragged sideways it sets the
    // attack), the decay's end (sideways the decay, up and down the
    // sustain), the release's end (sideways the release).
    EnvelopePoint peak;
    EnvelopePoint sustainStart;
    EnvelopePoint releaseStart;
    EnvelopePoint end;
    // The trigger mode's value, shown by its parameter's text.
    int trigger = 0;
    // The sustain curve's value: the sustain is drawn level whatever it is.
    int sustainCurve = kStraightCurve;

    std::span<const EnvelopePoint> attackPoints() const { return {points.data(), kPiecesPerStage + 1}; }
    std::span<const EnvelopePoint> decayPoints() const { return {points.data() + kPiecesPerStage, kPiecesPerStage + 1}; }
    std::span<const EnvelopePoint> releasePoints() const {
        return {points.data() + 2 * kPiecesPerStage + 1, kPiecesPerStage + 1};
    }
};

// How far a stage has gone, 0 to 1, at a fraction of its time, for a curve
// value: straight at kStraightCurve, bent more the farther from it.
double curvedFraction(double timeFraction, int curve);

// Nothing is allocated: a panel asks for it on every redraw.
EnvelopeShape envelopeShape(const Program& program, Envelope envelope);

}  // namespace orbelune::model
