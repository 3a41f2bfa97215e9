// SPDX-License-Identifier: MIT
// The synth's program names as the DAWs read them: a MIDNAM document
// (Ardour, Pro Tools, Digital Performer), a REAPER .reabank, a Cubase
// patch-name script, and plain text (Logic takes it pasted). A program is
// chosen by bank select CC 0 = 0 and CC 32 = the bank (A = 0 ... H = 7), then
// Program Change 0..127: this fits the synth's own bank numbers, but no
// sentence of its manual says so.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orbelune::exporting {

struct NamedProgram {
    std::uint8_t program;  // 0..127
    std::string name;      // as the synth stores it
};

struct NamedBank {
    std::uint8_t bank;  // 0..7
    // In program order; a program missing from a partial bank is left out.
    std::vector<NamedProgram> programs;
};

// Up to eight banks, each once, in the order of their letters.
using NameList = std::vector<NamedBank>;

enum class NameFormat { Midnam, Reabank, Cubase, Text };

// A name as a format holds it: by the model's name rule (name_text.h), in
// UTF-8 for the MIDNAM, REAPER and text lists and in ASCII for Cubase's
// script (whose encoding is not UTF-8), a byte it cannot hold as "?" in
// both; trailing spaces dropped. XML's own characters are escaped by the
// MIDNAM writer, not here.
std::string listedName(const std::string& stored);
std::string listedAsciiName(const std::string& stored);

std::string midnamDocument(const NameList& banks);
std::string reabankFile(const NameList& banks);
std::string cubaseScript(const NameList& banks);
// "A-1 name" per line, a blank line between banks.
std::string plainNames(const NameList& banks);

std::string nameListIn(NameFormat format, const NameList& banks);
// "MIDNAM", "REAPER bank", "Cubase patch names", "text": for messages.
const char* nameFormatName(NameFormat format);

// The format a file name's extension says, in any case: .midnam, .reabank,
// .txt (text; Cubase's script is a .txt too). Nothing for any other.
std::optional<NameFormat> formatOfFileName(const std::filesystem::path& file);
// Whether a list of the format may bear the file's name: its extension says
// that format, or says none.
bool fitsFileName(NameFormat format, const std::filesystem::path& file);

}  // namespace orbelune::exporting
