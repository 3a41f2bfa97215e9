// SPDX-License-Identifier: MIT
// What a routine wants the user to read: the front ends only display it.
#pragma once

#include <string>
#include <string_view>

namespace orbelune::sysex {

enum class MessageKind { Success = 1, Warning = 2, Error = 3 };

struct Message {
    std::string title;
    std::string text;
    MessageKind kind;

    bool operator==(const Message&) const = default;
};

// A text of two lines is one string; the window shows each line on its own.
inline std::string twoLines(std::string_view first, std::string_view second) {
    std::string text{first};
    text += '\n';
    text += second;
    return text;
}

}  // namespace orbelune::sysex
