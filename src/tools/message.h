// SPDX-License-Identifier: MIT
// What a routine wants the user to read: the front ends only display it.
#pragma once

#include <string>
#include <string_view>

namespace orbelune::tools {

enum class MessageKind { Success = 1, Warning = 2, Error = 3 };

// Whatever says how something went is read: dropping one is a compile error.
struct [[nodiscard]] Message {
    std::string title;
    std::string text;
    MessageKind kind;
    // The file and the system's reason ("out/x.syx: Permission denied") when
    // the system refused; the command line shows it, the window keeps its
    // own texts. Two messages that read the same are the same message.
    std::string detail = {};

    bool operator==(const Message& other) const {
        return title == other.title && text == other.text && kind == other.kind;
    }
};

// "PATH: reason", the way Unix tools name a file the system refused.
inline std::string systemDetail(const std::string& path, const std::string& reason) {
    return path + ": " + reason;
}

// A text of two lines is one string; the window shows each line on its own.
inline std::string twoLines(std::string_view first, std::string_view second) {
    std::string text{first};
    text += '\n';
    text += second;
    return text;
}

}  // namespace orbelune::tools
