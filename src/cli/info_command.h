// SPDX-License-Identifier: MIT
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/file_description.h"
#include "cli/report.h"

namespace orbelune::cli {

// One JSON array, one object per file in the given order.
void writeInfoJson(const std::vector<FileDescription>& files, std::ostream& out);

// A block per file: what it is, then its program names numbered from 1.
void writeInfoTable(const std::vector<FileDescription>& files, std::ostream& out);

// Describes the files to out; 0 when all were accepted, 1 when any was refused.
int runInfo(const std::vector<std::string>& files, bool json, Console& console);

}  // namespace orbelune::cli
