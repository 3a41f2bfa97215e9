// SPDX-License-Identifier: MIT
// What a panel draws of the mod matrix: its eight routes, each a source, a
// destination and a signed amount, and whether it is heard. Sources and
// destinations are the table's values, shown by their parameters' texts.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "model/parameters.h"
#include "model/program.h"

namespace orbelune::model {

inline constexpr std::size_t kModRoutes = 8;

// Why a route is not heard, or that it is.
enum class RouteHearing {
    Heard,
    // No source or no destination: nothing is routed.
    NotRouted,
    // The destination belongs to an effect slot that holds no effect.
    EmptyEffectSlot,
    // The destination belongs to an effect slot, and the effects are
    // bypassed.
    EffectsBypassed,
    // The destination belongs to a section that is switched off (the
    // control sequencer or the arpeggiator).
    SectionOff,
    // The amount is zero.
    NoAmount,
};

struct ModRoute {
    const Parameter* sourceParameter = nullptr;
    const Parameter* destinationParameter = nullptr;
    const Parameter* amountParameter = nullptr;
    int source = 0;
    int destination = 0;
    // From the amount's zero: -128 to +127.
    int amount = 0;
    RouteHearing hearing = RouteHearing::NotRouted;
    // What makes it unheard, where one parameter does: the effect slot's
    // algorithm, the FX mode, the section's switch.
    std::optional<std::size_t> silencedBy;

    bool heard() const { return hearing == RouteHearing::Heard; }
};

// The section a destination belongs to is the one of the table's sections
// its text begins with ("FX 3 parameter 11" belongs to FX 3, "Control
// sequencer slew" to the control sequencer); a destination that names none
// ("All attacks") belongs to none and no switch silences it. A route's
// source is not asked whether it is on. Nothing is allocated but for the
// table of destinations' sections, made once.
std::array<ModRoute, kModRoutes> modRoutes(const Program& program);

}  // namespace orbelune::model
