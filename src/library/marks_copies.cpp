// SPDX-License-Identifier: MIT
#include "library/marks_copies.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <span>
#include <system_error>
#include <vector>

#include "tools/safe_write.h"

namespace orbelune::library {
namespace {

using std::chrono::milliseconds;
using Moment = std::chrono::sys_time<milliseconds>;

MarksCopyClock copyClock = nullptr;

// Another process's copy may take a name a moment before this one does.
constexpr int kNameAttempts = 16;

// In UTC, without colons, so that the names sort as the moments do and are
// names on every file system a folder may be copied to.
std::string nameAt(Moment moment) {
    const auto day = std::chrono::floor<std::chrono::days>(moment);
    const std::chrono::year_month_day date(day);
    const std::chrono::hh_mm_ss time(moment - day);
    char name[64];
    std::snprintf(name, sizeof name, "marks-%04d-%02u-%02uT%02d-%02d-%02d.%03dZ.json", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()), static_cast<int>(time.subseconds().count()));
    return name;
}

// The moment a copy's name gives; nothing for any other name (a scratch
// file of a write under way, a file a user put there).
std::optional<Moment> momentOf(const std::string& name) {
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int thousandths = 0;
    if (std::sscanf(name.c_str(), "marks-%4d-%2u-%2uT%2d-%2d-%2d.%3dZ.json", &year, &month, &day, &hours, &minutes,
                    &seconds, &thousandths) != 7) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)};
    if (!date.ok()) return std::nullopt;
    const Moment moment = std::chrono::sys_days(date) + std::chrono::hours(hours) + std::chrono::minutes(minutes) +
                          std::chrono::seconds(seconds) + milliseconds(thousandths);
    // Read back only as it is written.
    if (nameAt(moment) != name) return std::nullopt;
    return moment;
}

// The copies in the folder, oldest first.
std::vector<std::string> copiesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        std::string name = entry->path().filename().string();
        std::error_code kind;
        if (entry->is_regular_file(kind) && momentOf(name)) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

std::filesystem::path marksCopiesFolder(const std::filesystem::path& library) {
    std::filesystem::path folder = library;
    folder += ".marks";
    return folder;
}

std::optional<std::filesystem::path> newestMarksCopy(const std::filesystem::path& library) {
    const std::filesystem::path folder = marksCopiesFolder(library);
    const std::vector<std::string> names = copiesIn(folder);
    if (names.empty()) return std::nullopt;
    return folder / names.back();
}

std::optional<MarksCopyFailure> keepMarksCopy(const std::filesystem::path& library, std::string_view text,
                                              std::chrono::system_clock::time_point now) {
    const std::filesystem::path folder = marksCopiesFolder(library);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return MarksCopyFailure{folder, error.message()};
    // Later than every copy there, whatever the clock says: the newest name
    // is always the newest copy.
    Moment moment = std::chrono::floor<milliseconds>(now);
    if (const std::vector<std::string> names = copiesIn(folder); !names.empty()) {
        moment = std::max(moment, *momentOf(names.back()) + milliseconds(1));
    }
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    for (int attempt = 1;; ++attempt) {
        const std::filesystem::path copy = folder / nameAt(moment);
        std::string why;
        const tools::WriteResult written = tools::writeNewFile(copy, bytes, &why);
        if (written == tools::WriteResult::Written) break;
        if (written != tools::WriteResult::NameTaken || attempt == kNameAttempts) return MarksCopyFailure{copy, why};
        moment += milliseconds(1);
    }
    // An old copy that cannot be dropped is only one copy too many.
    const std::vector<std::string> names = copiesIn(folder);
    for (std::size_t k = 0; k + kKeptMarksCopies < names.size(); ++k) std::filesystem::remove(folder / names[k], error);
    return std::nullopt;
}

void setMarksCopyClock(MarksCopyClock clock) { copyClock = clock; }

std::chrono::system_clock::time_point marksCopyTime() {
    return copyClock ? copyClock() : std::chrono::system_clock::now();
}

}  // namespace orbelune::library
