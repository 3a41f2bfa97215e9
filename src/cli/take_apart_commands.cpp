// SPDX-License-Identifier: MIT
#include "cli/take_apart_commands.h"

#include <string>

#include "cli/report.h"
#include "sysex/bank_reading.h"
#include "sysex/load_rules.h"
#include "tools/bank_splitter.h"
#include "tools/destination_rules.h"
#include "tools/extractor.h"

namespace orbelune::cli {
namespace {

sysex::Message noSuchPosition(int position, std::size_t programs) {
    return {"Error",
            "Sorry, there is no program " + std::to_string(position) + " in this bank: it holds " +
                std::to_string(programs) + " programs",
            sysex::MessageKind::Error};
}

}  // namespace

int runExtraction(const Extraction& e, std::ostream& out, std::ostream& err) {
    sysex::PrivateTempFolder temp;
    const sysex::LoadedDump accepted = sysex::loadDump(e.bank, sysex::DumpUse::Bank, temp);
    if (accepted.refusal) return reportOutcome(*accepted.refusal, out, err);
    if (tools::destinationOverwritesSource(e.destination, e.bank, *accepted.readable)) {
        return reportOutcome(tools::sameFileRefusal(), out, err);
    }
    const sysex::BankReading reading = sysex::leggiBank(*accepted.readable);
    if (reading.failure) return reportOutcome(*reading.failure, out, err);
    if (e.position < 1 || static_cast<std::size_t>(e.position) > reading.records.size()) {
        return reportOutcome(noSuchPosition(e.position, reading.records.size()), out, err);
    }
    const sysex::BankRecord& record = reading.records[static_cast<std::size_t>(e.position - 1)];
    return reportOutcome(
        tools::estraiProg(*accepted.readable, record.offsetStart, record.offsetEnd, e.destination), out, err);
}

int runSplit(const Split& s, std::ostream& out, std::ostream& err) {
    sysex::PrivateTempFolder temp;
    const sysex::LoadedDump accepted = sysex::loadDump(s.bank, sysex::DumpUse::Bank, temp);
    if (accepted.refusal) return reportOutcome(*accepted.refusal, out, err);
    return reportOutcome(tools::dividiBank(*accepted.readable, s.folder), out, err);
}

}  // namespace orbelune::cli
