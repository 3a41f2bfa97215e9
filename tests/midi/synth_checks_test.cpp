// SPDX-License-Identifier: MIT
// The synth as a place: a backup of every bank, programs asked for again,
// sends read back, a bank compared with a file, and a bank's names, with
// orbelune-cli against the simulated DeepMind on the JACK server.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "model/bank.h"
#include "simulated_deepmind.h"
#include "support/dumps.h"

namespace orbelune::cli {
namespace {

using testing::Bytes;
using testing::runCli;
using testing::ScratchFolder;
using testing::SimulatedDeepMind;

// Each test gives a simulated synth known banks, runs the command line tool against it, and checks
// the exit status, the text printed, the files left in a scratch folder or the messages the synth
// heard. midi() puts the arguments that lead to the simulator in front of a command;
// "deepmind-sim" is the part its two port names share. Banks are mostly loaded with store(), which
// sends nothing over MIDI and so leaves the count of heard messages alone. Programs are counted
// from 0 in the simulator's settings and from 1 in what the tool prints, so number 5 of bank A is
// A-6.
std::vector<std::string> midi(std::initializer_list<std::string> rest) {
    std::vector<std::string> args{"midi", "--api", "jack", "--port", "deepmind-sim"};
    args.insert(args.end(), rest);
    return args;
}

// Bank L of the test synth: programs named "L 1" to "L 128", but for the
// first two of bank D, named as only the synth itself would: "Sim" padded
// with NUL bytes, and a name holding byte 0x7F.
Bytes bankNamedFor(std::uint8_t bank) {
    // The bank number goes into the records as well as the names, so a bank that lands in the
    // wrong place or file shows in a comparison of bytes.
    model::Bank programs = model::Bank::fromDump(testing::bankOfRecords(128, bank));
    for (std::size_t k = 0; k < programs.size(); ++k) {
        programs.programs()[k].setName(std::string(1, static_cast<char>('A' + bank)) + " " + std::to_string(k + 1));
    }
    if (bank == 3) {
        // The 13 NUL bytes are given by count, since a plain literal would end at the first of
        // them. With "Sim" they fill the 16 characters of a name.
        const std::string odd[] = {std::string("Sim") + std::string(13, '\0'), "Odd\x7F" "Name"};
        for (std::size_t k = 0; k < std::size(odd); ++k) {
            // Written byte by byte rather than with setName(), so that the NUL and 0x7F bytes are
            // set directly. The second name has 8 characters and is filled up with 8 spaces.
            for (std::size_t i = 0; i < model::kNameLength; ++i) {
                programs.programs()[k].setDataByte(model::kNameFirstDataByte + i,
                                                   i < odd[k].size() ? static_cast<std::uint8_t>(odd[k][i]) : ' ');
            }
        }
    }
    return programs.bytes();
}

// The bytes are taken over unchanged, so a search sees the file exactly as it was written.
std::string read(const std::filesystem::path& file) {
    const Bytes bytes = testing::readFile(file);
    return std::string(bytes.begin(), bytes.end());
}

TEST(SynthBackup, KeepsEveryBankByteForByteAndReplacesOnlyWhenTold) {
    SimulatedDeepMind sim(testing::bankOfRecords(128), testing::editBuffer(), {});
    // Every bank gets content of its own; with the same programs in all eight, a mix-up of banks
    // could go unseen.
    for (std::uint8_t bank = 0; bank < 8; ++bank) sim.store(bankNamedFor(bank));
    ScratchFolder folder;
    const auto result = runCli(midi({"receive", "--all", "-d", folder.path().string()}));
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("A  A.syx  128 programs\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("8 banks (1024 programs) backed up successfully"), std::string::npos) << result.out;
    for (std::uint8_t bank = 0; bank < 8; ++bank) {
        const std::string name = std::string(1, static_cast<char>('A' + bank)) + ".syx";
        EXPECT_EQ(testing::readFile(folder.path() / name), bankNamedFor(bank)) << name;
    }
    const std::string report = read(folder.path() / "backup.json");
    EXPECT_NE(report.find("\"port\": \"deepmind-sim"), std::string::npos) << report;
    // Channel 1 is device ID 0, the simulator's default.
    EXPECT_NE(report.find("\"channel\": 1"), std::string::npos) << report;
    EXPECT_NE(report.find("\"complete\": true"), std::string::npos) << report;
    EXPECT_NE(report.find("{\"bank\": \"H\", \"file\": \"H.syx\", \"written\": true, \"programs\": 128, \"missing\": []}"),
              std::string::npos)
        << report;

    // Again into the same folder: refused before the synth is asked, unless told.
    sim.store(testing::bankOfRecords(128, 2));
    // A count of 0 does not wait, so this is simply the number of messages so far. The same number
    // after the refused run shows that nothing was sent to the synth.
    const std::size_t heard = sim.messagesHeard(0, std::chrono::milliseconds(1)).size();
    const auto again = runCli(midi({"receive", "--all", "-d", folder.path().string()}));
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err.find("The folder holds a backup already (A.syx and 8 other files)"), std::string::npos)
        << again.err;
    EXPECT_EQ(sim.messagesHeard(0, std::chrono::milliseconds(1)).size(), heard);
    EXPECT_EQ(testing::readFile(folder.path() / "C.syx"), bankNamedFor(2));
    const auto replaced = runCli(midi({"receive", "--all", "-d", folder.path().string(), "--replace"}));
    ASSERT_EQ(replaced.status, 0) << replaced.err;
    EXPECT_EQ(testing::readFile(folder.path() / "C.syx"), testing::bankOfRecords(128, 2));
}

TEST(SynthBackup, NamesItsFilesAsToldOrRefusesAFormatThatNamesNoEight) {
    SimulatedDeepMind sim(testing::bankOfRecords(128), testing::editBuffer(), {});
    ScratchFolder folder;
    // The first format gives all eight banks the same name; the other two hold a path separator,
    // one of each kind.
    for (const std::string format : {"bank.syx", "{bank}/x.syx", "x\\{bank}"}) {
        const auto refused = runCli(midi({"receive", "--all", "-d", folder.path().string(), "--name-format", format}));
        EXPECT_EQ(refused.status, 1) << format;
        EXPECT_NE(refused.err.find("does not name eight files"), std::string::npos) << format << ": " << refused.err;
    }
    // There is no --replace here, so this also needs the refused runs to have left no backup in
    // the folder.
    const auto named = runCli(midi({"receive", "--all", "-d", folder.path().string(), "--name-format",
                                    "DeepMind {bank}.syx", "--json"}));
    ASSERT_EQ(named.status, 0) << named.err;
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "DeepMind E.syx"));
    EXPECT_NE(named.out.find("\"file\": \"DeepMind E.syx\""), std::string::npos) << named.out;
}

