// SPDX-License-Identifier: MIT
// A command's result printed one of two ways, as text for a person or as
// JSON for a script: the command makes the result once, and its two
// formatters print it.
#pragma once

#include <ostream>

#include "export/json.h"

namespace orbelune::cli {

template <typename Result>
struct Formatters {
    void (*text)(const Result& result, std::ostream& out);
    void (*json)(const Result& result, exporting::JsonWriter& json);
};

template <typename Result>
void print(const Result& result, const Formatters<Result>& formatters, bool asJson, std::ostream& out) {
    if (!asJson) return formatters.text(result, out);
    exporting::JsonWriter json(out);
    formatters.json(result, json);
    out << "\n";
}

}  // namespace orbelune::cli
