// SPDX-License-Identifier: MIT
#include "model/parameter_condition.h"

#include <array>
#include <string>
#include <utility>

#include "model/parameters.h"

namespace orbelune::model {

// Splits a typed condition at its first operator character, then has findParameter and
// parseParameterValue resolve the two sides. The result holds the parameter's number and the
// stored value, so a label typed by the user is already a number there. A missing operator gives
// BadCondition, while an unknown parameter or an unfit value gives its own failure.
Result<ParameterCondition, ParameterFailure> parseCondition(std::string_view text) {
    using Comparison = ParameterCondition::Comparison;
    // Two-character operators first, so that "<=" is not read as "<".
    constexpr std::array<std::pair<std::string_view, Comparison>, 6> kOperators{{
        {"!=", Comparison::NotEqual},
        {"<=", Comparison::LessOrEqual},
        {">=", Comparison::GreaterOrEqual},
        {"=", Comparison::Equal},
        {"<", Comparison::Less},
        {">", Comparison::Greater},
    }};
    const reason::BadCondition bad{.condition = std::string(text)};
    const std::size_t at = text.find_first_of("!<>=");
    if (at == std::string_view::npos) return bad;
    // The operator must begin exactly at the split. A lone "!" matches none of the six, so the
    // loop ends and the condition is refused.
    for (const auto& [word, comparison] : kOperators) {
        if (text.substr(at, word.size()) != word) continue;
        std::string_view name = text.substr(0, at);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        const Parameter* parameter = findParameter(name);
        if (!parameter) {
            return reason::UnknownParameter{.text = std::string(name)};
        }
        const Result<std::uint8_t, ParameterFailure> value = parseParameterValue(*parameter, text.substr(at + word.size()));
        if (!value) return value.failure();
        return ParameterCondition{parameter->number, comparison, *value};
    }
    return bad;
}

}  // namespace orbelune::model
