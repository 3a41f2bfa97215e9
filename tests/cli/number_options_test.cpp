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
                    EXPECT_NE(read.refusal.find("must be "), std::string::npos) << name << " " << text << ": " << read.refusal;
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
            const Bytes record = testing::withSound(testing::programRecord(2, k, 0, "Sound " + std::to_string(k + 1)), k);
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

TEST_F(LeadingZeros, ChangeNothingACommandDoes) {
    // Each line with its number written N: run with "10" and "010", and with
    // "8" and "08", it writes and prints the same.
    const struct {
        std::vector<std::string> words;
    } cases[] = {
        {{"program", "PROGRAM", "--bank", "A", "--number", "N", "-o", "OUT"}},
        {{"program", "PROGRAM", "--bank", "A", "--number", "1", "--channel", "N", "-o", "OUT"}},
        {{"bank", "BANK", "--bank", "B", "--channel", "N", "-o", "OUT"}},
        {{"create", "PROGRAM", "PROGRAM", "--bank", "B", "--channel", "N", "-o", "OUT"}},
        {{"extract", "BANK", "--position", "N", "-o", "OUT"}},
        {{"rename", "BANK", "--position", "N", "--name", "Renamed", "-o", "OUT"}},
        {{"edit", "BANK", "--position", "N", "--set", "39=N", "-o", "OUT"}},
        {{"show", "BANK:N", "--section", "VCF"}},
        {{"mutate", "BANK:N", "--amount", "20", "--seed", "N", "--count", "N", "-o", "OUT"}},
        {{"blend", "BANK:1", "BANK:N", "--steps", "N", "-o", "OUT"}},
        {{"similar", "BANK:N", "BANK", "--top", "N"}},
        {{"arrange", "BANK", "--move", "1:N", "--swap", "N:2", "--put", "N=BANK:N", "-o", "OUT"}},
        {{"library", "--library", "DB", "similar", "BANK:1", "--top", "N"}},
        {{"library", "--library", "DB", "find", "--where", "VCF cutoff >= N", "--category", "N"}},
        {{"library", "--library", "DB", "set", "gig", "--move", "1:N"}},
        {{"library", "--library", "DB", "set", "gig", "--remove", "N"}},
        {{"midi", "--channel", "N", "set", "--dry-run", "VCF cutoff=N"}},
    };
    for (const auto& c : cases) {
        std::string said[2];
        Bytes written[2];
        for (const auto& [plain, padded] : {std::pair<const char*, const char*>{"10", "010"}, {"8", "08"}}) {
            for (int form = 0; form < 2; ++form) {
                // A copy of the library for each run: a set changed once is changed.
                const std::string library = out("run.sqlite3");
                std::filesystem::copy_file(db, library, std::filesystem::copy_options::overwrite_existing);
                std::vector<std::string> words;
                for (const std::string& word : c.words) {
                    std::string typed = word;
                    for (std::size_t at = typed.find('N'); at != std::string::npos; at = typed.find('N', at + 1)) {
                        // Only the N that stands alone or after ":", "=", ">= ".
                        const bool alone = (at == 0 || std::string(":= ").find(typed[at - 1]) != std::string::npos) &&
                                           (at + 1 == typed.size() || std::string(":=").find(typed[at + 1]) != std::string::npos);
                        if (!alone) continue;
                        typed.replace(at, 1, form == 0 ? plain : padded);
                    }
                    if (typed == "BANK" || typed.starts_with("BANK:")) typed.replace(0, 4, bank);
                    const std::size_t put = typed.find("=BANK");
                    if (put != std::string::npos) typed.replace(put + 1, 4, bank);
                    if (typed == "OUT") typed = out("written.syx");
                    if (typed == "PROGRAM") typed = program;
                    if (typed == "DB") typed = library;
                    words.push_back(typed);
                }
                std::filesystem::remove(out("written.syx"));
                const auto result = runCli(words);
                said[form] = std::to_string(result.status) + "|" + result.out + "|" + result.err;
                if (words.front() == "library" && words[3] == "set") {
                    said[form] += runCli({"library", "--library", library, "set", "gig", "--list"}).out;
                }
                written[form] = std::filesystem::exists(out("written.syx")) ? testing::readFile(out("written.syx")) : Bytes();
                if (form == 0) {
                    EXPECT_EQ(result.status, 0) << ::testing::PrintToString(words) << "\n" << result.err;
                }
            }
            EXPECT_EQ(said[1], said[0]) << ::testing::PrintToString(c.words) << " with " << padded;
            EXPECT_EQ(written[1], written[0]) << ::testing::PrintToString(c.words) << " with " << padded;
        }
    }
}

// The variations asked for are the ones made: "--count 010" makes ten.
TEST_F(LeadingZeros, MakeAsManyAsTyped) {
    ASSERT_EQ(runCli({"mutate", bank, "--amount", "10", "--seed", "1", "--count", "010", "-o", out("ten.syx")}).status, 0);
    EXPECT_EQ(model::Bank::fromDump(testing::readFile(out("ten.syx"))).size(), 10u);
    ASSERT_EQ(runCli({"extract", bank, "--position", "08", "-o", out("eighth.syx")}).status, 0);
    EXPECT_EQ(model::Bank::fromDump(testing::readFile(out("eighth.syx"))).programs().front().name(), "Sound 8         ");
}

}  // namespace
}  // namespace orbelune::cli
