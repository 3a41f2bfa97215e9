// SPDX-License-Identifier: MIT
// What a routine gives back: the value it made, or why it could not. The
// reasons are typed, each layer's its own; the words for them are in one
// place per layer (tools/messages.h, midi/messages.h, library/messages.h),
// shared by the window and the command line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace orbelune::model {

// What a tool did, for the words that say so.
enum class Done {
    ProgramChanged,
    BankChanged,
    ProgramExtracted,
    BankSplit,
    BankCreated,
    BankArranged,
    BankSaved,
    // subject: the format.
    ListExported,
    ProgramRenamed,
    ProgramEdited,
    // subject: why the library did not take the renamed copy in.
    ProgramRenamedNotIndexed,
    // subject: what came ("Bank", "Edit buffer").
    Received,
    // numbers: the programs sent.
    ProgramsSent,
    // numbers: the programs sent, each read back from the synth as sent.
    ProgramsSentAndChecked,
    // numbers: the banks written, the programs in them.
    SynthBackedUp,
    // A name list for a DAW. numbers: the banks, the programs; subject: the format.
    NamesWritten,
    DumpsCaptured,
    // numbers: the dumps, each in a file of its own.
    DumpsCapturedApart,
    // numbers: the sounds whose marks were written.
    MarksExported,
    // numbers: the programs made.
    VariationsMade,
    BlendsMade,
};

struct Success {
    Done what;
    std::vector<std::uintmax_t> numbers = {};
    std::string subject = {};

    bool operator==(const Success&) const = default;
};

// Where the system refused: the file concerned and the system's own words,
// which a message gives as its detail. They differ from one machine to the
// next, so two failures are the same whatever the system said.
struct SystemWords {
    std::filesystem::path file = {};
    std::string words = {};

    bool operator==(const SystemWords&) const { return true; }
};

// A layer's failure (model::ParameterFailure, sysex::FileFailure,
// tools::ToolFailure, midi::MidiFailure, library::LibraryFailure): one of its
// reasons, each a struct whose details are named fields, or the failure of
// the layer below that it passes on. Only these convert to it, so that a
// reason of a layer below is passed on as that layer's failure and a
// conversion never has two ways to go.
template <typename... Reasons>
struct OneOf : std::variant<Reasons...> {
    template <typename Reason>
        requires(std::is_same_v<std::remove_cvref_t<Reason>, Reasons> || ...)
    OneOf(Reason&& reason) : std::variant<Reasons...>(std::forward<Reason>(reason)) {}
};

// The system's words a failure carries, when its reason has them: a layer's
// failure may hold one from the layer below.
template <typename Failure>
std::optional<SystemWords> systemWordsOf(const Failure& failure) {
    return std::visit(
        [](const auto& why) -> std::optional<SystemWords> {
            if constexpr (requires { why.system; }) {
                return why.system;
            } else if constexpr (requires { why.valueless_by_exception(); }) {
                return systemWordsOf(why);
            } else {
                return std::nullopt;
            }
        },
        failure);
}

template <typename Value, typename Failure>
class [[nodiscard]] Result {
public:
    Result(Value value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}
    // A reason of the layer, or a failure from a layer below that it holds.
    template <typename Reason>
        requires(std::is_constructible_v<Failure, Reason &&> && !std::is_same_v<std::remove_cvref_t<Reason>, Failure> &&
                 !std::is_constructible_v<Value, Reason &&>)
    Result(Reason&& reason) : state_(std::in_place_index<1>, std::forward<Reason>(reason)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }
    const Value& value() const { return std::get<0>(state_); }
    Value& value() { return std::get<0>(state_); }
    const Value& operator*() const { return value(); }
    const Value* operator->() const { return &value(); }
    const Failure& failure() const { return std::get<1>(state_); }
    Failure& failure() { return std::get<1>(state_); }

    bool operator==(const Result& other) const { return state_ == other.state_; }
    // A failure for this reason, or for a failure of a layer below.
    template <typename Reason>
        requires(std::is_constructible_v<Failure, const Reason&> && !std::is_same_v<Reason, Result> &&
                 !std::is_constructible_v<Value, const Reason&>)
    bool operator==(const Reason& reason) const {
        return !ok() && failure() == Failure(reason);
    }

private:
    std::variant<Value, Failure> state_;
};

}  // namespace orbelune::model
