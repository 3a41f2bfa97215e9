// SPDX-License-Identifier: MIT
// "1 file", "2 files": a number with its noun, as people write it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orbelune::tools {

inline std::string counted(std::size_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace orbelune::tools
