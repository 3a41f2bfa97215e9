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
#include <cstdlib>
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

// A benchmark that waits for ever tells nothing: every wait has a deadline,
// and a wait that passes it names what did not come and ends the run.
[[noreturn]] void gaveUp(const char* waitingFor) {
    std::fprintf(stderr, "bench_live_edit: gave up waiting for %s\n", waitingFor);
    std::exit(1);
}

template <class Done>
void waitFor(const char* what, Done done) {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (Clock::now() > deadline) gaveUp(what);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
}

std::size_t heardSoFar(testing::SimulatedDeepMind& sim) { return sim.messagesHeard(0, std::chrono::milliseconds(0)).size(); }

bool endsValue(const testing::Bytes& message, int value) {
    return message.size() == 3 && (message[0] & 0xF0) == 0xB0 && message[1] == 38 && message[2] == (value & 0x7F);
}

// Waits, the window's events running, for the control change 38 that ends a
// value, heard after the first `from` messages; the time it was heard.
Clock::time_point valueHeardAt(testing::SimulatedDeepMind& sim, std::size_t from, int value, const char* what) {
    Clock::time_point at;
    waitFor(what, [&] {
        const auto heard = sim.messagesHeard(0, std::chrono::milliseconds(0));
        for (std::size_t i = from; i < heard.size(); ++i) {
            if (endsValue(heard[i].message, value)) {
                at = heard[i].at;
                return true;
            }
        }
        return false;
    });
    return at;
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
    const int changes = argc > 1 ? std::atoi(argv[1]) : 50;

    testing::SimulatedDeepMind sim(testing::bankOfRecords(128), testing::editBuffer(), {});

    // The floor: one control change through a link already open.
    std::vector<double> floor;
    {
        // Not the server's name: once a client of the server's own name
        // closes, the clients that come after find no server.
        midi::JackLink link({"bench-floor", "", "to synth", {}, std::string("deepmind-sim-in:in"), "bench"});
        for (int i = 0; i < changes; ++i) {
            pauseLikeAUser(i);
            const std::size_t from = heardSoFar(sim);
            const auto sent = Clock::now();
            (void)link.send(testing::Bytes{0xB0, 38, static_cast<std::uint8_t>(i % 128)});
            floor.push_back(milliseconds(valueHeardAt(sim, from, i % 128, "a control change through the open link") - sent));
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
        waitFor("the audition to finish", [&] { return !audition->busy(); });
        QTest::qWait(50);
    };

    // The first change auditions the program; the next ones go as NRPN.
    typed->setValue(1);
    settle();
    std::vector<double> changed;
    for (int i = 0; i < changes; ++i) {
        QCoreApplication::processEvents();
        pauseLikeAUser(i);
        const std::size_t from = heardSoFar(sim);
        const int value = 10 + i;
        const auto set = Clock::now();
        typed->setValue(value);
        changed.push_back(milliseconds(valueHeardAt(sim, from, value, "a change's NRPN") - set));
    }
    settle();

    // A slider dragged through 1,000 values in a second: each value sent
    // ends with its control change 38.
    const std::size_t beforeDrag = heardSoFar(sim);
    slider->setSliderDown(true);
    QElapsedTimer second;
    second.start();
    for (int step = 0; step < 1000; ++step) {
        slider->setValue(step % 256);
        while (second.elapsed() < step + 1) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    const qint64 dragMs = second.elapsed();
    slider->setSliderDown(false);
    settle();
    const auto afterDrag = sim.messagesHeard(0, std::chrono::milliseconds(0));
    const auto dragValues = std::count_if(afterDrag.begin() + static_cast<std::ptrdiff_t>(beforeDrag), afterDrag.end(),
                                          [](const auto& heard) { return heard.message.size() == 3 && heard.message[1] == 38; });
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
    waitFor("the knob's last value in the bank", [&] { return editor->document().slot(0)->dataByte(40) == 199; });
    panel.join();
    frames.stop();
    const std::size_t knobSteps = editor->document().history().count() - stepsBefore;

    std::printf("floor_median_ms %.2f\nchange_median_ms %.2f\nchange_slowest_ms %.2f\n", median(floor), median(changed),
                *std::max_element(changed.begin(), changed.end()));
    std::printf("drag_values %td\ndrag_ms %lld\ndrag_pause_ms %lld\ndrag_last %d\n", dragValues,
                static_cast<long long>(dragMs), static_cast<long long>(midi::ChangePacing::kDefaultPause.count()), dragLast);
    std::printf("knob_steps %zu\nknob_longest_frame_ms %lld\n", knobSteps, static_cast<long long>(longestFrame));
    editor->close();
    return 0;
}
