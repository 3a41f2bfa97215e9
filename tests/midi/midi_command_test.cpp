// SPDX-License-Identifier: MIT
// orbelune-cli midi against the simulated DeepMind on the JACK server.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <thread>

#include "cli_runner.h"
#include "json_forms.h"
#include "midi/jack_link.h"
#include "simulated_deepmind.h"
#include "model/bank.h"
#include "model/program.h"
#include "support/dumps.h"

namespace orbelune::cli {
namespace {

using testing::Bytes;
using testing::runCli;
using testing::ScratchFolder;
using testing::SimulatedDeepMind;

// A whole round trip: the bank read from the simulated synth must land in the file byte for byte,
// and that same file is then what the two send commands are given. The receive has to succeed
// first, hence the ASSERT on its status.
TEST(MidiCommand, ReceivesABankIntoAFileAndSendsItBack) {
    const Bytes bank = testing::bankOfRecords(128, 0);
    SimulatedDeepMind sim(bank, testing::editBuffer(), {});
    ScratchFolder folder;
    const auto received = (folder.path() / "received.syx").string();
    const auto result = runCli({"midi", "--api", "jack", "--port", "deepmind-sim", "receive", "--bank", "A", "-o",
                                received});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(testing::readFile(received), bank);

    // The dry run names the places the file would overwrite, A-1 to A-128 for a full bank of 128
    // records.
    const auto dry = runCli({"midi", "--api", "jack", "--port", "deepmind-sim", "send", received, "--dry-run"});
    EXPECT_EQ(dry.out, "Would replace on the synth: A-1 to A-128\n");
    const auto sent = runCli({"midi", "--api", "jack", "--port", "deepmind-sim", "send", received, "--interval", "10",
                              "--json"});
    ASSERT_EQ(sent.status, 0) << sent.err;
    EXPECT_EQ(sent.out, "{\"file\": \"" + received + "\", \"replaces\": \"A-1 to A-128\", \"sent\": 128}\n");
    // The command's own report of 128 sent is not proof of arrival, so the dumps are counted on
    // the synth's side too, with up to twenty seconds for them to come.
    EXPECT_EQ(sim.dumpsHeard(128, std::chrono::seconds(20)).size(), 128u);
}

// One program that never arrives must fail the command both ways; the difference is whether the
// programs that did come are written. The two runs share one output path, so the strict run goes
// first and its missing file is checked before the partial run creates it.
TEST(MidiCommand, AMissingProgramWritesNothingUnlessAskedFor) {
    const Bytes bank = testing::bankOfRecords(128, 0);
    // The simulator counts programs from 0: 2 here is the program the command line calls A-3.
    SimulatedDeepMind sim(bank, testing::editBuffer(), SimulatedDeepMind::behaving([](auto& b) { b.dropsForGood = 2; }));
    ScratchFolder folder;
    const auto out = (folder.path() / "bank.syx").string();
    const std::vector<std::string> receive{"midi", "--api", "jack", "--port", "deepmind-sim", "--timeout", "800",
                                           "receive", "--bank", "A", "--first", "1", "--last", "4", "-o", out};
    const auto whole = runCli(receive);
    EXPECT_EQ(whole.status, 1);
    EXPECT_NE(whole.err.find("1 of 4 programs did not arrive: A-3."), std::string::npos) << whole.err;
    EXPECT_FALSE(std::filesystem::exists(out));

    // The same words plus one option, so that any difference between the two runs comes from
    // --partial alone.
    std::vector<std::string> partial = receive;
    partial.push_back("--partial");
    const auto some = runCli(partial);
    // The status stays 1 although a file was written: a script must not take three programs of
    // four for the whole range.
    EXPECT_EQ(some.status, 1);
    // One thing said: what is missing, and that the rest was written.
    EXPECT_EQ(some.out, "");
    EXPECT_EQ(some.err, "orbelune-cli: 1 program did not arrive: A-3; the 3 that came were written to " + out + "\n");
    // A record takes 291 bytes. A-1 and A-2 are bytes 0 to 581, A-3 (582 to 872) is left out, and
    // A-4 is bytes 873 to 1163: the file closes up over the gap, with no filler for the missing
    // program.
    Bytes expected(bank.begin(), bank.begin() + 2 * 291);
    expected.insert(expected.end(), bank.begin() + 3 * 291, bank.begin() + 4 * 291);
    EXPECT_EQ(testing::readFile(out), expected);
}

// No simulated synth is started here, and the name matches no port. The message repeats the name
// as it was typed and points to the command that lists the ports.
TEST(MidiCommand, SaysWhenThePortIsNotThere) {
    const auto result = runCli({"midi", "--api", "jack", "--port", "no-such-synth", "identify"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "orbelune-cli: no MIDI port \"no-such-synth\"; see 'orbelune-cli midi ports'\n");
}

// A keyboard that only sends shifts the list of inputs and not the list of
// outputs: numbered by device, the synth keeps one number that works.
TEST(MidiCommand, DevicesPairTheirPortsWithAKeyboardAttached) {
    // The empty second name leaves the keyboard with a single port, the one it sends from. The
    // link must live until the end of the test, since its port goes into the list and shifts the
    // numbers.
    const midi::JackLink keyboard({"a-keyboard", "", "out", {}, {}, "a keyboard"});
    SimulatedDeepMind sim(testing::bankOfRecords(128, 0), testing::editBuffer(),
                          SimulatedDeepMind::behaving([](auto& b) { b.device = 4; }));
    const auto listed = runCli({"midi", "--api", "jack", "ports", "--json"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    const std::string synth = "\"name\": \"deepmind-sim-out:out / deepmind-sim-in:in\"";
    // The number is cut out of the JSON text: from the synth's name, search back to the nearest
    // "number": key, skip its 10 characters, and take what stands before the next comma. This
    // relies on the number being written before the name within a device's entry.
    const std::size_t at = listed.out.find(synth);
    ASSERT_NE(at, std::string::npos) << listed.out;
    const std::size_t number = listed.out.rfind("\"number\": ", at);
    const std::string device = listed.out.substr(number + 10, listed.out.find(',', number) - number - 10);
    // The keyboard has an entry of its own with a null output, rather than being paired with the
    // output of the synth.
    EXPECT_NE(listed.out.find("\"input\": \"a-keyboard:out\", \"output\": null"), std::string::npos) << listed.out;

    // The number just listed is given back as the port. Device ID 4, set on the simulator above,
    // shows that the synth answered; the channel is said counted from 1, hence 5.
    const auto identified = runCli({"midi", "--api", "jack", "--port", device, "identify"});
    EXPECT_EQ(identified.status, 0) << identified.err;
    EXPECT_EQ(identified.out, "A DeepMind answered: device ID 4, MIDI channel 5\n");
    // "deepmind" alone names one device; "-out" and "-in" name its ports.
    EXPECT_EQ(runCli({"midi", "--api", "jack", "--port", "sim-in", "identify"}).status, 0);
}

// A program, an edit buffer and a program make no one file: refused into a
// file, each kept in a file of its own in a folder.
TEST(MidiCommand, CapturesOnlyWhatMakesOneFileOrEachInAFolder) {
    const Bytes first = testing::programRecord(0, 0, 0, "First");
    const Bytes edited = testing::editBuffer("Edited");
    const Bytes last = testing::programRecord(0, 1, 0, "Last");
    SimulatedDeepMind sim(testing::bankOfRecords(2), edited, {});
    ScratchFolder folder;
    // If nobody ever listens, the function returns without sending, so the thread that runs it can
    // still be joined.
    const auto sendMix = [&] {
        // The user presses Send on the synth once Orbelune listens.
        if (!sim.waitUntilListenedTo()) return;
        sim.sendFromMenu(first);
        sim.sendFromMenu(edited);
        sim.sendFromMenu(last);
    };
    const auto file = (folder.path() / "mix.syx").string();
    // The menu needs a thread of its own because runCli returns only once the capture is over. It
    // is joined before any ASSERT: leaving the test with a joinable std::thread would end the
    // whole process.
    std::thread menu(sendMix);
    const auto refused = runCli({"midi", "--api", "jack", "--port", "deepmind-sim", "capture", "--seconds", "1.5", "-o",
                                 file});
    menu.join();
    EXPECT_EQ(refused.status, 1);
    // "First" and "Last" are the 2 programs, "Edited" the 1 edit buffer; the refusal must leave no
    // file behind.
    EXPECT_NE(refused.err.find("Sorry, 2 programs and 1 edit buffer came, which make no one file"), std::string::npos)
        << refused.err;
    EXPECT_FALSE(std::filesystem::exists(file));

    const auto dumps = folder.path() / "dumps";
    std::filesystem::create_directory(dumps);
    std::thread again(sendMix);
    const auto kept = runCli({"midi", "--api", "jack", "--port", "deepmind-sim", "capture", "--seconds", "1.5", "-d",
                              dumps.string()});
    again.join();
    ASSERT_EQ(kept.status, 0) << kept.err;
    // Each name starts with the order of arrival, then the sound's name with underscores filling
    // it up to a common length.
    EXPECT_EQ(testing::namesIn(dumps),
              (std::set<std::string>{"1_First___________.syx", "2_Edited__________.syx", "3_Last____________.syx"}));
    EXPECT_EQ(testing::readFile(dumps / "2_Edited__________.syx"), edited);
}

// The file's own device ID does not decide where the dump goes: --channel overrides it on the way
// out, and the rest of the message must stay as it was in the file.
TEST(MidiCommand, SendsOnTheChannelAskedFor) {
    SimulatedDeepMind sim(testing::bankOfRecords(128, 0), testing::editBuffer(), {});
    ScratchFolder folder;
    const Bytes program = testing::programRecord(1, 4, 0, "Channel Test");
    const auto file = folder.write("p.syx", program).string();
    const auto sent = runCli({"midi", "--api", "jack", "--port", "deepmind-sim", "--channel", "7", "send", file});
    ASSERT_EQ(sent.status, 0) << sent.err;
    EXPECT_EQ(sent.out, "Everything OK!\n1 program sent successfully\n");
    const auto heard = sim.dumpsHeard(1, std::chrono::seconds(5));
    ASSERT_EQ(heard.size(), 1u);
    Bytes expected = program;
    // Channels are counted from 1 on the command line and from 0 in the message, so channel 7 is
    // written as device ID 6.
    expected[model::kDeviceIdOffset] = 6;
    EXPECT_EQ(heard[0].message, expected);
}

// A program of the older protocol 06 is neither sent nor played, said in the
// same words: whether a synth of later firmware reads it as the same sound
// is not known. Nothing reaches the synth.
TEST(MidiCommand, NeitherSendsNorPlaysAProgramOfTheOlderProtocol) {
    SimulatedDeepMind sim(testing::bankOfRecords(128, 0), testing::editBuffer(), {});
    ScratchFolder folder;
    const auto file = folder.write("old.syx", testing::ofProtocol06(testing::programRecord(1, 4, 0, "Old"))).string();
    for (const std::string action : {"send", "play"}) {
        const auto result = runCli({"midi", "--api", "jack", "--port", "deepmind-sim", action, file});
        EXPECT_EQ(result.status, 1) << action;
        EXPECT_NE(result.err.find("Sorry, the program is of the synth's older SysEx protocol (06, of its first "
                                  "firmware): Orbelune sends and receives protocol 07 only"),
                  std::string::npos)
            << action << ": " << result.err;
    }
    // Looked at after both actions, so that a message let out by either one would show.
    EXPECT_TRUE(sim.messagesHeard(0, std::chrono::milliseconds(1)).empty());
}

// The synth plays the change at once: its edit buffer holds the values
// sent on its channel, and nothing of another channel's.
TEST(MidiCommand, SetsParametersOfTheSoundBeingPlayed) {
    SimulatedDeepMind sim(testing::bankOfRecords(2), testing::editBuffer(), {});
    const std::vector<std::string> port{"midi", "--api", "jack", "--port", "deepmind-sim"};
    std::vector<std::string> set = port;
    // The cutoff is set twice on purpose: both changes must be sent in the order given, and the
    // last one, 5, must be what the synth holds.
    set.insert(set.end(), {"set", "VCF cutoff=200", "VCF cutoff=5", "Category=Pad"});
    const auto sent = runCli(set);
    ASSERT_EQ(sent.status, 0) << sent.err;
    EXPECT_NE(sent.err.find("sent 3 parameter changes on channel 1"), std::string::npos) << sent.err;
    const auto heard = sim.messagesHeard(10, std::chrono::seconds(5));
    // Parameter 39 is selected with 99 and 98, then 200 goes as 1 * 128 + 72 in 6 and 38. The next
    // cutoff needs only its value, two messages. Category is 240 = 1 * 128 + 112, so it is
    // selected anew, and Pad is value 2. That makes 4 + 2 + 4 = 10 messages.
    const std::vector<Bytes> expected{{0xB0, 99, 0}, {0xB0, 98, 39}, {0xB0, 6, 1}, {0xB0, 38, 72}, {0xB0, 6, 0},
                                      {0xB0, 38, 5}, {0xB0, 99, 1}, {0xB0, 98, 112}, {0xB0, 6, 0}, {0xB0, 38, 2}};
    ASSERT_EQ(heard.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(heard[k].message, expected[k]) << k;
    // Read only after the ten messages were heard; earlier, the edit buffer could still hold old
    // values.
    const model::Program playing = model::Program::fromMessage(sim.editBuffer());
    EXPECT_EQ(playing.dataByte(39), std::optional<std::uint8_t>(5));
    EXPECT_EQ(playing.dataByte(240), std::optional<std::uint8_t>(2));

    std::vector<std::string> elsewhere = port;
    elsewhere.insert(elsewhere.end(), {"--channel", "2", "set", "VCF cutoff=99"});
    ASSERT_EQ(runCli(elsewhere).status, 0);
    // The count includes the earlier messages: 10, then 4 more, since a new command selects its
    // parameter again. Waiting for all 14 matters: otherwise the cutoff could still be 5 merely
    // because the change for channel 2 had not come yet.
    EXPECT_EQ(sim.messagesHeard(14, std::chrono::seconds(5)).size(), 14u);
    EXPECT_EQ(model::Program::fromMessage(sim.editBuffer()).dataByte(39), std::optional<std::uint8_t>(5));
}

// A program of a file, then a change to it: the synth plays the program,
// changed, and stores nothing.
TEST(MidiCommand, PlaysAProgramOfAFileThenChangesIt) {
    SimulatedDeepMind sim(testing::bankOfRecords(2), testing::editBuffer(), {});
    ScratchFolder folder;
    const auto bank = folder.write("bank.syx", testing::bankOfRecords(3, 4)).string();
    const std::vector<std::string> port{"midi", "--api", "jack", "--port", "deepmind-sim"};
    std::vector<std::string> play = port;
    // Positions after the colon count from 1, so ":2" is compared with programs()[1] below.
    play.insert(play.end(), {"play", bank + ":2"});
    const auto played = runCli(play);
    ASSERT_EQ(played.status, 0) << played.err;
    EXPECT_EQ(played.out, "Playing \"Program 2\" (" + bank + ":2) on channel 1\n");
    const model::Program second = model::Bank::fromDump(testing::bankOfRecords(3, 4)).programs()[1];
    // The program goes as one message, its edit buffer form, and the synth's buffer is compared
    // only once that message is in.
    ASSERT_EQ(sim.messagesHeard(1, std::chrono::seconds(5)).size(), 1u);
    EXPECT_EQ(sim.editBuffer(), second.asEditBuffer().bytes());

    std::vector<std::string> set = port;
    set.insert(set.end(), {"set", "VCF cutoff=17"});
    ASSERT_EQ(runCli(set).status, 0);
    // One message for the program and four for the change, two to select parameter 39 and two for
    // the value 17, make 5.
    ASSERT_EQ(sim.messagesHeard(5, std::chrono::seconds(5)).size(), 5u);
    model::Program changed = second.asEditBuffer();
    ASSERT_TRUE(changed.setParameter(39, 17));
    EXPECT_EQ(sim.editBuffer(), changed.bytes());
    // Nothing that arrived may count as a program dump, which is what would have been stored in a
    // bank.
    EXPECT_TRUE(sim.dumpsHeard(1, std::chrono::milliseconds(1)).empty());

    // Standard input's program 3, its place said as every command says one.
    play = port;
    play.insert(play.end(), {"--json", "play", "-:3"});
    const Bytes dump = testing::bankOfRecords(3, 4);
    const auto piped = runCli(play, std::string(dump.begin(), dump.end()));
    ASSERT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out, "{\"file\": \"-\", \"position\": 3, \"name\": \"Program 3\", \"channel\": 1}\n");
    // The sixth message replaces the whole edit buffer, so the cutoff of 17 set before must be
    // gone from it.
    ASSERT_EQ(sim.messagesHeard(6, std::chrono::seconds(5)).size(), 6u);
    EXPECT_EQ(sim.editBuffer(), model::Bank::fromDump(dump).programs()[2].asEditBuffer().bytes());
}

// Knobs turned on the synth's panel, printed as they come: a line each, or a
// JSON line each; a panel that sends plain control changes is told how to
// send NRPN.
TEST(MidiCommand, ListensToTheKnobsTurnedOnThePanel) {
    SimulatedDeepMind sim(testing::bankOfRecords(2), testing::editBuffer(), {});
    const std::vector<std::string> port{"midi", "--api", "jack", "--port", "deepmind-sim"};
    // The knobs are turned from a second thread, as runCli blocks until --count is reached. The
    // three changes sent match the count of 3, which ends the command.
    std::thread panel([&] {
        if (sim.waitUntilListenedTo()) sim.turnKnobs({{39, 10}, {39, 11}, {240, 2}});
    });
    std::vector<std::string> listen = port;
    listen.insert(listen.end(), {"listen", "--count", "3"});
    const auto heard = runCli(listen);
    panel.join();
    ASSERT_EQ(heard.status, 0) << heard.err;
    // The columns are number, name, value and the value as text: for the cutoff the text repeats
    // the number, for Category 2 it reads Pad.
    EXPECT_EQ(heard.out, "39\tVCF cutoff\t10\t10\n39\tVCF cutoff\t11\t11\n240\tCategory\t2\tPad\n");

    // The panel selected 240 last: 39 is selected again, as a listener that
    // just started needs.
    std::thread plain([&] {
        // The plain control change comes first and must not use up the count of 1; the knob after
        // it is the change that gets printed. The --seconds limit ends the run if that change
        // never comes.
        if (!sim.waitUntilListenedTo()) return;
        sim.sendPlainControlChange(74, 90);
        sim.turnKnobs({{39, 200}});
    });
    listen = port;
    listen.insert(listen.end(), {"listen", "--json", "--seconds", "3", "--count", "1"});
    const auto json = runCli(listen);
    plain.join();
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(json.out, "{\"channel\": 1, \"number\": 39, \"name\": \"VCF cutoff\", \"value\": 200, \"text\": \"200\"}\n");
    // Said once, after the program's name once.
    EXPECT_EQ(json.err, "orbelune-cli: the synth sends its panel as plain control changes, which are not read here: "
                        "set its MIDI control setting (and its USB control setting) to NRPN\n");
}

TEST(MidiCommand, ListeningSaysWhenTheSynthGoes) {
    // Held by pointer so that the other thread can destroy the synth, and its ports with it, in
    // the middle of the command. Behaviour is spelled out because make_unique cannot deduce a type
    // from bare braces.
    auto sim = std::make_unique<SimulatedDeepMind>(testing::bankOfRecords(2), testing::editBuffer(),
                                                   SimulatedDeepMind::Behaviour{});
    std::thread unplugged([&] {
        if (sim->waitUntilListenedTo()) sim.reset();
    });
    // Neither --count nor --seconds is given: here the command has to end by itself when the port
    // goes.
    const auto heard = runCli({"midi", "--api", "jack", "--port", "deepmind-sim", "listen"});
    unplugged.join();
    EXPECT_EQ(heard.status, 1);
    EXPECT_EQ(heard.err, "orbelune-cli: listening on channel 1 (Ctrl+C ends)\norbelune-cli: the synth's port went away\n");
}

// The --json reports of the commands that talk to the synth are JSON as a
// reader takes them; the others are read so with the command line's tests.
TEST(MidiCommand, EveryJsonReportIsWhatAJsonReaderTakes) {
    using Synth = testing::JsonForm::Synth;
    SimulatedDeepMind sim(testing::bankOfRecords(128, 0), testing::editBuffer(), {});
    const testing::JsonFormFiles files;
    std::size_t read = 0;
    for (const testing::JsonForm& form : files.forms()) {
        // Forms that need no synth are left to the command line's tests, as said above; the others
        // all run against the one simulator.
        if (form.synth == Synth::NotNeeded) continue;
        // Left empty unless the form waits for something from the synth. Joining a thread that was
        // never started throws, hence the joinable() check after the command.
        std::thread synth;
        if (form.synth == Synth::TurnsAKnob) {
            synth = std::thread([&] {
                if (sim.waitUntilListenedTo()) sim.turnKnobs({{39, 10}, {240, 2}});
            });
        }
        if (form.synth == Synth::SendsFromItsMenu) {
            synth = std::thread([&] {
                if (sim.waitUntilListenedTo()) sim.sendFromMenu(testing::programRecord(0, 3, 0, "Sent"));
            });
        }
        const auto result = runCli(form.words, form.input);
        if (synth.joinable()) synth.join();
        EXPECT_EQ(result.status, 0) << ::testing::PrintToString(form.words) << "\n" << result.err;
        // An empty string means the reader took the report; otherwise the text says why it was
        // refused.
        EXPECT_EQ(testing::refusalOfJson(result.out, form.lines, files.folder.path()), "")
            << ::testing::PrintToString(form.words) << "\n" << result.out;
        ++read;
    }
    // Without this floor the test would pass having read nothing, for instance if the forms were
    // marked as needing no synth.
    EXPECT_GE(read, 10u);
}

}  // namespace
}  // namespace orbelune::cli
