// SPDX-License-Identifier: MIT
// A command's result printed one of two ways, as text for a person or as
// JSON for a script: the command makes the result once, and its two
// formatters print it.
#pragma once

#include <optional>
#include <ostream>

#include "export/json.h"

namespace orbelune::cli {

template <typename Result>
struct Formatters {
    void (*text)(const Result& result, std::ostream& out);
    void (*json)(const Result& result, exporting::JsonWriter& json);
    // Spaces a level: the layout each report has always had.
    int jsonIndent = 1;
};

template <typename Result>
void print(const Result& result, const Formatters<Result>& formatters, bool asJson, std::ostream& out) {
    if (!asJson) return formatters.text(result, out);
    {
        exporting::JsonWriter json(out, formatters.jsonIndent);
        formatters.json(result, json);
    }
    out << "\n";
}

// A result that comes item by item (a file described, a program shown),
// printed as each item comes, so that memory stays the same for ten items or
// ten thousand: a JSON array of them, or their texts one after another.
// layout: where the array's closing bracket goes, as each report has always
// had it.
template <typename Item>
class ItemPrinter {
public:
    ItemPrinter(const Formatters<Item>& formatters, bool asJson, std::ostream& out,
                exporting::JsonWriter::Layout layout = exporting::JsonWriter::Layout::Lines)
        : formatters_(formatters), out_(out) {
        if (!asJson) return;
        json_.emplace(out, formatters.jsonIndent);
        json_->beginArray(layout);
    }
    ItemPrinter(const ItemPrinter&) = delete;
    ItemPrinter& operator=(const ItemPrinter&) = delete;

    void operator()(const Item& item) {
        if (json_) formatters_.json(item, *json_); else formatters_.text(item, out_);
    }
    // Closes the array; nothing is to be printed after.
    void finish() {
        if (!json_) return;
        json_->endArray();
        json_.reset();
        out_ << "\n";
    }

private:
    Formatters<Item> formatters_;
    std::ostream& out_;
    std::optional<exporting::JsonWriter> json_;
};

// The text of a report whose words are a write's own success, said already
// by the result: nothing more to print.
template <typename Result>
void sayWhatWasWritten(const Result& result, std::ostream& out) {
    if (!result.said.empty()) out << result.said << "\n";
}

}  // namespace orbelune::cli
