// SPDX-License-Identifier: MIT
// A line of every command that prints JSON, for the tests that read each
// report as JSON: the commands without a synth, and those of midi against
// the simulated DeepMind. The commands that have --json are found in the
// command line itself, so that one given --json later and missing here
// fails both.
#pragma once

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "support/dumps.h"

namespace orbelune::testing {

struct JsonForm {
    // The command's words, as "library find" or "midi play".
    std::string command;
    // Everything after the program's name.
    std::vector<std::string> words;
    std::string input = {};
    // What the simulated synth must do while the command runs.
    enum class Synth { NotNeeded, Answers, TurnsAKnob, SendsFromItsMenu } synth = Synth::NotNeeded;
    // One JSON value a line, as listen prints them as they come.
    bool lines = false;
};

// Every command, subcommands included, that has --json itself or from the
// command it belongs to ("library add" from "library --json").
inline std::set<std::string> commandsWithJson() {
    std::set<std::string> found;
    cli::visitEveryCommand([&](CLI::App& app) {
        std::function<void(CLI::App&, const std::string&, bool)> walk = [&](CLI::App& command, const std::string& words,
                                                                            bool inherited) {
            const bool json = inherited || command.get_option_no_throw("--json") != nullptr;
            const std::vector<CLI::App*> subcommands = command.get_subcommands([](CLI::App*) { return true; });
            if (subcommands.empty() && json) found.insert(words);
            for (CLI::App* sub : subcommands) {
                walk(*sub, words.empty() ? sub->get_name() : words + " " + sub->get_name(), json);
            }
        };
        walk(app, "", false);
    });
    return found;
}

// The files the forms read and write, in a folder of their own.
class JsonFormFiles {
public:
    JsonFormFiles() {
        bank = folder.write("bank.syx", joined({programOfSettings(0, "Brass Set 1", {{39, 120}}),
                                                programOfSettings(1, "Warm Pad", {{39, 20}}, 2),
                                                programOfSettings(2, "Brass Set 1", {{39, 120}})}))
                   .string();
        program = folder.write("program.syx", programRecord(0, 4, 0, "Alone")).string();
        library = (folder.path() / "library.sqlite3").string();
    }
    std::string out(const std::string& name) const { return (folder.path() / name).string(); }

    // Every form; the library's hold the bank, a mark and a set by the time
    // they run, in this order.
    std::vector<JsonForm> forms() const {
        using Synth = JsonForm::Synth;
        const std::vector<std::string> port{"midi", "--api", "jack", "--port", "deepmind-sim", "--json"};
        const auto midi = [&](std::vector<std::string> words) {
            words.insert(words.begin(), port.begin(), port.end());
            return words;
        };
        const auto inLibrary = [&](std::vector<std::string> words) {
            words.insert(words.begin(), {"library", "--library", library, "--json"});
            return words;
        };
        return {
            {"info", {"info", "--json", bank, program}},
            {"rename", {"rename", bank, "--position", "2", "--name", "Renamed", "-o", out("renamed.syx"), "--json"}},
            {"show", {"show", bank + ":2", "--section", "VCF", "--json"}},
            {"edit", {"edit", bank, "--set", "VCF cutoff=7", "-o", out("edited.syx"), "--json"}},
            {"compare", {"compare", bank, program, "--params", "--json"}},
            {"compare", {"compare", "--distance", bank + ":1", "-:2", "--json"}, readText(bank)},
            {"dupes", {"dupes", bank, program, "--json"}},
            {"similar", {"similar", bank + ":1", bank, program, "--json"}},
            {"mutate", {"mutate", bank + ":2", "--amount", "20", "--count", "3", "-o", out("mutated.syx"), "--json"}},
            {"blend", {"blend", bank + ":1", bank + ":2", "--at", "0.25", "-o", out("blend.syx"), "--json"}},
            {"blend", {"blend", bank + ":1", bank + ":2", "--steps", "4", "-o", out("blends.syx"), "--json"}},
            {"library add", inLibrary({"add", bank, program})},
            {"library find", inLibrary({"find", "Brass"})},
            {"library find", inLibrary({"find", "--sound", bank + ":2"})},
            {"library similar", inLibrary({"similar", bank + ":2"})},
            {"library mark", inLibrary({"mark", bank + ":2", "--tag", "warm", "--note", "a \"quoted\" note"})},
            {"library tags", inLibrary({"tags"})},
            {"library set", inLibrary({"set", "Gig", "--add", bank + ":1", program})},
            {"library set", inLibrary({"set", "Gig", "--list"})},
            {"library sets", inLibrary({"sets"})},
            {"library set", inLibrary({"set", "Gig", "--bank", "B", "-o", out("gig.syx")})},
            {"library marks", inLibrary({"marks", "--export", "-"})},
            {"library marks", inLibrary({"marks", "--export", out("marks.json")})},
            {"library marks", inLibrary({"marks", "--import", out("marks.json")})},
            {"library set", inLibrary({"set", "Gig", "--delete"})},
            {"library dupes", inLibrary({"dupes"})},
            {"library names", inLibrary({"names"})},
            {"library stats", inLibrary({"stats"})},
            {"library check", inLibrary({"check"})},
            {"library check", inLibrary({"check", "--full", "--repair"})},
            {"library remove", inLibrary({"remove", program})},
            {"library prune", inLibrary({"prune"})},
            {"midi set", midi({"set", "--dry-run", "VCF cutoff=10", "Category=Pad"})},
            {"midi send", midi({"send", bank, "--dry-run"})},
            {"midi ports", midi({"ports"}), {}, Synth::Answers},
            {"midi identify", midi({"identify"}), {}, Synth::Answers},
            {"midi receive", midi({"receive", "--bank", "A", "--last", "2", "-o", out("received.syx")}), {}, Synth::Answers},
            {"midi send", midi({"send", bank, "--interval", "10", "--verify"}), {}, Synth::Answers},
            {"midi play", midi({"play", "-:2"}), readText(bank), Synth::Answers},
            // The time is a bound only: the two changes end it.
            {"midi listen", midi({"listen", "--count", "2", "--seconds", "60"}), {}, Synth::TurnsAKnob, true},
            {"midi compare", midi({"compare", "--bank", "A", bank}), {}, Synth::Answers},
            {"midi names", midi({"names", "--bank", "A"}), {}, Synth::Answers},
            {"midi names", midi({"names", "--bank", "A", "--midnam", "-o", out("bank.midnam")}), {}, Synth::Answers},
            // Long enough for a loaded machine to send the program meanwhile.
            {"midi capture", midi({"capture", "--seconds", "3", "-o", out("captured.syx")}), {},
             Synth::SendsFromItsMenu},
        };
    }

    ScratchFolder folder;
    std::string bank, program, library;

private:
    static std::string readText(const std::string& file) {
        const Bytes bytes = readFile(file);
        return {bytes.begin(), bytes.end()};
    }
};

// Whether Python's own JSON reader takes the text whole; its words if not.
inline std::string refusalOfJson(const std::string& text, bool lines, const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / "report.json";
    writeFile(file, Bytes(text.begin(), text.end()));
    const std::filesystem::path said = folder / "json-tool.txt";
    const std::string command = "/usr/bin/python3 -m json.tool " + std::string(lines ? "--json-lines " : "") + "'" +
                                file.string() + "' > /dev/null 2> '" + said.string() + "'";
    if (std::system(command.c_str()) == 0) return {};
    const Bytes words = readFile(said);
    return words.empty() ? std::string("json.tool failed") : std::string(words.begin(), words.end());
}

}  // namespace orbelune::testing
