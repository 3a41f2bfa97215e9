// SPDX-License-Identifier: MIT
// How long the bank editor's edits take: 1,000 random edits of a full bank,
// then their undo and redo, each against the cost of copying the bank's 128
// slots once, measured in the same run. Prints; never fails on a figure.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "model/bank_document.h"

using namespace orbelune::model;
using Clock = std::chrono::steady_clock;

namespace {

// 128 program dumps of 291 bytes, each with its own name.
Bank fullBank() {
    std::vector<Program> programs;
    for (std::uint8_t k = 0; k < 128; ++k) {
        // Every byte not set below stays 0. The header fills bytes 0 to 9 and ends in k, so the
        // first program carries number 0 and the last 127, while their names run from "Program 1"
        // to "Program 128".
        Bytes bytes(291, 0);
        const std::uint8_t header[] = {0xF0, 0x00, 0x20, 0x32, 0x20, 0x00, 0x02, 0x07, 0x00, k};
        std::copy(std::begin(header), std::end(header), bytes.begin());
        bytes.back() = 0xF7;
        Program program(ProgramForm::ProgramDump, bytes);
        program.setName("Program " + std::to_string(k + 1));
        programs.push_back(std::move(program));
    }
    return Bank(std::move(programs));
}

double microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

}  // namespace

int main() {
    constexpr int kEdits = 1000;
    BankDocument document(fullBank());
    // A fixed seed gives the same draws on every run. Which draw becomes which argument is left to
    // the compiler, since C++ doesn't fix the order in which arguments are evaluated.
    std::mt19937 random(20261214);
    const auto slot = [&] { return static_cast<std::size_t>(random() % BankDocument::kSlots); };

    // The baseline: one copy of every slot, what any whole-bank step costs at least.
    const Clock::time_point copyStart = Clock::now();
    // Collects a result from the copies and the edits, and is read in the exit status, so that the
    // compiler can't drop the copying as unused work.
    std::size_t kept = 0;
    for (int k = 0; k < kEdits; ++k) kept += std::vector<Slot>(document.allSlots()).size();
    const double copy = microseconds(Clock::now() - copyStart) / kEdits;

    double slowest = 0;
    const Clock::time_point editStart = Clock::now();
    for (int k = 0; k < kEdits; ++k) {
        const Clock::time_point one = Clock::now();
        bool changed = false;
        // The draws, the built name and, for paste, the copying of the source slot all fall within
        // the measured time. Slots may coincide, so an edit can turn out to change nothing; it
        // still counts in the average.
        switch (random() % 6) {
            case 0: changed = document.move({slot()}, slot()); break;
            case 1: changed = document.swap(slot(), slot()); break;
            case 2: changed = document.paste(slot(), document.copy({slot()})); break;
            case 3: changed = document.clear({slot()}); break;
            case 4: changed = document.rename(slot(), "Edit " + std::to_string(k % 100)); break;
            default: changed = document.setCategory(slot(), static_cast<std::uint8_t>(random() % 17)); break;
        }
        kept += changed;
        slowest = std::max(slowest, microseconds(Clock::now() - one));
    }
    const double edit = microseconds(Clock::now() - editStart) / kEdits;

    // Taken before the undo loop, because the same count divides both the undo and the redo time.
    // The division uses at least 1, so an empty history doesn't divide by zero.
    const std::size_t steps = document.history().index();
    const Clock::time_point undoStart = Clock::now();
    while (document.history().canUndo()) document.history().undo();
    const double undo = microseconds(Clock::now() - undoStart) / static_cast<double>(std::max<std::size_t>(steps, 1));
    const Clock::time_point redoStart = Clock::now();
    while (document.history().canRedo()) document.history().redo();
    const double redo = microseconds(Clock::now() - redoStart) / static_cast<double>(std::max<std::size_t>(steps, 1));

    std::printf("| what | µs each | vs one copy of the bank (%.1f µs) | vs a frame (16,000 µs) |\n", copy);
    std::printf("|---|---|---|---|\n");
    // An edit of 40 µs against a copy of 20 µs prints 2.0, and 0.0025 of a frame.
    std::printf("| edit (%d random, %zu steps) | %.1f | %.1f | %.4f |\n", kEdits, steps, edit, edit / copy, edit / 16000);
    std::printf("| slowest edit | %.1f | %.1f | %.4f |\n", slowest, slowest / copy, slowest / 16000);
    std::printf("| undo | %.1f | %.1f | %.4f |\n", undo, undo / copy, undo / 16000);
    std::printf("| redo | %.1f | %.1f | %.4f |\n", redo, redo / copy, redo / 16000);
    return kept == 0 ? 1 : 0;
}
