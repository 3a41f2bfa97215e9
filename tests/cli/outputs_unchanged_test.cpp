// SPDX-License-Identifier: MIT
// Every command's every output, file and printed text, by digest: a faster
// way of reading, checking or writing a file must not change one byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "support/dumps.h"

namespace orbelune::cli {
namespace {

using testing::Bytes;
using testing::runCli;
using testing::ScratchFolder;

// FNV-1a, 64 bits: enough to tell two outputs apart, and nothing to install.
std::uint64_t digest(std::string_view bytes) {
    std::uint64_t hash = 0xCBF29CE484222325ULL;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001B3ULL;
    }
    return hash;
}

std::string hex(std::uint64_t value) {
    std::ostringstream text;
    text << std::hex << std::setw(16) << std::setfill('0') << value;
    return text.str();
}

std::string fileText(const std::filesystem::path& file) {
    const Bytes bytes = testing::readFile(file);
    return {bytes.begin(), bytes.end()};
}

// The folder's name stands in for its place, which changes from run to run.
std::string withoutFolder(const std::string& text, const std::string& folder) {
    std::string shown;
    std::size_t from = 0;
    for (std::size_t at = text.find(folder); at != std::string::npos; at = text.find(folder, from)) {
        shown.append(text, from, at - from).append("DIR");
        from = at + folder.size();
    }
    return shown.append(text, from, std::string::npos);
}

// What a command printed and wrote, as one text: status, standard output,
// standard error, then each file written, in the order of its name.
std::string everythingOf(const std::vector<std::string>& args, const ScratchFolder& folder,
                         const std::filesystem::path& written) {
    const testing::CliResult result = runCli(args);
    std::string all = std::to_string(result.status);
    all.append("|").append(result.out).append("|").append(result.err);
    if (std::filesystem::is_regular_file(written)) all.append("|").append(fileText(written));
    if (std::filesystem::is_directory(written)) {
        for (const std::string& name : testing::namesIn(written)) {
            all.append("|").append(name).append("|").append(fileText(written / name));
        }
    }
    return withoutFolder(all, folder.path().string());
}

class OutputsUnchanged : public ::testing::Test {
protected:
    void SetUp() override {
        bank = folder.write("bank.syx", testing::bankOfRecords(128, 2)).string();
        paddedBank = folder.write("padded-bank.syx", testing::padded(testing::bankOfRecords(128, 5))).string();
        partialBank = folder.write("partial-bank.syx", testing::bankOfRecords(7, 1)).string();
        program = folder.write("program.syx", testing::programRecord(3, 17, 4, "Warm Strings")).string();
        paddedProgram =
            folder.write("padded-program.syx", testing::padded(testing::programRecord(0, 9, 0, "Bell"))).string();
        editBuffer = folder.write("edit-buffer.syx", testing::editBuffer("Being Edited", 6)).string();
        // A header and 493 bytes of filler: no whole program dump. Taken as a
        // two-record bank until banks had to hold whole dumps; the three
        // digests of the commands given it changed then, and only those.
        refused = folder.write("refused.syx", testing::withHeader(500)).string();
    }

    std::string out(const std::string& name) const { return (folder.path() / name).string(); }

    ScratchFolder folder;
    std::string bank, paddedBank, partialBank, program, paddedProgram, editBuffer, refused;
};

TEST_F(OutputsUnchanged, EveryCommandWritesTheSameBytes) {
    const struct {
        const char* what;
        std::vector<std::string> args;
        const char* written;
        const char* expected;
    } cases[] = {
        {"program", {"program", program, "--bank", "E", "--number", "100", "--channel", "9", "-o", out("p1.syx")},
         "p1.syx", "5b543458212dcece"},
        {"padded program", {"program", paddedProgram, "--bank", "A", "--number", "1", "-o", out("p2.syx")},
         "p2.syx", "a757eb5a08292c33"},
        {"edit buffer", {"program", editBuffer, "--bank", "H", "--number", "128", "-o", out("p3.syx")}, "p3.syx",
         "d5a6ce0f9943867e"},
        {"bank", {"bank", bank, "--bank", "G", "--channel", "16", "-o", out("b1.syx")}, "b1.syx",
         "39accd07f6b588a8"},
        {"padded bank", {"bank", paddedBank, "--bank", "A", "-o", out("b2.syx")}, "b2.syx", "94556dfc24d65038"},
        {"partial bank", {"bank", partialBank, "--bank", "C", "-o", out("b3.syx")}, "b3.syx", "187f6fecbb4ad68d"},
        {"extract", {"extract", paddedBank, "--position", "77", "-o", out("e1.syx")}, "e1.syx",
         "a0b43c9dec71f1dd"},
        {"split", {"split", bank, "-d", out("split1")}, "split1", "ecdfbf939069f36f"},
        {"split padded", {"split", paddedBank, "--pad", "-d", out("split2")}, "split2", "ef513255ea49ed27"},
        {"list csv", {"list", partialBank}, "", "c3787d1a9400d371"},
        {"list html", {"list", bank, "--html", out("l.html")}, "l.html", "cddf833676927df2"},
        {"list xls", {"list", paddedBank, "--xls", out("l.xls")}, "l.xls", "bd2b9352dd899f07"},
        {"create", {"create", program, paddedProgram, editBuffer, "--bank", "D", "-o", out("c1.syx")}, "c1.syx",
         "d000a6244c20e01f"},
        {"create renumbered",
         {"create", program, editBuffer, program, "--renumber", "--bank", "B", "--channel", "2", "-o", out("c2.syx")},
         "c2.syx", "c4cfe991fe1c9e49"},
        {"info", {"info", bank, paddedProgram, editBuffer, refused}, "", "99a6ca4f612d3ce9"},
        {"info json", {"info", "--json", paddedBank, partialBank, program, refused}, "", "cc883147a1871116"},
        {"refused", {"bank", refused, "--bank", "A", "-o", out("r.syx")}, "r.syx", "77c320a83e9eae84"},
    };
    for (const auto& c : cases) {
        if (std::string(c.written).starts_with("split")) std::filesystem::create_directory(out(c.written));
        const std::filesystem::path written = *c.written ? std::filesystem::path(out(c.written)) : folder.path() / "-";
        EXPECT_EQ(hex(digest(everythingOf(c.args, folder, written))), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace orbelune::cli
