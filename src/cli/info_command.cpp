// SPDX-License-Identifier: MIT
#include "cli/info_command.h"

#include <algorithm>
#include <iomanip>
#include <string>

#include "cli/file_description.h"
#include "cli/json.h"
#include "cli/printable.h"
#include "cli/standard_streams.h"
#include "model/name_text.h"

namespace orbelune::cli {
namespace {

void writeJsonBank(const ProgramDescription& program, std::ostream& out) {
    if (program.bankLetter) {
        const char quoted[] = {'"', *program.bankLetter, '"'};
        out.write(quoted, sizeof quoted);
    } else {
        out << "null";
    }
}

void writeJsonNumber(const ProgramDescription& program, std::ostream& out) {
    if (program.number) out << *program.number; else out << "null";
}

const char* severity(sysex::MessageKind kind) {
    switch (kind) {
        case sysex::MessageKind::Success:
            return "success";
        case sysex::MessageKind::Warning:
            return "warning";
        case sysex::MessageKind::Error:
            break;
    }
    return "error";
}

void writeJsonObject(const FileDescription& d, std::ostream& out) {
    out << "  {\n    \"file\": ";
    writeJsonString(out, d.file);
    out << ",\n    \"length\": ";
    if (d.length) out << *d.length; else out << "null";
    out << ",\n    \"kind\": ";
    writeJsonString(out, d.kind);
    out << ",\n";
    if (d.refusal) {
        out << "    \"message\": {\"title\": ";
        writeJsonString(out, d.refusal->title);
        out << ", \"text\": ";
        writeJsonString(out, d.refusal->text);
        out << ", \"kind\": " << static_cast<int>(d.refusal->kind) << ", \"severity\": ";
        writeJsonString(out, severity(d.refusal->kind));
        out << "}\n";
    } else {
        const ProgramDescription& first = d.programs.front();
        out << "    \"records\": " << d.programs.size() << ",\n    \"bank\": ";
        writeJsonBank(first, out);
        out << ",\n    \"number\": ";
        writeJsonNumber(first, out);
        out << ",\n    \"device\": " << d.device << ",\n    \"names\": [";
        for (std::size_t i = 0; i < d.programs.size(); ++i) {
            if (i) out << ", ";
            writeJsonName(d.programs[i].name.view(), out);
        }
        out << "],\n    \"programs\": [";
        for (std::size_t i = 0; i < d.programs.size(); ++i) {
            const ProgramDescription& p = d.programs[i];
            out << (i ? ",\n      " : "\n      ") << "{\"bank\": ";
            writeJsonBank(p, out);
            out << ", \"number\": ";
            writeJsonNumber(p, out);
            out << ", \"name\": ";
            writeJsonName(p.name.view(), out);
            out << "}";
        }
        out << "\n    ]\n";
    }
    out << "  }";
}

void writeTableEntry(const FileDescription& d, std::ostream& out) {
    out << printablePath(d.file) << "\n";
    out << "  kind:    " << d.kind << "\n";
    out << "  length:  ";
    if (d.length) out << *d.length << " bytes\n"; else out << "unknown\n";
    if (d.refusal) {
        out << "  message: " << d.refusal->title << ": ";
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
    for (std::size_t i = 0; i < d.programs.size(); ++i) {
        out << "  " << std::setw(5) << i + 1 << "  ";
        writePrintableName(d.programs[i].name, out);
        out << "\n";
    }
    out << "\n";
}

}  // namespace

int runInfo(const std::vector<std::string>& files, bool json, Console& console) {
    sysex::PrivateTempFolder temp;
    bool anyRefused = false;
    if (json) console.out << "[";
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::optional<std::filesystem::path> readable = sourceFile(files[i], console, temp);
        const FileDescription description = describeFile(readable.value_or(files[i]).string(), files[i]);
        anyRefused = anyRefused || !description.accepted();
        if (json) {
            console.out << (i ? ",\n" : "\n");
            writeJsonObject(description, console.out);
        } else {
            writeTableEntry(description, console.out);
        }
    }
    if (json) console.out << (files.empty() ? "]\n" : "\n]\n");
    return anyRefused ? 1 : 0;
}

}  // namespace orbelune::cli
