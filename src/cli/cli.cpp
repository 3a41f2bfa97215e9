// SPDX-License-Identifier: MIT
#include "cli/cli.h"

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "cli/info_command.h"

namespace orbelune::cli {

int run(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    CLI::App app{"Orbelune: DeepMind 6/12/12D program and bank dumps, files in, files out.",
                 "orbelune-cli"};
    app.require_subcommand(1);

    bool json = false;
    std::vector<std::string> files;
    CLI::App* info = app.add_subcommand("info", "Describe each file as Orbelune sees it.");
    info->add_flag("--json", json, "Print one JSON array, one object per file.");
    info->add_option("FILE", files, "SysEx files (.syx) to describe.")->required();

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return 0;
    } catch (const CLI::ParseError& error) {
        err << "orbelune-cli: " << error.what() << "\n\n" << app.help();
        return kExitUsage;
    }

    if (info->parsed()) return runInfo(files, json, out);
    return kExitUsage;
}

}  // namespace orbelune::cli
