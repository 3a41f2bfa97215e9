// SPDX-License-Identifier: MIT
// The whole synth into a folder: banks A to H, each file whole or not
// written, and backup.json saying when, from where, and what was missing.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "export/json.h"
#include "midi/transfer.h"
#include "model/result.h"

namespace orbelune::midi {

inline constexpr const char* kBackupNameFormat = "{bank}.syx";
inline constexpr const char* kBackupReport = "backup.json";

struct BackupPlan {
    std::filesystem::path folder;
    // A file name with {bank} where the bank's letter goes.
    std::string nameFormat = kBackupNameFormat;
    // Whether the files of an earlier backup may be replaced.
    bool replace = false;
    // Whether a bank with missing programs is written with those that came.
    bool partial = false;
    std::uint8_t device = 0;
    milliseconds timeout = kDefaultTimeout;
    unsigned retries = kDefaultRetries;
    // For backup.json: when (the caller's clock) and the port's name.
    std::string when;
    std::string portName;
};

struct BankBackup {
    std::uint8_t bank;
    std::filesystem::path file;
    Received received;
    bool written = false;
    // Why the file could not be written, when it could not.
    std::optional<MidiFailure> writeFailure;
};

struct [[nodiscard]] Backup {
    // Every bank, in order; where the backup ended early, those not received
    // hold no program and miss all 128.
    std::vector<BankBackup> banks;
    bool cancelled = false;
    // Why the backup stopped before bank H: no synth, the port gone, or a
    // synth that stopped answering.
    std::optional<MidiFailure> failure;
    // Whether backup.json was written.
    bool reportWritten = false;
    // Files of an earlier backup a replace removed before it began, so that
    // a run that ends early never lies beside another's files.
    std::size_t earlierFilesRemoved = 0;

    std::size_t banksWritten() const;
    std::size_t programsWritten() const;
    // Every bank of the eight written whole.
    bool complete() const;
};

// The eight files the plan names, bank A first, or why the format names
// no eight distinct plain file names.
model::Result<std::vector<std::filesystem::path>, MidiFailure> backupFiles(const BackupPlan& plan);

// Why the backup must not start: a bad name format, or files of an earlier
// backup there without plan.replace. Nothing when it may.
std::optional<MidiFailure> refusalToBackUp(const BackupPlan& plan);

// What backup.json says: when, the port and channel, and for each bank asked
// for its file, whether it was written, its programs and the slots missing.
// The command line's --json report is the same.
std::string backupReport(const BackupPlan& plan, const Backup& backup);
void writeBackupReport(const BackupPlan& plan, const Backup& backup, exporting::JsonWriter& json);

// What the backup did, in one result: every bank written whole, or why not.
MidiOutcome outcomeOf(const Backup& backup, bool partial);

// Receives banks A to H in turn and writes each as it comes. Progress runs
// over all 1,024 programs. A cancel keeps the banks finished and writes
// nothing of the one under way; a bank that brings nothing at all ends the
// backup, as the synth is not answering, and so does one part way through
// which the synth stopped answering: the failure names the last place that
// came.
Backup backUpSynth(Link& link, const BackupPlan& plan, const Progress& progress = {},
                   const std::atomic<bool>* cancel = nullptr);

}  // namespace orbelune::midi
