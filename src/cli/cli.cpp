// SPDX-License-Identifier: MIT
#include "cli/cli.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "cli/change_commands.h"
#include "cli/create_command.h"
#include "cli/info_command.h"
#include "cli/list_command.h"
#include "cli/report.h"
#include "cli/take_apart_commands.h"

namespace orbelune::cli {
namespace {

const std::vector<std::string> kBankLetters{"A", "B", "C", "D", "E", "F", "G", "H"};
const std::vector<std::string> kCommands{"info", "program", "bank", "extract", "split", "list", "create"};

void addBankOption(CLI::App* command, std::string& bank) {
    command->add_option("--bank", bank, "Bank letter A to H.")
        ->required()
        ->transform(CLI::IsMember(kBankLetters, CLI::ignore_case));
}

void addChannelOption(CLI::App* command, int& channel) {
    command->add_option("--channel", channel, "MIDI channel 1 to 16, written as the device ID.")
        ->check(CLI::Range(1, 16))
        ->capture_default_str();
}

// Said before the range is checked, so that "2.5" is not called out of range.
const CLI::Validator kWholeNumber(
    [](std::string& text) -> std::string {
        const bool digits = !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
            return std::isdigit(c) != 0;
        });
        return digits ? std::string() : "must be a whole number, not \"" + text + "\"";
    },
    "WHOLE NUMBER");

// The first word that is not an option: the command the user meant.
std::string commandWord(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (!word.starts_with("-")) return word;
    }
    return {};
}

int usageError(const std::string& what, const std::string& command, std::ostream& err) {
    const std::string help = command.empty() ? "orbelune-cli --help" : "orbelune-cli " + command + " --help";
    err << "orbelune-cli: " << what << "; see '" << help << "'\n";
    return kExitUsage;
}

}  // namespace

int run(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err) {
    CLI::App app{"Orbelune: DeepMind 6/12/12D program and bank dumps, files in, files out.\n"
                 "\"-\" stands for standard input or output where one file is read or written.",
                 "orbelune-cli"};
    app.require_subcommand(1);
    // -q may come after the command too.
    app.fallthrough();
    app.set_version_flag("--version", std::string("orbelune-cli ") + ORBELUNE_VERSION, "Print the version.");
    Console console{in, out, err};
    app.add_flag("-q,--quiet", console.quiet, "Print nothing on success.");

    bool json = false;
    std::vector<std::string> files;
    CLI::App* info = app.add_subcommand("info", "Describe each file as Orbelune sees it.");
    info->add_flag("--json", json, "Print one JSON array, one object per file.");
    info->add_option("FILE", files, "SysEx files (.syx) to describe.")->required();

    ProgramChange programChange;
    CLI::App* program = app.add_subcommand(
        "program", "Copy a program file with another bank letter, program number and MIDI channel.");
    program->add_option("SOURCE", programChange.source, "Program or edit-buffer file to read.")->required();
    program->add_option("-o,--output", programChange.destination, "Program file to write.")->required();
    addBankOption(program, programChange.bank);
    program->add_option("--number", programChange.number, "Program number 1 to 128.")
        ->required()
        ->check(kWholeNumber)
        ->check(CLI::Range(1, 128));
    addChannelOption(program, programChange.channel);

    BankChange bankChange;
    CLI::App* bank =
        app.add_subcommand("bank", "Copy a bank file with every program in another bank letter and MIDI channel.");
    bank->add_option("SOURCE", bankChange.source, "Bank file to read.")->required();
    bank->add_option("-o,--output", bankChange.destination, "Bank file to write.")->required();
    addBankOption(bank, bankChange.bank);
    addChannelOption(bank, bankChange.channel);

    Extraction extraction;
    CLI::App* extract = app.add_subcommand("extract", "Copy one program of a bank file into a program file.");
    extract->add_option("BANK", extraction.bank, "Bank file to read.")->required();
    extract->add_option("--position", extraction.position, "Row of the program in the bank, from 1.")
        ->required()
        ->check(kWholeNumber)
        ->check(CLI::Range(1, 128));
    extract->add_option("-o,--output", extraction.destination, "Program file to write.")->required();

    Split split;
    CLI::App* splitCommand =
        app.add_subcommand("split", "Write every program of a bank file to a new file of its own in a folder.");
    splitCommand->add_option("BANK", split.bank, "Bank file to read.")->required();
    splitCommand->add_option("-d,--directory", split.folder, "Existing folder to write the files into.")->required();
    splitCommand->add_flag("--pad", split.padded, "Number the files 001_, 002_, ... so that they sort in bank order.");
    splitCommand->add_flag("--dry-run", split.dryRun, "Print the files that would be written; write nothing.");

    Listing listing;
    CLI::App* list = app.add_subcommand(
        "list", "List a bank's program names as CSV, an HTML page or an Excel worksheet; CSV on stdout by default.");
    list->add_option("BANK", listing.bank, "Bank file to read.")->required();
    list->add_option("--csv", listing.csv, "CSV file to write.");
    list->add_option("--html", listing.html, "HTML page to write.");
    list->add_option("--xls", listing.xls, "Excel worksheet to write.");

    Creation creation;
    CLI::App* create = app.add_subcommand("create", "Assemble a bank file from program files, in the order given.");
    create->add_option("PROGRAM", creation.programs, "Program or edit-buffer files, at most 128.")->required();
    create->add_option("-o,--output", creation.destination, "Bank file to write.")->required();
    addBankOption(create, creation.bank);
    addChannelOption(create, creation.channel);
    create->add_flag("--renumber", creation.renumber,
                     "Give each program its position as its program number, instead of keeping its own.");
    create->add_flag("--dry-run", creation.dryRun, "Print the bank that would be written; write nothing.");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << (app.get_subcommands().empty() ? app.help() : app.get_subcommands().front()->help());
        return 0;
    } catch (const CLI::CallForVersion& version) {
        out << version.what() << "\n";
        return 0;
    } catch (const CLI::ParseError& error) {
        const std::string command = commandWord(argc, argv);
        if (!command.empty() && std::find(kCommands.begin(), kCommands.end(), command) == kCommands.end()) {
            return usageError("unknown command \"" + command + "\"", {}, err);
        }
        return usageError(error.what(), command, err);
    }

    if (info->parsed()) return runInfo(files, json, console);
    if (program->parsed()) return runProgramChange(programChange, console);
    if (bank->parsed()) return runBankChange(bankChange, console);
    if (extract->parsed()) return runExtraction(extraction, console);
    if (splitCommand->parsed()) return runSplit(split, console);
    if (list->parsed()) return runListing(listing, console);
    if (create->parsed()) return runCreation(creation, console);
    return kExitUsage;
}

}  // namespace orbelune::cli
