// SPDX-License-Identifier: MIT
// Names and paths as a terminal may show them: a control code in either
// would reach it as a command.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "model/program.h"

namespace orbelune::cli {

// The name's text, each control code (C0, DEL or C1) shown as "?".
void writePrintableName(model::NameBytes name, std::ostream& out);
void appendPrintableName(model::NameBytes name, std::string& out);
std::string printableName(std::string_view nameBytes);

// The path as given, but for its control codes. C0 and DEL are single bytes;
// C1 is looked for as UTF-8 (C2 80..C2 9F), the encoding of paths here.
std::string printablePath(const std::string& path);

}  // namespace orbelune::cli
