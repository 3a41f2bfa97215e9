// SPDX-License-Identifier: MIT
// Feeds arbitrary text to what reads a parameter, a value and a search
// condition from a user, and checks that whatever is taken lies in range.
#include <cstdint>
#include <string_view>

#include "model/parameter_condition.h"
#include "model/parameters.h"
#include "require.h"

using namespace orbelune;
using orbelune::fuzzing::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::vector<model::Parameter>& table = model::parameterTable();
    const model::Parameter& chosen = table[data[0] % table.size()];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    if (const model::Parameter* found = model::findParameter(text)) {
        require(found->number < table.size());
    }
    const auto value = model::parseParameterValue(chosen, text);
    if (value) {
        require(chosen.inRange(*value));
    } else {
        const model::ParameterFailure& refused = value.failure();
        require(std::holds_alternative<model::reason::ValueOutOfRange>(refused) ||
                std::holds_alternative<model::reason::NotAValue>(refused));
    }
    const auto condition = model::parseCondition(text);
    if (condition) {
        require(condition->parameter < table.size());
        require(table[condition->parameter].inRange(condition->value));
    }
    return 0;
}
