// SPDX-License-Identifier: MIT
#include "cli/json_shapes.h"

namespace orbelune::cli {

// Writes pieces of JSON through the caller's writer: writeProgramPlace adds members to an object
// already open, while the other two write a whole object, a change holding a value for each side.
void writeProgramPlace(exporting::JsonWriter& json, const std::string& file, std::size_t position) {
    json.key("file").string(file);
    json.key("position").number(position + 1);
}

void writeParameterValue(exporting::JsonWriter& json, const model::ParameterValue& value) {
    json.beginObject();
    json.key("value").number(value.value);
    json.key("text").string(value.text);
    json.endObject();
}

void writeParameterChange(exporting::JsonWriter& json, const model::ParameterChange& change) {
    json.beginObject();
    // change.parameter is read without a test, so it must be set even when a side is absent.
    json.key("number").number(change.parameter->number);
    json.key("section").string(change.parameter->section);
    json.key("name").string(change.parameter->name);
    // null on the side whose data do not reach the parameter.
    json.key("from");
    if (change.from) writeParameterValue(json, *change.from); else json.null();
    json.key("to");
    if (change.to) writeParameterValue(json, *change.to); else json.null();
    json.endObject();
}

}  // namespace orbelune::cli
