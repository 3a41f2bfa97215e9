// SPDX-License-Identifier: MIT
#include "library/marks_file.h"

#include <sstream>

#include "export/json.h"
#include "export/json_reader.h"
#include "model/fingerprint_text.h"

namespace orbelune::library {
namespace {

constexpr const char* kFormatKey = "orbelune_marks";
constexpr int kFormat = 1;

using exporting::JsonValue;

}  // namespace

std::string marksFileText(const MarksBySound& marks) {
    std::ostringstream out;
    {
        exporting::JsonWriter json(out, 1);
        json.beginObject(exporting::JsonWriter::Layout::Lines);
        json.key(kFormatKey).number(kFormat);
        json.key("marks").beginArray(exporting::JsonWriter::Layout::Items);
        for (const auto& [sound, m] : marks) {
            json.beginObject().key("sound").string(model::fingerprintText(sound));
            json.key("favourite").boolean(m.favourite).key("hidden").boolean(m.hidden);
            json.key("tags").beginArray();
            for (const std::string& tag : m.tags) json.string(tag);
            json.endArray();
            json.key("note").string(m.note);
            json.endObject();
        }
        json.endArray().endObject();
    }
    out << "\n";
    return out.str();
}

model::Result<MarksBySound, std::string> marksOfFileText(std::string_view text) {
    const auto document = exporting::readJson(text);
    if (!document) return "not JSON " + document.failure();
    const JsonValue* format = document->member(kFormatKey);
    if (document->kind != JsonValue::Kind::Object || !format || format->kind != JsonValue::Kind::Number) {
        return std::string("not a file of Orbelune's marks");
    }
    if (format->number != kFormat) return std::string("marks of a later Orbelune, which this one cannot read");
    const JsonValue* list = document->member("marks");
    if (!list || list->kind != JsonValue::Kind::Array) return std::string("no list of marks");
    // A file that would change nothing is not the file meant.
    if (list->items.empty()) return std::string("the list of marks is empty");
    MarksBySound marks;
    for (std::size_t k = 0; k < list->items.size(); ++k) {
        const JsonValue& item = list->items[k];
        const std::string where = "mark " + std::to_string(k + 1) + ": ";
        const JsonValue* sound = item.member("sound");
        const std::optional<std::uint64_t> fingerprint =
            sound && sound->kind == JsonValue::Kind::String ? model::fingerprintOfText(sound->text) : std::nullopt;
        if (!fingerprint) return where + "no sound of 16 hex digits";
        SoundMarks m;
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

}  // namespace orbelune::library
