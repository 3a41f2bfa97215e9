// SPDX-License-Identifier: MIT
#include "model/mod_routes.h"

#include <string>
#include <string_view>
#include <vector>

namespace orbelune::model {
namespace {

// Reads the mod matrix's routes from a program and decides for each whether it is heard and, where
// one parameter silences it, which one. modRoutes takes a route's three values, finds the
// destination's section in a table built from the destinations' texts on first use, and asks
// silenceOfSection about that section's switches. The first reason found stands: nothing routed,
// then a silent section, then a zero amount. The routes returned point into the parameter table
// instead of copying its entries.
constexpr std::size_t kFirstModSource = 93;  // then its destination and amount
constexpr std::size_t kModRouteSize = 3;
constexpr std::size_t kFxSlots = 4;
constexpr std::size_t kFirstFxAlgorithm = 166;  // each slot's algorithm, 0 for no effect
constexpr std::size_t kFxSlotSize = 13;
constexpr std::size_t kFxMode = 222;
constexpr int kFxBypassed = 2;
// The switches of the sections a destination may belong to: 0 is off.
constexpr std::size_t kSequencerOn = 117;
constexpr std::size_t kArpeggiatorOn = 155;

// No index into parameterSections() reaches this value, so it can mark a destination without a
// section.
constexpr std::size_t kNoSection = static_cast<std::size_t>(-1);

// The name must be the whole text or be followed by a space, so that "FX 3" would not claim a text
// beginning "FX 30".
bool beginsWithSection(std::string_view text, std::string_view section) {
    return text.size() >= section.size() && text.substr(0, section.size()) == section &&
           (text.size() == section.size() || text[section.size()] == ' ');
}

// For one destination parameter, the section of each of its values, the
// longest section name its text begins with.
std::vector<std::size_t> sectionsOfDestinations(const Parameter& destination) {
    const std::vector<std::string>& sections = parameterSections();
    // Indexed by the destination's value itself, hence max + 1 entries; any below min keep
    // kNoSection.
    std::vector<std::size_t> of(static_cast<std::size_t>(destination.max) + 1, kNoSection);
    for (int value = destination.min; value <= destination.max; ++value) {
        const std::string text = destination.textOf(value);
        std::size_t longest = 0;
        for (std::size_t section = 0; section < sections.size(); ++section) {
            // Only a strictly longer name replaces an earlier match, so the order of the sections
            // does not matter and an empty name never matches.
            if (sections[section].size() > longest && beginsWithSection(text, sections[section])) {
                of[static_cast<std::size_t>(value)] = section;
                longest = sections[section].size();
            }
        }
    }
    return of;
}

const std::array<std::vector<std::size_t>, kModRoutes>& destinationSections() {
    // Built by the first call and kept for later ones; C++ makes other threads wait while one
    // initialises a function's static.
    static const std::array<std::vector<std::size_t>, kModRoutes> sections = [] {
        std::array<std::vector<std::size_t>, kModRoutes> made;
        for (std::size_t route = 0; route < kModRoutes; ++route) {
            // The + 1 steps from a route's source to its destination: for route 2 that is 93 + 3 *
            // 2 + 1 = 100.
            made[route] = sectionsOfDestinations(parameterTable()[kFirstModSource + kModRouteSize * route + 1]);
        }
        return made;
    }();
    return sections;
}

struct Silence {
    RouteHearing hearing;
    std::optional<std::size_t> by;
};

// Whether the section the destination belongs to is heard.
Silence silenceOfSection(const Program& program, std::size_t section) {
    const std::vector<Parameter>& table = parameterTable();
    const auto valueOf = [&](std::size_t number) { return static_cast<int>(program.parameter(number).value_or(0)); };
    for (std::size_t slot = 0; slot < kFxSlots; ++slot) {
        const std::size_t algorithm = kFirstFxAlgorithm + kFxSlotSize * slot;
        // A slot is recognised by the section of its algorithm's table entry, at 166, 179, 192 and
        // 205 for the four slots.
        if (table[algorithm].sectionIndex != section) continue;
        // Asked before the bypass, so an empty slot is reported as empty even while the effects
        // are bypassed.
        if (valueOf(algorithm) == 0) return {RouteHearing::EmptyEffectSlot, algorithm};
        if (valueOf(kFxMode) == kFxBypassed) return {RouteHearing::EffectsBypassed, kFxMode};
        return {RouteHearing::Heard, std::nullopt};
    }
    for (const std::size_t on : {kSequencerOn, kArpeggiatorOn}) {
        if (table[on].sectionIndex == section && valueOf(on) == 0) return {RouteHearing::SectionOff, on};
    }
    return {RouteHearing::Heard, std::nullopt};
}

}  // namespace

std::array<ModRoute, kModRoutes> modRoutes(const Program& program) {
    const std::vector<Parameter>& table = parameterTable();
    const auto& sections = destinationSections();
    std::array<ModRoute, kModRoutes> routes{};
    for (std::size_t index = 0; index < kModRoutes; ++index) {
        ModRoute& route = routes[index];
        const std::size_t first = kFirstModSource + kModRouteSize * index;
        route.sourceParameter = &table[first];
        route.destinationParameter = &table[first + 1];
        route.amountParameter = &table[first + 2];
        route.source = program.parameter(first).value_or(0);
        route.destination = program.parameter(first + 1).value_or(0);
        const int amount = program.parameter(first + 2).value_or(0);
        // The stored amount counts from the parameter's zero: with a zero of 128, a stored 100
        // becomes -28.
        route.amount = amount - route.amountParameter->zero.value_or(0);

        if (route.source == 0 || route.destination == 0) {
            route.hearing = RouteHearing::NotRouted;
            continue;
        }
        const std::vector<std::size_t>& sectionOf = sections[index];
        // A value past the end of the list counts as belonging to no section instead of being read
        // out of range.
        const std::size_t section = static_cast<std::size_t>(route.destination) < sectionOf.size()
                                        ? sectionOf[static_cast<std::size_t>(route.destination)]
                                        : kNoSection;
        const Silence silence = section == kNoSection ? Silence{RouteHearing::Heard, std::nullopt}
                                                      : silenceOfSection(program, section);
        route.hearing = silence.hearing;
        route.silencedBy = silence.by;
        // Asked last, so a silent section's reason and parameter are not overwritten; for a zero
        // amount silencedBy stays empty.
        if (route.hearing == RouteHearing::Heard && route.amount == 0) route.hearing = RouteHearing::NoAmount;
    }
    return routes;
}

}  // namespace orbelune::model
