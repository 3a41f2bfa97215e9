// SPDX-License-Identifier: MIT
// A file as Orbelune sees it: how the gate and the loads take it, and what it
// holds once repaired.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/program.h"
#include "sysex/file_check.h"
#include "tools/message.h"

namespace orbelune::cli {

struct ProgramDescription {
    // An edit buffer has neither; a bank byte above 7 has no letter.
    std::optional<char> bankLetter;
    std::optional<int> number;
    model::NameBytes name;  // name bytes as stored
    // As the synth's program screen shows it; nothing where the data stop short.
    std::optional<std::string> category = {};
};

struct FileDescription {
    std::string file;
    std::optional<std::uintmax_t> length;
    // "program", "edit-buffer", "bank", each of them with "padded-" before
    // it when an editor's messages were dropped, or "refused".
    std::string kind;

    // For a refused file: what the Program Changer (up to 313 bytes) or the
    // bank tabs (longer files) would show.
    std::optional<tools::Message> refusal;

    // For an accepted file, after any repair: the first record's device ID,
    // and every program in order.
    int device = 0;
    std::vector<ProgramDescription> programs;

    bool accepted() const { return !refusal.has_value(); }
};

// The file as the gate found it: file is the name the description carries.
FileDescription describeFile(const std::string& file, const sysex::FileCheck& check);

}  // namespace orbelune::cli
