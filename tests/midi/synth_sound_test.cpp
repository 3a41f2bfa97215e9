// SPDX-License-Identifier: MIT
// The sound the synth plays, on a link without a MIDI server and banks
// without a window: where a knob turned on the synth goes, what an edit
// sends, and what is sent whole once the synth's edit buffer is unknown.
#include "midi/synth_sound.h"

#include <gtest/gtest.h>

#include <functional>

#include "fake_link.h"
#include "midi/messages.h"
#include "model/bank.h"
#include "model/bank_document.h"
#include "support/dumps.h"

namespace orbelune::midi {
namespace {

using namespace std::chrono_literals;
using model::Bytes;
using Clock = SynthSound::Clock;
using Outcome = KnobHeard::Outcome;

// Any time will do, as long as the tests say how far apart things happen.
const Clock::time_point t0 = Clock::time_point{} + 1h;

model::BankDocument threePrograms() { return model::BankDocument(model::Bank::fromDump(testing::bankOfRecords(3))); }

// What the synth's panel sends for a knob turned through the values, on
// channel 1: the first with its parameter selected, the others alone.
std::vector<Bytes> knob(std::size_t number, std::initializer_list<int> values) {
    NrpnWriter panel(0);
    std::vector<Bytes> messages;
    for (const int value : values) {
        for (Bytes& message : panel.messagesOf({number, static_cast<std::uint8_t>(value)})) {
            messages.push_back(std::move(message));
        }
    }
    return messages;
}

// The outcome of the message that completes each change.
std::vector<Outcome> hearAll(SynthSound& sound, const std::vector<Bytes>& messages, Clock::time_point at) {
    std::vector<Outcome> outcomes;
    for (const Bytes& message : messages) {
        const KnobHeard heard = sound.hear(message, at);
        if (message[1] == 38) outcomes.push_back(heard.outcome);
    }
    return outcomes;
}

model::Program edited(model::Program program, std::size_t number, std::uint8_t value) {
    (void)program.setParameter(number, value);
    return program;
}

bool isWholeProgram(const Bytes& message) { return message.size() == model::kEditBufferSize; }

// A knob goes to the bank that played the synth's sound, and to no other;
// with nothing played, or the bank not following the panel, to none; and
// nothing goes back to the synth.
TEST(SynthSound, AKnobChangesOnlyTheBankThatPlayedTheSound) {
    SynthSound sound;
    testing::FakeLink link;
    model::BankDocument played = threePrograms();
    model::BankDocument other = threePrograms();
    sound.followPanel(played, true);
    sound.followPanel(other, true);
    const model::Program before = *played.slot(1);

    EXPECT_EQ(hearAll(sound, knob(39, {200}), t0), std::vector<Outcome>{Outcome::NoBankPlays});
    EXPECT_EQ(played.history().count(), 0u);
    EXPECT_EQ(other.history().count(), 0u);

    sound.play(*played.slot(1), 0, SoundPlace{&played, 1});
    ASSERT_TRUE(sound.sendDue(link, t0).whole);
    const std::size_t sentBefore = link.sent.size();
    // One turn, then another after a pause: a step each, holding the last value.
    EXPECT_EQ(hearAll(sound, knob(39, {200, 201, 202}), t0 + 1s), std::vector<Outcome>(3, Outcome::Applied));
    EXPECT_EQ(hearAll(sound, knob(39, {90}), t0 + 2s), std::vector<Outcome>{Outcome::Applied});
    EXPECT_EQ(played.slot(1)->dataByte(39), std::optional<std::uint8_t>(90));
    EXPECT_EQ(played.history().count(), 2u);
    EXPECT_EQ(played.slot(0), threePrograms().slot(0));
    EXPECT_EQ(other.history().count(), 0u);
    EXPECT_EQ(other.slot(1)->bytes(), before.bytes());
    EXPECT_FALSE(sound.waiting());
    EXPECT_EQ(link.sent.size(), sentBefore);

    const struct {
        const char* what;
        std::function<void()> happens;
    } nowhere[] = {
        {"the bank no longer follows the panel", [&] { sound.followPanel(played, false); }},
        {"the bank is closing", [&] { sound.forget(played); }},
        {"a program of the library plays", [&] { sound.play(*other.slot(2), 0); }},
    };
    for (const auto& c : nowhere) {
        SCOPED_TRACE(c.what);
        played = threePrograms();
        sound.followPanel(played, true);
        sound.play(*played.slot(1), 0, SoundPlace{&played, 1});
        c.happens();
        EXPECT_NE(hearAll(sound, knob(40, {7}), t0 + 3s), std::vector<Outcome>{Outcome::Applied});
        EXPECT_EQ(played.history().count(), 0u);
        EXPECT_EQ(other.history().count(), 0u);
    }
}

// A program moved out of the slot the synth played takes the synth's
// sound with it no more: the knobs go nowhere until one is played again.
TEST(SynthSound, AnotherProgramInTheSlotPlaysNoLonger) {
    SynthSound sound;
    model::BankDocument bank = threePrograms();
    sound.followPanel(bank, true);
    sound.play(*bank.slot(1), 0, SoundPlace{&bank, 1});
    ASSERT_TRUE(bank.swap(1, 2));
    EXPECT_FALSE(sound.edited(bank, 1, 2, 0));
    EXPECT_FALSE(sound.playsFrom({&bank, 1}));
    EXPECT_EQ(hearAll(sound, knob(39, {200}), t0), std::vector<Outcome>{Outcome::NoBankPlays});
    EXPECT_EQ(bank.history().count(), 1u);
}

// LFO 1 waveform takes 0 to 6: 50 from the synth is not applied, told once
// a turn; the synth is taken to hold it, so that the next edit sends the
// program's own value back.
TEST(SynthSound, AKnobValueOutOfItsRangeIsNotApplied) {
    SynthSound sound;
    testing::FakeLink link;
    model::BankDocument bank(model::Bank::fromDump(testing::programOfSettings(0, "Triangle LFO", {{2, 1}})));
    sound.followPanel(bank, true);
    sound.play(*bank.slot(0), 0, SoundPlace{&bank, 0});
    ASSERT_TRUE(sound.sendDue(link, t0).whole);

    EXPECT_EQ(hearAll(sound, knob(2, {50, 51, 3}), t0 + 1s),
              (std::vector<Outcome>{Outcome::OutOfRange, Outcome::Nothing, Outcome::Applied}));
    EXPECT_EQ(hearAll(sound, knob(2, {60}), t0 + 2s), std::vector<Outcome>{Outcome::OutOfRange});
    EXPECT_EQ(bank.slot(0)->dataByte(2), std::optional<std::uint8_t>(3));
    EXPECT_EQ(bank.history().count(), 1u);

    link.sent.clear();
    ASSERT_TRUE(bank.setParameter(0, 39, 200));
    EXPECT_TRUE(sound.edited(bank, 0, 0, 0, t0 + 3s));
    EXPECT_FALSE(sound.sendDue(link, t0 + 3s).failure);
    EXPECT_EQ(link.sent, (std::vector<Bytes>{{0xB0, 99, 0}, {0xB0, 98, 2}, {0xB0, 6, 0}, {0xB0, 38, 3},
                                             {0xB0, 99, 0}, {0xB0, 98, 39}, {0xB0, 6, 1}, {0xB0, 38, 72}}));
}

// Whenever what the synth's edit buffer holds can no longer be known, the
// next edit sends the whole program, as the window shows it.
TEST(SynthSound, TheNextEditAfterAFailedSendOrAPortLostOrOpenedAgainIsWhole) {
    const struct {
        const char* what;
        std::function<void(SynthSound&, testing::FakeLink&, const model::Program&)> happens;
    } cases[] = {
        {"a change the port did not take",
         [](SynthSound& sound, testing::FakeLink& link, const model::Program& program) {
             link.vanishesAfter = link.sent.size();
             sound.follow(edited(program, 40, 1), 0, std::nullopt, t0 + 1s);
             EXPECT_EQ(sound.sendDue(link, t0 + 1s).failure, MidiFailure(reason::ChangeNotTaken{}));
             link.vanishesAfter.reset();
         }},
        {"a program the port did not take",
         [](SynthSound& sound, testing::FakeLink& link, const model::Program& program) {
             link.vanishesAfter = link.sent.size();
             sound.play(program, 0);
             EXPECT_EQ(sound.sendDue(link, t0 + 1s).failure, MidiFailure(reason::ProgramNotTaken{}));
             link.vanishesAfter.reset();
         }},
        {"the link could not be opened",
         [](SynthSound& sound, testing::FakeLink&, const model::Program& program) {
             sound.follow(edited(program, 40, 1), 0, std::nullopt, t0 + 1s);
             sound.sendFailed();
         }},
        {"the port lost, or opened anew", [](SynthSound& sound, testing::FakeLink&, const model::Program&) {
             sound.forgetHeld();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SynthSound sound;
        testing::FakeLink link;
        const model::Program program = *threePrograms().slot(0);
        sound.play(program, 0);
        ASSERT_TRUE(sound.sendDue(link, t0).whole);
        c.happens(sound, link, program);
        // Nothing is tried again until the next edit.
        EXPECT_FALSE(sound.waiting());
        link.sent.clear();
        const model::Program shown = edited(program, 39, 123);
        sound.follow(shown, 0, std::nullopt, t0 + 2s);
        EXPECT_TRUE(sound.wholeWaiting());
        EXPECT_FALSE(sound.sendDue(link, t0 + 2s).failure);
        ASSERT_EQ(link.sent.size(), 1u);
        ASSERT_TRUE(isWholeProgram(link.sent.front()));
        EXPECT_EQ(model::Program::fromMessage(link.sent.front()).data(), shown.data());
    }
}

// What a window asks to play passes the gate of every play: a program of
// the older protocol, or one cut short, never reaches the synth, and the
// refusal says why.
TEST(SynthSound, PlaysOnlyWhatEveryPlayMaySend) {
    const Bytes record = testing::programRecord(0, 2, 0, "Refused");
    const struct {
        const char* what;
        model::Program program;
        const char* said;
    } cases[] = {
        {"older protocol", model::Program::fromMessage(testing::ofProtocol06(record)), "older SysEx protocol"},
        {"cut short", model::Program::fromMessage(Bytes(record.begin(), record.begin() + 200)), "cut short"},
    };
    for (const auto& c : cases) {
        SynthSound sound;
        testing::FakeLink link;
        sound.play(c.program, 0);
        const SoundSent sent = sound.sendDue(link, t0);
        ASSERT_TRUE(sent.failure) << c.what;
        EXPECT_NE(messageFor(*sent.failure).text.find(c.said), std::string::npos)
            << c.what << ": " << messageFor(*sent.failure).text;
        EXPECT_TRUE(link.sent.empty()) << c.what;
        EXPECT_FALSE(sound.waiting()) << c.what;
    }
}

// Changes waiting when the port is opened anew go as the whole program.
TEST(SynthSound, ChangesWaitingWhenThePortIsOpenedAgainGoWhole) {
    SynthSound sound(5ms);
    testing::FakeLink link;
    const model::Program program = *threePrograms().slot(0);
    sound.play(program, 0);
    ASSERT_TRUE(sound.sendDue(link, t0).whole);
    const model::Program shown = edited(program, 39, 200);
    sound.follow(shown, 0, std::nullopt, t0 + 1s);
    sound.forgetHeld();
    EXPECT_TRUE(sound.wholeWaiting());
    link.sent.clear();
    const SoundSent sent = sound.sendDue(link, t0 + 1s);
    ASSERT_TRUE(sent.whole);
    EXPECT_EQ(sent.whole->data(), shown.data());
    ASSERT_EQ(link.sent.size(), 1u);
    EXPECT_TRUE(isWholeProgram(link.sent.front()));
}

// What changed goes as NRPN, a parameter at most once a pause and always
// its last value, the parameter selected only when it changes; a program of
// another name or on another channel goes whole; the name's characters are
// no parameter to send.
TEST(SynthSound, AnEditGoesAsTheChangesPaced) {
    SynthSound sound(5ms);
    testing::FakeLink link;
    const model::Program program = *threePrograms().slot(0);
    sound.play(program, 0);
    ASSERT_TRUE(sound.sendDue(link, t0).whole);
    link.sent.clear();

    sound.follow(edited(program, 39, 200), 0, std::nullopt, t0);
    EXPECT_FALSE(sound.wholeWaiting());
    EXPECT_EQ(sound.nextDue(), t0);
    (void)sound.sendDue(link, t0);
    EXPECT_EQ(link.sent, (std::vector<Bytes>{{0xB0, 99, 0}, {0xB0, 98, 39}, {0xB0, 6, 1}, {0xB0, 38, 72}}));

    link.sent.clear();
    sound.follow(edited(program, 39, 5), 0, std::nullopt, t0 + 1ms);
    sound.follow(edited(program, 39, 6), 0, std::nullopt, t0 + 2ms);
    EXPECT_EQ(sound.nextDue(), t0 + 5ms);
    (void)sound.sendDue(link, t0 + 2ms);
    EXPECT_TRUE(link.sent.empty());
    (void)sound.sendDue(link, t0 + 5ms);
    EXPECT_EQ(link.sent, (std::vector<Bytes>{{0xB0, 6, 0}, {0xB0, 38, 6}}));
    EXPECT_FALSE(sound.waiting());

    model::Program renamed = edited(program, 39, 6);
    renamed.setName("Other");
    const struct {
        const char* what;
        model::Program program;
        std::uint8_t device;
    } whole[] = {
        {"another name", renamed, 0},
        {"another channel", edited(program, 39, 6), 3},
    };
    for (const auto& c : whole) {
        SCOPED_TRACE(c.what);
        sound.follow(c.program, c.device, std::nullopt, t0 + 1s);
        EXPECT_TRUE(sound.wholeWaiting());
        link.sent.clear();
        const SoundSent sent = sound.sendDue(link, t0 + 1s);
        ASSERT_TRUE(sent.whole);
        EXPECT_EQ(sent.device, c.device);
        ASSERT_EQ(link.sent.size(), 1u);
        EXPECT_EQ(model::Program::fromMessage(link.sent.front()).deviceId(), std::optional<std::uint8_t>(c.device));
    }
}

}  // namespace
}  // namespace orbelune::midi
