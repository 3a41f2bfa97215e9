// SPDX-License-Identifier: MIT
// Live editing against the simulated DeepMind over JACK: a control change in
// the bank editor's parameter pane to its NRPN heard at the synth's port,
// beside the floor of one control change sent straight through a JACK link
// already open; a slider dragged through 1,000 values in a second; and 200
// knob changes from the synth's panel followed while the window keeps its
// frames. Run by bench/live_edit.sh, which starts the JACK server.
#include <QApplication>
#include <QElapsedTimer>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "midi/jack_link.h"
#include "midi/simulated_deepmind.h"
#include "support/dumps.h"
#include "support/window_fixture.h"
#include "ui/audition.h"
#include "ui/bank_editor_window.h"
#include "ui/parameter_control.h"

using namespace orbelune;
using Clock = std::chrono::steady_clock;

namespace {

double milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double median(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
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

std::size_t heardSoFar(testing::SimulatedDeepMind& sim) { return sim.messagesHeard(0, std::chrono::milliseconds(0)).size(); }

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ORBELUNE_MIDI_API", "jack");
    qputenv("ORBELUNE_MIDI_PORT", "deepmind-sim");
    QApplication application(argc, argv);
    const int changes = argc > 1 ? std::atoi(argv[1]) : 50;

    testing::SimulatedDeepMind sim(testing::bankOfRecords(128), testing::editBuffer(), {});
    std::size_t heard = 0;

    // The floor: one control change through a link already open.
    std::vector<double> floor;
    {
        midi::JackLink link({"orbelune-bench", "", "to synth", {}, std::string("deepmind-sim-in:in"), "bench"});
        for (int i = 0; i < changes; ++i) {
            const auto sent = Clock::now();
            (void)link.send(testing::Bytes{0xB0, 38, static_cast<std::uint8_t>(i % 128)});
            floor.push_back(milliseconds(heardAt(sim, ++heard) - sent));
        }
    }

    testing::WindowFixture f;
    const auto bank = f.folder.write("bank.syx", testing::bankOfRecords(8));
    ui::BankEditorWindow* editor = f.window.openBankEditor(bank);
    if (!QTest::qWaitForWindowActive(editor)) return 1;
    editor->selectSlots({0});
    auto* audition = editor->findChild<ui::Audition*>();
    auto* cutoff = editor->findChild<ui::ParameterControl*>(QStringLiteral("parameter39"));
    auto* typed = cutoff->findChild<QSpinBox*>();
    auto* slider = cutoff->findChild<QSlider*>();
    const auto settle = [&] {
        while (audition->busy()) QTest::qWait(1);
        QTest::qWait(50);
        heard = heardSoFar(sim);
    };

    // The first change auditions the program; the next ones go as NRPN.
    typed->setValue(1);
    settle();
    std::vector<double> changed;
    for (int i = 0; i < changes; ++i) {
        QTest::qWait(20);
        const auto set = Clock::now();
        typed->setValue(10 + i);
        // CC 6 and CC 38: the value's last message.
        heard += 2;
        changed.push_back(milliseconds(heardAt(sim, heard) - set));
    }
    settle();

    // A slider dragged through 1,000 values in a second.
    const std::size_t beforeDrag = heard;
    slider->setSliderDown(true);
    QElapsedTimer second;
    second.start();
    for (int step = 0; step < 1000; ++step) {
        slider->setValue(step % 256);
        while (second.elapsed() < step + 1) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    slider->setSliderDown(false);
    settle();
    const std::size_t dragMessages = heard - beforeDrag;
    const int dragLast = *model::Program::fromMessage(sim.editBuffer()).dataByte(39);

    // 200 knob changes from the synth's panel, the window's frames timed.
    const std::size_t stepsBefore = editor->document().history().count();
    std::vector<midi::ParameterSet> turn;
    for (int value = 0; value < 200; ++value) turn.push_back({40, static_cast<std::uint8_t>(value)});
    qint64 longestFrame = 0;
    QElapsedTimer frame;
    frame.start();
    QTimer frames;
    QObject::connect(&frames, &QTimer::timeout, [&] { longestFrame = std::max(longestFrame, frame.restart()); });
    frames.start(1);
    std::thread panel([&] { sim.turnKnobs(turn); });
    while (editor->document().slot(0)->dataByte(40) != 199) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    panel.join();
    frames.stop();
    const std::size_t knobSteps = editor->document().history().count() - stepsBefore;

    std::printf("floor_median_ms %.2f\nchange_median_ms %.2f\nchange_slowest_ms %.2f\n", median(floor), median(changed),
                *std::max_element(changed.begin(), changed.end()));
    std::printf("drag_messages %zu\ndrag_pause_ms %lld\ndrag_last %d\nknob_steps %zu\nknob_longest_frame_ms %lld\n",
                dragMessages, static_cast<long long>(midi::ChangePacing::kDefaultPause.count()), dragLast, knobSteps,
                static_cast<long long>(longestFrame));
    editor->close();
    return 0;
}
