// SPDX-License-Identifier: MIT
// Small dump builders for tests: every fixture is made here, from a few bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/dump_layout.h"
#include "sysex/private_temp_folder.h"

namespace orbelune::testing {

using model::Bytes;

// A whole program record: the DeepMind header, the given bank, number and
// device bytes, data bytes that differ from position to position, the name
// padded with spaces to 16 characters as the synth stores it, and F7.
Bytes programRecord(std::uint8_t bank = 0, std::uint8_t number = 0, std::uint8_t device = 0,
                    std::string_view name = "Init Program");

// What the synth sends for the sound being edited: the program record without
// its bank and program bytes, message type 0x04, 289 bytes.
Bytes editBuffer(std::string_view name = "Edited Sound", std::uint8_t device = 0);

// count records numbered 0..count-1 in bank, named "Program 1", "Program 2", ...
Bytes bankOfRecords(std::size_t count, std::uint8_t bank = 0);

// The names bankOfRecords gives its programs, as the bank reading reads them.
std::vector<std::string> namesOfBankOfRecords(std::size_t count);

// The record with one data byte set to sound: the records made here share
// their data otherwise, and so their sound.
Bytes withSound(Bytes record, std::uint8_t sound);

// The record with its category (data byte 240) set, every other bit kept.
Bytes withCategory(const Bytes& record, std::uint8_t category);

// A program record whose whole sound (data bytes 0 to 222) is 0 but for the
// settings given, of the category given: nothing gated on, so 105
// parameters count in a distance, and a cutoff of 51 is 0.2/105 away.
Bytes programOfSettings(std::uint8_t number, std::string_view name,
                        std::initializer_list<std::pair<std::size_t, std::uint8_t>> settings = {},
                        std::uint8_t category = 0);

// The same message as the older protocol (06) sends it: two packed bytes
// fewer, which hold the last data bytes.
Bytes ofProtocol06(Bytes message);

// The records back to back, as a bank holds them.
Bytes joined(std::initializer_list<Bytes> records);

// The dump with one 11-byte message before it and one after it, as an
// editor leaves them in a capture.
Bytes padded(const Bytes& dump);

// length bytes starting with the DeepMind header and the program dump type,
// the rest a repeating filler of 7-bit bytes.
Bytes withHeader(std::size_t length);

// Whole program dumps where the length holds two or more of them, as a bank
// must; withHeader(length) otherwise.
Bytes wholeDumpsOr(std::size_t length);

Bytes readFile(const std::filesystem::path& file);
// The names of the entries of a folder.
std::set<std::string> namesIn(const std::filesystem::path& folder);
void writeFile(const std::filesystem::path& file, const Bytes& bytes);

// A folder of the test's own, removed at its end.
class ScratchFolder {
public:
    ScratchFolder();
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path write(std::string_view name, const Bytes& bytes) const;

private:
    sysex::PrivateTempFolder folder_;
    std::filesystem::path path_;
};

}  // namespace orbelune::testing