// A program lost once comes when asked for alone; one lost for good leaves
// its bank unwritten, or written without it when --partial says so.
TEST(SynthBackup, AsksAgainForWhatWasLostAndNamesWhatNeverCame) {
    {
        // In a block of its own, so that this synth has closed its ports before the next one opens
        // ports of the same names.
        SimulatedDeepMind sim(testing::bankOfRecords(128), testing::editBuffer(),
                              SimulatedDeepMind::behaving([](auto& b) { b.drops = 5; }));
        ScratchFolder folder;
        const auto out = (folder.path() / "a.syx").string();
        const auto result = runCli(midi({"--timeout", "500", "receive", "--bank", "A", "-o", out}));
        ASSERT_EQ(result.status, 0) << result.err;
        // The file is whole and in order although A-6 was left out of the bank's answer and came
        // last.
        EXPECT_EQ(testing::readFile(out), testing::bankOfRecords(128));
        // The request for one program: type 0x01, bank 0, number 5.
        const Bytes askedAlone{0xF0, 0x00, 0x20, 0x32, 0x20, 0x00, 0x01, 0x00, 0x05, 0xF7};
        const auto heard = sim.messagesHeard(2, std::chrono::seconds(1));
        // Exactly one: the program is asked for again, but not more often than needed.
        EXPECT_EQ(std::count_if(heard.begin(), heard.end(), [&](const auto& h) { return h.message == askedAlone; }), 1);
    }
    // Number 7 is position 8, and it is missing from every bank, as the setting does not look at
    // the bank.
    SimulatedDeepMind sim(testing::bankOfRecords(128), testing::editBuffer(),
                          SimulatedDeepMind::behaving([](auto& b) { b.dropsForGood = 7; }));
    ScratchFolder folder;
    const auto whole = runCli(midi({"--timeout", "300", "--retries", "1", "receive", "--all", "-d",
                                    folder.path().string(), "--name-format", "{bank}-whole.syx"}));
    EXPECT_EQ(whole.status, 1);
    EXPECT_NE(whole.out.find("B  B-whole.syx  not written; missing: B-8\n"), std::string::npos) << whole.out;
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "B-whole.syx"));
    // Bank H is reported with its own gap, so the run went through all the banks and did not end
    // at the first incomplete one.
    EXPECT_NE(read(folder.path() / "backup.json").find("\"missing\": [\"H-8\"]"), std::string::npos);

    // The run before left its backup.json in this folder, hence --replace.
    const auto partial = runCli(midi({"--timeout", "300", "--retries", "1", "receive", "--all", "-d",
                                      folder.path().string(), "--replace", "--partial"}));
    // A partial backup is written but still ends with status 1, so a script can tell it from a
    // complete one.
    EXPECT_EQ(partial.status, 1);
    EXPECT_NE(partial.out.find("D  D.syx  127 programs; missing: D-8\n"), std::string::npos) << partial.out;
    EXPECT_EQ(model::Bank::fromDump(testing::readFile(folder.path() / "D.syx")).size(), 127u);
}

