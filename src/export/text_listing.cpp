// SPDX-License-Identifier: MIT
#include "export/text_listing.h"

#include "model/name_text.h"

namespace orbelune::exporting {
namespace {

// Builds a bank's listing in memory, as CSV or as an HTML page, from the same list of stored
// names. Each of the two public functions numbers the rows from the position in the list and
// passes the name through its own escaping helper, which also converts it to UTF-8. Both end their
// lines with this constant, whatever the platform.
constexpr const char* kLineEnd = "\r\n";

// The characters that need quotes are ASCII, the same in a name's bytes as
// in its UTF-8: the bytes are looked at once, and converted as they go in.
bool needsQuotes(std::string_view name) {
    for (const char c : name) {
        if (c == ';' || c == '"' || c == '\r' || c == '\n') return true;
    }
    return false;
}

// A name such as A"B goes in as "A""B". Going byte by byte after the conversion is sound, because
// the bytes of a longer UTF-8 character are all 0x80 or more and cannot equal a quote.
void appendCsvField(std::string& csv, const std::string& name) {
    if (!needsQuotes(name)) {
        model::appendNameUtf8(csv, name);
        return;
    }
    csv += '"';
    for (const char c : model::nameToUtf8(name)) {
        csv += c;
        if (c == '"') csv += '"';
    }
    csv += '"';
}

// One pass over the name, so the "&" of a reference just written is not escaped again; a name that
// reads "&lt;" becomes "&amp;lt;" and shows as it was stored.
std::string htmlText(const std::string& name) {
    std::string escaped;
    for (const char c : model::nameToUtf8(name)) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

}  // namespace

std::string csvListing(const std::vector<std::string>& names) {
    std::string csv;
    // A guess at the row length that saves reallocations; longer rows still fit, as the string
    // grows.
    csv.reserve(names.size() * 32);
    for (std::size_t i = 0; i < names.size(); ++i) {
        csv += std::to_string(i + 1);
        csv += ';';
        appendCsvField(csv, names[i]);
        csv += kLineEnd;
    }
    return csv;
}

std::string htmlListing(const std::vector<std::string>& names) {
    const char* const head[] = {
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">",
        "<HTML><HEAD><meta http-equiv=\"Content-Type\" content=\"text/html;charset=UTF-8\"><TITLE>Resoconto</TITLE>",
        "<style> th {font-size:large;} #td_spec { border-bottom:1px dashed grey;height:25px;font-size:large;"
        "font-style: italic;} #td_spec_alt { border-bottom:1px dashed grey;height:25px;font-size:large;}"
        "#tr_spec { padding-top:15px; padding-bottom:15px} th {text-align: left;}</style>",
        "</HEAD><BODY style=\"font-family:Arial; font-size:80%; \">",
        "<H3>Bank Listing</h3>",
        "<hr>",
        "<table style=\"border: 1px solid #cccccc;\">",
        " <tr><th>Number</th><th>Name</th></tr>",
    };
    std::string page;
    // The std::string is needed: two plain character pointers cannot be joined with +.
    for (const char* line : head) page += std::string(line) + kLineEnd;
    for (std::size_t i = 0; i < names.size(); ++i) {
        page += std::string("<tr>") + kLineEnd;
        page += "<td id =\"td_spec\" width=\"50px\">" + std::to_string(i + 1) + "</td>" + kLineEnd;
        page += "<td id =\"td_spec_alt\" width=\"200px\">" + htmlText(names[i]) + "</td></tr>" + kLineEnd;
    }
    page += std::string("</table></BODY></HTML> ") + kLineEnd;
    return page;
}

}  // namespace orbelune::exporting
