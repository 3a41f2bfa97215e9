// SPDX-License-Identifier: MIT
#include "model/mod_routes.h"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>
#include <vector>

#include "support/captured_program.h"
#include "support/dumps.h"

namespace orbelune::model {
namespace {

using Settings = std::vector<std::pair<std::size_t, std::uint8_t>>;

// Settings are applied in the order given, so a later one for the same parameter wins. The hearing
// cases rely on this to override their defaults.
Program programWith(const Settings& settings) {
    Program program = Program::fromMessage(testing::programOfSettings(0, "Routes"));
    for (const auto& [number, value] : settings) program.setParameter(number, value);
    return program;
}

// A source or destination by the text the table shows for it, so that the
// cases read as the panel does whatever number the table gives it.
std::uint8_t valueNamed(std::size_t parameter, std::string_view text) {
    // The text is parsed against the given parameter's own labels, so a source must be looked up
    // through 93 and a destination through 94.
    const auto value = parseParameterValue(parameterTable().at(parameter), text);
    EXPECT_TRUE(value.ok()) << text;
    // ASSERT cannot be used in a function that returns a value, so a text the table does not know
    // is reported above and 0, no source or destination, is handed on.
    return value.ok() ? *value : 0;
}

// Whether a route is heard depends on its own three parameters and on the section its destination
// belongs to. When such a section silences it, silencedBy holds the number of the parameter
// responsible: 192 or 166 for an empty effect slot, 222 for the effects' mode, 117 for the
// sequencer's switch. A route that lacks a source, a destination or an amount has no such
// parameter.
TEST(ModRoutes, HearsARouteUnlessItsDestinationIsSilenced) {
    const std::uint8_t modWheel = valueNamed(93, "Mod wheel");
    const std::uint8_t fx3Parameter11 = valueNamed(94, "FX 3 parameter 11");
    const std::uint8_t fx1Level = valueNamed(94, "FX 1 level");
    const std::uint8_t sequencerSlew = valueNamed(94, "Control sequencer slew");
    const std::uint8_t vcfCutoff = valueNamed(94, "VCF cutoff");
    // With all else 0, both effect slots used here are empty. The two empty-slot cases fill the
    // other slot, so the answer must come from the slot the destination is in: FX 3 has its
    // algorithm at 192, FX 1 at 166.
    const struct {
        const char* what;
        Settings settings;
        RouteHearing hearing;
        std::optional<std::size_t> silencedBy;
    } cases[] = {
        {"to the VCF's cutoff", {{94, vcfCutoff}}, RouteHearing::Heard, std::nullopt},
        {"to an effect in FX 3", {{94, fx3Parameter11}, {192, 1}}, RouteHearing::Heard, std::nullopt},
        {"to FX 3 holding no effect", {{94, fx3Parameter11}, {166, 1}}, RouteHearing::EmptyEffectSlot, 192},
        {"to FX 1's level holding no effect", {{94, fx1Level}, {192, 1}}, RouteHearing::EmptyEffectSlot, 166},
        {"to an effect bypassed", {{94, fx3Parameter11}, {192, 1}, {222, 2}}, RouteHearing::EffectsBypassed, 222},
        {"to an effect sent", {{94, fx3Parameter11}, {192, 1}, {222, 1}}, RouteHearing::Heard, std::nullopt},
        {"to the sequencer switched off", {{94, sequencerSlew}}, RouteHearing::SectionOff, 117},
        {"to the sequencer switched on", {{94, sequencerSlew}, {117, 1}}, RouteHearing::Heard, std::nullopt},
        {"with no amount", {{94, vcfCutoff}, {95, 128}}, RouteHearing::NoAmount, std::nullopt},
        {"with no source", {{93, 0}, {94, vcfCutoff}}, RouteHearing::NotRouted, std::nullopt},
        {"with no destination", {{94, 0}}, RouteHearing::NotRouted, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts as a route from the mod wheel with amount 200 - 128 = +72. Its own
        // settings are appended after these, so {93, 0} or {95, 128} replaces the default.
        Settings settings{{93, modWheel}, {95, 200}};
        settings.insert(settings.end(), c.settings.begin(), c.settings.end());
        const ModRoute route = modRoutes(programWith(settings))[0];
        EXPECT_EQ(route.hearing, c.hearing);
        EXPECT_EQ(route.silencedBy, c.silencedBy);
    }
}

// Route k, counted from 0, takes three parameters from 93 + 3k: source, destination, amount. Route
// 8 is index 7 and so starts at 114.
TEST(ModRoutes, GivesEachRouteItsSourceDestinationAndSignedAmount) {
    // Route 1 unset, route 2 from 1 to 2 at -128, route 8 from 3 to 4 at +127.
    const auto routes = modRoutes(programWith({{95, 128}, {96, 1}, {97, 2}, {98, 0}, {114, 3}, {115, 4}, {116, 255}}));
    // An amount is stored 128 higher than it is meant, so 0 reads as -128 and 255 as +127. Route 1
    // needs 95 set to 128 to have the amount 0.
    const struct {
        std::size_t route;
        int source;
        int destination;
        int amount;
        std::size_t sourceParameter;
        bool heard;
    } cases[] = {
        {0, 0, 0, 0, 93, false},
        {1, 1, 2, -128, 96, true},
        {7, 3, 4, 127, 114, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.route);
        const ModRoute& route = routes[c.route];
        EXPECT_EQ(route.source, c.source);
        EXPECT_EQ(route.destination, c.destination);
        EXPECT_EQ(route.amount, c.amount);
        EXPECT_EQ(route.sourceParameter->number, c.sourceParameter);
        EXPECT_EQ(route.destinationParameter->number, c.sourceParameter + 1);
        EXPECT_EQ(route.amountParameter->number, c.sourceParameter + 2);
        EXPECT_EQ(route.heard(), c.heard);
    }
}

// A factory program's five routes, as the synth plays them: what the panel
// draws of it is the corrected table's reading, by name.
TEST(ModRoutes, ReadARealProgramsRoutesAsTheSynthPlaysThem) {
    // Numbers are turned back into text through the route's own parameters, so this also checks
    // that each route points at the right rows of the table.
    const auto routes = modRoutes(testing::vibroPad());
    const struct {
        const char* source;
        const char* destination;
        int amount;
    } cases[] = {
        {"VCF envelope", "Unison detune", 3},
        {"LFO 1", "VCA pan", 6},
        {"Note velocity", "All attacks", -128},
        {"Note velocity", "Env 2 decay", 56},
        {"Mod wheel", "VCF cutoff", 57},
    };
    // The five used routes are the first five, in order. The trace counts from 1, as the table's
    // section names do.
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(k + 1);
        const ModRoute& route = routes[k];
        EXPECT_EQ(route.sourceParameter->textOf(route.source), cases[k].source);
        EXPECT_EQ(route.destinationParameter->textOf(route.destination), cases[k].destination);
        EXPECT_EQ(route.amount, cases[k].amount);
        EXPECT_TRUE(route.heard());
    }
    // The routes after the named ones must be reported as not routed, rather than as silenced or
    // without an amount.
    for (std::size_t k = std::size(cases); k < kModRoutes; ++k) {
        EXPECT_EQ(routes[k].hearing, RouteHearing::NotRouted) << k + 1;
    }
}

}  // namespace
}  // namespace orbelune::model
