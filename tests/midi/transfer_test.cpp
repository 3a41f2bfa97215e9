// SPDX-License-Identifier: MIT
// Transfers through a real JACK server, to a simulated DeepMind.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "midi/deepmind_protocol.h"
#include "midi/rtmidi_link.h"
#include "midi/transfer.h"
#include "model/program.h"
#include "simulated_deepmind.h"
#include "support/dumps.h"
#include "support/midi_shown.h"

namespace orbelune::midi {
namespace {

using testing::Bytes;
using testing::SimulatedDeepMind;
using namespace std::chrono_literals;

// Every program a sound of its own, as a real bank has.
Bytes bankFixture(std::uint8_t bank) {
    Bytes dump = testing::bankOfRecords(128, bank);
    // Record k starts at k * kRecordSize and its byte 20 takes k itself, so two records with the
    // same content would still differ. k ends at 127, which keeps the byte within the seven bits
    // MIDI allows for data.
    for (std::size_t k = 0; k < 128; ++k) dump[k * model::kRecordSize + 20] = static_cast<std::uint8_t>(k);
    return dump;
}

struct Synth {
    explicit Synth(SimulatedDeepMind::Behaviour behaviour = {})
        : fixture(bankFixture(2)), sim(fixture, testing::editBuffer("Being Edited"), behaviour),
          link(openLink(MidiApi::Jack, "deepmind-sim")) {}
    // Members are built in the order they stand here: the simulator needs the fixture, and the
    // link needs the simulator's port to exist before it looks for "deepmind-sim". Destruction
    // runs the other way, so the link closes while the simulator still lives. Keep this order when
    // adding a member.
    Bytes fixture;
    SimulatedDeepMind sim;
    std::unique_ptr<Link> link;
};

TEST(JackTransfer, ReceivesAWholeBankByteForByte) {
    Synth synth;
    std::size_t lastDone = 0;
    // The arguments match the fixture: device 0, bank 2, programs 0 to 127. The callback keeps
    // just the latest count, so the check at the end shows that the last report was 128 of 128.
    const Received received = receiveBank(*synth.link, 0, 2, 0, 127, 3000ms,
                                          [&](std::size_t done, std::size_t total) {
                                              EXPECT_EQ(total, 128u);
                                              lastDone = done;
                                          });
    ASSERT_FALSE(received.failure) << testing::shown(received.failure)->text;
    EXPECT_EQ(received.programs.bytes(), synth.fixture);
    EXPECT_EQ(received.kind, sysex::DumpKind::Bank);
    EXPECT_EQ(lastDone, 128u);
}

TEST(JackTransfer, ReceivesOneProgramAndTheEditBuffer) {
    Synth synth;
    const Received program = receiveProgram(*synth.link, 0, 2, 77, 3000ms);
    ASSERT_FALSE(program.failure);
    // Program 77 counted from zero is the slice from byte 77 * 291 = 22407 up to, but not
    // including, 22698.
    EXPECT_EQ(program.programs.bytes(), Bytes(synth.fixture.begin() + 77 * 291, synth.fixture.begin() + 78 * 291));
    const Received buffer = receiveEditBuffer(*synth.link, 0, 3000ms);
    ASSERT_FALSE(buffer.failure);
    EXPECT_EQ(buffer.programs.bytes(), testing::editBuffer("Being Edited"));
    EXPECT_EQ(buffer.kind, sysex::DumpKind::EditBuffer);
}

TEST(JackTransfer, CapturesWhatTheSynthSendsFromItsMenu) {
    Synth synth;
    const Bytes three(synth.fixture.begin(), synth.fixture.begin() + 3 * 291);
    // The user presses Send on the synth once Orbelune listens.
    std::thread menu([&] {
        // The wait keeps the dumps from leaving before capture() below has opened its ears; sent
        // sooner, they would reach no one.
        if (synth.sim.waitUntilListenedTo()) synth.sim.sendFromMenu(three);
    });
    const Captured captured = capture(*synth.link, 1500ms);
    // Joined ahead of the first ASSERT, which returns from the test when it fails: destroying a
    // thread that is still joinable ends the whole process.
    menu.join();
    ASSERT_FALSE(captured.file.failure);
    EXPECT_EQ(captured.file.programs.bytes(), three);
    EXPECT_EQ(captured.file.kind, sysex::DumpKind::Bank);
    EXPECT_EQ(captured.dumps.size(), 3u);

    // Nothing is sent this time, so the capture runs out its 300 ms and reports a failure that
    // quotes the timeout it was given.
    const Received nothing = capture(*synth.link, 300ms).file;
    ASSERT_TRUE(nothing.failure);
    EXPECT_EQ(testing::shown(nothing.failure)->text, "Sorry, no program came in 300 ms.\nSend the programs from the synth's menu while Orbelune listens.");
}

TEST(JackTransfer, IdentifiesTheSynthAndItsChannel) {
    Synth synth(SimulatedDeepMind::behaving([](auto& b) { b.device = 4; }));
    const Identity identity = identify(*synth.link, 3000ms);
    ASSERT_TRUE(identity.device);
    EXPECT_EQ(*identity.device, 4);
}

TEST(JackTransfer, SendsABankInOrderWithTheIntervalBetweenPrograms) {
    Synth synth;
    const Bytes bank = bankFixture(5);
    const Sent sent = sendPrograms(*synth.link, model::Bank::fromDump(bank), 20ms);
    ASSERT_FALSE(sent.failure);
    EXPECT_EQ(sent.messages, 128u);
    const auto heard = synth.sim.dumpsHeard(128, 20s);
    // An ASSERT, as the loop below indexes heard up to 127 and would read past its end if fewer
    // dumps had come.
    ASSERT_EQ(heard.size(), 128u);
    for (std::size_t k = 0; k < 128; ++k) {
        EXPECT_EQ(heard[k].message, Bytes(bank.begin() + static_cast<std::ptrdiff_t>(k * 291),
                                          bank.begin() + static_cast<std::ptrdiff_t>((k + 1) * 291)))
            << k;
    }
    // The synth hears each at the start of a JACK cycle: one gap may be a
    // cycle short, the whole of them not.
    EXPECT_GE(heard.back().at - heard.front().at, 127 * 20ms - 12ms);
    // Bank number 5 counts from zero and shows as F, while program numbers show from 1.
    EXPECT_EQ(slotsReplacedBy(model::Bank::fromDump(bank)), "F-1 to F-128");
}

TEST(JackTransfer, TellsWhatWentWrong) {
    // Numbers given to the simulator count from zero and the texts count from one: dropping
    // program 5 of bank 2 reads C-6, and answering as device 6 reads channel 7. A port that
    // vanishes after 10 programs leaves 128 - 10 = 118 missing.
    const struct {
        const char* what;
        SimulatedDeepMind::Behaviour behaviour;
        std::chrono::milliseconds timeout;
        const char* said;  // empty: the bank came whole
        std::size_t missing;
    } cases[] = {
        {"a dropped program", SimulatedDeepMind::behaving([](auto& b) { b.drops = 5; }), 1500ms, "1 of 128 programs did not arrive: C-6.", 1},
        {"a late answer within the time", SimulatedDeepMind::behaving([](auto& b) { b.answersAfter = 600ms; }), 2000ms, "", 0},
        {"no answer", SimulatedDeepMind::behaving([](auto& b) { b.device = 9; }), 800ms, "no DeepMind answered within 800 ms", 128},
        {"another device ID", SimulatedDeepMind::behaving([](auto& b) { b.answersAs = 6; }), 800ms, "answered on MIDI channel 7, not on channel 1", 128},
        {"a port that vanishes", SimulatedDeepMind::behaving([](auto& b) { b.vanishesAfter = 10; }), 1000ms, "the MIDI port went away: 118 of 128", 118},
    };
    for (const auto& c : cases) {
        Synth synth(c.behaviour);
        const Received received = receiveBank(*synth.link, 0, 2, 0, 127, c.timeout);
        if (*c.said == '\0') {
            EXPECT_FALSE(received.failure) << c.what;
            EXPECT_EQ(received.programs.bytes(), synth.fixture) << c.what;
            continue;
        }
        ASSERT_TRUE(received.failure) << c.what;
        // A search for a part of the text, since the table holds only the telling piece of some
        // messages.
        EXPECT_NE(testing::shown(received.failure)->text.find(c.said), std::string::npos) << c.what << ": " << testing::shown(received.failure)->text;
        EXPECT_EQ(received.missing.size(), c.missing) << c.what;
    }
}

// A synth gone quiet after C-24 is asked a few times more, not for each of
// the 104 programs it did not send, with the whole timeout each.
TEST(JackTransfer, StopsAskingASynthThatWentQuiet) {
    // Silence after program 23 means that 24 programs, 0 to 23, arrive and 128 - 24 = 104 do not.
    Synth synth(SimulatedDeepMind::behaving([](auto& b) { b.fallsSilentAfter = 23; }));
    const Received received = receiveBank(*synth.link, 0, 2, 0, 127, 1000ms, {}, nullptr, 2);
    ASSERT_TRUE(received.failure);
    const std::string said = testing::shown(received.failure)->text;
    // rfind with position 0 can match only at the very start, so this checks how the text begins
    // and leaves the long list of programs after C-25 open.
    EXPECT_EQ(said.rfind("Sorry, the synth stopped answering after C-24: 104 of 128 programs did not arrive: C-25, ", 0), 0u)
        << said;
    EXPECT_EQ(received.programs.bytes(), Bytes(synth.fixture.begin(), synth.fixture.begin() + 24 * 291));
    // The bank asked for once, then C-25 twice and C-26 once: no more.
    const auto heard = synth.sim.messagesHeard(4, 5s);
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_EQ(heard[0].message, bankRequest(0, 2, 0, 127));
    EXPECT_EQ(heard[1].message, programRequest(0, 2, 24));
    EXPECT_EQ(heard[2].message, programRequest(0, 2, 24));
    EXPECT_EQ(heard[3].message, programRequest(0, 2, 25));
}

// What the process callback wrote out on a connection is what left: once
// the synth's port is gone, a message handed over leaves for no one.
TEST(JackTransfer, CountsOnlyWhatLeftForTheSynth) {
    // Held by pointer rather than through Synth, so that the simulator can be destroyed while the
    // link stays open.
    auto sim = std::make_unique<SimulatedDeepMind>(bankFixture(2), testing::editBuffer(), SimulatedDeepMind::Behaviour{});
    const std::unique_ptr<Link> link = openLink(MidiApi::Jack, "deepmind-sim", Directions::OutputOnly);
    const model::Bank bank = model::Bank::fromDump(bankFixture(5));
    for (std::size_t k = 0; k < 3; ++k) ASSERT_TRUE(link->send(bank[k].bytes()));
    // send() only hands a message over; the count is read after this wait, when the three have
    // gone out.
    ASSERT_TRUE(link->waitUntilSent());
    EXPECT_EQ(link->messagesOut(), 3u);
    EXPECT_EQ(sim->dumpsHeard(3, 20s).size(), 3u);

    sim.reset();
    ASSERT_FALSE(link->stillThere());
    // Both calls still return true with the port gone. The count staying at 3 is what tells that
    // the fourth program reached no one.
    EXPECT_TRUE(link->send(bank[3].bytes()));
    EXPECT_TRUE(link->waitUntilSent());
    EXPECT_EQ(link->messagesOut(), 3u);
}

}  // namespace
}  // namespace orbelune::midi
