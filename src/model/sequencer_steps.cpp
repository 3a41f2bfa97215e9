// SPDX-License-Identifier: MIT
#include "model/sequencer_steps.h"

#include "model/parameters.h"

namespace orbelune::model {
namespace {

// What the value counts in the label of the run it falls in ("0..31=1..32
// steps": 4 counts 5); nothing when no counted run holds it.
std::optional<int> countOf(const Parameter& parameter, int value) {
    for (const ValueLabel& label : parameter.labels) {
        if (label.firstCount && value >= label.first && value <= label.last) {
            return *label.firstCount + (value - label.first);
        }
    }
    return std::nullopt;
}

// A value with a label of its own ("0=Off", "0=skip step").
bool hasOwnLabel(const Parameter& parameter, int value) {
    for (const ValueLabel& label : parameter.labels) {
        if (!label.firstCount && label.first == value) return true;
    }
    return false;
}

}  // namespace

SequencerSteps sequencerSteps(const Program& program) {
    const std::vector<Parameter>& table = parameterTable();
    const auto valueOf = [&](std::size_t number) { return static_cast<int>(program.parameter(number).value_or(0)); };
    SequencerSteps sequencer;
    // "1=On", as the distance between sounds reads it too.
    sequencer.on = valueOf(kSequencerOnParameter) == 1;
    const int lengthValue = valueOf(kSequencerLengthParameter);
    sequencer.length = countOf(table[kSequencerLengthParameter], lengthValue).value_or(lengthValue);
    for (std::size_t step = 0; step < kSequencerSteps; ++step) {
        SequencerStep& shown = sequencer.steps[step];
        shown.parameter = kFirstSequencerStepParameter + step;
        shown.value = valueOf(shown.parameter);
        shown.skipped = hasOwnLabel(table[shown.parameter], shown.value);
        shown.level = countOf(table[shown.parameter], shown.value).value_or(0);
        shown.played = static_cast<int>(step) < sequencer.length;
    }
    return sequencer;
}

}  // namespace orbelune::model