// The synth gone during bank D: D is named with what it lacks, and every
// bank after it alike, in words and in backup.json.
TEST(SynthBackup, NamesEveryBankNotReceivedAlikeWhenTheSynthGoes) {
    // Banks A to C take 3 * 128 = 384 answers and D-1 to D-40 the other 40. The next one, D-41,
    // closes the ports instead of going out.
    SimulatedDeepMind sim(testing::bankOfRecords(128), testing::editBuffer(),
                          SimulatedDeepMind::behaving([](auto& b) { b.vanishesAfter = 3 * 128 + 40; }));
    for (std::uint8_t bank = 0; bank < 8; ++bank) sim.store(bankNamedFor(bank));
    ScratchFolder folder;
    const auto result =
        runCli(midi({"--timeout", "300", "--retries", "0", "receive", "--all", "-d", folder.path().string()}));
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.out.find("C  C.syx  128 programs\nD  D.syx  not written; missing: D-41, D-42"), std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("E  E.syx  not received\nF  F.syx  not received\nG  G.syx  not received\n"
                              "H  H.syx  not received\n"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.err.find("the MIDI port is gone"), std::string::npos) << result.err;
    const std::string report = read(folder.path() / "backup.json");
    // For each bank after D the report must have the entry's start, up to the first missing slot,
    // and its end at slot 128. For E the start ends in "missing": ["E-1", and the closing piece is
    // "E-128"].
    for (const char bank : std::string("EFGH")) {
        const std::string slots = std::string(1, bank) + "-1\", ";
        const std::string line = std::string("{\"bank\": \"") + bank + "\", \"file\": \"" + bank +
                                 ".syx\", \"written\": false, \"programs\": 0, \"missing\": [\"" + slots;
        EXPECT_NE(report.find(line), std::string::npos) << bank << ": " << report;
        EXPECT_NE(report.find(std::string("\"") + bank + "-128\"]"), std::string::npos) << bank;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "E.syx"));
}

// A synth that stops answering in bank A: the backup asks a few times more,
// says where it stopped, and asks for no other bank.
TEST(SynthBackup, EndsWhereTheSynthStoppedAnswering) {
    // Number 23 is A-24, the last program to come, so the missing ones start at A-25. The ports
    // stay open, unlike when the synth vanishes.
    SimulatedDeepMind sim(testing::bankOfRecords(128), testing::editBuffer(),
                          SimulatedDeepMind::behaving([](auto& b) { b.fallsSilentAfter = 23; }));
    ScratchFolder folder;
    const auto result = runCli(midi({"--timeout", "1000", "receive", "--all", "-d", folder.path().string()}));
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.out.find("A  A.syx  not written; missing: A-25, A-26, "), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("B  B.syx  not received\n"), std::string::npos) << result.out;
    EXPECT_NE(result.err.find("Sorry, the synth stopped answering after A-24: nothing more was asked of it."),
              std::string::npos)
        << result.err;
    // Bank A was incomplete and the others were not asked for, so only the report is written.
    EXPECT_EQ(testing::namesIn(folder.path()), (std::set<std::string>{"backup.json"}));
    // Bank A, then A-25 twice and A-26 once.
    EXPECT_EQ(sim.messagesHeard(4, std::chrono::seconds(5)).size(), 4u);
}

