// SPDX-License-Identifier: MIT
#include "library/sound_marks.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>

#include "model/utf8.h"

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

}  // namespace

std::string foldedTag(std::string_view tag) {
    std::string folded;
    folded.reserve(tag.size());
    while (!tag.empty()) {
        const std::optional<model::Utf8Character> character = model::firstUtf8Character(tag);
        if (!character) {
            // No character (a library may hold such a tag from before the
            // rule): kept as the byte it is, so that it matches nothing else.
            folded += tag.front();
            tag.remove_prefix(1);
            continue;
        }
        model::appendUtf8(folded, lowerOf(character->value));
        tag.remove_prefix(character->length);
    }
    return folded;
}

namespace {

// The rule of every text a user types to keep, what being what it is called.
std::optional<std::string> refusalOfText(std::string_view text, std::string_view what) {
    if (!model::isUtf8(text)) return std::string(what) + " is UTF-8 text";
    for (std::string_view rest = text; !rest.empty();) {
        const model::Utf8Character character = *model::firstUtf8Character(rest);
        if (model::isControl(character.value)) return std::string(what) + " holds no control character";
        rest.remove_prefix(character.length);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> refusalOfTag(std::string_view tag) {
    if (tag.empty()) return "a tag cannot be empty";
    if (tag.front() == ' ' || tag.back() == ' ') return "a tag has no space at either end";
    if (tag.size() > kLongestTag) return "a tag is at most " + std::to_string(kLongestTag) + " bytes long";
    return refusalOfText(tag, "a tag");
}

std::optional<std::string> refusalOfNote(std::string_view note) { return refusalOfText(note, "a note"); }

std::optional<std::string> refusalOfSetName(std::string_view name) { return refusalOfText(name, "a set's name"); }

namespace {

bool holdsTag(const std::vector<std::string>& tags, const std::string& tag) {
    const std::string folded = foldedTag(tag);
    return std::any_of(tags.begin(), tags.end(), [&](const std::string& kept) { return foldedTag(kept) == folded; });
}

}  // namespace

MarksChange tagsAndNoteChange(const SoundMarks& now, const std::vector<std::string>& tags, const std::string& note) {
    MarksChange change;
    for (const std::string& tag : tags) {
        if (!holdsTag(now.tags, tag) && !holdsTag(change.tagged, tag)) change.tagged.push_back(tag);
    }
    for (const std::string& tag : now.tags) {
        if (!holdsTag(tags, tag)) change.untagged.push_back(tag);
    }
    if (note != now.note) change.note = note;
    return change;
}

bool changesNothing(const MarksChange& change) {
    return !change.favourite && !change.hidden && change.tagged.empty() && change.untagged.empty() && !change.note;
}

namespace {

constexpr std::string_view kNoteJoint = " / ";

// The notes a note was joined from, or the note itself; an empty one says
// nothing, and is left out.
std::vector<std::string_view> partsOf(std::string_view note) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t joint = note.find(kNoteJoint);
        if (joint != 0 && !note.empty()) parts.push_back(note.substr(0, joint));
        if (joint == std::string_view::npos) return parts;
        note.remove_prefix(joint + kNoteJoint.size());
    }
}

// Ours with the parts theirs adds, each once, so that a note merged again
// changes nothing; theirs whole where ours adds nothing to it, and of two
// notes of the same parts the lesser text, so that two libraries merged one
// way, then the other, end with one note.
std::string mergedNote(const std::string& ours, const std::string& theirs) {
    if (ours.empty()) return theirs;
    if (theirs.empty()) return ours;
    const std::vector<std::string_view> ourParts = partsOf(ours);
    const std::vector<std::string_view> theirParts = partsOf(theirs);
    // Sets, for a note of many parts.
    std::unordered_set<std::string_view> kept(ourParts.begin(), ourParts.end());
    const std::unordered_set<std::string_view> theirsHolds(theirParts.begin(), theirParts.end());
    std::vector<std::string_view> added;
    for (const std::string_view part : theirParts) {
        if (kept.insert(part).second) added.push_back(part);
    }
    const bool oursAdds = std::any_of(ourParts.begin(), ourParts.end(),
                                      [&](std::string_view part) { return !theirsHolds.contains(part); });
    if (added.empty()) return oursAdds ? ours : std::min(ours, theirs);
    if (!oursAdds) return theirs;
    std::string merged = ours;
    for (const std::string_view part : added) merged.append(kNoteJoint).append(part);
    return merged;
}

}  // namespace

SoundMarks mergedMarks(const SoundMarks& ours, const SoundMarks& theirs) {
    SoundMarks merged = ours;
    merged.favourite = ours.favourite || theirs.favourite;
    merged.hidden = ours.hidden || theirs.hidden;
    for (const std::string& tag : theirs.tags) {
        if (!holdsTag(merged.tags, tag)) merged.tags.push_back(tag);
    }
    std::sort(merged.tags.begin(), merged.tags.end(),
              [](const std::string& a, const std::string& b) { return foldedTag(a) < foldedTag(b); });
    merged.note = mergedNote(ours.note, theirs.note);
    return merged;
}

}  // namespace orbelune::library
