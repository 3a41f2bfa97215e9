// SPDX-License-Identifier: MIT
#include "library/name_search.h"

#include <algorithm>
#include <vector>

#include "model/utf8.h"

namespace orbelune::library {

namespace {

// A string in double quotes is one phrase, whatever it holds; a quote
// within it is written twice.
void appendQuoted(std::string& query, std::string_view text) {
    query += '"';
    for (const char c : text) {
        if (c == '"') query += '"';
        query += c;
    }
    query += '"';
}

}  // namespace

std::optional<TrigramQuery> trigramQuery(std::string_view text) {
    // The tokenizer reads characters, not bytes: a trigram is three of them.
    std::vector<std::size_t> starts;
    bool ascii = true;
    for (std::size_t at = 0; at < text.size();) {
        const std::optional<model::Utf8Character> character = model::firstUtf8Character(text.substr(at));
        // Bytes of no character would be read otherwise there.
        if (!character || character->value == 0) return std::nullopt;
        ascii = ascii && character->value < 0x80;
        starts.push_back(at);
        at += character->length;
    }
    if (starts.size() < 3) return std::nullopt;
    starts.push_back(text.size());
    TrigramQuery query;
    query.exact = ascii;
    appendQuoted(query.match, text);
    const std::size_t characters = starts.size() - 1;
    for (std::size_t k = 0;; k = std::min(k + 3, characters - 3)) {
        if (!query.pieces.empty()) query.pieces += " AND ";
        appendQuoted(query.pieces, text.substr(starts[k], starts[k + 3] - starts[k]));
        if (k == characters - 3) break;
    }
    return query;
}

}  // namespace orbelune::library
