// SPDX-License-Identifier: MIT
// The bank editor and the synth: what an audition sends, against the
// simulated DeepMind on the JACK server.
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <memory>

#include "midi/simulated_deepmind.h"
#include "model/bank.h"
#include "support/window_fixture.h"
#include "model/sound_distance.h"
#include "ui/audition.h"
#include "ui/bank_editor_window.h"
#include "ui/library_window.h"
#include "ui/parameter_control.h"
#include "ui/sound_design_dialogs.h"
#include "ui/synth_session.h"

using namespace orbelune;
using testing::SimulatedDeepMind;
using testing::WindowFixture;

namespace {

// The windows talk to the simulated synth over JACK: said before the main
// window, and its synth session, are made.
struct SimulatedSynthChosen {
    SimulatedSynthChosen() {
        qputenv("ORBELUNE_MIDI_API", "jack");
        qputenv("ORBELUNE_MIDI_PORT", "deepmind-sim");
    }
};

struct OnTheSimulatedSynth : SimulatedSynthChosen, WindowFixture {
    // A bank of five programs in a bank editor, active.
    ui::BankEditorWindow* openFivePrograms() {
        bank = folder.write("bank.syx", testing::bankOfRecords(5, 2));
        ui::BankEditorWindow* editor = window.openBankEditor(bank);
        if (!QTest::qWaitForWindowActive(editor)) qFatal("the bank editor did not become active");
        return editor;
    }
    std::filesystem::path bank;
};

}  // namespace

class BankEditorSynthTest : public QObject {
    Q_OBJECT

private slots:
    void auditionSendsTheSelectedProgramToTheEditBufferOnly() {
        SimulatedDeepMind sim(testing::bankOfRecords(128), testing::editBuffer(), {});
        OnTheSimulatedSynth f;
        ui::BankEditorWindow* editor = f.openFivePrograms();
        const std::filesystem::path& bank = f.bank;
        auto* table = editor->findChild<QTableView*>(QStringLiteral("slotTable"));
        table->setFocus();
        // The window's channel, not the programs' own.
        const QSignalBlocker quiet(editor->findChild<QSpinBox*>(QStringLiteral("channel")));
        editor->findChild<QSpinBox*>(QStringLiteral("channel"))->setValue(5);

        QTest::keyClick(table, Qt::Key_Down);
        QCOMPARE(editor->selectedSlots(), model::Selection({1}));
        QTest::keyClick(table, Qt::Key_Space);

        model::Program expected = model::Bank::fromDump(testing::readFile(bank)).programs()[1].asEditBuffer();
        expected.setDeviceId(4);
        const std::vector<SimulatedDeepMind::Heard> heard = sim.messagesHeard(1, std::chrono::seconds(10));
        QCOMPARE(heard.size(), std::size_t{1});
        QCOMPARE(heard.front().message.size(), std::size_t{289});
        QCOMPARE(heard.front().message, expected.bytes());
        // Nothing else follows once the audition is done, and the bank is as
        // it was.
        auto* audition = editor->findChild<ui::Audition*>();
        QTRY_VERIFY(!audition->busy());
        QVERIFY(editor->statusBar()->currentMessage().contains(QStringLiteral("channel 5")));
        QCOMPARE(sim.messagesHeard(2, std::chrono::milliseconds(1)).size(), std::size_t{1});
        QVERIFY(!editor->isWindowModified());

        // Presses faster than the sends: the program the selection stops on
        // is the last one heard, and the ones passed over may be skipped.
        QTest::keyClick(table, Qt::Key_Down);
        QTest::keyClick(table, Qt::Key_Space);
        QTest::keyClick(table, Qt::Key_Down);
        QTest::keyClick(table, Qt::Key_Space);
        model::Program last = model::Bank::fromDump(testing::readFile(bank)).programs()[3].asEditBuffer();
        last.setDeviceId(4);
        QTRY_VERIFY_WITH_TIMEOUT(!audition->busy(), 10000);
        // The audition is done once its last message is sent; the synth
        // hears it a server cycle or more later, so the test waits for it
        // rather than reading what was heard at once.
        const auto lastHeard = [&sim] {
            const std::vector<SimulatedDeepMind::Heard> heard = sim.messagesHeard(1, std::chrono::milliseconds(1));
            return heard.empty() ? model::Bytes{} : heard.back().message;
        };
        QTRY_COMPARE_WITH_TIMEOUT(lastHeard(), last.bytes(), 10000);
        const std::vector<SimulatedDeepMind::Heard> all = sim.messagesHeard(1, std::chrono::milliseconds(1));
        QCOMPARE(all.back().message, last.bytes());
        QVERIFY(all.size() <= 3);
    }

