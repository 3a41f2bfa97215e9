// SPDX-License-Identifier: MIT
// The Synth window against the simulated DeepMind on the JACK server.
#include <QApplication>
#include <QComboBox>
#include <QSignalSpy>
#include <QTimer>

#include "midi/simulated_deepmind.h"
#include "support/window_fixture.h"
#include "ui/export_names_dialog.h"
#include "ui/synth_settings.h"
#include "ui/synth_window.h"

using namespace orbelune;
using testing::Bytes;
using testing::SimulatedDeepMind;
using testing::WindowFixture;

namespace {

// Runs the Synth window's transfers against a simulated synth on JACK: identifying, receiving,
// sending, backing up and exporting names. Tests that need the synth start it before the Studio,
// so the window is also destroyed before the synth it talks to. open() chooses the API and the
// port, and press() starts a transfer and waits for its end. File choices and answers to questions
// come from the scripted seams, so they have to be set before the click that asks for them.
struct Studio : WindowFixture {
    ui::SynthWindow* open() {
        control<QAction>("SynthOpen")->trigger();
        auto* synth = window.findChild<ui::SynthWindow*>(QStringLiteral("synthWindow"));
        // Entry 1 is JACK; remembersTheSynthBetweenRuns() confirms this through the API it reads
        // back.
        synth->findChild<QComboBox*>(QStringLiteral("apiChoice"))->setCurrentIndex(1);
        // The name is typed in, not picked, so the port list need not be filled first.
        synth->findChild<QComboBox*>(QStringLiteral("portChoice"))->setEditText(QStringLiteral("deepmind-sim"));
        return synth;
    }

    // Only for clicks whose transfer ends later, through the event loop. wait() counts signals
    // that arrive while it waits, so an end reported within the click itself would time out here.
    // Tests whose click is refused at once, or that act during the transfer, click the button
    // themselves.
    void press(ui::SynthWindow* synth, const char* name) {
        QSignalSpy finished(synth, &ui::SynthWindow::transferFinished);
        QTest::mouseClick(synth->findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
        // On failure this leaves press() alone, and the test goes on to its own checks.
        QVERIFY(finished.wait(30000));
    }
};

}  // namespace

class SynthWindowTest : public QObject {
    Q_OBJECT

private slots:
    void receivesABankWithTheProgressBarReachingTheEnd() {
        // Banks are numbered from 0, so bank 2 is C, matching the index chosen in bankChoice
        // below.
        Bytes bank = testing::bankOfRecords(128, 2);
        SimulatedDeepMind sim(bank, testing::editBuffer(), {});
        Studio s;
        auto* synth = s.open();
        QVERIFY(synth->isVisible());
        synth->findChild<QComboBox*>(QStringLiteral("bankChoice"))->setCurrentIndex(2);
        const auto destination = s.folder.path() / "bank-C.syx";
        s.answer({destination});
        s.press(synth, "receiveBankButton");

        QVERIFY(s.showedOnly({"Success!", "Everything OK!\nBank received successfully", 1}));
        // Over the Synth window, whichever window is active when it ends.
        QCOMPARE(s.seams.messages->shownOver, std::vector<const QWidget*>{synth});
        // The file must hold the bank byte for byte as the synth has it.
        QCOMPARE(testing::readFile(destination), bank);
        auto* progress = synth->findChild<QProgressBar*>(QStringLiteral("transferProgress"));
        // The bar counts programs, one step for each of the bank's 128.
        QCOMPARE(progress->maximum(), 128);
        QCOMPARE(progress->value(), 128);
    }

    void asksBeforeSendingAndNamesThePlaces() {
        SimulatedDeepMind sim(testing::bankOfRecords(128), testing::editBuffer(), {});
        Studio s;
        auto* synth = s.open();
        // Bank 3 and program 9 count from 0, so the place is bank D, program 10: the "D-10" the
        // question must name.
        const auto program = s.folder.write("pad.syx", testing::programRecord(3, 9, 0, "Pad"));
        s.seams.messages->answersYes = false;
        s.answer({program});
        // A plain click, not press(): the question is asked and answered No within it, and the
        // window must not be busy afterwards.
        QTest::mouseClick(synth->findChild<QPushButton*>(QStringLiteral("sendFileButton")), Qt::LeftButton);
        QCOMPARE(s.seams.messages->asked.size(), std::size_t{1});
        QCOMPARE(s.seams.messages->askedOver, std::vector<const QWidget*>{synth});
        QVERIFY(s.seams.messages->asked[0].text.contains(QStringLiteral("D-10")));
        QVERIFY(!synth->busy());

        s.seams.messages->answersYes = true;
        // The first attempt used up the scripted file choice, so the same path has to be queued
        // again; with none left the dialog would count as cancelled.
        s.answer({program});
        s.press(synth, "sendFileButton");
        // Read back from the synth, as the window does unless told not to.
        QVERIFY(s.showedOnly({"Success!", "Everything OK!\n1 program sent and read back successfully", 1}));
        const auto heard = sim.dumpsHeard(1, std::chrono::seconds(5));
        // One dump in all since the synth started, so the refused attempt sent nothing.
        QCOMPARE(heard.size(), std::size_t{1});
        QCOMPARE(heard[0].message, testing::programRecord(3, 9, 0, "Pad"));
    }

