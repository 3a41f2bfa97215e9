// SPDX-License-Identifier: MIT
// Numbers read as typed, in every command: a leading zero is one more digit,
// never octal; hexadecimal, signs and exponents are refused.
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "model/bank.h"
#include "support/dumps.h"

namespace orbelune::cli {
namespace {

using testing::Bytes;
using testing::runCli;
using testing::ScratchFolder;

// What an option made of a text: the number the parser hands on, read as
// it reads it into the option's own variable, or the refusal.
struct Read {
    bool taken = false;
    long double value = 0;
    std::string refusal;
};

Read readThrough(CLI::Option& option, const std::string& kind, const std::string& text) {
    option.clear();
    option.add_result(text);
    Read read;
    try {
        option.run_callback();
        if (kind == "INT") read.value = static_cast<long double>(option.as<long long>());
        if (kind == "UINT") read.value = static_cast<long double>(option.as<unsigned long long>());
        if (kind == "FLOAT") read.value = option.as<long double>();
        read.taken = true;
    } catch (const CLI::ParseError& error) {
        read.refusal = error.what();
    }
    option.clear();
    return read;
}

// The parser's own name for what a number option holds: "INT", "UINT" or
// "FLOAT"; empty for any other option.
std::string numberKindOf(const CLI::Option& option) {
    const std::string type = option.get_type_name();
    const std::string kind = type.substr(0, type.find(':'));
    return kind == "INT" || kind == "UINT" || kind == "FLOAT" ? kind : std::string();
}

// Every option of the command and of its subcommands, each with the words of
// its command before it ("midi listen --count").
void forEachOption(CLI::App& command, const std::string& words,
                   const std::function<void(CLI::Option&, const std::string&)>& visit) {
    for (CLI::Option* option : command.get_options([](CLI::Option*) { return true; })) visit(*option, words);
    for (CLI::App* sub : command.get_subcommands([](CLI::App*) { return true; })) {
        forEachOption(*sub, words.empty() ? sub->get_name() : words + " " + sub->get_name(), visit);
    }
}

// Built from the commands themselves: an option added later that holds a
// number is held to the same reading, whatever its command.
TEST(NumberOptions, EveryNumberOfEveryCommandIsReadAsTyped) {
    std::set<std::string> checked;
    visitEveryCommand([&](CLI::App& app) {
        forEachOption(app, "", [&](CLI::Option& option, const std::string& command) {
            const std::string kind = numberKindOf(option);
            if (kind.empty()) return;
            const std::string name = command + " " + option.get_name();
            checked.insert(name);
            // A number out of the option's range is refused as such, said as typed.
            for (const auto& [text, value] : {std::pair<std::string, int>{"010", 10}, {"08", 8}, {"0009", 9}}) {
                const Read read = readThrough(option, kind, text);
                if (read.taken) {
                    EXPECT_EQ(read.value, value) << name << " " << text;
                } else {
                    EXPECT_NE(read.refusal.find("must be "), std::string::npos) << name << ": " << read.refusal;
                    EXPECT_NE(read.refusal.find(", not " + text), std::string::npos) << name << ": " << read.refusal;
                }
            }
            for (const std::string text : {"0x10", "0X1A", "-1", "+1", "", " 1", "1 ", "1e1", "0b1", "ten", "1,5"}) {
                const Read read = readThrough(option, kind, text);
                EXPECT_FALSE(read.taken) << name << " took \"" << text << "\" as " << static_cast<double>(read.value);
            }
        });
    });
    for (const char* name : {"mutate --count", "mutate --seed", "blend --steps", "similar --top", "similar --max",
                             "library similar --top", "library set --remove", "program --number",
                             "program --channel", "extract --position", "edit --position", "midi --channel",
                             "midi --timeout", "midi --retries", "midi receive --first", "midi send --interval",
                             "midi listen --count", "midi listen --seconds", "midi capture --seconds"}) {
        EXPECT_TRUE(checked.count(name)) << name << " was not among the options walked";
    }
}

// The seed is any 64-bit number, and nothing beyond: not -1, not 2^64,
// which the parser alone takes for 2^64 - 1.
TEST(NumberOptions, ASeedIsAWholeNumberOf64Bits) {
    visitEveryCommand([](CLI::App& app) {
        CLI::Option& seed = *app.get_subcommand("mutate")->get_option("--seed");
        const Read highest = readThrough(seed, "UINT", "18446744073709551615");
        ASSERT_TRUE(highest.taken) << highest.refusal;
        EXPECT_EQ(highest.value, static_cast<long double>(std::numeric_limits<std::uint64_t>::max()));
        EXPECT_TRUE(readThrough(seed, "UINT", "0").taken);
        for (const std::string text : {"18446744073709551616", "99999999999999999999999", "-1", "", "0x10"}) {
            EXPECT_FALSE(readThrough(seed, "UINT", text).taken) << text;
        }
        EXPECT_NE(readThrough(seed, "UINT", "18446744073709551616").refusal.find(
                      "must be 0 to 18446744073709551615, not 18446744073709551616"),
                  std::string::npos);
    });
}

// A leading zero, in an option or in a text, changes nothing a command does.
class LeadingZeros : public ::testing::Test {
protected:
    void SetUp() override {
        db = (folder.path() / "library.sqlite3").string();
        // Twelve sounds, so that a set of them has a tenth.
        Bytes twelve;
        std::vector<std::string> added{"library", "--library", db, "set", "gig", "--add"};
        for (std::uint8_t k = 0; k < 12; ++k) {
            const Bytes record =
                testing::withSound(testing::programRecord(2, k, 0, "Sound " + std::to_string(k + 1)), k);
            twelve.insert(twelve.end(), record.begin(), record.end());
        }
        bank = folder.write("bank.syx", twelve).string();
        program = folder.write("program.syx", testing::programRecord(2, 4, 0, "Alone")).string();
        ASSERT_EQ(runCli({"library", "--library", db, "add", bank}).status, 0);
        for (int k = 1; k <= 12; ++k) added.push_back(bank + ":" + std::to_string(k));
        ASSERT_EQ(runCli(added).status, 0);
    }
    std::string out(const std::string& name) const { return (folder.path() / name).string(); }

