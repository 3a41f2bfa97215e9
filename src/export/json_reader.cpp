// SPDX-License-Identifier: MIT
#include "export/json_reader.h"

#include <charconv>
#include <cstdlib>
#include <optional>
#include <unordered_set>

#include "model/utf8.h"

namespace orbelune::exporting {
namespace {

// Parses a JSON text by recursive descent into one tree of JsonValue. readJson runs a Reader,
// whose value() looks at the first character and hands over to the parser for that kind; objects
// and arrays call value() again with a depth one higher. They all share the cursor at_, which only
// moves forward and stays within the text. A failure at any level throws NotJson with a zero-based
// offset, and readJson turns it into the error message, so a caller gets the whole tree or a
// reason, not a part of a tree.
struct NotJson {
    std::size_t at;
    std::string why;
};

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    JsonValue document() {
        JsonValue value = this->value(0);
        skipSpace();
        // Without this check a valid start would be enough: "1 2" would be read as 1.
        if (at_ != text_.size()) fail("more after the value");
        return value;
    }

private:
    [[noreturn]] void fail(std::string why) const { failAt(at_, std::move(why)); }
    [[noreturn]] static void failAt(std::size_t at, std::string why) { throw NotJson{at, std::move(why)}; }

    void skipSpace() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) {
            ++at_;
        }
    }

    // Moves the cursor only on a match, so calls can be chained as alternatives. At the end of the
    // text the piece compared is empty or too short, and the answer is false.
    bool takes(std::string_view word) {
        if (text_.substr(at_, word.size()) != word) return false;
        at_ += word.size();
        return true;
    }

    // depth is how many arrays and objects hold the value.
    JsonValue value(int depth) {
        skipSpace();
        if (at_ == text_.size()) fail("a value was expected");
        JsonValue value;
        const char c = text_[at_];
        // The outermost value has depth 0, so 64 brackets may be open at once and the 65th is
        // refused; a string or number inside the 64th is still read.
        if ((c == '{' || c == '[') && depth == kDeepest) fail("nested too deep");
        if (c == '{') return object(depth);
        if (c == '[') return array(depth);
        if (c == '"') {
            value.kind = JsonValue::Kind::String;
            value.text = string();
        } else if (takes("true") || takes("false")) {
            value.kind = JsonValue::Kind::Boolean;
            // The word is already passed, so its last two letters tell which it was: "true" ends
            // in "ue", "false" in "se".
            value.boolean = text_[at_ - 1] == 'e' && text_[at_ - 2] == 'u';
        } else if (takes("null")) {
            value.kind = JsonValue::Kind::Null;
        } else {
            // Whatever starts no other kind comes here too: number() refuses a stray letter or
            // bracket as "not a value".
            value.kind = JsonValue::Kind::Number;
            value.number = number();
        }
        return value;
    }

    JsonValue object(int depth) {
        JsonValue value;
        value.kind = JsonValue::Kind::Object;
        ++at_;
        skipSpace();
        if (takes("}")) return value;
        // Readers differ on which of two members of one key is meant: a text
        // that has two means nothing for certain.
        std::unordered_set<std::string> keys;
        for (;;) {
            skipSpace();
            if (at_ == text_.size() || text_[at_] != '"') fail("a key was expected");
            // Kept because string() moves the cursor past the key, and a repeated key is reported
            // where it starts.
            const std::size_t keyAt = at_;
            std::string key = string();
            if (!keys.insert(key).second) failAt(keyAt, "a key given twice");
            skipSpace();
            if (!takes(":")) fail("\":\" was expected");
            value.members.push_back({std::move(key), this->value(depth + 1)});
            skipSpace();
            if (takes("}")) return value;
            if (!takes(",")) fail("\",\" or \"}\" was expected");
        }
    }

    JsonValue array(int depth) {
        JsonValue value;
        value.kind = JsonValue::Kind::Array;
        ++at_;
        skipSpace();
        if (takes("]")) return value;
        // After a comma the loop needs another value, so "[1,]" fails at the closing bracket.
        for (;;) {
            value.items.push_back(this->value(depth + 1));
            skipSpace();
            if (takes("]")) return value;
            if (!takes(",")) fail("\",\" or \"]\" was expected");
        }
    }

    unsigned hexQuad() {
        if (at_ + 4 > text_.size()) fail("four hex digits were expected");
        unsigned value = 0;
        const auto [end, error] = std::from_chars(text_.data() + at_, text_.data() + at_ + 4, value, 16);
        // from_chars stops quietly at the first character that is no hex digit: for "12G4" it
        // succeeds with 0x12, and only the end pointer shows that two digits are missing.
        if (error != std::errc() || end != text_.data() + at_ + 4) fail("four hex digits were expected");
        at_ += 4;
        return value;
    }

    std::string string() {
        ++at_;  // the opening quote
        std::string out;
        for (;;) {
            if (at_ == text_.size()) fail("the string does not end");
            const auto c = static_cast<unsigned char>(text_[at_]);
            if (c < 0x20) fail("a control character in a string");
            ++at_;
            if (c == '"') return out;
            if (c >= 0x80) {
                // The cursor has already passed the first byte, hence the steps back by one here
                // and the length less one below.
                const std::optional<model::Utf8Character> character = model::firstUtf8Character(text_.substr(at_ - 1));
                if (!character) failAt(at_ - 1, "a byte that is not UTF-8");
                out.append(text_.substr(at_ - 1, character->length));
                at_ += character->length - 1;
                continue;
            }
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            if (at_ == text_.size()) fail("the string does not end");
            const std::size_t escape = at_ - 1;
            const char escaped = text_[at_++];
            switch (escaped) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    char32_t code = hexQuad();
                    // A high surrogate is half a character and must be followed at once by an
                    // escaped low one. D83D with DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                    // 0x1F600. As the pair is taken here, a low half in DC80 to DCFF is not
                    // mistaken for a lone byte.
                    if (code >= 0xD800 && code <= 0xDBFF) {
                        if (!takes("\\u")) fail("a lone surrogate");
                        const char32_t low = hexQuad();
                        if (low < 0xDC00 || low > 0xDFFF) fail("a lone surrogate");
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    } else if (code >= 0xDC80 && code <= 0xDCFF) {
                        // A byte of no character, as the writer gives it
                        // (and Python's "surrogateescape"): the byte again.
                        out += static_cast<char>(code - 0xDC00);
                        break;
                    } else if (code >= 0xDC00 && code <= 0xDFFF) {
                        fail("a lone surrogate");
                    }
                    model::appendUtf8(out, code);
                    break;
                }
                default: failAt(escape, "an unknown escape");
            }
        }
    }

    double number() {
        // JSON's own grammar, checked before the standard library reads it.
        const std::size_t start = at_;
        takes("-");
        const auto digits = [&] {
            const std::size_t from = at_;
            while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
            return at_ - from;
        };
        const std::size_t whole = digits();
        // JSON allows no leading zero: "0" and "0.5" pass, "012" is refused. A lone "-" has no
        // digits and fails as well.
        if (whole == 0 || (whole > 1 && text_[at_ - whole] == '0')) failAt(start, "not a value");
        if (takes(".") && digits() == 0) fail("digits were expected after \".\"");
        if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
            ++at_;
            if (!takes("+")) takes("-");
            if (digits() == 0) fail("digits were expected in the exponent");
        }
        // strtod needs a terminating zero, which a view into the text does not have, so the
        // checked characters are copied first.
        const std::string written(text_.substr(start, at_ - start));
        return std::strtod(written.c_str(), nullptr);
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace

// A linear search in the order of the text. A value that is not an object has no members and gives
// null; the pointer is into this value, so it lasts only as long as the members stay unchanged.
const JsonValue* JsonValue::member(std::string_view key) const {
    for (const JsonMember& member : members) {
        if (member.key == key) return &member.value;
    }
    return nullptr;
}

model::Result<JsonValue, std::string> readJson(std::string_view text) {
    try {
        return Reader(text).document();
    } catch (const NotJson& error) {
        // Offsets are counted from 0 inside and from 1 in the message: an empty text fails "at
        // byte 1".
        return "at byte " + std::to_string(error.at + 1) + ": " + error.why;
    }
}

}  // namespace orbelune::exporting
