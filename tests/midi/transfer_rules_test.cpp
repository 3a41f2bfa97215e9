// SPDX-License-Identifier: MIT
// What transfers make of what arrives and of a port that goes, without a
// MIDI server; and the MIDI ports paired into devices.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "fake_link.h"
#include "midi/deepmind_protocol.h"
#include "midi/audition.h"
#include "midi/devices.h"
#include "midi/send.h"
#include "midi/transfer.h"
#include "support/dumps.h"
#include "support/midi_shown.h"
#include "model/packing.h"

namespace orbelune::midi {
namespace {

using testing::Bytes;
using testing::FakeLink;
using namespace std::chrono_literals;

// The layout of a names dump is not checked on a synth: any packed length
// that carries the 2,048 characters is read, and nothing shorter.
TEST(BankNames, AreReadFromAnyPackedLengthThatHoldsThemAll) {
    std::string characters;
    for (int k = 0; k < 128; ++k) characters += (std::string("Name ") + std::to_string(k + 1) + "                ").substr(0, 16);
    const auto message = [&](std::size_t dataLength, std::uint8_t type) {
        std::string data = characters;
        data.resize(dataLength, '\0');
        const Bytes packed = model::pack(Bytes(data.begin(), data.end()));
        const Bytes header{0xF0, 0x00, 0x20, 0x32, 0x20, 0x03, type, 0x06, 0x05};
        // Made at its whole size at once: GCC's bounds warning misreads an
        // insert that grows a nine-byte vector.
        Bytes bytes(header.size() + packed.size() + 1);
        std::copy(header.begin(), header.end(), bytes.begin());
        std::copy(packed.begin(), packed.end(), bytes.begin() + static_cast<std::ptrdiff_t>(header.size()));
        bytes.back() = 0xF7;
        return bytes;
    };
    const struct {
        const char* what;
        Bytes message;
        bool read;
    } cases[] = {
        {"the manual's 2,344 packed bytes", message(2051, 0x0B), true},
        {"the 2,341 that just hold them", message(2048, 0x0B), true},
        {"more than that", message(2100, 0x0B), true},
        {"one character short", message(2047, 0x0B), false},
        {"another message type", message(2051, 0x02), false},
    };
    for (const auto& c : cases) {
        const std::optional<BankNames> names = bankNamesIn(c.message);
        ASSERT_EQ(names.has_value(), c.read) << c.what;
        if (!names) continue;
        EXPECT_EQ(names->device, 3) << c.what;
        EXPECT_EQ(names->bank, 5) << c.what;
        ASSERT_EQ(names->names.size(), 128u) << c.what;
        EXPECT_EQ(names->names[0], "Name 1          ") << c.what;
        EXPECT_EQ(names->names[127], "Name 128        ") << c.what;
    }
    EXPECT_EQ(message(2051, 0x0B).size(), 9u + 2344u + 1u);
}

TEST(Capture, WritesOnlyWhatMakesOneValidFile) {
    const Bytes program = testing::programRecord(0, 4);
    const Bytes editBuffer = testing::editBuffer();
    // One more than a bank holds. The 128 in the cases above is the largest number that still
    // makes a file.
    const std::vector<Bytes> manyPrograms(129, program);
    const struct {
        const char* what;
        std::vector<Bytes> dumps;
        sysex::DumpKind kind;  // Refused: no one file
        const char* said;
    } cases[] = {
        {"one program", {program}, sysex::DumpKind::Program, ""},
        {"one edit buffer", {editBuffer}, sysex::DumpKind::EditBuffer, ""},
        {"two programs", {program, program}, sysex::DumpKind::Bank, ""},
        {"128 programs", std::vector<Bytes>(128, program), sysex::DumpKind::Bank, ""},
        {"a program, an edit buffer, a program", {program, editBuffer, program}, sysex::DumpKind::Refused,
         "Sorry, 2 programs and 1 edit buffer came"},
        {"two edit buffers", {editBuffer, editBuffer}, sysex::DumpKind::Refused, "Sorry, 0 programs and 2 edit buffers came"},
        {"129 programs", manyPrograms, sysex::DumpKind::Refused, "Sorry, 129 programs came"},
    };
    for (const auto& c : cases) {
        FakeLink link;
        // The link hands these out in order, as if a synth had sent them.
        link.incoming.assign(c.dumps.begin(), c.dumps.end());
        // Not a dump: left out, whatever else comes.
        link.incoming.push_back({0xF0, 0x7E, 0x00, 0x06, 0x02, 0xF7});
        const Captured captured = capture(link, 50ms);
        // The dumps are handed back even when they make no single file, so a refusal does not lose
        // what arrived.
        EXPECT_EQ(captured.dumps, c.dumps) << c.what;
        if (c.kind == sysex::DumpKind::Refused) {
            ASSERT_TRUE(captured.file.failure) << c.what;
            EXPECT_TRUE(captured.file.programs.empty()) << c.what;
            // rfind at position 0 asks whether the text begins with the expected words, so the
            // rest of the message may change without breaking the test.
            EXPECT_EQ(testing::shown(captured.file.failure)->text.rfind(c.said, 0), 0u) << c.what << ": " << testing::shown(captured.file.failure)->text;
            continue;
        }
        EXPECT_FALSE(captured.file.failure) << c.what;
        EXPECT_EQ(captured.file.kind, c.kind) << c.what;
        // The file has to be the dumps end to end in the order they came. The same program sent
        // twice stays in twice: a repeated slot is not merged.
        Bytes joined;
        for (const Bytes& dump : c.dumps) joined.insert(joined.end(), dump.begin(), dump.end());
        EXPECT_EQ(captured.file.programs.bytes(), joined) << c.what;
    }
}

TEST(Send, AddressesTheChannelAskedForOrKeepsTheFilesOwn) {
    const Bytes bank = testing::bankOfRecords(3);
    FakeLink asked;
    // The last argument is the device ID, zero-based, so 9 is MIDI channel 10. Interval 0ms leaves
    // no pause between programs.
    ASSERT_FALSE(sendPrograms(asked, model::Bank::fromDump(bank), 0ms, {}, nullptr, std::uint8_t{9}).failure);
    ASSERT_EQ(asked.sent.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        // A record is 291 bytes, so message 1 is bytes 291 to 581 of the bank. Just the device ID
        // may differ from the file; any other change fails the comparison.
        Bytes expected(bank.begin() + static_cast<std::ptrdiff_t>(k * 291),
                       bank.begin() + static_cast<std::ptrdiff_t>((k + 1) * 291));
        expected[model::kDeviceIdOffset] = 9;
        EXPECT_EQ(asked.sent[k], expected) << k;
    }
    FakeLink own;
    // With no channel given, the messages go out as the file has them, device ID included.
    ASSERT_FALSE(sendPrograms(own, model::Bank::fromDump(bank), 0ms).failure);
    EXPECT_EQ(own.sent.size(), 3u);
    EXPECT_EQ(own.sent[2], Bytes(bank.begin() + 2 * 291, bank.end()));

    FakeLink editBuffer;
    // An edit buffer has no bank or slot, but its device ID is at the same offset and is rewritten
    // the same way.
    ASSERT_FALSE(sendPrograms(editBuffer, model::Bank({model::Program::fromMessage(testing::editBuffer())}), 0ms, {},
                              nullptr, std::uint8_t{15})
                     .failure);
    // at(0) throws if nothing was sent, where plain indexing would read past the end of an empty
    // vector.
    EXPECT_EQ(editBuffer.sent.at(0)[model::kDeviceIdOffset], 15);
}

TEST(Send, APortThatGoesStopsTheSendAndSaysWhatWasNotSent) {
    const Bytes bank = testing::bankOfRecords(128, 1);
    FakeLink link;
    // Sixty messages go through and the next finds the port gone. In bank B, number 1, the rest is
    // B-61 to B-128, which is 128 - 60 = 68 programs.
    link.vanishesAfter = 60;
    std::size_t lastDone = 0;
    const Sent sent = sendPrograms(link, model::Bank::fromDump(bank), 0ms,
                                   [&](std::size_t done, std::size_t) { lastDone = done; });
    ASSERT_TRUE(sent.failure);
    EXPECT_EQ(sent.messages, 60u);
    // Progress counts what really went out, so the last report agrees with the number of messages.
    EXPECT_EQ(lastDone, 60u);
    EXPECT_EQ(link.sent.size(), 60u);
    EXPECT_EQ(testing::shown(sent.failure)->text,
              "Sorry, the MIDI port went away after 60 of 128 programs: 68 not sent (B-61 to B-128).\n"
              "Connect the synth again and send the file again.");
}

// One program is refused in the words of every command; a bank made
// otherwise than by the gate names the program that is not whole.
TEST(Send, NoProgramThatIsNotOneWholeMessageGoesOut) {
    Bytes noEnd = testing::programRecord();
    noEnd.back() = 0x00;
    Bytes statusInside = testing::editBuffer();
    statusInside[120] = 0x90;
    Bytes secondCut = testing::bankOfRecords(2);
    secondCut.resize(secondCut.size() - 1);
    const struct {
        const char* what;
        model::Bank programs;
        const char* said;
    } cases[] = {
        {"no F7", model::Bank::fromDump(noEnd),
         "Sorry, the program is not one whole dump: 291 bytes, and a whole one has 291 bytes ending with F7.\n"
         "It cannot be used safely: nothing was changed."},
        {"cut short", model::Bank::fromDump(testing::withHeader(200)),
         "Sorry, the program is cut short: 200 bytes, and a whole one has 291 bytes ending with F7.\n"
         "It cannot be used safely: nothing was changed."},
        {"edit buffer with a status byte inside", model::Bank({model::Program::fromMessage(statusInside)}),
         "Sorry, the edit buffer holds a status byte inside its data, at byte 120 of 289: it is two messages run "
         "together, not one dump.\nIt cannot be used safely: nothing was changed."},
        {"bank", model::Bank::fromDump(secondCut),
         "Sorry, program 2 of the file is not a whole program dump (F0 to F7, 291 bytes).\n"
         "The synth would not take it: nothing was sent."},
    };
    for (const auto& c : cases) {
        FakeLink link;
        const Sent sent = sendPrograms(link, c.programs, 0ms);
        ASSERT_TRUE(sent.failure) << c.what;
        EXPECT_EQ(testing::shown(sent.failure)->text, c.said) << c.what;
        EXPECT_TRUE(link.sent.empty()) << c.what;
    }
}

// The synth behind a fake link: it stores a program sent to its place and
// answers a request with what it holds there, on the request's device, and
// can echo what it hears, not store a program, or garble one answer.
struct SynthBehind {
    std::map<std::pair<std::uint8_t, std::uint8_t>, Bytes> places;
    Bytes editBuffer = testing::editBuffer("Before");
    bool echoes = false;
    std::optional<std::uint8_t> forgets;
    std::optional<std::uint8_t> garblesOnce;