    // A program that never came leaves its slot empty in the new editor, and
    // the message says so, not that a bank was refused.
    void aReceiveWithAProgramMissingSaysWhatItOpened() {
        SimulatedDeepMind sim(testing::bankOfRecords(128), testing::editBuffer(),
                              SimulatedDeepMind::behaving([](auto& b) { b.dropsForGood = 7; }));
        qputenv("ORBELUNE_MIDI_API", "jack");
        qputenv("ORBELUNE_MIDI_PORT", "deepmind-sim");
        WindowFixture f;
        ui::BankEditorWindow* empty = f.window.openBankEditor();
        empty->findChild<QAction*>(QStringLiteral("bankReceive"))->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(f.messages().size(), std::size_t{1}, 60000);
        QCOMPARE(f.messages().front().title, QStringLiteral("Programs missing"));
        QVERIFY2(f.messages().front().text.contains(QStringLiteral("1 of 128 programs did not arrive: A-8.")),
                 qPrintable(f.messages().front().text));
        QVERIFY(!f.messages().front().text.contains(QStringLiteral("would not be whole")));
        QCOMPARE(ui::BankEditorWindow::openEditors().size(), qsizetype{2});
        ui::BankEditorWindow* received = ui::BankEditorWindow::openEditors().back();
        QVERIFY(!received->document().slot(7));
        QVERIFY(received->document().slot(8));
    }

