// SPDX-License-Identifier: MIT
// The library searched by what its programs are: a view read a page at a
// time, and every program of a query as SQLite gives them. Each is made in
// the query's scope, whose rule leaves the hidden sounds out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "library/library.h"
#include "library/program_row.h"
#include "library/search_scope.h"

namespace orbelune::library {

// A view of the library: the programs of a scope, of every sound or only of
// those in more than one place, in an order.
struct ProgramQuery : SearchScope {
    enum class Order { Place, Name, Bank, Number, Group, Position, Category };
    ProgramQuery() = default;
    explicit ProgramQuery(SearchScope scope) : SearchScope(std::move(scope)) {}

    bool duplicatesOnly = false;
    Order order = Order::Place;
    bool descending = false;

    bool operator==(const ProgramQuery&) const = default;
};

// How many programs the query finds, and a page of them. Given that count,
// a page past the middle is read from the end backwards, as quickly as its
// mirror near the start: an offset costs every row it skips.
std::size_t count(Library& library, const ProgramQuery& query);
std::vector<ProgramRow> page(Library& library, const ProgramQuery& query, std::size_t offset, std::size_t limit,
                             std::optional<std::size_t> count = std::nullopt);

// Every program the query finds, in its order, each as soon as SQLite reads
// it and none kept after: the first of a million comes at once, and a
// listing of all of them takes the memory of one.
void forEachFound(Library& library, const ProgramQuery& query, const std::function<void(const ProgramRow&)>& each);
// The same, held.
std::vector<ProgramRow> find(Library& library, const ProgramQuery& query);

// Every place of the sound in the scope, by file and position.
std::vector<ProgramRow> withSound(Library& library, std::uint64_t sound, const SearchScope& scope);

}  // namespace orbelune::library
