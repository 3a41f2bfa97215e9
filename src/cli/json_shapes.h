// SPDX-License-Identifier: MIT
// The one JSON shape of each thing the commands report in more than one
// place, so that a script reads it alike wherever it appears.
#pragma once

#include <cstddef>
#include <string>

#include "export/json.h"
#include "model/parameters.h"

namespace orbelune::cli {

// "file": "bank.syx", "position": 3: where a program is, its position from
// 1, as members of the object that is about it. position: from 0.
void writeProgramPlace(exporting::JsonWriter& json, const std::string& file, std::size_t position);

// {"value": 1, "text": "Triangle"}
void writeParameterValue(exporting::JsonWriter& json, const model::ParameterValue& value);

// {"number": 2, "section": "LFO 1", "name": "LFO 1 waveform",
//  "from": {"value": 1, "text": "Triangle"}, "to": {"value": 2, "text": "Square"}}:
// an edit's change, or what differs between two programs (from A to B).
void writeParameterChange(exporting::JsonWriter& json, const model::ParameterChange& change);

}  // namespace orbelune::cli
