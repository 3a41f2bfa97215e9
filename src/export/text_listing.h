// SPDX-License-Identifier: MIT
// A bank's listing as text: one row per program, numbered from 1.
#pragma once

#include <string>
#include <vector>

namespace orbelune::exporting {

// Names are the stored bytes; both files are UTF-8, so a byte of 0x80 or more
// becomes the character of that value. Every line ends with CR LF.

// "k;name" per program, no header. A name holding ";", a double quote or a
// line break is one quoted field with its quotes doubled; any other name is
// written exactly as listed.
std::string csvListing(const std::vector<std::string>& names);

// An HTML 4.01 page with a table of numbers and names; "&", "<", ">" and the
// double quote of a name are written as character references.
std::string htmlListing(const std::vector<std::string>& names);

}  // namespace orbelune::exporting