    void receivesMovesAndSendsABank() {
        const testing::Bytes bank = testing::bankOfRecords(128, 1);
        SimulatedDeepMind sim(bank, testing::editBuffer(), {});
        qputenv("ORBELUNE_MIDI_API", "jack");
        qputenv("ORBELUNE_MIDI_PORT", "deepmind-sim");
        WindowFixture f;
        ui::BankEditorWindow* empty = f.window.openBankEditor();
        empty->findChild<QComboBox*>(QStringLiteral("bankLetter"))->setCurrentText(QStringLiteral("B"));
        empty->findChild<QAction*>(QStringLiteral("bankReceive"))->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(ui::BankEditorWindow::openEditors().size(), qsizetype{2}, 30000);

        ui::BankEditorWindow* received = ui::BankEditorWindow::openEditors().back();
        QCOMPARE(received->windowTitle(), QStringLiteral("Bank B from the synth[*] \u2014 Bank editor"));
        QCOMPARE(received->document().saved().bytes(), bank);
        received->selectSlots({0});
        received->findChild<QAction*>(QStringLiteral("bankMoveDown"))->trigger();
        received->findChild<QAction*>(QStringLiteral("bankMoveDown"))->trigger();

        f.seams.messages->answersYes = true;
        received->findChild<QAction*>(QStringLiteral("bankSend"))->trigger();
        QCOMPARE(f.seams.messages->asked.size(), std::size_t{1});
        QVERIFY(f.seams.messages->asked.front().text.contains(QStringLiteral("B-1 to B-128")));
        // What the transfer does stays said for as long as it runs.
        auto* status = received->findChild<QLabel*>(QStringLiteral("transferStatus"));
        QVERIFY(!status->isHidden());
        QCOMPARE(status->text(), QStringLiteral("Sending B-1 to B-128\u2026"));
        // Closing part way asks first whether to stop the send; No keeps the
        // window and the send going, and the changes are not asked about.
        QTRY_VERIFY(sim.dumpsHeard(1, std::chrono::milliseconds(1)).size() == 1);
        f.seams.messages->unsavedAnswer = ui::MessageDisplay::Unsaved::Discard;
        f.seams.messages->answersYes = false;
        QVERIFY(!received->close());
        QCOMPARE(f.seams.messages->asked.size(), std::size_t{2});
        QCOMPARE(f.seams.messages->asked[1].title, QStringLiteral("Stop sending?"));
        // The read back has a name of its own.
        QTRY_COMPARE_WITH_TIMEOUT(status->text(), QStringLiteral("Reading B-1 to B-128 back from the synth\u2026"), 60000);
        QVERIFY(!status->isHidden());
        const std::vector<SimulatedDeepMind::Heard> heard = sim.dumpsHeard(128, std::chrono::seconds(60));
        QCOMPARE(heard.size(), std::size_t{128});
        // The synth holds the new order, each program at its slot.
        const std::vector<model::Program> original = model::Bank::fromDump(bank).programs();
        const std::size_t order[] = {1, 2, 0, 3, 127};
        const std::size_t at[] = {0, 1, 2, 3, 127};
        for (std::size_t k = 0; k < std::size(order); ++k) {
            const model::Program program = model::Program::fromMessage(heard[at[k]].message);
            QCOMPARE(program.name(), original[order[k]].name());
            QCOMPARE(program.number(), std::optional<std::uint8_t>(static_cast<std::uint8_t>(at[k])));
            QCOMPARE(program.data(), original[order[k]].data());
        }

        // The send was read back; then the synth and the bank compare alike,
        // until two slots are swapped here.
        QTRY_VERIFY_WITH_TIMEOUT(received->statusBar()->currentMessage().contains(QStringLiteral("read every program back")),
                                 30000);
        QVERIFY(status->isHidden());
        const std::size_t shown = f.messages().size();
        auto* summary = received->findChild<QLabel*>(QStringLiteral("comparisonSummary"));
        auto* lines = received->findChild<QListWidget*>(QStringLiteral("comparisonList"));
        received->findChild<QAction*>(QStringLiteral("bankCompareWithSynth"))->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(summary->text(), QStringLiteral("128 of 128 slots are the same on the synth and here."), 30000);
        QVERIFY(!received->findChild<QDockWidget*>(QStringLiteral("comparisonDock"))->isHidden());
        QCOMPARE(lines->count(), 0);
        received->selectSlots({3, 4});
        received->findChild<QAction*>(QStringLiteral("bankSwap"))->trigger();
        received->findChild<QAction*>(QStringLiteral("bankCompareWithSynth"))->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(summary->text().startsWith(QStringLiteral("126 of 128 slots are the same")), 30000);
        // A pane, not a message: a line per slot that differs, the slots marked.
        QCOMPARE(f.messages().size(), shown);
        QCOMPARE(lines->count(), 2);
        const QString renamed = QStringLiteral("renamed, \u201CProgram 4\u201D on the synth, \u201CProgram 5\u201D here");
        QCOMPARE(lines->item(0)->text(), QStringLiteral("B-4: ") + renamed);
        ui::BankEditorModel* table = received->model();
        for (int row = 0; row < 128; ++row) QCOMPARE(table->marksDifference(row), row == 3 || row == 4);
        QCOMPARE(table->index(3, ui::BankEditorModel::NameColumn).data(Qt::ToolTipRole).toString(), renamed);
        QVERIFY(table->index(3, ui::BankEditorModel::NameColumn).data(Qt::BackgroundRole).isValid());
        QVERIFY(!table->index(2, ui::BankEditorModel::NameColumn).data(Qt::BackgroundRole).isValid());
        // A line selects its slot.
        lines->setCurrentRow(1);
        QCOMPARE(received->selectedSlots(), model::Selection({4}));
        // An edit after the comparison takes the marks away, and says why.
        received->findChild<QAction*>(QStringLiteral("bankUndo"))->trigger();
        QVERIFY(!table->marksDifference(3));
        QVERIFY(summary->text().endsWith(QStringLiteral("compare again to see it as it is now.")));
    }

