// SPDX-License-Identifier: MIT
// A file as Orbelune sees it: how the gate and the loads take it, and what it
// holds once repaired.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sysex/message.h"

namespace orbelune::cli {

struct FileDescription {
    std::string file;
    std::optional<std::uintmax_t> length;
    // "program", "padded-program", "bank", "padded-bank" or "refused".
    std::string kind;

    // For a refused file: what the Program Changer (up to 313 bytes) or the
    // bank tabs (longer files) would show.
    std::optional<sysex::Message> refusal;

    // For an accepted file, after any repair.
    std::size_t records = 0;
    std::optional<char> bank;
    int number = 0;
    int device = 0;
    std::vector<std::string> names;  // name bytes as stored

    bool accepted() const { return !refusal.has_value(); }
};

FileDescription describeFile(const std::string& file);

}  // namespace orbelune::cli
