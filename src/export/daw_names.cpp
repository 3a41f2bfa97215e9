// SPDX-License-Identifier: MIT
#include "export/daw_names.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "model/dump_layout.h"
#include "model/name_text.h"
#include "model/slot_names.h"

namespace orbelune::exporting {
namespace {

// MIDI channels, counted from 1 to 16 in both channel lists of the MIDNAM document.
constexpr int kChannels = 16;
// Ties each channel's assignment to the ChannelNameSet that bears the same name; the two must stay
// identical.
constexpr std::string_view kNameSet = "DeepMind";

// A bank number without a letter shows as "?" rather than stopping the list.
char letterOf(std::uint8_t bank) { return model::bankLetter(bank).value_or('?'); }

// Also the key by which a MIDNAM PatchBank finds its PatchNameList, so both must take it from
// here.
std::string bankName(std::uint8_t bank) { return std::string("Bank ") + letterOf(bank); }

// An attribute's value in double quotes.
std::string xmlText(const std::string& text) {
    std::string escaped;
    // One pass over the source, so the "&" of an escape already added is never escaped again: R&B
    // <1> becomes R&amp;B &lt;1&gt;. The bytes of a multi-byte UTF-8 character match no case and
    // pass through unchanged.
    for (const char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            case '\'': escaped += "&apos;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

}  // namespace

namespace {

std::string withoutTrailingSpaces(std::string name) {
    // For "Pad" and two spaces the last other character is at 2, so the erase starts at 3. For an
    // empty or all-space name the search gives npos, and npos + 1 wraps to 0, which erases
    // everything.
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

}  // namespace

// Trimmed after the conversion, so that spaces at the end of the converted name go as well.
std::string listedName(const std::string& stored) { return withoutTrailingSpaces(model::shownName(stored)); }
std::string listedAsciiName(const std::string& stored) { return withoutTrailingSpaces(model::asciiName(stored)); }

// Goes through the banks twice: first for the PatchBank entries with their bank select messages,
// inside the ChannelNameSet, then for the lists of names those entries refer to, after it. An
// empty list still gives a complete document without banks.
std::string midnamDocument(const NameList& banks) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE MIDINameDocument PUBLIC \"-//MIDI Manufacturers Association//DTD MIDINameDocument 1.0//EN\" "
        "\"http://www.midi.org/dtds/MIDINameDocument10.dtd\">\n"
        "<MIDINameDocument>\n"
        "  <Author>Orbelune</Author>\n"
        "  <MasterDeviceNames>\n"
        "    <Manufacturer>Behringer</Manufacturer>\n"
        "    <Model>DeepMind 12</Model>\n"
        "    <Model>DeepMind 6</Model>\n"
        "    <Model>DeepMind 12D</Model>\n"
        "    <CustomDeviceMode Name=\"Default\">\n"
        "      <ChannelNameSetAssignments>\n";
    for (int channel = 1; channel <= kChannels; ++channel) {
        xml += "        <ChannelNameSetAssign Channel=\"" + std::to_string(channel) + "\" NameSet=\"" +
               std::string(kNameSet) + "\"/>\n";
    }
    xml += "      </ChannelNameSetAssignments>\n"
           "    </CustomDeviceMode>\n"
           "    <ChannelNameSet Name=\"" + std::string(kNameSet) + "\">\n"
           "      <AvailableForChannels>\n";
    for (int channel = 1; channel <= kChannels; ++channel) {
        xml += "        <AvailableChannel Channel=\"" + std::to_string(channel) + "\" Available=\"true\"/>\n";
    }
    xml += "      </AvailableForChannels>\n";
    // The bank select for each bank: CC 0 stays 0 and CC 32 carries the bank number, so bank C
    // sends 0 and 2.
    for (const NamedBank& bank : banks) {
        xml += "      <PatchBank Name=\"" + bankName(bank.bank) + "\">\n"
               "        <MIDICommands>\n"
               "          <ControlChange Control=\"0\" Value=\"0\"/>\n"
               "          <ControlChange Control=\"32\" Value=\"" + std::to_string(bank.bank) + "\"/>\n"
               "        </MIDICommands>\n"
               "        <UsesPatchNameList Name=\"" + bankName(bank.bank) + "\"/>\n"
               "      </PatchBank>\n";
    }
    xml += "    </ChannelNameSet>\n";
    // The order and names match the first pass, so every UsesPatchNameList above has its list
    // here.
    for (const NamedBank& bank : banks) {
        xml += "    <PatchNameList Name=\"" + bankName(bank.bank) + "\">\n";
        for (const NamedProgram& program : bank.programs) {
            // Number is the label a user sees, in the style of A-1, while ProgramChange is the
            // stored number from 0. Only the program's name can hold XML's own characters, so only
            // it is escaped.
            xml += "      <Patch Number=\"" + model::slotName(bank.bank, program.program) + "\" Name=\"" +
                   xmlText(listedName(program.name)) + "\" ProgramChange=\"" + std::to_string(program.program) + "\"/>\n";
        }
        xml += "    </PatchNameList>\n";
    }
    xml += "  </MasterDeviceNames>\n"
           "</MIDINameDocument>\n";
    return xml;
}

// Each bank line gives the CC 0 value, the CC 32 value and a title: bank 2 becomes "Bank 0 2
// DeepMind C". Its programs follow, one per line, number first and from 0.
std::string reabankFile(const NameList& banks) {
    std::string text =
        "// Behringer DeepMind 6, 12 and 12D program names, written by Orbelune\n"
        "// Bank select: CC 0 = 0, CC 32 = the bank (A = 0 ... H = 7), then the program\n";
    for (const NamedBank& bank : banks) {
        text += "\nBank 0 " + std::to_string(bank.bank) + " DeepMind " + letterOf(bank.bank) + "\n";
        for (const NamedProgram& program : bank.programs) {
            text += std::to_string(program.program) + " " + listedName(program.name) + "\n";
        }
    }
    return text;
}

// A fixed header, one [g1] group per bank, and a closing [end]. Names go through listedAsciiName
// here, unlike in the other three formats.
std::string cubaseScript(const NameList& banks) {
    std::string text =
        "[cubase parse file]\n"
        "[parser version 0001]\n"
        "[creators first name]Orbelune\n"
        "[creators last name]\n"
        "[device manufacturer]Behringer\n"
        "[device name]DeepMind\n"
        "[script name]Behringer DeepMind\n"
        "[script version]version 1.00\n"
        "\n"
        "[define patchnames]\n"
        "\n"
        "[mode] DeepMind\n";
    for (const NamedBank& bank : banks) {
        text += "\n[g1] " + bankName(bank.bank) + "\n";
        for (const NamedProgram& program : bank.programs) {
            // The program number comes first, then the CC 0 and CC 32 values: program 5 of bank B
            // is written as "[p2, 5, 0, 1]" and its name.
            text += "[p2, " + std::to_string(program.program) + ", 0, " + std::to_string(bank.bank) + "] " +
                    listedAsciiName(program.name) + "\n";
        }
    }
    text += "\n[end]\n";
    return text;
}

std::string plainNames(const NameList& banks) {
    std::string text;
    for (const NamedBank& bank : banks) {
        // The blank line goes before a bank once something has been written, so the text neither
        // starts nor ends with one. No banks at all give an empty string.
        if (!text.empty()) text += "\n";
        for (const NamedProgram& program : bank.programs) {
            text += model::slotName(bank.bank, program.program) + " " + listedName(program.name) + "\n";
        }
    }
    return text;
}

// Text leaves the switch and gets the plain list below. With no default case, a compiler can warn
// when a new format is not handled here.
std::string nameListIn(NameFormat format, const NameList& banks) {
    switch (format) {
        case NameFormat::Midnam: return midnamDocument(banks);
        case NameFormat::Reabank: return reabankFile(banks);
        case NameFormat::Cubase: return cubaseScript(banks);
        case NameFormat::Text: break;
    }
    return plainNames(banks);
}

// Returns string literals, so the pointer stays valid for the whole run and the caller frees
// nothing.
const char* nameFormatName(NameFormat format) {
    switch (format) {
        case NameFormat::Midnam: return "MIDNAM";
        case NameFormat::Reabank: return "REAPER bank";
        case NameFormat::Cubase: return "Cubase patch names";
        case NameFormat::Text: break;
    }
    return "text";
}

std::optional<NameFormat> formatOfFileName(const std::filesystem::path& file) {
    // Only the last extension counts, dot included: "bank.v2.TXT" gives ".txt" once lowered. A
    // file named just ".txt" has no extension and so names no format.
    std::string extension = file.extension().string();
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for bytes outside ASCII.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".midnam") return NameFormat::Midnam;
    if (extension == ".reabank") return NameFormat::Reabank;
    if (extension == ".txt") return NameFormat::Text;
    return std::nullopt;
}

bool fitsFileName(NameFormat format, const std::filesystem::path& file) {
    const std::optional<NameFormat> named = formatOfFileName(file);
    // An extension that is not one of the three known ones, such as .xml, rules out no format.
    if (!named) return true;
    // A .txt file may hold plain text or Cubase's script, though formatOfFileName reads it as
    // text; .midnam and .reabank accept only their own format.
    return *named == format || (*named == NameFormat::Text && format == NameFormat::Cubase);
}

}  // namespace orbelune::exporting