// A replace that ends early leaves its own run only: the earlier backup's
// files went before it began, and it says so.
TEST(SynthBackup, AReplaceNeverLeavesTwoRunsInOneFolder) {
    ScratchFolder folder;
    // Eight bank files and the report make the 9 files that the message and backup.json must both
    // give.
    for (const char bank : std::string("ABCDEFGH")) folder.write(std::string(1, bank) + ".syx", testing::bankOfRecords(128));
    folder.write("backup.json", Bytes{'{', '}'});
    // 2 * 128 + 10 answers are enough for banks A and B and ten programs of C, so C is not
    // written.
    SimulatedDeepMind sim(testing::bankOfRecords(128), testing::editBuffer(),
                          SimulatedDeepMind::behaving([](auto& b) { b.vanishesAfter = 2 * 128 + 10; }));
    // The synth's banks differ from the files written above, so B.syx can be recognised as the new
    // run's and not a leftover.
    for (std::uint8_t bank = 0; bank < 8; ++bank) sim.store(bankNamedFor(bank));
    const auto result = runCli(
        midi({"--timeout", "300", "--retries", "0", "receive", "--all", "-d", folder.path().string(), "--replace"}));
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("the earlier backup's 9 files in " + folder.path().string() + " were removed first"),
              std::string::npos)
        << result.err;
    // An old C.syx to H.syx here would mean that two runs were mixed in one folder.
    EXPECT_EQ(testing::namesIn(folder.path()), (std::set<std::string>{"A.syx", "B.syx", "backup.json"}));
    EXPECT_EQ(testing::readFile(folder.path() / "B.syx"), bankNamedFor(1));
    EXPECT_NE(read(folder.path() / "backup.json").find("\"earlier_files_removed\": 9"), std::string::npos);
}

TEST(SynthVerify, ReadsEverySlotBackAndNamesThoseTheSynthDidNotStore) {
    ScratchFolder folder;
    const Bytes bank = bankNamedFor(1);
    const auto file = folder.write("b.syx", bank).string();
    {
        // This synth starts with other programs in bank B, so a read-back that matches the file
        // shows that the sent ones were stored.
        SimulatedDeepMind sim(testing::bankOfRecords(128), testing::editBuffer(), {});
        const auto result = runCli(midi({"send", file, "--interval", "0", "--verify"}));
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, "Everything OK!\n128 programs sent and read back successfully\n");
    }
    // Number 3 is B-4. The slot still answers with the program it held before, so it belongs under
    // "differ" and not under "no_answer".
    SimulatedDeepMind sim(testing::bankOfRecords(128), testing::editBuffer(),
                          SimulatedDeepMind::behaving([](auto& b) { b.forgets = 3; }));
    const auto result = runCli(midi({"send", file, "--interval", "0", "--verify", "--json"}));
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.out.find("\"checked\": 128, \"differ\": [\"B-4\"], \"no_answer\": [], \"echo\": false"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.err.find("1 of 128 programs sent are not on the synth as sent: B-4."), std::string::npos)
        << result.err;
}