    ScratchFolder folder;
    std::string bank;
    std::string program;
    std::string db;
};

// Every occurrence of what in text replaced by with.
std::string replaced(std::string text, const std::string& what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
    return text;
}

TEST_F(LeadingZeros, ChangeNothingACommandDoes) {
    // Each line with its number written #: run with "10" and "010", and with
    // "8" and "08", it writes and prints the same.
    const std::vector<std::vector<std::string>> lines = {
        {"program", "{program}", "--bank", "A", "--number", "#", "-o", "{out}"},
        {"program", "{program}", "--bank", "A", "--number", "1", "--channel", "#", "-o", "{out}"},
        {"bank", "{bank}", "--bank", "B", "--channel", "#", "-o", "{out}"},
        {"create", "{program}", "{program}", "--bank", "B", "--channel", "#", "-o", "{out}"},
        {"extract", "{bank}", "--position", "#", "-o", "{out}"},
        {"rename", "{bank}", "--position", "#", "--name", "Renamed", "-o", "{out}"},
        {"edit", "{bank}", "--position", "#", "--set", "39=#", "-o", "{out}"},
        {"show", "{bank}:#", "--section", "VCF"},
        {"mutate", "{bank}:#", "--amount", "20", "--seed", "#", "--count", "#", "-o", "{out}"},
        {"blend", "{bank}:1", "{bank}:#", "--steps", "#", "-o", "{out}"},
        {"similar", "{bank}:#", "{bank}", "--top", "#"},
        {"arrange", "{bank}", "--move", "1:#", "--swap", "#:2", "--put", "#={bank}:#", "-o", "{out}"},
        {"library", "--library", "{db}", "similar", "{bank}:1", "--top", "#"},
        {"library", "--library", "{db}", "find", "--where", "VCF cutoff >= #", "--category", "#"},
        {"library", "--library", "{db}", "set", "gig", "--move", "1:#"},
        {"library", "--library", "{db}", "set", "gig", "--remove", "#"},
        {"midi", "--channel", "#", "set", "--dry-run", "VCF cutoff=#"},
    };
    const std::string written = out("written.syx");
    // A copy of the library for each run: a set changed once is changed.
    const std::string library = out("run.sqlite3");
    for (const std::vector<std::string>& line : lines) {
        for (const auto& [plain, padded] : {std::pair<std::string, std::string>{"10", "010"}, {"8", "08"}}) {
            std::string said[2];
            Bytes wrote[2];
            for (int form = 0; form < 2; ++form) {
                std::vector<std::string> words;
                for (const std::string& word : line) {
                    std::string typed = replaced(word, "#", form == 0 ? plain : padded);
                    typed = replaced(replaced(typed, "{bank}", bank), "{program}", program);
                    words.push_back(replaced(replaced(typed, "{out}", written), "{db}", library));
                }
                std::filesystem::copy_file(db, library, std::filesystem::copy_options::overwrite_existing);
                std::filesystem::remove(written);
                const auto result = runCli(words);
                if (form == 0) {
                    EXPECT_EQ(result.status, 0) << ::testing::PrintToString(words) << "\n" << result.err;
                }
                said[form] = std::to_string(result.status) + "|" + result.out + "|" + result.err;
                if (line[3] == "set") said[form] += runCli({"library", "--library", library, "set", "gig", "--list"}).out;
                if (std::filesystem::exists(written)) wrote[form] = testing::readFile(written);
            }
            EXPECT_EQ(said[1], said[0]) << ::testing::PrintToString(line) << " with " << padded;
            EXPECT_EQ(wrote[1], wrote[0]) << ::testing::PrintToString(line) << " with " << padded;
        }
    }
}

// The variations asked for are the ones made: "--count 010" makes ten.
TEST_F(LeadingZeros, MakeAsManyAsTyped) {
    const std::string ten = out("ten.syx");
    ASSERT_EQ(runCli({"mutate", bank, "--amount", "10", "--seed", "1", "--count", "010", "-o", ten}).status, 0);
    EXPECT_EQ(model::Bank::fromDump(testing::readFile(ten)).size(), 10u);
    const std::string eighth = out("eighth.syx");
    ASSERT_EQ(runCli({"extract", bank, "--position", "08", "-o", eighth}).status, 0);
    EXPECT_EQ(model::Bank::fromDump(testing::readFile(eighth)).programs().front().name(), "Sound 8         ");
}

}  // namespace
}  // namespace orbelune::cli
