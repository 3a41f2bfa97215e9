// SPDX-License-Identifier: MIT
#include "cli/list_command.h"

#include <string>
#include <vector>

#include "cli/report.h"
#include "export/text_listing.h"
#include "sysex/bank_reading.h"
#include "sysex/load_rules.h"
#include "tools/bank_list.h"

namespace orbelune::cli {

int runListing(const Listing& listing, std::ostream& out, std::ostream& err) {
    sysex::PrivateTempFolder temp;
    const sysex::LoadedDump accepted = sysex::loadDump(listing.bank, sysex::DumpUse::Bank, temp);
    if (accepted.refusal) return reportOutcome(*accepted.refusal, out, err);
    const sysex::BankReading reading = sysex::leggiBank(*accepted.readable);
    if (reading.failure) return reportOutcome(*reading.failure, out, err);
    std::vector<std::string> names;
    for (const sysex::BankRecord& record : reading.records) names.push_back(record.name);

    if (!listing.csv && !listing.html && !listing.xls) {
        out << exporting::csvListing(names);
        return 0;
    }
    const struct {
        const std::optional<std::filesystem::path>& destination;
        tools::Outcome (*exporter)(const std::vector<std::string>&, const std::filesystem::path&,
                                   const std::filesystem::path&);
    } exports[] = {{listing.csv, tools::exportCsv}, {listing.html, tools::exportHtml}, {listing.xls, tools::exportXls}};
    for (const auto& [destination, exporter] : exports) {
        if (!destination) continue;
        const int status = reportOutcome(exporter(names, *destination, listing.bank), out, err);
        if (status != 0) return status;
    }
    return 0;
}

}  // namespace orbelune::cli
