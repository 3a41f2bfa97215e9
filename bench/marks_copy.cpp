// SPDX-License-Identifier: MIT
// The cost of the copy of marks and sets a library writes after each change:
// a change of one mark in a library of many marked sounds and a full set,
// and the parts of its copy (reading every mark and set, the file's text,
// the safe write with its syncs), medians of many.
//   bench_marks_copy FOLDER MARKED_SOUNDS CHANGES
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "library/library.h"
#include "library/marks_copies.h"
#include "library/marks_file.h"

namespace {

using namespace orbelune;
using Clock = std::chrono::steady_clock;

double milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Marks as users leave them: every sound a favourite or hidden, tagged, and
// one in four with a note.
library::MarksFile made(std::size_t sounds) {
    library::MarksFile file;
    for (std::size_t k = 0; k < sounds; ++k) {
        library::SoundMarks marks{k % 2 == 0, k % 7 == 0, {"Tag " + std::to_string(k % 40), "Gig"}, ""};
        if (k % 4 == 0) marks.note = "a note of some length for sound " + std::to_string(k);
        file.marks.emplace_back(0x1000 + k, std::move(marks));
    }
    library::NamedSet set{"Gig", {}};
    for (std::size_t k = 0; k < library::Library::kSetSize; ++k) set.sounds.push_back({0x1000 + k, "Sound Name Here"});
    file.sets.push_back(std::move(set));
    return file;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_marks_copy FOLDER MARKED_SOUNDS CHANGES\n");
        return 2;
    }
    const std::filesystem::path file = std::filesystem::path(argv[1]) / "marks_copy.sqlite3";
    const auto sounds = static_cast<std::size_t>(std::atol(argv[2]));
    const int changes = std::atoi(argv[3]);
    std::filesystem::remove(file);
    std::filesystem::remove_all(library::marksCopiesFolder(file));
    library::Library index(file);
    (void)index.importMarksAndSets(made(sounds));

    std::vector<double> change, read, text, write;
    for (int k = 0; k < changes; ++k) {
        library::MarksChange flip;
        flip.favourite = k % 2 == 0;
        const auto started = Clock::now();
        (void)index.changeMarks(1, flip);
        change.push_back(milliseconds(Clock::now() - started));
        if (index.takeMarksCopyFailure()) return 1;

        const auto reading = Clock::now();
        const library::MarksFile all = index.marksAndSets();
        const auto texting = Clock::now();
        const std::string written = library::marksFileText(all);
        const auto writing = Clock::now();
        if (library::keepMarksCopy(file, written, library::marksCopyTime())) return 1;
        const auto done = Clock::now();
        read.push_back(milliseconds(texting - reading));
        text.push_back(milliseconds(writing - texting));
        write.push_back(milliseconds(done - writing));
    }
    const auto newest = library::newestMarksCopy(file);
    std::printf("| %zu | %.1f | %.1f | %.1f | %.1f | %ju |\n", sounds, median(change), median(read), median(text),
                median(write), static_cast<std::uintmax_t>(newest ? std::filesystem::file_size(*newest) : 0));
    return 0;
}
