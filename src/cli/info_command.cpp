// SPDX-License-Identifier: MIT
#include "cli/info_command.h"

#include <algorithm>
#include <iomanip>
#include <string>

#include "cli/json.h"
#include "cli/standard_streams.h"
#include "sysex/name_text.h"

namespace orbelune::cli {
namespace {

std::string jsonName(const std::string& nameBytes) { return jsonString(sysex::nameToUtf8(nameBytes)); }

// A name byte that is a control code (C0, DEL or C1) would reach the
// terminal as a command.
bool isControlCode(char c) {
    const auto value = static_cast<unsigned char>(c);
    return value < 0x20 || (value >= 0x7F && value < 0xA0);
}

std::string printableName(const std::string& nameBytes) {
    std::string shown = nameBytes;
    std::replace_if(shown.begin(), shown.end(), isControlCode, '?');
    return sysex::nameToUtf8(shown);
}

// A path is shown as given, but for its control codes: an escape sequence
// in a file name would otherwise reach the terminal. C0 and DEL are single
// bytes; C1 is looked for as UTF-8 (C2 80..C2 9F), the encoding of paths here.
std::string printablePath(const std::string& path) {
    std::string shown;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const auto value = static_cast<unsigned char>(path[i]);
        const bool c1 = value == 0xC2 && i + 1 < path.size() && (static_cast<unsigned char>(path[i + 1]) & 0xE0) == 0x80;
        if (c1) ++i;
        shown += value < 0x20 || value == 0x7F || c1 ? '?' : path[i];
    }
    return shown;
}

std::string jsonBank(const ProgramDescription& program) {
    return program.bank ? jsonString(std::string(1, *program.bank)) : "null";
}

std::string jsonNumber(const ProgramDescription& program) {
    return program.number ? std::to_string(*program.number) : "null";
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
    out << "  {\n";
    out << "    \"file\": " << jsonString(d.file) << ",\n";
    out << "    \"length\": ";
    if (d.length) out << *d.length; else out << "null";
    out << ",\n";
    out << "    \"kind\": " << jsonString(d.kind) << ",\n";
    if (d.refusal) {
        out << "    \"message\": {\"title\": " << jsonString(d.refusal->title)
            << ", \"text\": " << jsonString(d.refusal->text)
            << ", \"kind\": " << static_cast<int>(d.refusal->kind)
            << ", \"severity\": " << jsonString(severity(d.refusal->kind)) << "}\n";
    } else {
        const ProgramDescription& first = d.programs.front();
        out << "    \"records\": " << d.programs.size() << ",\n";
        out << "    \"bank\": " << jsonBank(first) << ",\n";
        out << "    \"number\": " << jsonNumber(first) << ",\n";
        out << "    \"device\": " << d.device << ",\n";
        out << "    \"names\": [";
        for (std::size_t i = 0; i < d.programs.size(); ++i) out << (i ? ", " : "") << jsonName(d.programs[i].name);
        out << "],\n";
        out << "    \"programs\": [";
        for (std::size_t i = 0; i < d.programs.size(); ++i) {
            const ProgramDescription& p = d.programs[i];
            out << (i ? ",\n      " : "\n      ") << "{\"bank\": " << jsonBank(p) << ", \"number\": " << jsonNumber(p)
                << ", \"name\": " << jsonName(p.name) << "}";
        }
        out << "\n    ]\n";
    }
    out << "  }";
}

}  // namespace

void writeInfoJson(const std::vector<FileDescription>& files, std::ostream& out) {
    out << "[";
    for (std::size_t i = 0; i < files.size(); ++i) {
        out << (i ? ",\n" : "\n");
        writeJsonObject(files[i], out);
    }
    out << (files.empty() ? "]\n" : "\n]\n");
}

void writeInfoTable(const std::vector<FileDescription>& files, std::ostream& out) {
    for (const FileDescription& d : files) {
        out << printablePath(d.file) << "\n";
        out << "  kind:    " << d.kind << "\n";
        out << "  length:  ";
        if (d.length) out << *d.length << " bytes\n"; else out << "unknown\n";
        if (d.refusal) {
            out << "  message: " << d.refusal->title << ": ";
            std::string text = d.refusal->text;
            std::replace(text.begin(), text.end(), '\n', ' ');
            out << text << "\n\n";
            continue;
        }
        const ProgramDescription& first = d.programs.front();
        out << "  records: " << d.programs.size() << "\n";
        out << "  bank:    " << (first.bank ? std::string(1, *first.bank) : "-") << "\n";
        out << "  number:  " << (first.number ? std::to_string(*first.number) : "-") << "\n";
        out << "  device:  " << d.device << "\n";
        for (std::size_t i = 0; i < d.programs.size(); ++i) {
            out << "  " << std::setw(5) << i + 1 << "  " << printableName(d.programs[i].name) << "\n";
        }
        out << "\n";
    }
}

int runInfo(const std::vector<std::string>& files, bool json, Console& console) {
    sysex::PrivateTempFolder temp;
    std::vector<FileDescription> descriptions;
    for (const std::string& file : files) {
        const std::optional<std::filesystem::path> readable = sourceFile(file, console, temp);
        descriptions.push_back(describeFile(readable.value_or(file).string(), file));
    }
    if (json) writeInfoJson(descriptions, console.out); else writeInfoTable(descriptions, console.out);
    const bool anyRefused = std::any_of(descriptions.begin(), descriptions.end(),
                                        [](const FileDescription& d) { return !d.accepted(); });
    return anyRefused ? 1 : 0;
}

}  // namespace orbelune::cli
