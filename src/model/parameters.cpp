// SPDX-License-Identifier: MIT
#include "model/parameters.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>

namespace orbelune::model {

// Made by the build from model/parameters.tsv.
std::string_view parameterTableText();

namespace {

// Reads the built-in tab-separated text into the parameter table and translates between stored
// byte values and the texts people read and type. The first call to parameterTable() parses the
// rows, and a malformed one throws instead of leaving a partial table; after that the table is
// shared, and the pointers in values, settings and changes point into it. A row's position equals
// its parameter number, so lookups index directly. Showing a value goes through Parameter::textOf,
// and parsing a typed label runs that same function over the range until a text matches. Category
// lookups read one row and avoid the full parse.
const std::vector<std::string> kSections = {
    "LFO 1",        "LFO 2",        "OSC 1",        "OSC 2",        "Noise",        "Portamento",
    "Pitch bend",   "VCF",          "HPF",          "VCA",          "VCA envelope", "VCF envelope",
    "Mod envelope", "Voice",        "Drift",        "Mod matrix 1", "Mod matrix 2", "Mod matrix 3",
    "Mod matrix 4", "Mod matrix 5", "Mod matrix 6", "Mod matrix 7", "Mod matrix 8", "Control sequencer",
    "Arpeggiator",  "FX routing",   "FX 1",         "FX 2",         "FX 3",         "FX 4",
    "Name",         "Category",     "Undocumented",
};

// The result is a view into the caller's text and must not outlive it. A text of nothing but
// blanks comes back empty.
std::string_view trimmed(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    // Lengths are compared first because std::equal reads as many characters of b as a has. The
    // casts matter where char is signed: tolower is undefined for a negative argument other than
    // EOF.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Digits only, optionally signed when allowed; nothing otherwise.
std::optional<int> wholeNumber(std::string_view text, bool signAllowed = false) {
    std::string_view digits = text;
    if (signAllowed && !digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
    // A leading zero is a digit like the others, not a longer number.
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    // Leading zeros are gone by now, so "0000039" reads as 39 while seven significant digits are
    // refused. Six digits fit an int, which is why the outcome of from_chars needs no check.
    if (digits.empty() || digits.size() > 6 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    int value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return !text.empty() && text.front() == '-' && signAllowed ? -value : value;
}

// Empty parts are kept: two separators in a row give an empty part between them, and an empty text
// gives one empty part. readRow needs this to count its fields when optional ones are blank.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t from = 0;;) {
        const std::size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) return parts;
        from = at + 1;
    }
}

[[noreturn]] void badTable(std::size_t line, const std::string& why) {
    throw std::logic_error("parameter table, line " + std::to_string(line) + ": " + why);
}

// "A..B" as a run, "V" as one value.
std::pair<int, int> valuesOf(std::string_view text, std::size_t line) {
    // Without dots the first substr takes the whole text, so "5" gives 5 to 5. "5.." is refused,
    // since the empty text after the dots is no number.
    const std::size_t dots = text.find("..");
    const std::optional<int> first = wholeNumber(text.substr(0, dots));
    const std::optional<int> last = dots == std::string_view::npos ? first : wholeNumber(text.substr(dots + 2));
    if (!first || !last || *last < *first) badTable(line, "bad values \"" + std::string(text) + "\"");
    return {*first, *last};
}

// A run such as "1..254=Spread 1..254" is cut into the words "Spread ", the first count 1 and
// nothing after it. The entry "0..254=-127..+127" has no words at all, a first count of -127 and a
// signed count.
ValueLabel labelOf(std::string_view entry, std::size_t line) {
    const std::size_t equals = entry.find('=');
    if (equals == std::string_view::npos) badTable(line, "a label without \"=\"");
    const auto [first, last] = valuesOf(entry.substr(0, equals), line);
    const std::string_view text = entry.substr(equals + 1);
    ValueLabel label{first, last, std::string(text), {}, std::nullopt, false};
    if (first == last) return label;

    // A run counts in its text: the last "X..Y" there.
    const std::size_t dots = text.rfind("..");
    if (dots == std::string_view::npos) badTable(line, "a run of values without a count");
    // From the dots, start walks left and end walks right over the digits and at most one sign
    // each, leaving the surrounding words outside.
    std::size_t start = dots;
    while (start > 0 && std::isdigit(static_cast<unsigned char>(text[start - 1]))) --start;
    if (start > 0 && (text[start - 1] == '+' || text[start - 1] == '-')) --start;
    std::size_t end = dots + 2;
    if (end < text.size() && (text[end] == '+' || text[end] == '-')) ++end;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    const std::optional<int> from = wholeNumber(text.substr(start, dots - start), true);
    const std::optional<int> to = wholeNumber(text.substr(dots + 2, end - dots - 2), true);
    // The count must advance by one for each value: 0..254 spans 254 steps, as does -127..+127.
    // Passing this check also means a character exists at dots + 2, which the sign test below
    // reads.
    if (!from || !to || *to - *from != last - first) badTable(line, "a count that does not fit its values");
    label.before = std::string(text.substr(0, start));
    label.after = std::string(text.substr(end));
    label.firstCount = *from;
    // A minus on the last count needs no test of its own: the first count is smaller, so it then
    // carries a minus too.
    label.signedCount = text[start] == '+' || text[start] == '-' || text[dots + 2] == '+';
    return label;
}

// One row of the table; earlier: the rows before it, which "like N" names.
Parameter readRow(std::string_view row, std::size_t line, const std::vector<Parameter>& earlier) {
    const std::vector<std::string_view> fields = split(row, '\t');
    if (fields.size() != 8) badTable(line, "not 8 fields");
    Parameter parameter;
    const std::optional<int> number = wholeNumber(fields[0]);
    if (!number) badTable(line, "no number");
    parameter.number = static_cast<std::size_t>(*number);
    // The name must match an entry of kSections exactly, case included. Its position there becomes
    // sectionIndex, which decides the display order and is what ParameterLocks compares, so
    // reordering the list reorders listings.
    const auto section = std::find(kSections.begin(), kSections.end(), fields[1]);
    if (section == kSections.end()) badTable(line, "unknown section");
    parameter.section = *section;
    parameter.sectionIndex = static_cast<std::size_t>(section - kSections.begin());
    parameter.name = std::string(fields[2]);
    const std::optional<int> min = wholeNumber(fields[3]);
    const std::optional<int> max = wholeNumber(fields[4]);
    // wholeNumber takes no sign here, so min is at least 0. With max at most 255, a value in range
    // fits the byte parseParameterValue casts it to.
    if (!min || !max || *min > *max || *max > 255) badTable(line, "bad range");
    parameter.min = *min;
    parameter.max = *max;
    if (!fields[5].empty()) parameter.zero = wholeNumber(fields[5]);
    const std::string_view labels = fields[6];
    if (labels == "characters") {
        parameter.character = true;
    } else if (labels.starts_with("like ")) {
        const std::optional<int> other = wholeNumber(labels.substr(5));
        // Only a row already read can be named, which relies on rows standing at the index of
        // their number. readCategoryRow passes no earlier rows, so the category row has to spell
        // out its own labels.
        if (!other || static_cast<std::size_t>(*other) >= earlier.size()) badTable(line, "\"like\" an unknown parameter");
        parameter.labels = earlier[static_cast<std::size_t>(*other)].labels;
    } else if (!labels.empty()) {
        for (const std::string_view entry : split(labels, ';')) parameter.labels.push_back(labelOf(entry, line));
    }
    parameter.note = std::string(fields[7]);
    return parameter;
}

// The blank test comes first because front() on an empty row is undefined.
bool isRow(std::string_view row) { return !trimmed(row).empty() && row.front() != '#'; }

std::vector<Parameter> readTable() {
    std::vector<Parameter> table;
    std::size_t line = 0;
    for (const std::string_view row : split(parameterTableText(), '\n')) {
        // Blank and comment rows are counted too, so an error names the line as it stands in the
        // table's text.
        ++line;
        if (!isRow(row)) continue;
        Parameter parameter = readRow(row, line, table);
        // This keeps the rule that table[n] is parameter n, without gaps or duplicates.
        // findParameter, parametersOf and "like N" index the table by number and depend on it.
        if (parameter.number != table.size()) badTable(line, "out of order");
        table.push_back(std::move(parameter));
    }
    return table;
}

// The category row alone: naming a program's category is what every listing
// does, and it should not cost reading the other 244 rows.
Parameter readCategoryRow() {
    const std::string_view table = parameterTableText();
    // The newline and the tab anchor the number as a whole first field, so a 240 inside another
    // field or a longer number does not match.
    const std::string start = '\n' + std::to_string(kCategoryDataByte) + '\t';
    // From the end, where the row is: the table is read at every start.
    const std::size_t at = table.rfind(start);
    const auto lineOf = [&table](std::size_t offset) {
        return static_cast<std::size_t>(std::count(table.begin(), table.begin() + static_cast<std::ptrdiff_t>(offset), '\n')) + 1;
    };
    if (at == std::string_view::npos) badTable(lineOf(table.size()), "no category row");
    const std::size_t end = table.find('\n', at + 1);
    const std::string_view row = table.substr(at + 1, end == std::string_view::npos ? end : end - at - 1);
    try {
        return readRow(row, 0, {});
    } catch (const std::logic_error&) {
        // Said again with its line, which only a broken table needs counted.
        return readRow(row, lineOf(at + 1), {});
    }
}

ParameterValue valueOf(const Parameter& parameter, int value) {
    // The address of the parameter is kept, not a copy, so callers must pass one that outlives the
    // result, as the entries of parameterTable() do.
    return {&parameter, value, parameter.textOf(value)};
}

bool shownBefore(const ParameterValue& a, const ParameterValue& b) {
    return std::pair(a.parameter->sectionIndex, a.parameter->number) <
           std::pair(b.parameter->sectionIndex, b.parameter->number);
}

}  // namespace

// Nothing means the value lies outside this label, and Parameter::textOf then tries the next one.
std::optional<std::string> ValueLabel::textOf(int value) const {
    if (value < first || value > last) return std::nullopt;
    if (!firstCount) return before;
    // For the run 0..254 with a first count of -127, value 129 gives -127 + 129 = 2, shown as
    // "+2".
    const int count = *firstCount + (value - first);
    std::string text = before;
    // to_string writes the minus itself, and a count of zero stays bare.
    if (signedCount && count > 0) text += '+';
    return text.append(std::to_string(count)).append(after);
}

std::string Parameter::textOf(int value) const {
    // The first label that covers the value wins, so where labels overlap their order in the row
    // matters. Labels also come before the character and bipolar forms.
    for (const ValueLabel& label : labels) {
        if (std::optional<std::string> text = label.textOf(value)) return *text;
    }
    if (character && value >= 0x20 && value <= 0x7E) return std::string(1, static_cast<char>(value));
    // With zero at 128, a stored 130 shows as "+2", 128 as "0" and 120 as "-8".
    if (zero) {
        const int distance = value - *zero;
        std::string text = distance > 0 ? "+" : "";
        return text.append(std::to_string(distance));
    }
    return std::to_string(value);
}

const std::vector<Parameter>& parameterTable() {
    // The table is built once, on the first call. If reading throws, the static stays
    // uninitialised and the next call reads again.
    static const std::vector<Parameter> table = readTable();
    return table;
}

const std::vector<std::string>& parameterSections() { return kSections; }

const Parameter* findParameter(std::string_view numberOrName) {
    const std::string_view text = trimmed(numberOrName);
    const std::vector<Parameter>& table = parameterTable();
    if (const std::optional<int> number = wholeNumber(text)) {
        // A text that reads as a number is not tried as a name afterwards: past the end of the
        // table it finds nothing.
        return static_cast<std::size_t>(*number) < table.size() ? &table[static_cast<std::size_t>(*number)] : nullptr;
    }
    const auto named = std::find_if(table.begin(), table.end(),
                                    [&](const Parameter& parameter) { return sameIgnoringCase(parameter.name, text); });
    return named == table.end() ? nullptr : &*named;
}

Result<std::uint8_t, ParameterFailure> parseParameterValue(const Parameter& parameter, std::string_view given) {
    const std::string_view text = trimmed(given);
    // A plain number is the stored value, not the shown one: with zero at 128, "2" means the byte
    // 2, while "+2" is no plain number and is matched below to 130.
    if (const std::optional<int> number = wholeNumber(text)) {
        if (!parameter.inRange(*number)) {
            return reason::ValueOutOfRange{.parameter = parameter.name, .lowest = parameter.min, .highest = parameter.max};
        }
        return static_cast<std::uint8_t>(*number);
    }
    for (int value = parameter.min; value <= parameter.max; ++value) {
        const std::string shown = parameter.textOf(value);
        // A name's character as it is, a space included; labels in any case.
        const bool same = parameter.character ? shown == given || shown == text : sameIgnoringCase(shown, text);
        if (same) return static_cast<std::uint8_t>(value);
    }
    return reason::NotAValue{.parameterNumber = parameter.number, .text = std::string(text)};
}

Result<ParameterSetting, ParameterFailure> parseParameterSetting(std::string_view text) {
    // The first "=" splits the text, so later ones belong to the value. Blanks around either side
    // are trimmed by the two functions called below.
    const std::size_t equals = text.find('=');
    const std::string_view named = text.substr(0, equals);
    const Parameter* parameter = findParameter(named);
    if (!parameter) return ParameterFailure(reason::UnknownParameter{std::string(named)});
    if (equals == std::string_view::npos) {
        // The parameter is looked up before this, so a text with neither a known name nor a value
        // is reported as an unknown parameter. An empty text in the failure marks the missing
        // value.
        return ParameterFailure(reason::NotAValue{.parameterNumber = parameter->number, .text = {}});
    }
    const auto value = parseParameterValue(*parameter, text.substr(equals + 1));
    if (!value) return value.failure();
    return ParameterSetting{parameter, *value};
}

std::string valueWithText(const ParameterValue& value) {
    std::string shown = std::to_string(value.value);
    if (value.text != shown) shown.append(" (").append(value.text).append(")");
    return shown;
}

std::vector<ParameterValue> parametersOf(std::span<const std::uint8_t> data) {
    const std::vector<Parameter>& table = parameterTable();
    std::vector<ParameterValue> values;
    // Data may be shorter or longer than the table: 242 bytes give parameters 0 to 241, and bytes
    // past the last row are left out.
    const std::size_t count = std::min(data.size(), table.size());
    values.reserve(count);
    for (std::size_t n = 0; n < count; ++n) values.push_back(valueOf(table[n], data[n]));
    return values;
}

std::vector<ParameterValue> parametersOf(const Program& program) { return parametersOf(program.data()); }

std::vector<ParameterValue> parametersBySection(std::span<const std::uint8_t> data) {
    std::vector<ParameterValue> values = parametersOf(data);
    // Table order is by number, while a section's parameters need not be adjacent there, so the
    // sort gathers them.
    std::stable_sort(values.begin(), values.end(), shownBefore);
    return values;
}

std::vector<ParameterValue> parametersBySection(const Program& program) { return parametersBySection(program.data()); }

std::vector<ParameterChange> differingParameters(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    std::vector<ParameterChange> differences;
    // Over the longer data: a parameter the other lacks differs too.
    const std::span<const std::uint8_t> longer = a.size() >= b.size() ? a : b;
    // An empty side marks data that end before the parameter, which keeps a missing value distinct
    // from a stored 0.
    const auto side = [](std::span<const std::uint8_t> data, const Parameter& parameter) -> std::optional<ParameterValue> {
        if (parameter.number >= data.size()) return std::nullopt;
        return valueOf(parameter, data[parameter.number]);
    };
    for (const ParameterValue& value : parametersBySection(longer)) {
        const std::size_t number = value.parameter->number;
        if (value.parameter->character) continue;
        // Both bounds are tested before either byte is read. When only one side reaches the
        // parameter the test fails and the difference is recorded.
        if (number < a.size() && number < b.size() && a[number] == b[number]) continue;
        differences.push_back({value.parameter, side(a, *value.parameter), side(b, *value.parameter)});
    }
    return differences;
}

std::vector<ParameterChange> differingParameters(const Program& a, const Program& b) {
    return differingParameters(a.data(), b.data());
}

// This is a separate object from entry 240 of parameterTable(), so compare the two by number, not
// by address.
const Parameter& categoryParameter() {
    static const Parameter category = readCategoryRow();
    return category;
}

std::vector<std::string> categoryNames() {
    std::vector<std::string> names;
    for (int value = 0; value < static_cast<int>(kCategoryCount); ++value) {
        names.push_back(categoryName(value));
    }
    return names;
}

std::string categoryName(int value) {
    // Every listing names each program's category: the 17 texts are made once.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> texts;
        for (int category = 0; category < static_cast<int>(kCategoryCount); ++category) {
            texts.push_back(categoryParameter().textOf(category));
        }
        return texts;
    }();
    // Values 0 to 16 come from the prepared list; others go to textOf, which gives the number
    // where no label covers them.
    return value >= 0 && static_cast<std::size_t>(value) < names.size() ? names[static_cast<std::size_t>(value)]
                                                                         : categoryParameter().textOf(value);
}

std::optional<std::string> categoryText(const Program& program) {
    const std::optional<std::uint8_t> category = program.category();
    if (!category) return std::nullopt;
    return categoryName(*category);
}

Result<std::uint8_t, ParameterFailure> parseCategory(std::string_view nameOrNumber) {
    // Accepted numbers are those in the category row's own range, and accepted names are the texts
    // that row shows.
    return parseParameterValue(categoryParameter(), nameOrNumber);
}

}  // namespace orbelune::model
