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
    // "program", "edit-buffer", "bank", each of them with "padded-" before
    // it when an editor's messages were dropped, or "refused".
    std::string kind;

    // For a refused file: what the Program Changer (up to 313 bytes) or the
    // bank tabs (longer files) would show.
    std::optional<sysex::Message> refusal;

    // For an accepted file, after any repair.
    std::size_t records = 0;
    // Of the first record; an edit buffer has neither.
    std::optional<char> bank;
    std::optional<int> number;
    int device = 0;
    std::vector<std::string> names;  // name bytes as stored

    bool accepted() const { return !refusal.has_value(); }
};

FileDescription describeFile(const std::string& file);

}  // namespace orbelune::cli
