// SPDX-License-Identifier: MIT
// Programs grouped by sound, across any number of files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace orbelune::tools {

struct ProgramPlace {
    std::filesystem::path file;
    std::size_t position;  // from 0
    std::string name;      // as stored
};

struct SoundGroup {
    std::uint64_t sound;
    std::vector<ProgramPlace> places;
};

class DuplicateFinder {
public:
    void add(std::uint64_t sound, ProgramPlace place);
    // The sounds found in more than one place, each with its places in the
    // order they were added, the groups in the order of their first place.
    std::vector<SoundGroup> groups() const;

private:
    std::map<std::uint64_t, std::size_t> groupOfSound_;
    std::vector<SoundGroup> all_;
};

}  // namespace orbelune::tools
