// SPDX-License-Identifier: MIT
// What a user marks a sound with, kept by the sound's fingerprint so that
// every copy of the sound, wherever its files go, carries it: a favourite, a
// sound hidden from searches, tags, and a note.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orbelune::library {

struct SoundMarks {
    bool favourite = false;
    bool hidden = false;
    // Each as first typed, in the order of their folded spelling.
    std::vector<std::string> tags;
    // Empty for none.
    std::string note;

    bool operator==(const SoundMarks&) const = default;
};

// A change of a sound's marks: what is not given stays as it was.
struct MarksChange {
    std::optional<bool> favourite;
    std::optional<bool> hidden;
    std::vector<std::string> tagged;
    std::vector<std::string> untagged;
    // Empty clears the note.
    std::optional<std::string> note;
};

// A tag as tags are compared: in lower case, letters beyond ASCII too
// (Latin, Greek and Cyrillic), so that "Warm", "WARM" and "warm" are one.
std::string foldedTag(std::string_view tag);
// What keeps a text from being a tag, in words; nothing for a tag. A tag is
// a word or a few, trimmed: not empty, at most kLongestTag bytes, and text
// as every text a user types to keep is.
std::optional<std::string> refusalOfTag(std::string_view tag);
inline constexpr std::size_t kLongestTag = 64;
// The same for a note (empty for none) and a set's name. Every text a user
// types to keep (a tag, a note, a set's name), from the command line, a
// window or a file of marks, is UTF-8 and holds no control character (C0,
// DEL or C1): what is kept is shown, exported and read back as typed.
std::optional<std::string> refusalOfNote(std::string_view note);
std::optional<std::string> refusalOfSetName(std::string_view name);

// The change that gives a sound these tags and this note, whatever it has
// now: the tags typed that it lacks, the ones it has that were not typed
// (both in any case), and the note where it differs. Favourite and hidden
// are left as they are.
MarksChange tagsAndNoteChange(const SoundMarks& now, const std::vector<std::string>& tags, const std::string& note);
// Whether the change would change nothing.
bool changesNothing(const MarksChange& change);

// Two sounds' marks as one: the union of their tags, a favourite or hidden
// where either is, a note kept where only one has it, else both joined
// (" / " between them): each part of theirs that ours lacks is joined once,
// theirs is taken whole where ours has no part it lacks, and of two notes
// of the same parts the lesser text is kept. Merging again changes nothing,
// and two libraries merged one way and then the other end with one note.
SoundMarks mergedMarks(const SoundMarks& ours, const SoundMarks& theirs);

}  // namespace orbelune::library
