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
// messages; the time the last one was heard.
Clock::time_point heardAt(testing::SimulatedDeepMind& sim, std::size_t count) {
    for (;;) {
        const auto heard = sim.messagesHeard(count, std::chrono::milliseconds(0));
        if (heard.size() >= count) return heard[count - 1].at;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
}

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
        midi::JackLink link({"orbelune-bench", "", "to synth", {}, std::string("deepmind-sim-in:in"), "bench"});
        const testing::Bytes message = testing::editBuffer("Floor");
        for (int i = 0; i < presses; ++i) {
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
        QTest::qWait(20);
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