    // With a synth chosen, an edit of a program goes to the synth as it is
    // made: a program it does not play is auditioned first, whole; then each
    // change goes as NRPN, a drag's values paced to a few and ending on the
    // last; an undo is played too.
    void playsEachEditOnTheSynth() {
        SimulatedDeepMind sim(testing::bankOfRecords(128), testing::editBuffer(), {});
        OnTheSimulatedSynth f;
        ui::BankEditorWindow* editor = f.openFivePrograms();
        editor->selectSlots({1});
        auto* audition = editor->findChild<ui::Audition*>();
        auto* cutoff = editor->findChild<ui::ParameterControl*>(QStringLiteral("parameter39"));
        QVERIFY(audition && cutoff);
        auto* typed = cutoff->findChild<QSpinBox*>();
        auto* slider = cutoff->findChild<QSlider*>();

        typed->setValue(123);
        QTRY_VERIFY_WITH_TIMEOUT(!audition->busy(), 10000);
        const std::vector<SimulatedDeepMind::Heard> first = sim.messagesHeard(1, std::chrono::seconds(5));
        QCOMPARE(first.size(), std::size_t{1});
        const model::Program played = model::Program::fromMessage(first.front().message);
        QVERIFY(played.isEditBuffer());
        QCOMPARE(played.data(), editor->document().slot(1)->data());

        slider->setSliderDown(true);
        for (int value = 0; value <= 100; ++value) slider->setValue(value);
        slider->setSliderDown(false);
        QTRY_VERIFY_WITH_TIMEOUT(!audition->busy(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(model::Program::fromMessage(sim.editBuffer()).dataByte(39),
                                  std::optional<std::uint8_t>(100), 5000);
        const std::size_t afterDrag = sim.messagesHeard(1, std::chrono::milliseconds(1)).size();
        // A hundred values, sent as a few changes of two or four messages.
        QVERIFY2(afterDrag - 1 <= 40, qPrintable(QString::number(afterDrag)));
        QCOMPARE(editor->document().history().count(), std::size_t{2});

        editor->findChild<QAction*>(QStringLiteral("bankUndo"))->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!audition->busy(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(model::Program::fromMessage(sim.editBuffer()).dataByte(39),
                                  std::optional<std::uint8_t>(123), 5000);
        // Nothing was stored in the synth.
        QVERIFY(sim.dumpsHeard(1, std::chrono::milliseconds(1)).empty());
    }

    // A blend is heard as its slider moves: the synth's edit buffer holds
    // each end's sound in turn, sent as changes, and nothing is stored.
    void playsTheBlendAsItMoves() {
        SimulatedDeepMind sim(testing::bankOfRecords(128), testing::editBuffer(), {});
        OnTheSimulatedSynth f;
        ui::BankEditorWindow* editor = f.openFivePrograms();
        // The records share their sound: the other end gets one of its own.
        QVERIFY(editor->document().setParameter(2, 39, 200));
        QVERIFY(editor->document().setParameter(2, 0, 77));
        editor->selectSlots({0, 2});
        const model::Program a = *editor->document().slot(0);
        const model::Program b = *editor->document().slot(2);
        QVERIFY(model::soundBytesOf(a) != model::soundBytesOf(b));
        const auto heldSound = [&sim] { return model::soundBytesOf(model::Program::fromMessage(sim.editBuffer())); };
        bool heardBothEnds = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<ui::BlendDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            auto* slider = dialog->findChild<QSlider*>(QStringLiteral("blendSlider"));
            slider->setValue(0);
            const bool atA = QTest::qWaitFor([&] { return heldSound() == model::soundBytesOf(a); }, 10000);
            slider->setValue(ui::BlendDialog::kSteps);
            const bool atB = QTest::qWaitFor([&] { return heldSound() == model::soundBytesOf(b); }, 10000);
            heardBothEnds = atA && atB;
            dialog->accept();
        });
        editor->findChild<QAction*>(QStringLiteral("bankBlend"))->trigger();
        QVERIFY(heardBothEnds);
        QVERIFY(editor->document().slot(5));
        QCOMPARE(model::soundBytesOf(*editor->document().slot(5)), model::soundBytesOf(b));
        QVERIFY(sim.dumpsHeard(1, std::chrono::milliseconds(1)).empty());
    }

    // Knobs turned on the synth's panel change the program it plays here,
    // auditioned from the editor, which listens from the moment it opens: a
    // turn is one step holding its last value, shown at once, sent nowhere,
    // and saved with the bank.
    void followsTheKnobsTurnedOnTheSynth() {
        SimulatedDeepMind sim(testing::bankOfRecords(128), testing::editBuffer(), {});
        OnTheSimulatedSynth f;
        ui::BankEditorWindow* editor = f.openFivePrograms();
        editor->selectSlots({3});
        QVERIFY(editor->findChild<QAction*>(QStringLiteral("bankFollowPanel"))->isChecked());
        QVERIFY(sim.waitUntilListenedTo());
        editor->findChild<QAction*>(QStringLiteral("bankAudition"))->trigger();
        QCOMPARE(sim.messagesHeard(1, std::chrono::seconds(10)).size(), std::size_t{1});
        std::vector<midi::ParameterSet> turn;
        for (int value = 0; value < 200; ++value) turn.push_back({39, static_cast<std::uint8_t>(value)});
        sim.turnKnobs(turn);
        QTRY_COMPARE_WITH_TIMEOUT(editor->document().slot(3)->dataByte(39), std::optional<std::uint8_t>(199), 20000);
        QCOMPARE(editor->document().history().count(), std::size_t{1});
        QCOMPARE(editor->findChild<QAction*>(QStringLiteral("bankUndo"))->text(),
                 QStringLiteral("&Undo Set 'VCF cutoff' of 'Program 4'"));
        QCOMPARE(editor->findChild<ui::ParameterControl*>(QStringLiteral("parameter39"))->value(), 199);
        QCOMPARE(sim.messagesHeard(2, std::chrono::milliseconds(200)).size(), std::size_t{1});

        sim.sendPlainControlChange(74, 90);
        QTRY_VERIFY(editor->statusBar()->currentMessage().contains(QStringLiteral("set its MIDI control setting")));
        editor->findChild<QAction*>(QStringLiteral("bankSave"))->trigger();
        QCOMPARE(model::Bank::fromDump(testing::readFile(f.bank)).programs()[3].dataByte(39),
                 std::optional<std::uint8_t>(199));
    }

    // Two banks open, the synth playing a program of one: a knob turned on
    // the synth changes that program alone, with its undo step and its title
    // marked; the other bank, a program selected there too, stays as it was.
    void aKnobChangesOnlyTheBankThatPlayed() {
        SimulatedDeepMind sim(testing::bankOfRecords(128), testing::editBuffer(), {});
        OnTheSimulatedSynth f;
        ui::BankEditorWindow* played = f.openFivePrograms();
        ui::BankEditorWindow* other = f.window.openBankEditor(f.folder.write("other.syx", testing::bankOfRecords(5, 3)));
        QVERIFY(QTest::qWaitForWindowActive(other));
        other->selectSlots({1});
        played->selectSlots({1});
        QVERIFY(sim.waitUntilListenedTo());
        played->findChild<QAction*>(QStringLiteral("bankAudition"))->trigger();
        QCOMPARE(sim.messagesHeard(1, std::chrono::seconds(10)).size(), std::size_t{1});
        const model::Program untouched = *other->document().slot(1);

        sim.turnKnobs({{39, 201}, {39, 202}});
        QTRY_COMPARE_WITH_TIMEOUT(played->document().slot(1)->dataByte(39), std::optional<std::uint8_t>(202), 20000);
        QCOMPARE(played->document().history().count(), std::size_t{1});
        QVERIFY(played->isWindowModified());
        // Whatever the other bank was told of the same messages has come by now.
        QCoreApplication::processEvents();
        QCOMPARE(other->document().slot(1)->bytes(), untouched.bytes());
        QCOMPARE(other->document().history().count(), std::size_t{0});
        QVERIFY(!other->isWindowModified());
        QCOMPARE(other->findChild<QAction*>(QStringLiteral("bankUndo"))->text(), QStringLiteral("&Undo"));
    }

    // The synth switched off and on under an editor that plays it: the next
    // edit sends the whole program, so that the synth plays what the window
    // shows, not one change away from what it held before it went.
    void anEditAfterTheSynthCameBackSendsTheWholeProgram() {
        auto sim = std::make_unique<SimulatedDeepMind>(testing::bankOfRecords(128), testing::editBuffer(),
                                                       SimulatedDeepMind::Behaviour{});
        OnTheSimulatedSynth f;
        ui::BankEditorWindow* editor = f.openFivePrograms();
        editor->selectSlots({1});
        auto* audition = editor->findChild<ui::Audition*>();
        auto* typed = editor->findChild<ui::ParameterControl*>(QStringLiteral("parameter39"))->findChild<QSpinBox*>();
        const auto synthPlays = [&sim] { return model::Program::fromMessage(sim->editBuffer()).data(); };
        typed->setValue(123);
        QTRY_COMPARE_WITH_TIMEOUT(synthPlays(), editor->document().slot(1)->data(), 10000);
        QVERIFY(sim->waitUntilListenedTo());

        sim.reset();
        QTRY_VERIFY_WITH_TIMEOUT(!f.window.synthSession()->isOpen(), 20000);
        // On again, with a sound of its own in its edit buffer.
        sim = std::make_unique<SimulatedDeepMind>(testing::bankOfRecords(128), testing::editBuffer("After Power On"),
                                                  SimulatedDeepMind::Behaviour{});
        QVERIFY(sim->waitUntilListenedTo());
        typed->setValue(124);
        QTRY_VERIFY_WITH_TIMEOUT(!audition->busy(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(synthPlays(), editor->document().slot(1)->data(), 10000);
        QCOMPARE(editor->document().slot(1)->dataByte(39), std::optional<std::uint8_t>(124));
    }

    // A sound made on the synth's panel is kept: its edit buffer into the
    // selected slot, as a paste that undo takes back.
    void keepsTheSoundMadeOnTheSynth() {
        SimulatedDeepMind sim(testing::bankOfRecords(128), testing::editBuffer("Made On Synth"), {});
        OnTheSimulatedSynth f;
        ui::BankEditorWindow* editor = f.openFivePrograms();
        editor->selectSlots({2});
        const model::Program before = *editor->document().slot(2);
        editor->findChild<QAction*>(QStringLiteral("bankGetSynthSound"))->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(editor->document().slot(2)->name().starts_with("Made On Synth"), 30000);
        const model::Program kept = *editor->document().slot(2);
        QVERIFY(!kept.isEditBuffer());
        QCOMPARE(kept.number(), std::optional<std::uint8_t>(2));
        QCOMPARE(kept.data(), model::Program::fromMessage(sim.editBuffer()).data());
        editor->findChild<QAction*>(QStringLiteral("bankUndo"))->trigger();
        QCOMPARE(editor->document().slot(2)->bytes(), before.bytes());
    }

    // The Library window auditions a row through the session the bank
    // editor opened: Space, then the cursor moving with Audition on select.
    void theLibraryAuditionsThroughTheSharedSession() {
        SimulatedDeepMind sim(testing::bankOfRecords(128), testing::editBuffer(), {});
        qputenv("ORBELUNE_MIDI_API", "jack");
        qputenv("ORBELUNE_MIDI_PORT", "deepmind-sim");
        WindowFixture f;
        f.app.libraryFile = f.folder.path() / "library.sqlite3";
        std::filesystem::create_directories(f.folder.path() / "sounds");
        const testing::Bytes pads = testing::joined(
            {testing::programRecord(0, 0, 0, "Glass Pad"), testing::programRecord(0, 1, 0, "Warm Pad")});
        f.folder.write("sounds/pads.syx", pads);

        ui::BankEditorWindow* editor = f.window.openBankEditor(f.folder.path() / "sounds" / "pads.syx");
        QVERIFY(QTest::qWaitForWindowActive(editor));
        editor->selectSlots({0});
        // This first audition opens the session that the library uses further down, and it is the
        // first message in the simulator's record.
        editor->findChild<QAction*>(QStringLiteral("bankAudition"))->trigger();
        QCOMPARE(sim.messagesHeard(1, std::chrono::seconds(10)).size(), std::size_t{1});
        QTRY_VERIFY(f.window.synthSession()->isOpen());

        f.control<QAction>("LibraryOpen")->trigger();
        auto* library = f.window.findChild<ui::LibraryWindow*>(QStringLiteral("libraryWindow"));
        // Made before addFolder so that a scan finishing early is still caught.
        QSignalSpy finished(library, &ui::LibraryWindow::scanFinished);
        library->addFolder(f.folder.path() / "sounds");
        QVERIFY(finished.wait(20000));
        QTRY_COMPARE_WITH_TIMEOUT(library->model()->rowCount(), 2, 10000);
        auto* rows = library->findChild<QTableView*>(QStringLiteral("programTable"));
        QVERIFY(QTest::qWaitForWindowActive(library));
        rows->setFocus();
        rows->setCurrentIndex(library->model()->index(0, ui::LibraryModel::NameColumn));
        QTest::keyClick(rows, Qt::Key_Space);
        const auto heard = sim.messagesHeard(2, std::chrono::seconds(10));
        QCOMPARE(heard.size(), std::size_t{2});
        // The Synth window's channel, 1: device 0.
        const model::Program first = model::Program::fromMessage(heard[1].message);
        QVERIFY(first.isEditBuffer());
        QCOMPARE(first.deviceId(), std::optional<std::uint8_t>(0));
        // Data is compared and not whole messages, because an edit buffer message and a stored
        // program record differ in form.
        QCOMPARE(first.data(), model::Program::fromMessage(testing::programRecord(0, 0, 0, "Glass Pad")).data());

        library->findChild<QCheckBox*>(QStringLiteral("libraryAuditionOnSelect"))->setChecked(true);
        QTest::keyClick(rows, Qt::Key_Down);
        // The window's events run meanwhile: a send may wait for the one before.
        QTRY_COMPARE_WITH_TIMEOUT(sim.messagesHeard(3, std::chrono::milliseconds(1)).size(), std::size_t{3}, 10000);
        // Index 2 must be Warm Pad, so ticking the box may not itself send the row already
        // selected.
        const auto moved = sim.messagesHeard(3, std::chrono::milliseconds(1));
        QCOMPARE(model::Program::fromMessage(moved[2].message).data(),
                 model::Program::fromMessage(testing::programRecord(0, 1, 0, "Warm Pad")).data());
        QVERIFY(f.window.synthSession()->isOpen());
        library->close();
        editor->close();
    }
};

QTEST_MAIN(BankEditorSynthTest)
#include "bank_editor_synth_test.moc"