    std::vector<Bytes> operator()(const Bytes& message) {
        std::vector<Bytes> out;
        if (echoes) out.push_back(message);
        const std::uint8_t type = message[model::kMessageTypeOffset];
        if (type == model::kProgramDumpType && forgets != message[model::kProgramOffset]) {
            places[{message[model::kBankOffset], message[model::kProgramOffset]}] = message;
        }
        if (type == model::kEditBufferDumpType) editBuffer = message;
        Bytes answer;
        if (type == kProgramRequest) {
            const auto held = places.find({message[7], message[8]});
            // What it held before: another sound, and its own name.
            answer = held != places.end() ? held->second : testing::withSound(testing::programRecord(message[7], message[8]), 99);
            if (garblesOnce == message[8]) {
                answer[20] ^= 0x01;
                garblesOnce.reset();
            }
        }
        if (type == kEditBufferRequest) answer = editBuffer;
        if (!answer.empty()) {
            answer[model::kDeviceIdOffset] = message[model::kDeviceIdOffset];
            out.push_back(answer);
        }
        return out;
    }
};

// The one send of every front end: programs out on the channel asked for,
// then each place read back, only what comes after its request taken for
// its answer: a program the synth holds otherwise is named, an echo of what
// was sent is never taken for the synth's answer, and a place read back
// otherwise is read once more.
TEST(Send, ReadsBackWhatItSentAndNamesWhatTheSynthHoldsOtherwise) {
    const model::Bank bank = model::Bank::fromDump(testing::bankOfRecords(2, 3));
    const model::Bank editBuffer({model::Program::fromMessage(testing::editBuffer("Heard"))});
    const auto synth = [](auto change) {
        SynthBehind behind;
        change(behind);
        return behind;
    };
    const struct {
        const char* what;
        model::Bank programs;
        SynthBehind synth;
        std::string places;
        // Requests after the programs: one a place, two for one read again.
        std::size_t requests;
        const char* said;
    } cases[] = {
        {"a bank stored", bank, {}, "D-1 to D-2", 2, "Everything OK!\n2 programs sent and read back successfully"},
        {"a bank with its second program not stored", bank, synth([](auto& s) { s.forgets = 1; }), "D-1 to D-2", 3,
         "Sorry, 1 of 2 programs sent are not on the synth as sent: D-2.\n"
         "Check the synth's memory protection and MIDI settings, then send again."},
        {"an edit buffer", editBuffer, {}, "the edit buffer", 1, "Everything OK!\n1 program sent and read back successfully"},
        {"a line that echoes, the second program not stored", bank, synth([](auto& s) {
             s.echoes = true;
             s.forgets = 1;
         }),
         "D-1 to D-2", 3,
         "Sorry, the line echoes what Orbelune sends: turn off MIDI thru between Orbelune and the synth.\n"
         "1 of 2 programs sent are not on the synth as sent: D-2; an echo can pass for the synth's answer, so the "
         "others may not be either: send again once thru is off."},
        {"a line that echoes, every program stored", bank, synth([](auto& s) { s.echoes = true; }), "D-1 to D-2", 2,
         "Sorry, the line echoes what Orbelune sends: turn off MIDI thru between Orbelune and the synth.\n"
         "2 programs sent; an echo can pass for the synth's answer, so what the synth stored is not known: send "
         "again once thru is off."},
        {"the second program garbled on its way back once", bank, synth([](auto& s) { s.garblesOnce = 1; }),
         "D-1 to D-2", 3, "Everything OK!\n2 programs sent and read back successfully"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(slotsReplacedBy(c.programs), c.places);
        FakeLink link;
        SynthBehind synth = c.synth;
        link.answers = [&synth](const Bytes& message) { return synth(message); };
        const SendResult result = sendBank(link, c.programs, {std::uint8_t{6}, true, 0ms, 10ms, 0});
        ASSERT_FALSE(result.sent.failure);
        ASSERT_TRUE(result.verification);
        EXPECT_EQ(testing::shown(outcomeOf(result)).text, c.said);
        // Each program, then the requests, all on channel 7.
        EXPECT_EQ(link.sent.size(), c.programs.size() + c.requests);
        for (const Bytes& message : link.sent) EXPECT_EQ(message[model::kDeviceIdOffset], 6);
        EXPECT_EQ(link.sent[0].size(), c.programs[0].bytes().size());
    }
    FakeLink unchecked;
    const SendResult sent = sendBank(unchecked, bank, {std::nullopt, false, 0ms, 10ms, 0});
    EXPECT_FALSE(sent.verification);
    EXPECT_EQ(unchecked.sent, (std::vector<Bytes>{bank[0].bytes(), bank[1].bytes()}));
}

// A cancel while the programs are read back leaves every one sent: it is
// said so, with what the reading back found until then.
TEST(Send, ACancelledReadBackSaysEveryProgramWasSent) {
    const model::Bank bank = model::Bank::fromDump(testing::bankOfRecords(128, 3));
    const struct {
        std::optional<std::uint8_t> forgets;
        const char* said;
    } cases[] = {
        {std::nullopt,
         "The reading back was cancelled after 40 of 128 programs: all were sent, and those read back are on the "
         "synth as sent."},
        {3, "Sorry, 1 of the 40 programs read back are not on the synth as sent: D-4.\n"
            "All 128 were sent; the reading back was cancelled before the others."},
    };
    for (const auto& c : cases) {
        FakeLink link;
        SynthBehind synth;
        synth.forgets = c.forgets;
        link.answers = [&synth](const Bytes& message) { return synth(message); };
        std::atomic<bool> cancel{false};
        const SendResult result = sendBank(link, bank, {std::nullopt, true, 0ms, 10ms, 0}, {},
                                           [&](std::size_t done, std::size_t) { cancel = done == 40; }, &cancel);
        EXPECT_EQ(testing::shown(outcomeOf(result)).text, c.said);
    }
}

// A send that ends early counts the programs that left for the synth, not
// those handed to a link that held them back.
TEST(Send, CountsOnlyWhatLeftForTheSynth) {
    const model::Bank bank = model::Bank::fromDump(testing::bankOfRecords(128, 1));
    const struct {
        const char* what;
        std::optional<std::size_t> vanishesAfter;
        std::size_t carriesOnly;
        std::optional<std::size_t> cancelledAt;
        const char* said;
    } cases[] = {
        {"the synth unplugged after 101 handed over, 51 of them gone out", 101, 51, std::nullopt,
         "Sorry, the MIDI port went away after 51 of 128 programs: 77 not sent (B-52 to B-128).\n"
         "Connect the synth again and send the file again."},
        {"the connection carrying no more after 51", std::nullopt, 51, std::nullopt,
         "Sorry, only 51 of 128 programs left for the synth: the MIDI connection stopped carrying them; 77 not sent "
         "(B-52 to B-128).\nCheck the connection to the synth and send the file again."},
        {"cancelled after 40 handed over, 30 of them gone out", std::nullopt, 30, 40,
         "The transfer was cancelled after 30 of 128 programs."},
    };
    for (const auto& c : cases) {
        FakeLink link;
        link.vanishesAfter = c.vanishesAfter;
        link.carriesOnly = c.carriesOnly;
        std::atomic<bool> cancel{false};
        const Sent sent = sendPrograms(link, bank, 0ms, [&](std::size_t done, std::size_t) {
            cancel = c.cancelledAt == done;
        }, &cancel);
        ASSERT_TRUE(sent.failure) << c.what;
        EXPECT_EQ(sent.messages, c.carriesOnly) << c.what;
        EXPECT_EQ(testing::shown(sent.failure)->text, c.said) << c.what;
    }
}

// What the synth would not keep as it is sent is refused before anything
// goes: a program of the older protocol, whose reading by a synth of later
// firmware is not known, played or sent alike, and a file with two programs
// for one place, of which the synth would keep the later.
TEST(Send, RefusesWhatTheSynthWouldNotKeepAsSent) {
    const Bytes olderProgram = testing::ofProtocol06(testing::programRecord(2, 5));
    const Bytes olderEditBuffer = testing::ofProtocol06(testing::editBuffer());
    const char* older = " of the synth's older SysEx protocol (06, of its first firmware): Orbelune sends and receives "
                        "protocol 07 only, as whether a synth reads the older one as the same sound is not known.\n"
                        "Nothing was sent.";
    const struct {
        const char* what;
        model::Bank programs;
        std::string said;
    } cases[] = {
        {"a program of protocol 06", model::Bank({model::Program::fromMessage(olderProgram)}), std::string("Sorry, the program is") + older},
        {"an edit buffer of protocol 06", model::Bank({model::Program::fromMessage(olderEditBuffer)}),
         std::string("Sorry, the edit buffer is") + older},
        {"B-2 twice", model::Bank::fromDump(testing::joined({testing::programRecord(1, 0), testing::programRecord(1, 1),
                                                             testing::programRecord(1, 2), testing::programRecord(1, 1)})),
         "Sorry, programs 2 and 4 of the file are both for B-2: the synth would keep only the later one.\n"
         "Give each program its own number: nothing was sent."},
    };
    for (const auto& c : cases) {
        FakeLink link;
        const Sent sent = sendPrograms(link, c.programs, 0ms);
        ASSERT_TRUE(sent.failure) << c.what;
        EXPECT_EQ(testing::shown(sent.failure)->text, c.said) << c.what;
        EXPECT_TRUE(link.sent.empty()) << c.what;
        if (c.programs.size() != 1) continue;
        ASSERT_TRUE(refusalToPlay(c.programs[0])) << c.what;
        EXPECT_EQ(testing::shown(*refusalToPlay(c.programs[0])).text, c.said) << c.what;
    }
    EXPECT_FALSE(refusalToPlay(model::Program::fromMessage(testing::programRecord(2, 5))));
    EXPECT_FALSE(refusalToPlay(model::Program::fromMessage(testing::editBuffer())));
}

// A synth that stops answering part way is asked a few times more, not for
// every program it did not send; a program lost on the way is asked for
// until it comes, and one that never comes, alone, is not taken for a synth
// gone quiet.
TEST(Receive, StopsAskingASynthThatStoppedAnswering) {
    const Bytes bank = testing::bankOfRecords(128, 2);
    const auto record = [&](std::size_t k) {
        return Bytes(bank.begin() + static_cast<std::ptrdiff_t>(k * 291), bank.begin() + static_cast<std::ptrdiff_t>((k + 1) * 291));
    };
    const struct {
        const char* what;
        // The programs the bank answer brings, and those a request alone does.
        std::function<bool(std::size_t)> inTheBank;
        std::function<bool(std::size_t)> alone;
        std::size_t requests;
        const char* said;  // the start of what is said; empty: the bank came whole
    } cases[] = {
        {"silent after C-24", [](std::size_t k) { return k < 24; }, [](std::size_t) { return false; }, 4,
         "Sorry, the synth stopped answering after C-24: 104 of 128 programs did not arrive: C-25, C-26, "},
        {"C-8 lost on the way", [](std::size_t k) { return k != 7; }, [](std::size_t) { return true; }, 2, ""},
        {"C-8 never there", [](std::size_t k) { return k != 7; }, [](std::size_t k) { return k != 7; }, 3,
         "Sorry, 1 of 128 programs did not arrive: C-8.\n"},
    };
    for (const auto& c : cases) {
        FakeLink link;
        link.answers = [&](const Bytes& message) {
            std::vector<Bytes> out;
            for (std::size_t k = 0; k < 128; ++k) {
                if (message[6] == kBankRequest ? c.inTheBank(k) : message[8] == k && c.alone(k)) out.push_back(record(k));
            }
            return out;
        };
        const Received received = receiveBank(link, 0, 2, 0, 127, 20ms, {}, nullptr, 2);
        EXPECT_EQ(link.sent.size(), c.requests) << c.what;
        if (*c.said == '\0') {
            EXPECT_FALSE(received.failure) << c.what;
            EXPECT_EQ(received.programs.bytes(), bank) << c.what;
            continue;
        }
        ASSERT_TRUE(received.failure) << c.what;
        EXPECT_EQ(testing::shown(received.failure)->text.rfind(c.said, 0), 0u) << c.what << ": " << testing::shown(received.failure)->text;
    }
}

// An audition is the edit buffer on the channel asked for; with a test note,
// the note follows and is let go, early when the next audition comes.
TEST(Audition, SendsTheEditBufferThenPlaysAndLetsGoOfTheTestNote) {
    const model::Program program(model::ProgramForm::ProgramDump, testing::programRecord(2, 7, 0, "Heard"));
    // The expected message is derived from the same program: an edit buffer dump in place of a
    // slot dump, so that no stored slot is named, then channel 5 as ID 4.
    model::Program expected = program.asEditBuffer();
    expected.setDeviceId(4);
    FakeLink plain;
    ASSERT_TRUE(audition(plain, program, 4));
    EXPECT_EQ(plain.sent, (std::vector<Bytes>{expected.bytes()}));

    FakeLink noted;
    // True from the start, as if the next audition were already waiting: the note of 10 seconds
    // must be let go early, and the limit of 5 seconds below would catch a full wait.
    const std::atomic<bool> nextOne{true};
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(audition(noted, program, 4, TestNote{64, 90, 10s}, &nextOne));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    // The sound goes first, so that the note plays with it. The status bytes carry the channel in
    // their low half: 0x94 is note on and 0x84 note off for ID 4.
    EXPECT_EQ(noted.sent, (std::vector<Bytes>{expected.bytes(), {0x94, 64, 90}, {0x84, 64, 0}}));

    // No flag is passed here, so the note lasts its 30 ms and then ends with a note off on channel
    // 1, 0x80.
    FakeLink held;
    ASSERT_TRUE(audition(held, program, 0, TestNote{60, 100, 30ms}));
    EXPECT_EQ(held.sent.back(), (Bytes{0x80, 60, 0}));
}

TEST(Identify, AnswerWithoutAChannelIsNoChannel) {
    FakeLink link;
    // An identity reply whose third byte, 0x7F, is device ID 127. Channels run from 0 to 15, so
    // the synth has answered without telling where it listens.
    link.incoming.push_back({0xF0, 0x7E, 0x7F, 0x06, 0x02, 0x00, 0x20, 0x32, 0x20, 0x00, 0x01, 0x00, 0x00, 0x00,
                             0x00, 0x00, 0xF7});
    const Identity identity = identify(link, 50ms);
    EXPECT_FALSE(identity.device);
    // An answer did come, but it has to end as a failure: later requests would need a device ID to
    // be addressed to.
    ASSERT_TRUE(identity.failure);
    EXPECT_NE(testing::shown(identity.failure)->text.find("device ID 127, which is no MIDI channel"), std::string::npos);
}

TEST(Devices, PairsTheInputAndOutputOfOneDevice) {
    // Inputs first, then outputs, in different orders on purpose: pairs must be found by name.
    // Four inputs and three outputs give three pairs and one lone input.
    const PortNames ports{
        {"a2j:DeepMind 12 [20] (capture): DeepMind 12 MIDI 1", "keys:out", "dm-in:dm_in", "Midi Through:Port-0"},
        {"Midi Through:Port-0", "dm-out:dm_out", "a2j:DeepMind 12 [20] (playback): DeepMind 12 MIDI 1"},
    };
    const std::vector<Device> devices = devicesOf(ports);
    ASSERT_EQ(devices.size(), 4u);
    EXPECT_EQ(devices[0].input, ports.inputs[0]);
    EXPECT_EQ(devices[0].output, ports.outputs[2]);
    EXPECT_EQ(devices[1].input, "dm-in:dm_in");
    EXPECT_EQ(devices[1].output, "dm-out:dm_out");
    // Two different port names are joined with a slash, while a port with the same name on both
    // sides is shown once, as Midi Through below.
    EXPECT_EQ(devices[1].name, "dm-in:dm_in / dm-out:dm_out");
    EXPECT_EQ(devices[2].name, "Midi Through:Port-0");
    EXPECT_EQ(devices[2].output, "Midi Through:Port-0");
    // A keyboard sends only: a lone input, after the devices.
    EXPECT_EQ(devices[3].input, "keys:out");
    EXPECT_FALSE(devices[3].output);
}

TEST(Devices, AreChosenByNumberOrByPartOfOneName) {
    // The numbers follow this list: 0 is the first DeepMind, 1 the one marked (2), and 2 the
    // keyboard without an output.
    const std::vector<Device> devices = devicesOf({{"DeepMind 12:in", "DeepMind 12 (2):in", "keys:out"},
                                                   {"DeepMind 12:out", "DeepMind 12 (2):out"}});
    const struct {
        const char* wanted;
        const char* chosen;  // empty: refused
        const char* said;
    } cases[] = {
        {"0", "DeepMind 12:in / DeepMind 12:out", ""},
        {"2", "keys:out", ""},
        {"keys", "keys:out", ""},
        {"(2)", "DeepMind 12 (2):in / DeepMind 12 (2):out", ""},
        {"deepmind 12:out", "DeepMind 12:in / DeepMind 12:out", ""},
        {"deepmind", "", "\"deepmind\" names more than one MIDI device: \"DeepMind 12:in / DeepMind 12:out\" and"},
        {"3", "", "no MIDI device number 3"},
        {"99999999999999999999999", "", "no MIDI device number 99999999999999999999999"},
        {"synth", "", "no MIDI port \"synth\""},
        {"", "", "no MIDI port was named"},
    };
    for (const auto& c : cases) {
        const DeviceChoice choice = chooseDevice(devices, c.wanted);
        // The first character tells the cases apart: an empty string starts with its terminator,
        // which counts as false.
        if (*c.chosen) {
            ASSERT_TRUE(choice.device) << c.wanted << ": " << testing::shown(choice.refusal)->text;
            EXPECT_FALSE(choice.refusal);
            EXPECT_EQ(choice.device->name, c.chosen) << c.wanted;
            continue;
        }
        EXPECT_FALSE(choice.device) << c.wanted;
        ASSERT_TRUE(choice.refusal) << c.wanted;
        const std::string said = testing::shown(choice.refusal)->text;
        EXPECT_EQ(said.rfind(c.said, 0), 0u) << c.wanted << ": " << said;
    }
    // The two devices a name matches are the reason's fields, in the list's order.
    const DeviceChoice ambiguous = chooseDevice(devices, "deepmind");
    ASSERT_TRUE(ambiguous.refusal);
    // Compared as a reason with its fields, so this holds however the sentence shown to the user
    // is worded.
    EXPECT_TRUE(*ambiguous.refusal == MidiFailure(reason::DeviceNameAmbiguous{
                                          .asked = "deepmind",
                                          .first = "DeepMind 12:in / DeepMind 12:out",
                                          .second = "DeepMind 12 (2):in / DeepMind 12 (2):out"}));
}

}  // namespace
}  // namespace orbelune::midi
