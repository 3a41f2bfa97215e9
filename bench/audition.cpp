// SPDX-License-Identifier: MIT
// Audition latency: Space in a bank editor to the edit-buffer message heard
// by the simulated DeepMind over JACK, against the floor of a message sent
// straight through a JACK link already open. Run by bench/audition.sh, which
// starts the JACK server.
#include <QApplication>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "midi/jack_link.h"
#include "midi/simulated_deepmind.h"
#include "support/dumps.h"
#include "support/window_fixture.h"
#include "ui/bank_editor_window.h"

using namespace orbelune;
using Clock = std::chrono::steady_clock;

namespace {

double milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void print(const char* what, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    std::printf("%s median_ms %.2f slowest_ms %.2f presses %zu\n", what, ms[ms.size() / 2], ms.back(), ms.size());
}

// Waits, the window's events running, until the synth has heard `count`
// messages; the time the last one was heard. A benchmark that waits for
// ever tells nothing: past a deadline it says so and ends.
Clock::time_point heardAt(testing::SimulatedDeepMind& sim, std::size_t count) {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    for (;;) {
        const auto heard = sim.messagesHeard(count, std::chrono::milliseconds(0));
        if (heard.size() >= count) return heard[count - 1].at;
        if (Clock::now() > deadline) {
            std::fprintf(stderr, "bench_audition: gave up waiting for message %zu at the synth\n", count);
            std::exit(1);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
}

// The JACK server hands messages over once a period: sends spaced by a
// whole number of periods would all wait alike. Spacing them irregularly
// lets them fall anywhere in the period, as a user's would.
void pauseLikeAUser(int i) { std::this_thread::sleep_for(std::chrono::milliseconds(15 + (i * 7) % 11)); }

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ORBELUNE_MIDI_API", "jack");
    qputenv("ORBELUNE_MIDI_PORT", "deepmind-sim");
    QApplication application(argc, argv);
    const int presses = argc > 1 ? std::atoi(argv[1]) : 50;

    testing::SimulatedDeepMind sim(testing::bankOfRecords(128), testing::editBuffer(), {});
    std::size_t heard = 0;

    // The floor: one message through a link already open, in the same run.
    std::vector<double> floor;
    {
        // Not the server's name: once a client of the server's own name
        // closes, the clients that come after find no server.
        midi::JackLink link({"bench-floor", "", "to synth", {}, std::string("deepmind-sim-in:in"), "bench"});
        const testing::Bytes message = testing::editBuffer("Floor");
        for (int i = 0; i < presses; ++i) {
            pauseLikeAUser(i);
            const auto sent = Clock::now();
            (void)link.send(message);
            floor.push_back(milliseconds(heardAt(sim, ++heard) - sent));
        }
    }

    testing::WindowFixture f;
    const auto bank = f.folder.write("bank.syx", testing::bankOfRecords(8));
    ui::BankEditorWindow* editor = f.window.openBankEditor(bank);
    // Space is the window's shortcut: the window must be the active one.
    if (!QTest::qWaitForWindowActive(editor)) return 1;
    auto* table = editor->findChild<QTableView*>(QStringLiteral("slotTable"));
    table->setFocus();
    editor->selectSlots({0});

    // The first press opens the port; the others find it open.
    const auto first = Clock::now();
    QTest::keyClick(table, Qt::Key_Space);
    const double opening = milliseconds(heardAt(sim, ++heard) - first);
    std::vector<double> pressed;
    for (int i = 0; i < presses; ++i) {
        // Each press after the last one finished, as a user's would be.
        QCoreApplication::processEvents();
        pauseLikeAUser(i);
        editor->selectSlots({static_cast<std::size_t>(i % 8)});
        const auto press = Clock::now();
        QTest::keyClick(table, Qt::Key_Space);
        pressed.push_back(milliseconds(heardAt(sim, ++heard) - press));
    }
    std::printf("first_press_ms %.2f\n", opening);
    print("floor", floor);
    print("audition", pressed);
    editor->close();
    return 0;
}
