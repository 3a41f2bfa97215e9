// SPDX-License-Identifier: MIT
#include "library/marks_file.h"

#include <algorithm>
#include <sstream>

#include "export/json.h"
#include "export/json_reader.h"
#include "model/fingerprint_text.h"

namespace orbelune::library {
namespace {

// Turns marks and sets into JSON text and back. Writing streams them through a JsonWriter; reading
// parses the whole text into a tree of JsonValue, checks the format key and version, then has
// marksOf and setsOf check the items one by one. The first thing found wrong ends the reading with
// words that say where it is, so a caller gets a complete MarksFile or none of it. Keys the reader
// does not ask for are passed over.
constexpr const char* kFormatKey = "orbelune_marks";
// The first version, of marks alone.
constexpr int kMarksOnly = 1;

using exporting::JsonValue;
using exporting::JsonWriter;

void writeMarks(const MarksBySound& marks, JsonWriter& json) {
    json.key("marks").beginArray(JsonWriter::Layout::Items);
    for (const auto& [sound, m] : marks) {
        // Written as text, since many JSON readers hold numbers as doubles, which are exact only
        // up to 2^53, and a fingerprint has 64 bits.
        json.beginObject().key("sound").string(model::fingerprintText(sound));
        json.key("favourite").boolean(m.favourite).key("hidden").boolean(m.hidden);
        json.key("tags").beginArray();
        for (const std::string& tag : m.tags) json.string(tag);
        json.endArray();
        json.key("note").string(m.note);
        json.endObject();
    }
    json.endArray();
}

void writeSets(const std::vector<NamedSet>& sets, JsonWriter& json) {
    json.key("sets").beginArray(JsonWriter::Layout::Items);
    for (const NamedSet& set : sets) {
        json.beginObject().key("name").string(set.name);
        json.key("sounds").beginArray(JsonWriter::Layout::Items);
        for (const SetSound& sound : set.sounds) {
            json.beginObject().key("sound").string(model::fingerprintText(sound.sound));
            json.key("name").string(sound.name).endObject();
        }
        json.endArray().endObject();
    }
    json.endArray();
}

// Takes the result of member() as it comes: a missing key, a value of another kind and a text that
// is no fingerprint all give nothing.
std::optional<std::uint64_t> fingerprintOf(const JsonValue* sound) {
    if (!sound || sound->kind != JsonValue::Kind::String) return std::nullopt;
    return model::fingerprintOfText(sound->text);
}

// Only the sound is required of a mark; other keys may be absent, but one that is there must have
// the right kind. A sound listed twice stays as two entries, in the order of the file.
model::Result<MarksBySound, std::string> marksOf(const JsonValue& list) {
    MarksBySound marks;
    for (std::size_t k = 0; k < list.items.size(); ++k) {
        const JsonValue& item = list.items[k];
        // Counted from 1 for the reader: the item at k = 2 is reported as "mark 3: ".
        const std::string where = "mark " + std::to_string(k + 1) + ": ";
        const std::optional<std::uint64_t> fingerprint = fingerprintOf(item.member("sound"));
        if (!fingerprint) return where + "no sound of 16 hex digits";
        SoundMarks m;
        // Each key is paired with the field it fills, so one loop checks both flags; an absent key
        // leaves the field as SoundMarks starts it.
        for (const auto& [key, flag] : {std::pair{"favourite", &m.favourite}, std::pair{"hidden", &m.hidden}}) {
            const JsonValue* given = item.member(key);
            if (!given) continue;
            if (given->kind != JsonValue::Kind::Boolean) return where + key + " is not true or false";
            *flag = given->boolean;
        }
        if (const JsonValue* tags = item.member("tags")) {
            if (tags->kind != JsonValue::Kind::Array) return where + "tags is not a list";
            for (const JsonValue& tag : tags->items) {
                if (tag.kind != JsonValue::Kind::String) return where + "a tag is not a text";
                // The text need not come from marksFileText, so tags and notes are held to their
                // rules here, and the rule's own words become the failure.
                if (const std::optional<std::string> refusal = refusalOfTag(tag.text)) return where + *refusal;
                m.tags.push_back(tag.text);
            }
        }
        if (const JsonValue* note = item.member("note")) {
            if (note->kind != JsonValue::Kind::String) return where + "note is not a text";
            if (const std::optional<std::string> refusal = refusalOfNote(note->text)) return where + *refusal;
            m.note = note->text;
        }
        marks.emplace_back(*fingerprint, std::move(m));
    }
    return marks;
}

// Each set as a library keeps one: a name the rule lets in, given once, and
// at most a set's worth of sounds.
model::Result<std::vector<NamedSet>, std::string> setsOf(const JsonValue& list) {
    std::vector<NamedSet> sets;
    for (std::size_t k = 0; k < list.items.size(); ++k) {
        const JsonValue& item = list.items[k];
        std::string where = "set " + std::to_string(k + 1) + ": ";
        const JsonValue* name = item.member("name");
        // Unlike a mark's flags, tags and note, a set's name and its list of sounds must both be
        // there; the list may be empty.
        if (!name || name->kind != JsonValue::Kind::String) return where + "no name";
        if (const std::optional<std::string> refusal = refusalOfSetName(name->text)) return where + *refusal;
        // Names are compared exactly, so two that differ only in case count as two sets.
        if (std::any_of(sets.begin(), sets.end(), [&](const NamedSet& set) { return set.name == name->text; })) {
            return where + "a second set of the same name";
        }
        const JsonValue* sounds = item.member("sounds");
        if (!sounds || sounds->kind != JsonValue::Kind::Array) return where + "no list of sounds";
        // Checked before any sound is read; a set of exactly kSetSize sounds still passes.
        if (sounds->items.size() > Library::kSetSize) {
            return where + "more than " + std::to_string(Library::kSetSize) + " sounds";
        }
        NamedSet set{name->text, {}};
        for (std::size_t s = 0; s < sounds->items.size(); ++s) {
            const JsonValue& sound = sounds->items[s];
            // Builds on the set's own place: with k = 1 and s = 4, a missing name is reported as
            // "set 2: sound 5: no name".
            const std::string at = where + "sound " + std::to_string(s + 1) + ": ";
            const std::optional<std::uint64_t> fingerprint = fingerprintOf(sound.member("sound"));
            if (!fingerprint) return at + "no sound of 16 hex digits";
            const JsonValue* shown = sound.member("name");
            if (!shown || shown->kind != JsonValue::Kind::String) return at + "no name";
            // A program's name is held to the rule of a note: text as typed.
            if (refusalOfNote(shown->text)) return at + "the name is not UTF-8 text without control characters";
            // Sounds keep the order of the file, and one given twice is kept twice.
            set.sounds.push_back({*fingerprint, shown->text});
        }
        sets.push_back(std::move(set));
    }
    return sets;
}

}  // namespace

std::string marksFileText(const MarksFile& file) {
    std::ostringstream out;
    {
        // The writer's scope ends before the last newline goes out, so nothing it writes can come
        // after that newline.
        JsonWriter json(out, 1);
        json.beginObject(JsonWriter::Layout::Lines);
        json.key(kFormatKey).number(kMarksFileVersion);
        writeMarks(file.marks, json);
        writeSets(file.sets, json);
        json.endObject();
    }
    out << "\n";
    return out.str();
}

model::Result<MarksFile, std::string> marksOfFileText(std::string_view text) {
    const auto document = exporting::readJson(text);
    if (!document) return "not JSON " + document.failure();
    const JsonValue* format = document->member(kFormatKey);
    if (document->kind != JsonValue::Kind::Object || !format || format->kind != JsonValue::Kind::Number) {
        return std::string("not a file of Orbelune's marks");
    }
    // Checked before the lists are looked at, as the version decides which of them must be there.
    if (format->number != kMarksOnly && format->number != kMarksFileVersion) {
        return std::string("marks of a later Orbelune, which this one cannot read");
    }
    const JsonValue* list = document->member("marks");
    if (!list || list->kind != JsonValue::Kind::Array) return std::string("no list of marks");
    MarksFile file;
    auto marks = marksOf(*list);
    if (!marks) return marks.failure();
    file.marks = std::move(marks.value());
    // Version 1 ends here: a "sets" key in such a file is not looked at, and the result holds no
    // sets.
    if (format->number == kMarksOnly) {
        // A file that would change nothing is not the file meant.
        if (file.marks.empty()) return std::string("the list of marks is empty");
        return file;
    }
    const JsonValue* sets = document->member("sets");
    // Version 2 must have the list even when it is empty; a file without it is refused rather than
    // read as one with no sets.
    if (!sets || sets->kind != JsonValue::Kind::Array) return std::string("no list of sets");
    auto named = setsOf(*sets);
    if (!named) return named.failure();
    file.sets = std::move(named.value());
    return file;
}

}  // namespace orbelune::library
