// SPDX-License-Identifier: MIT
#include "midi/backup.h"

#include <set>
#include <sstream>

#include "export/json.h"
#include "model/bank.h"
#include "model/slot_names.h"
#include "model/dump_layout.h"
#include "tools/write_outcome.h"

namespace orbelune::midi {
namespace {

// Receives a synth's banks one after another, writes each to a file of its own and sums up the run
// in a JSON report. backUpSynth drives this: backupFiles gives it the paths, receiveBank the
// programs, and each bank's result goes into the Backup that the report, the counts and outcomeOf
// read afterwards. refusalToBackUp checks the same paths for files already there; backUpSynth does
// not make that check itself, so a caller runs it first. Banks are kept in order, which lets the
// size of the list tell which bank comes next.
constexpr std::size_t kPlaceholderLength = 6;  // "{bank}"

void writeReport(const BackupPlan& plan, Backup& backup) {
    const std::string bytes = backupReport(plan, backup);
    const tools::Outcome written =
        tools::replaceDestination(plan.folder / kBackupReport,
                                  std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                                  model::Success{model::Done::SynthBackedUp});
    // A report that could not be written shows only in this flag; outcomeOf does not look at it
    // and judges the run by its banks.
    backup.reportWritten = tools::succeeded(written);
}

}  // namespace

void writeBackupReport(const BackupPlan& plan, const Backup& backup, exporting::JsonWriter& json) {
    json.beginObject(exporting::JsonWriter::Layout::Lines);
    json.key("when").string(plan.when);
    json.key("port").string(plan.portName);
    json.key("channel").number(model::channelOfDeviceByte(plan.device));
    json.key("complete").boolean(backup.complete());
    json.key("cancelled").boolean(backup.cancelled);
    json.key("earlier_files_removed").number(backup.earlierFilesRemoved);
    json.key("banks").beginArray(exporting::JsonWriter::Layout::Items);
    for (const BankBackup& bank : backup.banks) {
        json.beginObject();
        json.key("bank").string(std::string(1, model::bankLetter(bank.bank).value_or('?')));
        json.key("file").string(bank.file.filename().string());
        json.key("written").boolean(bank.written);
        // Counts what is in the file, not what came: a bank that brought 120 programs but was not
        // written says 0 here, and still lists its 8 missing slots.
        json.key("programs").number(bank.written ? bank.received.programs.size() : 0);
        json.key("missing").beginArray();
        for (const std::uint8_t program : bank.received.missing) json.string(model::slotName(bank.bank, program));
        json.endArray();
        json.endObject();
    }
    json.endArray();
    json.endObject();
}

std::string backupReport(const BackupPlan& plan, const Backup& backup) {
    std::ostringstream text;
    {
        // The writer's life ends with this block, before the newline is added and the text is
        // read.
        exporting::JsonWriter json(text);
        writeBackupReport(plan, backup, json);
    }
    text << "\n";
    return text.str();
}

std::size_t Backup::banksWritten() const {
    std::size_t written = 0;
    for (const BankBackup& bank : banks) written += bank.written ? 1 : 0;
    return written;
}

std::size_t Backup::programsWritten() const {
    std::size_t programs = 0;
    for (const BankBackup& bank : banks) {
        if (bank.written) programs += bank.received.programs.size();
    }
    return programs;
}

bool Backup::complete() const {
    // Without this test a run that has no banks, as after a bad name format, would pass the loop
    // below and count as complete.
    if (banks.size() != static_cast<std::size_t>(model::kBankCount)) return false;
    for (const BankBackup& bank : banks) {
        if (!bank.written || !bank.received.missing.empty()) return false;
    }
    return true;
}

MidiOutcome outcomeOf(const Backup& backup, bool partial) {
    // The order decides which reason is told. What stopped the receiving comes first, then a file
    // that could not be written.
    if (backup.failure) return *backup.failure;
    for (const BankBackup& bank : backup.banks) {
        if (bank.writeFailure) return *bank.writeFailure;
    }
    // Must come before the test for completeness: a cancelled run is filled up with banks that
    // miss every program, and would otherwise be told as BackupNotWhole.
    if (backup.cancelled) return reason::BackupCancelled{backup.banksWritten()};
    if (!backup.complete()) {
        std::vector<std::string> missing;
        for (const BankBackup& bank : backup.banks) {
            for (const std::uint8_t program : bank.received.missing) missing.push_back(model::slotName(bank.bank, program));
        }
        return reason::BackupNotWhole{.programsMissing = missing.size(),
                                      .banksWritten = backup.banksWritten(),
                                      .writtenWithout = partial,
                                      .missingSlots = model::shortList(missing)};
    }
    return model::Success{model::Done::SynthBackedUp, {backup.banksWritten(), backup.programsWritten()}};
}

model::Result<std::vector<std::filesystem::path>, MidiFailure> backupFiles(const BackupPlan& plan) {
    const std::string& format = plan.nameFormat;
    // Only the first {bank} is replaced. With "x-{bank}.syx" it is found at 2, so the name is
    // "x-", the letter, and the rest from 2 + 6 = 8, ".syx". A second {bank} stays in the name as
    // plain text.
    const std::size_t at = format.find("{bank}");
    const reason::BadBackupNameFormat bad{format};
    if (at == std::string::npos || format.find_first_of("/\\") != std::string::npos) return bad;
    std::vector<std::filesystem::path> files;
    std::set<std::string> names;
    for (std::uint8_t bank = 0; bank < model::kBankCount; ++bank) {
        std::string name = format.substr(0, at);
        name += *model::bankLetter(bank);
        name.append(format, at + kPlaceholderLength);
        // The report's own name is refused because the report goes into the same folder after the
        // banks and would take the place of one.
        if (name == "." || name == ".." || name == kBackupReport || !names.insert(name).second) return bad;
        files.push_back(plan.folder / name);
    }
    return files;
}

std::optional<MidiFailure> refusalToBackUp(const BackupPlan& plan) {
    // The name format is checked even when replacing is allowed.
    const auto files = backupFiles(plan);
    if (!files) return files.failure();
    if (plan.replace) return std::nullopt;
    std::vector<std::filesystem::path> there;
    for (const std::filesystem::path& file : *files) {
        // symlink_status looks at the link itself, so a link whose target is gone still counts as
        // a file that is there.
        if (std::filesystem::exists(std::filesystem::symlink_status(file))) there.push_back(file);
    }
    if (std::filesystem::exists(std::filesystem::symlink_status(plan.folder / kBackupReport))) {
        there.push_back(plan.folder / kBackupReport);
    }
    if (there.empty()) return std::nullopt;
    return reason::BackupWouldReplace{.files = there.size(), .firstName = there.front().filename().string()};
}

Backup backUpSynth(Link& link, const BackupPlan& plan, const Progress& progress, const std::atomic<bool>* cancel) {
    Backup backup;
    // A bad format returns before a file is removed or a message sent, and without a report.
    const auto files = backupFiles(plan);
    if (!files) {
        backup.failure = files.failure();
        return backup;
    }
    // The user was asked whether to replace the earlier backup: it goes
    // whole, before anything is received, so that the folder never holds
    // two runs when this one ends early.
    if (plan.replace) {
        std::vector<std::filesystem::path> earlier = *files;
        earlier.push_back(plan.folder / kBackupReport);
        for (const std::filesystem::path& file : earlier) {
            std::error_code error;
            // remove gives false for a file that was not there, so the count holds only files
            // really deleted.
            if (std::filesystem::remove(file, error)) ++backup.earlierFilesRemoved;
        }
    }
    constexpr std::size_t kPerBank = model::kRecordsPerBank;
    constexpr std::size_t kTotal = kPerBank * model::kBankCount;
    if (progress) progress(0, kTotal);
    // The place of the last program that came, of any bank.
    std::optional<std::string> lastCame;
    for (std::uint8_t bank = 0; bank < model::kBankCount; ++bank) {
        // Programs in the banks before this one: bank 2 starts at 256, so 10 programs into it the
        // progress is 266 of 1,024. The total that receiveBank passes is for one bank and is
        // ignored.
        const std::size_t before = kPerBank * bank;
        const Progress bankProgress = [&progress, before](std::size_t done, std::size_t) {
            if (progress) progress(before + done, kTotal);
        };
        BankBackup done{bank, (*files)[bank],
                        receiveBank(link, plan.device, bank, 0, kPerBank - 1, plan.timeout, bankProgress, cancel,
                                    plan.retries),
                        false, std::nullopt};
        // The bank under way is left out of the list, with whatever came of it. The loop at the
        // end then starts at this bank and lists it as wholly missing.
        if (done.received.cancelled) {
            backup.cancelled = true;
            break;
        }
        if (done.received.programs.empty()) {
            backup.failure = done.received.failure;
            // Silent from the start of a bank, after one that came: where
            // it stopped is known.
            if (lastCame && std::holds_alternative<reason::NoDeepMindAnswered>(*backup.failure)) {
                backup.failure = reason::SynthStoppedAnswering{*lastCame};
            }
            backup.banks.push_back(std::move(done));
            break;
        }
        // Kept across banks, so that a synth silent from the start of the next bank can still be
        // told by the last slot it sent.
        if (done.received.lastCame) lastCame = model::slotName(bank, *done.received.lastCame);
        // An incomplete bank without plan.partial is not written, but this alone does not end the
        // run: the next bank is still asked for.
        if (done.received.missing.empty() || plan.partial) {
            const tools::Outcome written = tools::replaceDestination(
                done.file, done.received.programs.bytes(), model::Success{model::Done::Received, {}, "Bank"});
            done.written = tools::succeeded(written);
            if (!done.written) done.writeFailure = written.failure();
        }
        // A synth that stopped answering is asked for no more banks.
        if (done.received.wentQuiet && !done.writeFailure) backup.failure = reason::SynthStoppedAnswering{*lastCame};
        // Worked out before done is moved into the list, as its writeFailure must not be read
        // after that.
        const bool stop = done.writeFailure.has_value() || backup.failure.has_value();
        backup.banks.push_back(std::move(done));
        if (stop) break;
    }
    // A synth gone, or a cancel, ends the backup early: every bank not
    // received is said alike, the one that failed and those never asked for.
    if (backup.failure || backup.cancelled) {
        // Starts at the first bank not in the list. A cancel during bank 2 leaves two entries, so
        // banks 2 to 7 are added; a bank 2 that brought nothing is already in the list, so only 3
        // to 7 are.
        for (std::uint8_t bank = static_cast<std::uint8_t>(backup.banks.size()); bank < model::kBankCount; ++bank) {
            Received none;
            for (std::size_t program = 0; program < kPerBank; ++program) {
                none.missing.push_back(static_cast<std::uint8_t>(program));
            }
            backup.banks.push_back({bank, (*files)[bank], std::move(none), false, std::nullopt});
        }
    }
    // Reached after a cancel or a failure too, so a run cut short also leaves its report.
    writeReport(plan, backup);
    return backup;
}

}  // namespace orbelune::midi
