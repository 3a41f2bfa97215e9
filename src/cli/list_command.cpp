// SPDX-License-Identifier: MIT
#include "cli/list_command.h"

#include <string>
#include <vector>

#include "cli/command_files.h"
#include "export/text_listing.h"
#include "tools/bank_list.h"

namespace orbelune::cli {

// Every destination is announced to files before the bank is read. With no destination the names
// go to standard output as CSV; otherwise the exporters run in the fixed order CSV, HTML, XLS.
int runListing(const Listing& listing, CommandFiles& files) {
    Console& console = files.console();
    for (const auto& destination : {listing.csv, listing.html, listing.xls}) {
        if (destination) files.willWrite(*destination);
    }
    const auto loaded = files.take(listing.bankFile, sysex::DumpUse::Bank);
    if (!loaded) return files.exitStatus();
    std::vector<std::string> names;
    for (const model::Program& program : loaded->programs.programs()) names.push_back(program.name());

    if (!listing.csv && !listing.html && !listing.xls) {
        console.out << exporting::csvListing(names);
        return 0;
    }
    const struct {
        // A reference into listing, not a copy, so the table must not outlive the request.
        const std::optional<std::filesystem::path>& destination;
        tools::Outcome (*exporter)(const std::vector<std::string>&, const std::filesystem::path&,
                                   const std::filesystem::path&);
    } exports[] = {{listing.csv, tools::exportCsv}, {listing.html, tools::exportHtml}, {listing.xls, tools::exportXls}};
    for (const auto& item : exports) {
        if (!item.destination) continue;
        // The exporters refuse the bank being listed themselves.
        const int status = files.write(*item.destination, [&](const std::filesystem::path& out) {
            return item.exporter(names, out, listing.bankFile);
        });
        // The first failed write ends the run with its own status: if CSV and XLS are asked for
        // and CSV fails, the XLS exporter is not started.
        if (status != 0) return status;
    }
    return 0;
}

}  // namespace orbelune::cli
