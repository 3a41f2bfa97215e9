// SPDX-License-Identifier: MIT
// Three sounds to tell apart, made from a few settings each: a pad, a bass and
// a drum, their whole sound 0 but for the values named here.
#pragma once

#include "support/dumps.h"

namespace orbelune::testing {

// "Choir", Pad, bank A program 1: LFO 1 rate 101 and triangle, VCF cutoff 101
// with LFO 2 as its LFO, Poly, mod matrix 1 amount +73, FX 1 Chorus and
// FX 2 Chorus-D, byte 241 at 128.
Bytes choirRecord();

// "Synth Bass I", Bass, bank A program 2: LFO 1 rate 133 and triangle, Mono
// oscillator keys, VCF cutoff 52, Unison 6, mod matrix 1 amount 0.
Bytes synthBassRecord();

// "Snare Drum", Perc, bank A program 3: VCF cutoff 216, Mono 6, a sequencer
// of 15 steps whose first is 0, 140 BPM, byte 218 at 100, a space in byte 239.
Bytes snareDrumRecord();

}  // namespace orbelune::testing
