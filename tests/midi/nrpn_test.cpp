// SPDX-License-Identifier: MIT
#include "midi/nrpn.h"

#include <gtest/gtest.h>

namespace orbelune::midi {
namespace {

using model::Bytes;

// Builds messages from plain ints, so that the tables below need no cast for each byte. Messages
// may differ in length: a program change has two bytes, a control change three.
std::vector<Bytes> cc(std::initializer_list<std::initializer_list<int>> messages) {
    std::vector<Bytes> made;
    for (const auto& message : messages) {
        Bytes bytes;
        for (const int byte : message) bytes.push_back(static_cast<std::uint8_t>(byte));
        made.push_back(bytes);
    }
    return made;
}

// The first change of a parameter selects it; the next of the same one is
// the value alone; another parameter is selected again.
TEST(Nrpn, WritesTheSelectionOnlyWhenTheParameterChanges) {
    NrpnWriter writer(4);  // channel 5
    // 200 is 1 * 128 + 72, so 6 carries 1 and 38 carries 72. The writer keeps the selection
    // between calls, which makes the order of these four checks matter.
    EXPECT_EQ(writer.messagesOf({39, 200}), cc({{0xB4, 99, 0}, {0xB4, 98, 39}, {0xB4, 6, 1}, {0xB4, 38, 72}}));
    EXPECT_EQ(writer.messagesOf({39, 5}), cc({{0xB4, 6, 0}, {0xB4, 38, 5}}));
    EXPECT_EQ(writer.messagesOf({240, 2}), cc({{0xB4, 99, 1}, {0xB4, 98, 112}, {0xB4, 6, 0}, {0xB4, 38, 2}}));
    // 39 was selected before, but 240 came in between, so the full four messages are due again.
    // 255 is 128 + 127, the largest value.
    EXPECT_EQ(writer.messagesOf({39, 255}), cc({{0xB4, 99, 0}, {0xB4, 98, 39}, {0xB4, 6, 1}, {0xB4, 38, 127}}));
}

TEST(Nrpn, ReadsWhatItWritesAndPassesOverTheRest) {
    NrpnWriter writer(0);
    NrpnReader reader(0);
    std::vector<ParameterSet> read;
    // Most messages complete nothing; a change is kept only when the reader returns one.
    const auto feed = [&](const std::vector<Bytes>& messages) {
        for (const Bytes& message : messages) {
            if (const std::optional<ParameterSet> change = reader.read(message)) read.push_back(*change);
        }
    };
    // 39 twice in a row makes the reader cope with a value sent without its selection; 222 and 240
    // need the high part of the parameter number.
    for (const ParameterSet change : {ParameterSet{39, 200}, ParameterSet{39, 201}, ParameterSet{0, 0},
                                      ParameterSet{222, 255}, ParameterSet{240, 16}}) {
        feed(writer.messagesOf(change));
    }
    EXPECT_EQ(read, (std::vector<ParameterSet>{{39, 200}, {39, 201}, {0, 0}, {222, 255}, {240, 16}}));
    EXPECT_FALSE(reader.heardPlainControlChanges());

    // The cases share one reader and build on each other, so their order matters: the parameter 12
    // selected in the third is still the one meant in the fourth, where 1 * 128 + 0 gives 128. In
    // the fifth, 2 * 128 is 256, too large for a parameter, and nothing is returned.
    const struct {
        const char* what;
        std::vector<Bytes> messages;
        std::optional<ParameterSet> completes;
    } cases[] = {
        {"another channel", cc({{0xB1, 99, 0}, {0xB1, 98, 10}, {0xB1, 6, 0}, {0xB1, 38, 3}}), std::nullopt},
        {"a value with no parameter selected after a registered one", cc({{0xB0, 101, 0}, {0xB0, 6, 0}, {0xB0, 38, 2}}),
         std::nullopt},
        {"the top bit left out, for a parameter of 0-127", cc({{0xB0, 99, 0}, {0xB0, 98, 12}, {0xB0, 38, 64}}),
         ParameterSet{12, 64}},
        {"the value alone, the parameter still selected", cc({{0xB0, 6, 1}, {0xB0, 38, 0}}), ParameterSet{12, 128}},
        {"a value past 255", cc({{0xB0, 6, 2}, {0xB0, 38, 0}}), std::nullopt},
        {"a note, a program change and a SysEx", cc({{0x90, 60, 100}, {0xC0, 5}, {0xF0, 0x7E, 0xF7}}), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<ParameterSet> completed;
        for (const Bytes& message : c.messages) {
            if (const std::optional<ParameterSet> change = reader.read(message)) completed = change;
        }
        EXPECT_EQ(completed, c.completes);
    }
    // Selections, registered ones included, values and messages that are no control change must
    // not raise the flag; only the 74 below does.
    EXPECT_FALSE(reader.heardPlainControlChanges());
    // The panel sent as plain CCs (its MIDI control setting is CC): said.
    EXPECT_FALSE(reader.read(cc({{0xB0, 74, 90}}).front()));
    EXPECT_TRUE(reader.heardPlainControlChanges());
}

}  // namespace
}  // namespace orbelune::midi
