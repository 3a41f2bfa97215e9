// SPDX-License-Identifier: MIT
// The one application object: the only state that the tools share.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "ui/build_config.h"
#include "ui/file_types.h"
#include "tools/record_table.h"
#include "sysex/private_temp_folder.h"

namespace orbelune {

using FileReference = std::optional<std::filesystem::path>;

// The record table of the bank read last (offset_start, offset_end and
// nomiPatch, always 128 entries) is part of the shared state.
class App : public RecordTable {
public:
    App();

    // Major, minor and third number, as the build carries them.
    static constexpr const char* kVersion = ORBELUNE_VERSION;

    const std::vector<FileType> myTypes;

    FileReference fileInLettura;
    FileReference fileInScrittura;
    FileReference bancoInLettura;
    FileReference bancoInScrittura;
    FileReference directoryInScrittura;
    std::int64_t rigaPatch = 0;
    std::int8_t CanaleMIDI = 1;
    std::vector<std::filesystem::path> percorsiProg;
    // Scratch slots of the Bank Creator's moves.
    FileReference progSorgente;
    FileReference progDestinazione;
    FileReference progTemporaneo;

    // The Library window's database.
    std::filesystem::path libraryFile;
    // What the synth windows remember between runs: the MIDI system, the
    // synth's port and its channel. Empty: nothing is remembered.
    std::filesystem::path synthSettingsFile;
    // Where the windows keep their sizes, columns and the recent files.
    // Empty: nothing is remembered.
    std::filesystem::path windowSettingsFile;

    // Where repaired copies of padded dumps are written during this run.
    sysex::PrivateTempFolder repairFolder;
};

}  // namespace orbelune
