// SPDX-License-Identifier: MIT
#include "cli/json_shapes.h"

namespace orbelune::cli {

void writeParameterValue(exporting::JsonWriter& json, const model::ParameterValue& value) {
    json.beginObject();
    json.key("value").number(value.value);
    json.key("text").string(value.text);
    json.endObject();
}

void writeParameterChange(exporting::JsonWriter& json, const model::ParameterChange& change) {
    json.beginObject();
    // parameter is followed without a test, so a change must point at a parameter that is still
    // alive.
    json.key("number").number(change.parameter->number);
    json.key("section").string(change.parameter->section);
    json.key("name").string(change.parameter->name);
    // The key is left open on purpose: the object written by the next call becomes its value, and
    // the same holds for "to".
    json.key("from");
    writeParameterValue(json, change.from);
    json.key("to");
    writeParameterValue(json, change.to);
    json.endObject();
}

}  // namespace orbelune::cli