    // A number too large for any list, or nothing at all, in the port box:
    // a message, and the window goes on.
    void anOddPortIsAMessageNeverAnEnd() {
        Studio s;
        auto* synth = s.open();
        auto* port = synth->findChild<QComboBox*>(QStringLiteral("portChoice"));
        // Too large for a 64-bit integer, so reading it as a list position must fail cleanly and
        // quote the text as typed.
        port->setEditText(QStringLiteral("99999999999999999999999"));
        // This failure is reported through transferFinished, so press() can wait for it, unlike
        // the empty port below.
        s.press(synth, "identifyButton");
        QCOMPARE(s.messages().size(), std::size_t{1});
        QVERIFY(s.messages()[0].text.contains(QStringLiteral("no MIDI device number 99999999999999999999999")));
        // The window's own words: no command line to type.
        QVERIFY2(!s.messages()[0].text.contains(QStringLiteral("orbelune-cli")), qPrintable(s.messages()[0].text));

        port->setEditText(QString());
        // An empty port is refused within the click and no transfer starts, so the checks can
        // follow at once.
        QTest::mouseClick(synth->findChild<QPushButton*>(QStringLiteral("identifyButton")), Qt::LeftButton);
        QVERIFY(!synth->busy());
        // The first message is still in the record, which makes this one the second.
        QCOMPARE(s.messages().size(), std::size_t{2});
        QCOMPARE(s.messages()[1].text, QStringLiteral("Choose the synth's MIDI port first (Refresh lists them)."));
    }

    // Closing while programs go out leaves the synth half old, half new:
    // the window asks, and a No keeps the send going.
    void asksBeforeStoppingASend() {
        SimulatedDeepMind sim(testing::bankOfRecords(128), testing::editBuffer(), {});
        Studio s;
        auto* synth = s.open();
        const auto bank = s.folder.write("bank.syx", testing::bankOfRecords(128, 4));
        s.answer({bank});
        // Made by hand because press() would return only after the send had ended, and this test
        // has to act in the middle of it.
        QSignalSpy finished(synth, &ui::SynthWindow::transferFinished);
        QTest::mouseClick(synth->findChild<QPushButton*>(QStringLiteral("sendFileButton")), Qt::LeftButton);
        QVERIFY(synth->busy());
        // Part way: some programs have gone.
        QTRY_VERIFY_WITH_TIMEOUT(!sim.dumpsHeard(1, std::chrono::milliseconds(1)).empty(), 10000);

        s.seams.messages->answersYes = false;
        // Quitting the main window must raise the same question as closing the Synth window, so
        // both are tried while the answer is No.
        s.control<QAction>("FileQuit")->trigger();
        QVERIFY(!synth->close());
        QVERIFY(synth->busy());
        // Question 0 asked whether to send, 1 came from Quit and 2 from closing the window.
        QCOMPARE(s.seams.messages->asked.size(), std::size_t{3});
        QVERIFY(s.seams.messages->asked[1].text.contains(QStringLiteral("of 128 programs were sent")));

        s.seams.messages->answersYes = true;
        // With a Yes the close is accepted at once, while the transfer winds up afterwards through
        // events. The window is still used below, so closing must not delete it.
        QVERIFY(synth->close());
        QVERIFY(finished.wait(5000));
        QVERIFY(!synth->busy());
        // Asks for all 128 but allows only half a second, then takes what has come. At least one
        // and fewer than 128 shows that the send stopped part way.
        const auto heard = sim.dumpsHeard(128, std::chrono::milliseconds(500));
        QVERIFY(!heard.empty());
        QVERIFY(heard.size() < 128);
    }

