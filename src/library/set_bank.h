// SPDX-License-Identifier: MIT
// A set of the library as a bank: slot N holds the set's sound N, taken from
// a file that still holds it, numbered and lettered as a bank editor saves.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "library/library.h"
#include "model/bank.h"
#include "model/bank_document.h"

namespace orbelune::library {

struct SetAsBank {
    model::Bank bank;
    // The positions (from 0) whose sound no file holds any more as a program
    // a bank can take, with the sound as the set keeps it: their slots are
    // left empty.
    std::vector<std::pair<std::size_t, SetSound>> missing;
    // The files the programs were read from.
    std::vector<std::filesystem::path> files;
};

// The set's sounds as programs, slot N holding sound N: each taken from the
// first place the library knows whose file still holds it as a program a
// bank can take, else left empty and named.
struct SetAsSlots {
    std::vector<model::Slot> programs;
    std::vector<std::pair<std::size_t, SetSound>> missing;
    // The files the programs were read from, each once.
    std::vector<std::filesystem::path> files;
};

// Nothing for a set that is not there.
std::optional<SetAsSlots> slotsOfSet(Library& index, const std::string& name);
std::optional<SetAsBank> bankOfSet(Library& index, const std::string& name, std::uint8_t bankByte);

}  // namespace orbelune::library