// A line that echoes what Orbelune sends, as MIDI thru does, is said, and
// its echo never passes for the synth's answer: a program not stored is
// named all the same. A program garbled once on its way back is read again,
// and is there.
TEST(SynthVerify, SaysAnEchoAndReadsAGarbledProgramAgain) {
    ScratchFolder folder;
    const auto file = folder.write("b.syx", bankNamedFor(1)).string();
    // The request for one program: bank 1, number 5. The count of it shows whether the tool read
    // B-6 once or twice.
    const Bytes askedForB6{0xF0, 0x00, 0x20, 0x32, 0x20, 0x00, 0x01, 0x01, 0x05, 0xF7};
    // Each case is one behaviour of the line or synth with the exact output it must give. The last
    // field is how many requests for B-6 the synth must have heard.
    const struct {
        const char* what;
        SimulatedDeepMind::Behaviour behaviour;
        int status;
        const char* out;
        const char* err;
        long askedForB6;
    } cases[] = {
        {"an echo, and B-4 not stored", SimulatedDeepMind::behaving([](auto& b) {
             // The echo of a sent program equals what was sent, so taking it for the answer would
             // hide that B-4 was not stored.
             b.echoes = true;
             b.forgets = 3;
         }),
         1, "B-4  differs\n",
         "Error: Sorry, the line echoes what Orbelune sends: turn off MIDI thru between Orbelune and the synth. "
         "1 of 128 programs sent are not on the synth as sent: B-4; an echo can pass for the synth's answer, so the "
         "others may not be either: send again once thru is off.\n",
         1},
        {"an echo, every program stored", SimulatedDeepMind::behaving([](auto& b) { b.echoes = true; }), 1, "",
         "Error: Sorry, the line echoes what Orbelune sends: turn off MIDI thru between Orbelune and the synth. "
         "128 programs sent; an echo can pass for the synth's answer, so what the synth stored is not known: send "
         "again once thru is off.\n",
         1},
        {"B-6 garbled on its way back once", SimulatedDeepMind::behaving([](auto& b) { b.garblesOnce = 5; }), 0,
         "Everything OK!\n128 programs sent and read back successfully\n", "", 2},
    };
    for (const auto& c : cases) {
        // Made anew for each case, so that programs stored and messages counted in one case do not
        // carry over to the next.
        SimulatedDeepMind sim(testing::bankOfRecords(128), testing::editBuffer(), c.behaviour);
        const auto result = runCli(midi({"send", file, "--interval", "0", "--verify"}));
        EXPECT_EQ(result.status, c.status) << c.what;
        EXPECT_EQ(result.out, c.out) << c.what;
        // The notice of what is being replaced is the same in all cases and comes first, so the
        // table holds only what follows it.
        EXPECT_EQ(result.err, "orbelune-cli: replacing on the synth: B-1 to B-128, on MIDI channel 1 (the file's own)\n" +
                                  std::string(c.err))
            << c.what;
        // 128 programs sent and 128 requests to read them back. The garbled case adds one more
        // request, which the synth has recorded before it answers, and so before the run can end.
        const auto heard = sim.messagesHeard(128 + 128, std::chrono::seconds(5));
        EXPECT_EQ(std::count_if(heard.begin(), heard.end(), [&](const auto& h) { return h.message == askedForB6; }),
                  c.askedForB6)
            << c.what;
    }
}

// Two programs of a file for one place: the synth would keep the later, so
// the file is refused before the port is opened.
TEST(SynthVerify, RefusesAFileWithTwoProgramsForOnePlaceBeforeSending) {
    // The synth is there and listening, so an empty record at the end means that nothing was sent,
    // not that nothing could arrive.
    SimulatedDeepMind sim(testing::bankOfRecords(128), testing::editBuffer(), {});
    ScratchFolder folder;
    // Bank 1 with numbers 0, 1 and 0: the first and third records are both for B-1, and the
    // message counts them by their place in the file.
    const auto file = folder.write("twice.syx", testing::joined({testing::programRecord(1, 0), testing::programRecord(1, 1),
                                                                  testing::programRecord(1, 0)}));
    const auto result = runCli(midi({"send", file.string(), "--verify"}));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, file.string() + ": Error: Sorry, programs 1 and 3 of the file are both for B-1: the synth "
                                          "would keep only the later one. Give each program its own number: nothing "
                                          "was sent.\n");
    EXPECT_TRUE(sim.messagesHeard(0, std::chrono::milliseconds(1)).empty());
}