    // Eight banks with the progress over all of them; a cancel keeps the
    // banks finished, each whole, and writes nothing of the one under way.
    void backsUpEveryBankAndKeepsTheFinishedOnesOnCancel() {
        SimulatedDeepMind sim(testing::bankOfRecords(128), testing::editBuffer(), {});
        // Every bank gets records carrying its own number, so a bank written to the wrong file
        // would fail the comparison.
        for (std::uint8_t bank = 0; bank < 8; ++bank) sim.store(testing::bankOfRecords(128, bank));
        Studio s;
        auto* synth = s.open();
        synth->findChild<QSpinBox*>(QStringLiteral("channelChoice"))->setValue(1);
        auto* progress = synth->findChild<QProgressBar*>(QStringLiteral("transferProgress"));
        const std::filesystem::path folder = s.folder.path() / "backup";
        std::filesystem::create_directory(folder);

        s.answer({folder});
        // Made by hand, as the cancel has to be clicked while the backup is still running.
        QSignalSpy finished(synth, &ui::SynthWindow::transferFinished);
        QTest::mouseClick(synth->findChild<QPushButton*>(QStringLiteral("backUpButton")), Qt::LeftButton);
        // 300 is past 2 x 128 = 256, so banks A and B are complete and C is under way when the
        // cancel is clicked.
        QTRY_VERIFY_WITH_TIMEOUT(progress->value() >= 300, 30000);
        // Eight banks of 128 programs share one bar: 1024 steps.
        QCOMPARE(progress->maximum(), 1024);
        QTest::mouseClick(synth->findChild<QPushButton*>(QStringLiteral("cancelTransferButton")), Qt::LeftButton);
        QVERIFY(finished.wait(30000));
        QCOMPARE(s.messages().size(), std::size_t{1});
        QCOMPARE(s.messages()[0].title, QStringLiteral("Operation aborted"));
        // No stale percentage is left behind the cancel.
        QCOMPARE(progress->value(), progress->minimum() - 1);
        std::size_t kept = 0;
        // Counts finished banks from A up to the first file missing: with kept at 2 it looks for
        // C.syx.
        while (kept < 8 && std::filesystem::exists(folder / (std::string(1, static_cast<char>('A' + kept)) + ".syx"))) {
            QCOMPARE(testing::readFile(folder / (std::string(1, static_cast<char>('A' + kept)) + ".syx")),
                     testing::bankOfRecords(128, static_cast<std::uint8_t>(kept)));
            ++kept;
        }
        // Two banks were complete before the cancel. More may finish before it takes effect, so
        // only the bounds are fixed, not the number.
        QVERIFY2(kept >= 2 && kept < 8, qPrintable(QString::number(kept)));
        // Nothing may exist past the gap either, not even a part of the bank that was under way.
        for (std::size_t later = kept; later < 8; ++later) {
            QVERIFY(!std::filesystem::exists(folder / (std::string(1, static_cast<char>('A' + later)) + ".syx")));
        }
        QVERIFY(s.messages()[0].text.contains(QStringLiteral("%1 banks were written whole").arg(kept)));
        // The cancelled run leaves backup.json too, so the next run finds a backup in the folder
        // and asks before replacing it.
        QCOMPARE(testing::namesIn(folder).count("backup.json"), std::size_t{1});

        // Again, into the folder that holds a backup: asked, then all eight.
        s.answer({folder});
        // The answer to the question is Yes by default, so the backup runs through to the end.
        s.press(synth, "backUpButton");
        QCOMPARE(s.seams.messages->asked.back().title, QStringLiteral("Replace the backup?"));
        QCOMPARE(s.messages().back().text, QStringLiteral("Everything OK!\n8 banks (1024 programs) backed up successfully"));
        QCOMPARE(progress->value(), 1024);
        // H is the eighth bank, number 7 from 0.
        QCOMPARE(testing::readFile(folder / "H.syx"), testing::bankOfRecords(128, 7));
    }

