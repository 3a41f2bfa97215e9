// SPDX-License-Identifier: MIT
// orbelune-cli mutate and blend: new sounds made from a program, or from two.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_files.h"
#include "cli/report.h"

namespace orbelune::cli {

struct Mutating {
    // FILE or FILE:N, N from 1; standard input as "-" or "-:N".
    std::string place;
    std::string amount;  // 0 to 100, a percent
    std::optional<std::uint64_t> seed;
    std::size_t count = 1;
    std::vector<std::string> locks;  // sections or parameters
    std::filesystem::path destination;
    bool json = false;
};

struct Blending {
    // A and B, each FILE or FILE:N; one of them standard input at most.
    std::vector<std::string> places;
    std::optional<std::string> at;  // 0 to 1
    std::optional<std::size_t> steps;
    std::vector<std::string> locks;
    std::filesystem::path destination;
    bool json = false;
};

// The most programs one command makes: a bank's worth.
inline constexpr std::size_t kMostMade = 128;

int runMutate(const Mutating& m, CommandFiles& files);
int runBlend(const Blending& b, CommandFiles& files);

}  // namespace orbelune::cli
