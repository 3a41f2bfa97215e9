// SPDX-License-Identifier: MIT
#include "cli/info_command.h"

#include <algorithm>
#include <iomanip>
#include <string>

#include "cli/file_description.h"
#include "cli/formatted.h"
#include "export/json.h"
#include "cli/printable.h"
#include "cli/standard_streams.h"
#include "model/name_text.h"

namespace orbelune::cli {
namespace {

// Describes each named file in turn, as a block of text or a JSON object, and ends with status 1
// when a description was refused. runInfo checks a file, builds its FileDescription and hands it
// to an ItemPrinter, which holds both writers and the flag that picks between them. Both writers
// branch on d.refusal: with one they give its title and text, without one they read d.programs, so
// a description must carry either a refusal or at least one program.
const char* severity(tools::MessageKind kind) {
    switch (kind) {
        case tools::MessageKind::Success:
            return "success";
        case tools::MessageKind::Warning:
            return "warning";
        case tools::MessageKind::Error:
            break;
    }
    return "error";
}

void writeJsonObject(const FileDescription& d, exporting::JsonWriter& json) {
    json.beginObject(exporting::JsonWriter::Layout::Lines);
    json.key("file").string(d.file);
    json.key("length").maybe(d.length);
    json.key("kind").string(d.kind);
    if (d.refusal) {
        json.key("message").beginObject();
        json.key("title").string(d.refusal->title);
        json.key("text").string(d.refusal->text);
        // The kind goes out as the enum's integer and again in words as the severity, so
        // renumbering MessageKind changes what a script reads here.
        json.key("kind").number(static_cast<int>(d.refusal->kind));
        json.key("severity").string(severity(d.refusal->kind));
        json.endObject();
    } else {
        // The file's own bank and number are those of its first program; front() needs a list that
        // is not empty.
        const ProgramDescription& first = d.programs.front();
        json.key("records").number(d.programs.size());
        json.key("bank").maybe(first.bankLetter);
        json.key("number").maybe(first.number);
        json.key("device").number(d.device);
        json.key("names").beginArray();
        for (const ProgramDescription& program : d.programs) json.name(program.name.view());
        json.endArray();
        json.key("programs").beginArray(exporting::JsonWriter::Layout::Lines);
        for (const ProgramDescription& program : d.programs) {
            json.beginObject();
            json.key("bank").maybe(program.bankLetter);
            json.key("number").maybe(program.number);
            json.key("name").name(program.name.view());
            json.key("category").maybe(program.category);
            json.endObject();
        }
        json.endArray();
    }
    json.endObject();
}

void writeTableEntry(const FileDescription& d, std::ostream& out) {
    out << printablePath(d.file) << "\n";
    out << "  kind:    " << d.kind << "\n";
    out << "  length:  ";
    if (d.length) out << *d.length << " bytes\n"; else out << "unknown\n";
    if (d.refusal) {
        out << "  message: " << d.refusal->title << ": ";
        // A copy, since d is const: line breaks in the message become spaces, so that it stays on
        // the one "message:" line.
        std::string text = d.refusal->text;
        std::replace(text.begin(), text.end(), '\n', ' ');
        out << text << "\n\n";
        return;
    }
    const ProgramDescription& first = d.programs.front();
    out << "  records: " << d.programs.size() << "\n";
    out << "  bank:    ";
    if (first.bankLetter) out << *first.bankLetter; else out << "-";
    out << "\n  number:  ";
    if (first.number) out << *first.number; else out << "-";
    out << "\n  device:  " << d.device << "\n";
    // The rows in one write: a bank has 128, and a stream's formatting of each
    // piece is most of what info spends.
    std::string rows;
    // Room for 48 bytes a row and the closing line break, 6145 bytes for 128 programs. It is an
    // estimate, not a limit: longer rows only make the string grow.
    rows.reserve(d.programs.size() * 48 + 1);
    for (std::size_t i = 0; i < d.programs.size(); ++i) {
        const std::string number = std::to_string(i + 1);
        // Sets the numbers flush right: "7" gets 2 + 4 spaces before it, "128" gets 2 + 2, and one
        // of five digits or more just the 2. The size test keeps the unsigned subtraction from
        // wrapping round.
        rows.append(2 + (number.size() < 5 ? 5 - number.size() : 0), ' ').append(number).append("  ");
        appendPrintableName(d.programs[i].name, rows);
        // After the name, which the synth pads to its 16 characters.
        if (d.programs[i].category) {
            // A name of 12 gets 4 spaces, so that the categories line up; a row without a category
            // gets no padding. The test guards the unsigned subtraction here too.
            rows.append(d.programs[i].name.length < model::kNameLength ? model::kNameLength - d.programs[i].name.length : 0,
                        ' ');
            rows.append("  ").append(*d.programs[i].category);
        }
        rows += '\n';
    }
    rows += '\n';
    out.write(rows.data(), static_cast<std::streamsize>(rows.size()));
}

}  // namespace

int runInfo(const std::vector<std::string>& fileNames, bool json, CommandFiles& files) {
    Console& console = files.console();
    if (files.namesStandardInputTwice(fileNames)) return files.exitStatus();
    bool anyRefused = false;
    // Two spaces a level: the layout info has always had.
    ItemPrinter<FileDescription> print({writeTableEntry, writeJsonObject, 2}, json, console.out);
    for (const std::string& file : fileNames) {
        const std::optional<sysex::FileCheck> check = files.check(file);
        if (!check) return files.exitStatus();
        const FileDescription description = describeFile(file, *check);
        // A refused file does not stop the run: it is printed like the others and remembered, so a
        // later accepted file cannot bring the status back to 0.
        anyRefused = anyRefused || !description.accepted();
        print(description);
    }
    print.finish();
    return anyRefused ? 1 : 0;
}

}  // namespace orbelune::cli