    // A synth whose two ports the list cannot pair is reached by choosing
    // each by itself, with no device named.
    void reachesASynthByItsInputAndOutputChosenApart() {
        SimulatedDeepMind sim(testing::bankOfRecords(128), testing::editBuffer(),
                              SimulatedDeepMind::behaving([](auto& b) { b.device = 2; }));
        Studio s;
        auto* synth = s.open();
        // Fills the input and output lists; the entries looked up below have to be there first.
        synth->refreshPorts();
        // With no device named, the two ports chosen below are all that leads to the synth.
        synth->findChild<QComboBox*>(QStringLiteral("portChoice"))->setEditText(QString());
        auto* input = synth->findChild<QComboBox*>(QStringLiteral("inputChoice"));
        auto* output = synth->findChild<QComboBox*>(QStringLiteral("outputChoice"));
        // Directions are seen from the computer: its input is the simulator's "out" port, and its
        // output goes to the simulator's "in".
        input->setCurrentIndex(input->findData(QStringLiteral("deepmind-sim-out:out")));
        output->setCurrentIndex(output->findData(QStringLiteral("deepmind-sim-in:in")));
        // findData() gives -1 for a port not listed, and entry 0 is not accepted either, so both
        // must be above 0.
        QVERIFY(input->currentIndex() > 0 && output->currentIndex() > 0);
        s.press(synth, "identifyButton");
        // The description may be evaluated even when the check holds, so the conditional keeps [0]
        // away from an empty list.
        QVERIFY2(s.messages().empty(), s.messages().empty() ? "" : qPrintable(s.messages()[0].text));
        // The simulated device is number 2 and the window counts channels from 1, so identifying
        // must set 3.
        QCOMPARE(synth->findChild<QSpinBox*>(QStringLiteral("channelChoice"))->value(), 3);
        QCOMPARE(ui::rememberedSynth(s.app.synthSettingsFile, 1).output, QStringLiteral("deepmind-sim-in:in"));
    }

    // The names of the eight banks straight into a name list for a DAW.
    void exportsTheNamesOfEveryBank() {
        SimulatedDeepMind sim(testing::bankOfRecords(128), testing::editBuffer(), {});
        Studio s;
        auto* synth = s.open();
        const auto file = s.folder.path() / "DeepMind.reabank";
        s.answer({file});
        // Queued before the click, because the modal dialog runs its own event loop inside it. The
        // timer fires there, picks the format and accepts; without that the click would not
        // return.
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<ui::ExportNamesDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            // Entry 1 is the REAPER bank format, as the success message checked below names it.
            dialog->findChild<QComboBox*>(QStringLiteral("nameListFormat"))->setCurrentIndex(1);
            dialog->accept();
        });
        s.press(synth, "exportNamesButton");
        QCOMPARE(s.messages().back().text,
                 QStringLiteral("Everything OK!\nNames of 1024 programs in 8 banks written successfully as REAPER bank"));
        const Bytes written = testing::readFile(file);
        const std::string text(written.begin(), written.end());
        // Looks for the header and the line after it together, so bank H's programs must follow
        // their own header. Banks and programs count from 0 in the file: H is 7, and Program 1 is
        // 0.
        QVERIFY(text.find("Bank 0 7 DeepMind H\n0 Program 1\n") != std::string::npos);
        QVERIFY(text.find("\n127 Program 128\n") != std::string::npos);
    }

    // The synth and channel used last come back in the next run; the
    // environment's choice wins for its own run.
    void remembersTheSynthBetweenRuns() {
        // Device 6 is channel 7 in the window, the value set below and expected back.
        SimulatedDeepMind sim(testing::bankOfRecords(128), testing::editBuffer(),
                              SimulatedDeepMind::behaving([](auto& b) { b.device = 6; }));
        Studio s;
        auto* synth = s.open();
        synth->findChild<QSpinBox*>(QStringLiteral("channelChoice"))->setValue(7);
        s.press(synth, "identifyButton");
        // Reads the settings file itself, as a new run would, instead of asking the window that is
        // still open.
        const ui::SynthSettings remembered = ui::rememberedSynth(s.app.synthSettingsFile, 1);
        QCOMPARE(remembered.api, midi::MidiApi::Jack);
        QCOMPARE(remembered.port, QStringLiteral("deepmind-sim"));
        QCOMPARE(remembered.channel, 7);
        qputenv("ORBELUNE_MIDI_PORT", "another-synth");
        QCOMPARE(ui::rememberedSynth(s.app.synthSettingsFile, 1).port, QStringLiteral("another-synth"));
        // The variable belongs to the whole process, so it is removed to keep it from later reads
        // of the settings.
        qunsetenv("ORBELUNE_MIDI_PORT");
        // The tabs' channel is not the window's: it starts at 1 in every run.
        QCOMPARE(int{s.app.CanaleMIDI}, 1);
    }
};

QTEST_MAIN(SynthWindowTest)
#include "synth_window_test.moc"