TEST(SynthCompare, ComparesABankOfTheSynthWithAFileAndWritesNothing) {
    const Bytes bank = bankNamedFor(2);
    SimulatedDeepMind sim(testing::bankOfRecords(128), testing::editBuffer(), {});
    sim.store(bank);
    model::Bank changed = model::Bank::fromDump(bank);
    // Only the name changes here, so C-2 must be listed as renamed and not as different.
    changed.programs()[1].setName("Renamed");
    // A data byte outside the name is changed, so C-5 keeps its name on both sides and must still
    // be listed as different.
    changed.programs()[4].setDataByte(39, static_cast<std::uint8_t>(changed[4].dataByte(39).value_or(0) + 1));
    ScratchFolder folder;
    const auto file = folder.write("c.syx", changed.bytes()).string();
    const auto result = runCli(midi({"compare", "--bank", "C", file}));
    // Differences are a result and not a failure: the status stays 0.
    ASSERT_EQ(result.status, 0) << result.err;
    // The synth's name comes first and the file's second, each filled up to 16 characters.
    EXPECT_NE(result.out.find("    2  renamed     C 2               Renamed         \n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("    5  different   C 5               C 5             \n"), std::string::npos) << result.out;
    // 126 + 1 + 1 = 128, so each position falls under one heading only.
    EXPECT_NE(result.out.find("128 positions: 126 same, 1 renamed only, 1 different"), std::string::npos) << result.out;
    EXPECT_EQ(testing::namesIn(folder.path()), (std::set<std::string>{"c.syx"}));
}

// The names dump where the synth answers it, the programs where it does not:
// the same list either way, as list prints a bank file.
TEST(SynthNames, ListsABankByItsNamesDumpOrItsPrograms) {
    ScratchFolder folder;
    const Bytes bank = bankNamedFor(3);
    // The list made from the file is the measure for both ways of asking the synth.
    const std::string listed = runCli({"list", folder.write("d.syx", bank).string()}).out;
    // The Bank List's lines keep a name's bytes as characters; the padding is not part of it.
    ASSERT_EQ(listed.substr(0, 47), "1;Sim\r\n2;Odd\x7F" "Name        \r\n3;D 3             \r\n");
    for (const bool answersNames : {true, false}) {
        SimulatedDeepMind sim(testing::bankOfRecords(128), testing::editBuffer(),
                              SimulatedDeepMind::behaving([&](auto& b) { b.answersNames = answersNames; }));
        sim.store(bank);
        // The shorter timeout limits the wait for the names dump in the round where it never
        // comes.
        const auto result = runCli(midi({"--timeout", "500", "names", "--bank", "D"}));
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, listed) << answersNames;
        // The tool must say that it fell back on the programs when it did, and must not say so
        // when the names dump came.
        EXPECT_EQ(result.err.find("its programs were received instead") != std::string::npos, !answersNames) << result.err;
        // The programs are asked for only when the names did not come.
        const auto heard = sim.messagesHeard(1, std::chrono::seconds(1));
        // Type 0x09 is the request for a range of a bank's programs. The size is tested first, as
        // a shorter message has no byte 6.
        const auto bankRequests = std::count_if(heard.begin(), heard.end(), [](const auto& h) {
            return h.message.size() > 6 && h.message[6] == 0x09;
        });
        EXPECT_EQ(bankRequests, answersNames ? 0 : 1);
    }
}

// All eight banks straight into a name list for a DAW.
TEST(SynthNames, WritesEveryBankAsANameList) {
    SimulatedDeepMind sim(testing::bankOfRecords(128), testing::editBuffer(), {});
    for (std::uint8_t bank = 0; bank < 8; ++bank) sim.store(bankNamedFor(bank));
    ScratchFolder folder;
    const auto file = folder.path() / "deepmind.midnam";
    const auto result = runCli(midi({"names", "--all", "-o", file.string()}));
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "Everything OK!\nNames of 1024 programs in 8 banks written successfully as MIDNAM\n");
    const std::string document = read(file);
    // The patch number counts from 1 and the program change from 0, so H-128 is sent as 127.
    EXPECT_NE(document.find("<Patch Number=\"H-128\" Name=\"H 128\" ProgramChange=\"127\"/>"), std::string::npos);
    EXPECT_NE(document.find("<Patch Number=\"D-1\" Name=\"Sim\" ProgramChange=\"0\"/>"), std::string::npos);
    // Byte 0x7F is a control character and is written as a question mark, where the plain list
    // above keeps it.
    EXPECT_NE(document.find("<Patch Number=\"D-2\" Name=\"Odd?Name\" ProgramChange=\"1\"/>"), std::string::npos);
    // Controller 32 is the low byte of MIDI bank select, here with 7 for bank H.
    EXPECT_NE(document.find("<ControlChange Control=\"32\" Value=\"7\"/>"), std::string::npos);
    // Asking for all banks and for one at once is a mistake in the command itself, and gives
    // status 2 where the failed runs above give 1.
    const auto refused = runCli(midi({"names", "--all", "--bank", "A"}));
    EXPECT_EQ(refused.status, 2);
}

}  // namespace
}  // namespace orbelune::cli
