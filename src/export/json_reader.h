// SPDX-License-Identifier: MIT
// JSON read back: what Orbelune's own files of JSON hold (the library's
// marks), taken from a user's disk and so checked to the last byte.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/result.h"

namespace orbelune::exporting {

struct JsonMember;

struct JsonValue {
    enum class Kind { Null, Boolean, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    // A string: UTF-8, but for a byte of no character that the writer
    // gives as \uDCXX, which is that byte again.
    std::string text;
    std::vector<JsonValue> items;
    std::vector<JsonMember> members;

    // The member of an object by its key; nothing when there is none.
    const JsonValue* member(std::string_view key) const;
};

struct JsonMember {
    std::string key;
    JsonValue value;
};

// The text's one value, or why it is not JSON ("at byte 12: ..."). The text
// is UTF-8; no object has a key twice; arrays and objects nest at most
// kDeepest levels, so that no text can exhaust the stack.
model::Result<JsonValue, std::string> readJson(std::string_view text);
inline constexpr int kDeepest = 64;

}  // namespace orbelune::exporting
