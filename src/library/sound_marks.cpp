// SPDX-License-Identifier: MIT
#include "library/sound_marks.h"

#include <algorithm>
#include <cstdint>

namespace orbelune::library {
namespace {

// The lower case of a letter that has one, as Unicode's simple mapping gives
// it for ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic.
char32_t lowerOf(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 0x20;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    if (c >= 0x100 && c <= 0x17F) {
        // Pairs, upper then lower, with two runs that pair the other way.
        if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
        if (c == 0x178) return 0xFF;
        const bool oddPairs = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        return oddPairs ? (c % 2 == 1 ? c + 1 : c) : (c % 2 == 0 ? c + 1 : c);
    }
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20;
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;
    return c;
}

// The next character of UTF-8 text, and how many bytes it took; a byte that
// starts no character is itself.
std::pair<char32_t, std::size_t> nextCharacter(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    const std::size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
    if (length == 0 || length > text.size()) return {lead, 1};
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return {lead, 1};
        c = c << 6 | (byte(i) & 0x3F);
    }
    return {c, length};
}

void appendUtf8(std::string& text, char32_t c) {
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | c >> 6);
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += static_cast<char>(0xE0 | c >> 12);
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | c >> 18);
        text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string foldedTag(std::string_view tag) {
    std::string folded;
    folded.reserve(tag.size());
    while (!tag.empty()) {
        const auto [c, length] = nextCharacter(tag);
        if (length == 1 && c >= 0x80) {
            // Not UTF-8: kept as the byte it is.
            folded += tag.front();
        } else {
            appendUtf8(folded, lowerOf(c));
        }
        tag.remove_prefix(length);
    }
    return folded;
}

std::optional<std::string> refusalOfTag(std::string_view tag) {
    if (tag.empty()) return "a tag cannot be empty";
    if (tag.front() == ' ' || tag.back() == ' ') return "a tag has no space at either end";
    if (tag.size() > kLongestTag) return "a tag is at most " + std::to_string(kLongestTag) + " bytes long";
    if (std::any_of(tag.begin(), tag.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; })) {
        return "a tag holds no control character";
    }
    return std::nullopt;
}

SoundMarks mergedMarks(const SoundMarks& ours, const SoundMarks& theirs) {
    SoundMarks merged = ours;
    merged.favourite = ours.favourite || theirs.favourite;
    merged.hidden = ours.hidden || theirs.hidden;
    for (const std::string& tag : theirs.tags) {
        const std::string folded = foldedTag(tag);
        if (std::none_of(merged.tags.begin(), merged.tags.end(),
                         [&](const std::string& kept) { return foldedTag(kept) == folded; })) {
            merged.tags.push_back(tag);
        }
    }
    std::sort(merged.tags.begin(), merged.tags.end(),
              [](const std::string& a, const std::string& b) { return foldedTag(a) < foldedTag(b); });
    if (merged.note.empty()) {
        merged.note = theirs.note;
    } else if (!theirs.note.empty() && theirs.note != merged.note) {
        merged.note += " / " + theirs.note;
    }
    return merged;
}

}  // namespace orbelune::library
