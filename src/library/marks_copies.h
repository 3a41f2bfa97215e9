// SPDX-License-Identifier: MIT
// Copies of a library's marks and sets outside its database, written after
// each change of what users make: a library whose database is lost or
// damaged is made again by adding its folders and importing the newest copy.
// They are files of marks (marks_file.h) in a folder beside the library,
// named after the moment each was written, so that they sort by age:
//   library.sqlite3.marks/marks-2027-01-04T03-25-12.345Z.json
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace orbelune::library {

// Copies kept: each one written drops the oldest beyond these.
inline constexpr std::size_t kKeptMarksCopies = 10;

std::filesystem::path marksCopiesFolder(const std::filesystem::path& library);
// The copy written last, by its name; nothing where none was written.
std::optional<std::filesystem::path> newestMarksCopy(const std::filesystem::path& library);

// Why a copy was not written: the file or folder that could not be made,
// and the system's words.
struct MarksCopyFailure {
    std::filesystem::path copy;
    std::string systemWords;

    bool operator==(const MarksCopyFailure&) const = default;
};

// Writes the text as the library's newest copy, whole or not at all, named
// after the moment given or, where a copy there is as late, a millisecond
// after it; then drops all but the newest kKeptMarksCopies. Nothing when it
// was written.
[[nodiscard]] std::optional<MarksCopyFailure> keepMarksCopy(const std::filesystem::path& library,
                                                            std::string_view text,
                                                            std::chrono::system_clock::time_point now);

// The clock copies are named by: the system's, unless a test sets its own
// (nullptr puts the system's back).
using MarksCopyClock = std::chrono::system_clock::time_point (*)();
void setMarksCopyClock(MarksCopyClock clock);
std::chrono::system_clock::time_point marksCopyTime();

}  // namespace orbelune::library
