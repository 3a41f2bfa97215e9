// SPDX-License-Identifier: MIT
// The bank editor driven from the keyboard, as a user would.
#include <QApplication>
#include <QDockWidget>
#include <QClipboard>
#include <algorithm>
#include <QMimeData>
#include <QUrl>
#include <memory>
#include <QSignalSpy>
#include <QTableView>
#include <QSpinBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSlider>
#include <QComboBox>
#include <QTimer>
#include <QStatusBar>
#include <QMenu>
#include <QToolButton>
#include <QToolBar>

#include "model/bank.h"
#include "cli_runner.h"
#include "support/window_fixture.h"
#include "midi/nrpn.h"
#include "ui/audition.h"
#include "ui/synth_session.h"
#include "ui/bank_editor_window.h"
#include "ui/parameter_control.h"
#include "ui/export_names_dialog.h"
#include "ui/sound_design_dialogs.h"
#include "library/library.h"
#include "model/sound_variations.h"
#include "model/sound_distance.h"
#include "ui/library_window.h"
#include "ui/program_clipboard.h"

using namespace orbelune;
using testing::Bytes;
using testing::WindowFixture;

namespace {

// Drives the bank editor as a user does, through key presses, drops and menu actions, and checks
// both what the table shows and the bytes that get saved. The fixture opens editors, sends keys to
// the slot table and reads names back from the model. Tests queue the answers for file prompts
// before the step that asks, then compare saved files with banks built through the model classes
// or written by the command line program. A program placed in a slot takes that slot's number,
// which is why expected programs are renumbered before their bytes are compared.
struct Editing : WindowFixture {
    // Keeps the library database in the fixture's folder; it has to be set before
    // copyFromLibrary() opens the Library window.
    Editing() { app.libraryFile = folder.path() / "library.sqlite3"; }

    ui::BankEditorWindow* open(const std::filesystem::path& file) {
        ui::BankEditorWindow* editor = window.openBankEditor(file);
        // qFatal stops the run because QVERIFY cannot be used here: on failure it returns without
        // a value, and this function must return an editor.
        if (!QTest::qWaitForWindowActive(editor)) qFatal("the bank editor did not become active");
        table(editor)->setFocus();
        return editor;
    }
    static QTableView* table(ui::BankEditorWindow* editor) {
        return editor->findChild<QTableView*>(QStringLiteral("slotTable"));
    }
    static void press(ui::BankEditorWindow* editor, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(table(editor), key, modifiers);
    }
    static QStringList names(ui::BankEditorWindow* editor, int rows) {
        QStringList shown;
        for (int row = 0; row < rows; ++row) {
            // Names are padded with spaces to a fixed length, hence trimmed(). An empty slot gives
            // an empty string, so asking for more rows than there are programs shows the gaps.
            shown << editor->model()->index(row, ui::BankEditorModel::NameColumn).data().toString().trimmed();
        }
        return shown;
    }
    // The library's first row copied, as Ctrl+C in its table does.
    void copyFromLibrary() {
        control<QAction>("LibraryOpen")->trigger();
        auto* library = window.findChild<ui::LibraryWindow*>(QStringLiteral("libraryWindow"));
        QSignalSpy finished(library, &ui::LibraryWindow::scanFinished);
        // The caller must have put exactly one program under sounds: the wait below is for one
        // row, and that row is the one copied.
        library->addFolder(folder.path() / "sounds");
        QVERIFY(finished.wait(20000));
        QTRY_COMPARE_WITH_TIMEOUT(library->model()->rowCount(), 1, 10000);
        auto* rows = library->findChild<QTableView*>(QStringLiteral("programTable"));
        rows->selectRow(0);
        library->findChild<QAction*>(QStringLiteral("libraryCopy"))->trigger();
        // close() leaves the window object alive; the drop test finds it again afterwards and
        // takes a row from its model.
        library->close();
    }
};

}  // namespace

class BankEditorTest : public QObject {
    Q_OBJECT

private slots:
    void arrangesABankFromTheKeyboard() {
        Editing e;
        const std::filesystem::path bank = e.folder.write("bank.syx", testing::bankOfRecords(3));
        std::filesystem::create_directories(e.folder.path() / "sounds");
        const Bytes pad = testing::programRecord(0, 9, 0, "Glass Pad");
        e.folder.write("sounds/pad.syx", pad);
        e.copyFromLibrary();

        ui::BankEditorWindow* editor = e.open(bank);
        QCOMPARE(editor->windowTitle(), QStringLiteral("bank.syx[*] \u2014 Bank editor"));
        QCOMPARE(e.names(editor, 4), QStringList({"Program 1", "Program 2", "Program 3", ""}));
        QCOMPARE(editor->model()->index(0, ui::BankEditorModel::SlotColumn).data().toString(), QStringLiteral("A-1"));
        QCOMPARE(editor->model()->index(3, ui::BankEditorModel::StateColumn).data().toString(), QStringLiteral("empty"));

        // Slot 1 down twice, then one step back.
        e.press(editor, Qt::Key_Down, Qt::AltModifier);
        e.press(editor, Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(e.names(editor, 3), QStringList({"Program 2", "Program 3", "Program 1"}));
        QVERIFY(editor->isWindowModified());
        QCOMPARE(editor->findChild<QAction*>(QStringLiteral("bankUndo"))->text(), QStringLiteral("&Undo Move 'Program 1'"));
        e.press(editor, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(e.names(editor, 3), QStringList({"Program 2", "Program 1", "Program 3"}));
        // The selection went back with the program: no arrow key needed.
        QCOMPARE(editor->selectedSlots(), model::Selection({1}));
        // Redo's key is the desktop's own (Ctrl+Y or Ctrl+Shift+Z).
        QTest::keySequence(e.table(editor), editor->findChild<QAction*>(QStringLiteral("bankRedo"))->shortcut());
        QCOMPARE(editor->selectedSlots(), model::Selection({2}));
        e.press(editor, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editor->selectedSlots(), model::Selection({1}));
        QCOMPARE(editor->model()->index(1, ui::BankEditorModel::StateColumn).data().toString(), QStringLiteral("changed"));

        // F2 and a new name, on the program moved.
        e.press(editor, Qt::Key_F2);
        QWidget* nameField = QApplication::focusWidget();
        QVERIFY(nameField && nameField != e.table(editor));
        QTest::keyClick(nameField, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(nameField, "Renamed");
        QTest::keyClick(nameField, Qt::Key_Return);
        // The view hands the name over once the key is handled.
        QTRY_COMPARE(e.names(editor, 3), QStringList({"Program 2", "Renamed", "Program 3"}));

        // The program copied in the Library window, pasted over slot 3.
        editor->selectSlots({2});
        e.press(editor, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(e.names(editor, 3), QStringList({"Program 2", "Renamed", "Glass Pad"}));

        const std::filesystem::path saved = e.folder.path() / "arranged.syx";
        e.answer({saved});
        e.press(editor, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(!editor->isWindowModified());
        QCOMPARE(editor->windowTitle(), QStringLiteral("arranged.syx[*] \u2014 Bank editor"));

        // What was saved: slot N holds program N, every other bit as it was.
        std::vector<model::Program> original = model::Bank::fromDump(testing::readFile(bank)).programs();
        original[0].setName("Renamed");
        std::vector<model::Program> expected{original[1], original[0], model::Program::fromMessage(pad)};
        for (std::size_t k = 0; k < expected.size(); ++k) expected[k].setNumber(static_cast<std::uint8_t>(k));
        QCOMPARE(testing::readFile(saved), model::Bank(expected).bytes());
        QCOMPARE(testing::readFile(bank), testing::bankOfRecords(3));

        // Closing with a change asks; Cancel keeps the editor, Discard closes it.
        e.press(editor, Qt::Key_Delete);
        QVERIFY(editor->isWindowModified());
        QVERIFY(!editor->close());
        QCOMPARE(e.seams.messages->asked.size(), std::size_t{1});
        QCOMPARE(e.seams.messages->asked.front().title, QStringLiteral("Unsaved changes"));
        e.seams.messages->unsavedAnswer = ui::MessageDisplay::Unsaved::Discard;
        QVERIFY(editor->close());
        QCOMPARE(testing::readFile(saved), model::Bank(expected).bytes());
    }

    // The side pane edits the selected program's sound: a control for each
    // of its parameters, a change one step named for it, a drag one step,
    // and an undo moves the control back without making an edit.
    void editsTheSoundFromTheParameterPane() {
        Editing e;
        const std::filesystem::path bank = e.folder.write("bank.syx", testing::bankOfRecords(3));
        ui::BankEditorWindow* editor = e.open(bank);
        editor->selectSlots({0});
        auto* cutoff = editor->findChild<ui::ParameterControl*>(QStringLiteral("parameter39"));
        QVERIFY(cutoff);
        auto* typed = cutoff->findChild<QSpinBox*>();
        auto* slider = cutoff->findChild<QSlider*>();
        QVERIFY(typed && slider);
        const model::CommandStack& history = editor->document().history();

        typed->setValue(200);
        QCOMPARE(editor->document().slot(0)->dataByte(39), std::optional<std::uint8_t>(200));
        QCOMPARE(editor->findChild<QAction*>(QStringLiteral("bankUndo"))->text(),
                 QStringLiteral("&Undo Set 'VCF cutoff' of 'Program 1'"));
        QCOMPARE(slider->value(), 200);
        // A drag: pressed, three values, let go.
        slider->setSliderDown(true);
        for (const int value : {10, 20, 30}) slider->setValue(value);
        slider->setSliderDown(false);
        QCOMPARE(history.count(), std::size_t{2});
        QCOMPARE(editor->document().slot(0)->dataByte(39), std::optional<std::uint8_t>(30));
        QCOMPARE(typed->value(), 30);
        e.press(editor, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(typed->value(), 200);
        QCOMPARE(slider->value(), 200);
        QCOMPARE(history.index(), std::size_t{1});

        // A parameter whose every value has a label is a list.
        const auto choice = std::find_if(model::parameterTable().begin(), model::parameterTable().end(),
                                         [](const model::Parameter& p) { return ui::isAChoice(p); });
        QVERIFY(choice != model::parameterTable().end());
        auto* list = editor->findChild<ui::ParameterControl*>(QStringLiteral("parameter%1").arg(choice->number));
        QVERIFY(list && list->findChild<QComboBox*>());
        // The name, the category and the bytes nobody documented keep their own
        // editors, or none.
        for (const int number : {223, 240, 241}) {
            QVERIFY(!editor->findChild<ui::ParameterControl*>(QStringLiteral("parameter%1").arg(number)));
        }
        // Another program: the same controls show its values.
        editor->selectSlots({1});
        QCOMPARE(editor->findChild<ui::ParameterControl*>(QStringLiteral("parameter39")), cutoff);
        QCOMPARE(typed->value(), int{*editor->document().slot(1)->dataByte(39)});
        QCOMPARE(history.index(), std::size_t{1});

        e.press(editor, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(model::Bank::fromDump(testing::readFile(bank)).programs()[0].dataByte(39), std::optional<std::uint8_t>(200));
        editor->close();
    }

    // The pane names routes and effects as the synth does, and a name chosen
    // there writes the number the synth reads.
    void namesRoutesAndEffectsAsTheSynthDoes() {
        Editing e;
        const std::filesystem::path bank = e.folder.write("bank.syx", testing::bankOfRecords(1));
        ui::BankEditorWindow* editor = e.open(bank);
        editor->selectSlots({0});
        const struct {
            int number;
            const char* chosen;
            int written;
        } cases[] = {
            {93, "LFO 1", 6},         {93, "Expression", 24},  {94, "VCF cutoff", 17},
            {94, "OSC 2 fine", 132},  {166, "Chorus", 10},     {205, "Chorus-D", 17},
        };
        for (const auto& c : cases) {
            auto* control = editor->findChild<ui::ParameterControl*>(QStringLiteral("parameter%1").arg(c.number));
            QVERIFY(control);
            auto* list = control->findChild<QComboBox*>();
            QVERIFY2(list, c.chosen);
            const int index = list->findText(QString::fromUtf8(c.chosen));
            QVERIFY2(index >= 0, c.chosen);
            emit list->activated(index);
            QCOMPARE(editor->document().slot(0)->dataByte(static_cast<std::size_t>(c.number)),
                     std::optional<std::uint8_t>(c.written));
        }
        // Twenty clock divisions, shown as numbers.
        auto* division = editor->findChild<ui::ParameterControl*>(QStringLiteral("parameter118"));
        QVERIFY(division && division->findChild<QSlider*>());
        QCOMPARE(division->findChild<QSlider*>()->maximum(), 19);
        e.seams.messages->unsavedAnswer = ui::MessageDisplay::Unsaved::Discard;
        QVERIFY(editor->close());
    }

    // The knobs the synth sends change the program auditioned here: nothing
    // before, then a turn is one step holding its last value, each knob a
    // step of its own, the name's characters left alone, and nothing played
    // back. The port names no synth here: the audition fails, and what the
    // synth would send is sent by hand.
    void followsTheKnobsTheSynthSends() {
        // ALSA, so that no JACK server, the tests' own included, is asked.
        qputenv("ORBELUNE_MIDI_API", "alsa");
        qputenv("ORBELUNE_MIDI_PORT", "orbelune-nowhere");
        {
            Editing e;
            const std::filesystem::path bank = e.folder.write("bank.syx", testing::bankOfRecords(3));
            ui::BankEditorWindow* editor = e.open(bank);
            editor->selectSlots({2});
            const std::shared_ptr<ui::SynthSession> session = e.window.synthSession();
            midi::NrpnWriter panel(0);
            const auto turn = [&](std::size_t number, std::initializer_list<int> values) {
                for (const int value : values) {
                    for (const model::Bytes& message : panel.messagesOf({number, static_cast<std::uint8_t>(value)})) {
                        emit session->heard(message);
                    }
                }
            };
            // Selected is not played: the synth's sound is no slot's yet.
            turn(39, {77});
            QCOMPARE(editor->document().slot(2)->dataByte(39),
                     model::Bank::fromDump(testing::bankOfRecords(3)).programs()[2].dataByte(39));
            QCOMPARE(editor->document().history().count(), std::size_t{0});
            editor->findChild<QAction*>(QStringLiteral("bankAudition"))->trigger();
            QTRY_VERIFY(!editor->findChild<ui::Audition*>()->busy());
            editor->statusBar()->clearMessage();
            turn(39, {10, 20, 30, 199});
            turn(240, {3});
            turn(223, {65});
            // A value the parameter does not take is said once a turn, and kept out.
            const std::optional<std::uint8_t> waveform = editor->document().slot(2)->dataByte(2);
            turn(2, {50});
            const QString refused = QStringLiteral("The synth sent 50 for LFO 1 waveform, which takes 0 to 6: not applied.");
            QCOMPARE(editor->statusBar()->currentMessage(), refused);
            editor->statusBar()->clearMessage();
            turn(2, {51});
            QVERIFY(editor->statusBar()->currentMessage().isEmpty());
            QCOMPARE(editor->document().slot(2)->dataByte(2), waveform);
            const model::Program& changed = *editor->document().slot(2);
            QCOMPARE(changed.dataByte(39), std::optional<std::uint8_t>(199));
            QCOMPARE(changed.dataByte(240), std::optional<std::uint8_t>(3));
            QCOMPARE(changed.name(), model::Bank::fromDump(testing::bankOfRecords(3)).programs()[2].name());
            QCOMPARE(editor->document().history().count(), std::size_t{2});
            QCOMPARE(editor->findChild<ui::ParameterControl*>(QStringLiteral("parameter39"))->value(), 199);
            // Nothing was sent back: no audition started, none failed.
            QVERIFY(!editor->findChild<ui::Audition*>()->busy());
            QVERIFY(!editor->statusBar()->currentMessage().contains(QStringLiteral("ALSA")));
            // An undo is the editor's own change: the synth is sent it.
            editor->document().history().undo();
            QCOMPARE(editor->findChild<QAction*>(QStringLiteral("bankUndo"))->text(),
                     QStringLiteral("&Undo Set 'VCF cutoff' of 'Program 3'"));
            QVERIFY(editor->findChild<ui::Audition*>()->busy());
            // A panel of plain control changes is told once.
            emit session->heard(model::Bytes{0xB0, 74, 90});
            QVERIFY(editor->statusBar()->currentMessage().contains(QStringLiteral("set its MIDI control setting")));
            editor->findChild<QAction*>(QStringLiteral("bankFollowPanel"))->trigger();
            turn(39, {50});
            QCOMPARE(editor->document().slot(2)->dataByte(39), std::optional<std::uint8_t>(199));
            e.seams.messages->unsavedAnswer = ui::MessageDisplay::Unsaved::Discard;
            editor->close();
        }
        for (const char* name : {"ORBELUNE_MIDI_API", "ORBELUNE_MIDI_PORT"}) qunsetenv(name);
    }

    // File > Open Recent: the files opened and saved last, newest first, those
    // still there, each opening its editor.
    void listsTheFilesOpenedAndSavedLast() {
        Editing e;
        const std::filesystem::path first = e.folder.write("first.syx", testing::bankOfRecords(2));
        const std::filesystem::path second = e.folder.write("second.syx", testing::bankOfRecords(3));
        e.open(first)->close();
        ui::BankEditorWindow* editor = e.open(second);
        const std::filesystem::path saved = e.folder.path() / "saved & kept.syx";
        e.answer({saved});
        e.press(editor, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(std::filesystem::exists(saved));

        auto* recent = editor->findChild<QMenu*>(QStringLiteral("bankRecent"));
        const auto listed = [&editor, &recent] {
            emit recent->aboutToShow();
            QStringList texts;
            for (int k = 1; QAction* open = editor->findChild<QAction*>(QStringLiteral("bankRecent%1").arg(k)); ++k) {
                if (recent->actions().contains(open)) texts << open->text();
            }
            return texts;
        };
        QCOMPARE(listed(), QStringList({"&1 saved && kept.syx", "&2 second.syx", "&3 first.syx"}));
        // Opened again, a file goes to the top once; a file gone is left out.
        editor->close();
        e.open(first)->close();
        std::filesystem::remove(second);
        editor = e.open(saved);
        recent = editor->findChild<QMenu*>(QStringLiteral("bankRecent"));
        QCOMPARE(listed(), QStringList({"&1 saved && kept.syx", "&2 first.syx"}));
        editor->findChild<QAction*>(QStringLiteral("bankRecent2"))->trigger();
        QTRY_COMPARE(ui::BankEditorWindow::openEditors().size(), qsizetype{2});
        QCOMPARE(ui::BankEditorWindow::openEditors().back()->file(), first);
        editor->findChild<QAction*>(QStringLiteral("bankRecentClear"))->trigger();
        QCOMPARE(listed(), QStringList());
        for (ui::BankEditorWindow* open : ui::BankEditorWindow::openEditors()) open->close();
    }

    // On a screen 800 pixels wide the parameters leave the slots every column.
    void showsEverySlotColumnBesideTheParametersAt800Pixels() {
        Editing e;
        auto* editor = new ui::BankEditorWindow(e.window.services(), std::nullopt);
        editor->resize(800, 600);
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor));
        QTableView* slotView = e.table(editor);
        QTRY_VERIFY(editor->findChild<QDockWidget*>(QStringLiteral("parameterDock"))->width() <= 800 * 2 / 5);
        const int state = slotView->columnViewportPosition(ui::BankEditorModel::StateColumn) +
                          slotView->columnWidth(ui::BankEditorModel::StateColumn);
        QVERIFY2(state <= slotView->viewport()->width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(state).arg(slotView->viewport()->width())));
        QVERIFY(slotView->columnWidth(ui::BankEditorModel::NameColumn) >=
                slotView->fontMetrics().horizontalAdvance(QStringLiteral("Brass Strings 12")));
        editor->close();
    }

    void takesDropsFromItselfTheLibraryAndTheFileManager() {
        Editing e;
        const std::filesystem::path bank = e.folder.write("bank.syx", testing::bankOfRecords(3));
        std::filesystem::create_directories(e.folder.path() / "sounds");
        const std::filesystem::path pad = e.folder.write("sounds/pad.syx", testing::programRecord(0, 9, 0, "Glass Pad"));
        e.copyFromLibrary();
        auto* library = e.window.findChild<ui::LibraryWindow*>(QStringLiteral("libraryWindow"));
        std::unique_ptr<QMimeData> fromLibrary(library->model()->mimeData({library->model()->index(0, 0)}));
        QVERIFY(fromLibrary);

        ui::BankEditorWindow* editor = e.open(bank);
        ui::BankEditorModel* table = editor->model();
        // A row of the table dropped on slot 3: the rows between shift up.
        std::unique_ptr<QMimeData> row(table->mimeData({table->index(0, 0)}));
        QVERIFY(table->dropMimeData(row.get(), Qt::MoveAction, -1, -1, table->index(2, 0)));
        QCOMPARE(e.names(editor, 3), QStringList({"Program 2", "Program 3", "Program 1"}));
        // The selection went with the row dropped.
        QCOMPARE(editor->selectedSlots(), model::Selection({2}));
        // A library row on slot 5, a file from the file manager on slot 7.
        QVERIFY(table->dropMimeData(fromLibrary.get(), Qt::CopyAction, -1, -1, table->index(4, 0)));
        QMimeData file;
        file.setUrls({QUrl::fromLocalFile(QString::fromStdString(pad.string()))});
        QVERIFY(table->dropMimeData(&file, Qt::CopyAction, -1, -1, table->index(6, 0)));
        QCOMPARE(e.names(editor, 8), QStringList({"Program 2", "Program 3", "Program 1", "", "Glass Pad", "", "Glass Pad", ""}));
        // The file's program, numbered by the slot it went to.
        model::Program dropped = model::Program::fromMessage(testing::readFile(pad));
        dropped.setNumber(6);
        QCOMPARE(editor->document().slot(6)->bytes(), dropped.bytes());
        // Each drop is one step back; the file's undone, its slot is selected
        // with what it held again, and the row dropped goes back to slot 1.
        e.press(editor, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editor->selectedSlots(), model::Selection({6}));
        for (int step = 0; step < 2; ++step) e.press(editor, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editor->selectedSlots(), model::Selection({0}));
        QCOMPARE(e.names(editor, 5), QStringList({"Program 1", "Program 2", "Program 3", "", ""}));
    }

    // A bank no file holds asks before it closes, a file open already comes
    // to the front, and F2's field takes a name as the rule has it.
    void keepsWhatNoFileHoldsAndEachFileInOneEditor() {
        Editing e;
        const std::filesystem::path bank = e.folder.write("bank.syx", testing::bankOfRecords(3));
        const model::Bank two = model::Bank::fromDump(testing::bankOfRecords(2));
        std::vector<model::Slot> programs(two.programs().begin(), two.programs().end());
        auto* made = e.window.openBankEditor(std::move(programs));
        QVERIFY(made->isWindowModified());
        e.seams.messages->unsavedAnswer = ui::MessageDisplay::Unsaved::Cancel;
        QVERIFY(!made->close());
        QCOMPARE(e.seams.messages->asked.size(), std::size_t{1});
        e.seams.messages->unsavedAnswer = ui::MessageDisplay::Unsaved::Discard;
        QVERIFY(made->close());

        ui::BankEditorWindow* first = e.open(bank);
        QCOMPARE(e.window.openBankEditor(bank), first);
        QCOMPARE(std::count_if(ui::BankEditorWindow::openEditors().begin(), ui::BankEditorWindow::openEditors().end(),
                               [&](const ui::BankEditorWindow* open) { return open->file() == bank; }),
                 1);

        e.press(first, Qt::Key_F2);
        QWidget* nameField = QApplication::focusWidget();
        QVERIFY(nameField && nameField != e.table(first));
        QTest::keyClick(nameField, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(nameField, "A name of 23 characters");
        QTest::keyClick(nameField, Qt::Key_Return);
        QTRY_COMPARE(e.names(first, 1), QStringList({"A name of 23 cha"}));
        QCOMPARE(e.messages().size(), std::size_t{0});

        // The tool bar keeps its words while the menu names the step; tips name their keys.
        auto* bar = first->findChild<QToolBar*>(QStringLiteral("bankToolBar"));
        QAction* undo = first->findChild<QAction*>(QStringLiteral("bankUndo"));
        QCOMPARE(qobject_cast<QToolButton*>(bar->widgetForAction(undo))->text(), QStringLiteral("Undo"));
        QVERIFY2(undo->toolTip().startsWith(QStringLiteral("Undo Rename")), qPrintable(undo->toolTip()));
        QVERIFY2(undo->toolTip().endsWith(QKeySequence(QKeySequence::Undo).toString(QKeySequence::NativeText) + ")"),
                 qPrintable(undo->toolTip()));
        // The category submenu ticks the selected program's.
        first->selectSlots({1});
        first->findChild<QAction*>(QStringLiteral("bankCategory2"))->trigger();
        auto* categories = first->findChild<QMenu*>(QStringLiteral("bankCategory"));
        emit categories->aboutToShow();
        QVERIFY(first->findChild<QAction*>(QStringLiteral("bankCategory2"))->isChecked());
        QVERIFY(!first->findChild<QAction*>(QStringLiteral("bankCategory3"))->isChecked());
        first->findChild<QAction*>(QStringLiteral("bankSelectAll"))->trigger();
        QCOMPARE(e.table(first)->selectionModel()->selectedRows().size(), 128);
        const auto editors = ui::BankEditorWindow::openEditors().size();
        first->findChild<QAction*>(QStringLiteral("bankNew"))->trigger();
        QCOMPARE(ui::BankEditorWindow::openEditors().size(), editors + 1);

        // Pasted into an empty bank, programs give it their letter, and it is said.
        ui::BankEditorWindow* fresh = ui::BankEditorWindow::openEditors().back();
        QApplication::clipboard()->setMimeData(ui::mimeOfSlots({model::Program::fromMessage(testing::programRecord(2, 4))}));
        fresh->findChild<QAction*>(QStringLiteral("bankPaste"))->trigger();
        QVERIFY2(fresh->statusBar()->currentMessage().contains(QStringLiteral("bank C")),
                 qPrintable(fresh->statusBar()->currentMessage()));
    }

    // A program that is not one whole dump would break every program after
    // it: a drop from the file manager and a paste refuse it, name it, and
    // change nothing.
    void refusesProgramsThatCannotBeRecordsOfABank() {
        Editing e;
        const std::filesystem::path bank = e.folder.write("bank.syx", testing::bankOfRecords(3));
        // Cut after its name, which the paste's message then reads whole.
        Bytes cutShort = testing::programRecord(0, 9, 0, "Cut Short");
        cutShort.erase(cutShort.begin() + 285);
        const std::filesystem::path shortFile = e.folder.write("t290.syx", cutShort);
        ui::BankEditorWindow* editor = e.open(bank);
        ui::BankEditorModel* table = editor->model();

        QMimeData file;
        file.setUrls({QUrl::fromLocalFile(QString::fromStdString(shortFile.string()))});
        QVERIFY(!table->dropMimeData(&file, Qt::CopyAction, -1, -1, table->index(4, 0)));
        QCOMPARE(e.messages().size(), std::size_t{1});
        QVERIFY2(e.messages().back().text.contains(QStringLiteral("t290.syx holds a program of 290 bytes")),
                 qPrintable(e.messages().back().text));

        QApplication::clipboard()->setMimeData(ui::mimeOfSlots({model::Program::fromMessage(cutShort)}));
        e.press(editor, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(e.messages().size(), std::size_t{2});
        QVERIFY2(e.messages().back().text.contains(QStringLiteral("\"Cut Short\" holds a program of 290 bytes")),
                 qPrintable(e.messages().back().text));
        QCOMPARE(e.names(editor, 5), QStringList({"Program 1", "Program 2", "Program 3", "", ""}));
        QVERIFY(!editor->isWindowModified());
    }

    // One rule for the bank as saved: the window's Save and arrange write the
    // same file, each program numbered by its slot, the gaps left where they
    // are, and the file opens again as it was shown.
    void savesABankWithGapsAsArrangeWritesIt() {
        using testing::programRecord;
        const struct {
            const char* bank;
            Bytes file;
            // Slot to empty, counted from 0. The command line counts from 1, so 4 becomes --clear
            // 5, which is H-5, Horns.
            std::size_t cleared;
            // (number, name) of every program the saved file holds, in order.
            std::vector<std::pair<std::uint8_t, const char*>> saved;
        } cases[] = {
            {"programs at H-3 to H-6 and H-11",
             testing::joined({programRecord(7, 2, 0, "Brass Set 1"), programRecord(7, 3, 0, "Brass Swell"),
                              programRecord(7, 4, 0, "Horns"), programRecord(7, 5, 0, "Strings"),
                              programRecord(7, 10, 0, "Far Away")}),
             4,
             {{2, "Brass Set 1"}, {3, "Brass Swell"}, {5, "Strings"}, {10, "Far Away"}}},
            {"a bank from A-1, its first slot emptied", testing::bankOfRecords(3), 0, {{1, "Program 2"}, {2, "Program 3"}}},
            {"numbers repeated, taken in order", testing::joined({programRecord(1, 0, 0, "One"), programRecord(1, 0, 0, "Two")}),
             1, {{0, "One"}}},
        };
        // In the first case numbers 2, 3, 5 and 10 stay as they are once 4 is gone; nothing closes
        // up. In the last, both programs carry number 0 and go to slots 0 and 1 in file order, so
        // clearing index 1 removes Two.
        for (const auto& c : cases) {
            Editing e;
            const std::filesystem::path bank = e.folder.write("bank.syx", c.file);
            ui::BankEditorWindow* editor = e.open(bank);
            editor->selectSlots({c.cleared});
            e.press(editor, Qt::Key_Delete);
            const std::filesystem::path fromWindow = e.folder.path() / "window.syx";
            e.answer({fromWindow});
            e.press(editor, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
            QVERIFY2(e.seams.messages->asked.empty(), c.bank);
            QVERIFY2(!editor->isWindowModified(), c.bank);

            const std::string fromArrange = (e.folder.path() / "arrange.syx").string();
            const auto arranged =
                testing::runCli({"arrange", bank.string(), "--clear", std::to_string(c.cleared + 1), "-o", fromArrange});
            QCOMPARE(arranged.status, 0);
            QCOMPARE(testing::readFile(fromWindow), testing::readFile(fromArrange));

            const model::Bank saved = model::Bank::fromDump(testing::readFile(fromWindow));
            QCOMPARE(saved.size(), c.saved.size());
            for (std::size_t k = 0; k < c.saved.size(); ++k) {
                QCOMPARE(saved[k].number(), std::optional<std::uint8_t>(c.saved[k].first));
                QCOMPARE(QString::fromStdString(saved[k].name()).trimmed(), QString::fromLatin1(c.saved[k].second));
                // Every other byte as the file had it.
                const model::Bank original = model::Bank::fromDump(c.file);
                // Matched by name and not by position, since positions shift after the cleared
                // slot: in the first case saved[2] is Strings, which was fourth in the file. Names
                // must therefore differ within a case.
                const auto same = std::find_if(original.programs().begin(), original.programs().end(),
                                               [&](const model::Program& p) { return p.name() == saved[k].name(); });
                QVERIFY(same != original.programs().end());
                model::Program expected = *same;
                expected.setNumber(c.saved[k].first);
                QCOMPARE(saved[k].bytes(), expected.bytes());
            }
            // Opened again, the editor shows what it showed before the save.
            ui::BankEditorWindow* reopened = e.open(fromWindow);
            // Twelve rows reach past index 10, the last program of the first case, so the gaps
            // before it are compared as well.
            QCOMPARE(e.names(reopened, 12), e.names(editor, 12));
            QCOMPARE(testing::readFile(bank), c.file);
            reopened->close();
            editor->close();
        }
    }

    // A name padded with NUL bytes, and one holding a control character, as
    // the command line shows them: the padding dropped, the control as "?".
    void showsNamesByTheOneNameRule() {
        Editing e;
        Bytes bank = testing::bankOfRecords(2);
        model::Bank programs = model::Bank::fromDump(bank);
        // The NULs are added as a counted string because a plain literal would end at the first
        // one.
        const std::string odd[] = {std::string("Sim") + std::string(13, '\0'), "Odd\x7F" "Name"};
        for (std::size_t k = 0; k < 2; ++k) {
            for (std::size_t i = 0; i < model::kNameLength; ++i) {
                // Bytes of the text, NULs included, go in as they are; spaces fill the rest of the
                // name field.
                programs.programs()[k].setDataByte(model::kNameFirstDataByte + i,
                                                   i < odd[k].size() ? static_cast<std::uint8_t>(odd[k][i]) : ' ');
            }
        }
        const std::filesystem::path file = e.folder.write("odd.syx", programs.bytes());
        ui::BankEditorWindow* editor = e.open(file);
        // trimmed() in names() strips spaces but not NULs, so a plain Sim means the model has
        // dropped the padding.
        QCOMPARE(e.names(editor, 2), QStringList({"Sim", "Odd?Name"}));
        const auto shown = testing::runCli({"show", file.string() + ":2"});
        QVERIFY2(shown.out.find("Odd?Name") != std::string::npos, shown.out.c_str());
        editor->selectSlots({0, 1});
        std::unique_ptr<QMimeData> copied(editor->model()->mimeData(
            {editor->model()->index(0, 0), editor->model()->index(1, 0)}));
        QCOMPARE(copied->text(), QStringLiteral("Sim\nOdd?Name"));
        editor->close();
    }

    // The open banks' names as one list for a DAW, each bank at the letter
    // chosen for it; two banks at one letter are refused.
    void exportsTheNamesOfTheOpenBanksForADaw() {
        Editing e;
        ui::BankEditorWindow* first = e.open(e.folder.write("a.syx", testing::bankOfRecords(2, 0)));
        ui::BankEditorWindow* second = e.open(e.folder.write("b.syx", testing::bankOfRecords(3, 0)));
        // Leaves the second bank with a gap at its start, which the exported list must keep: its
        // names begin at slot 2.
        second->selectSlots({0});
        second->findChild<QAction*>(QStringLiteral("bankDelete"))->trigger();
        const auto answerDialog = [](int format, int secondLetter) {
            // The dialog is modal and holds up trigger() until it closes. The zero timer fires in
            // the dialog's own event loop, so answerDialog() has to be called before the trigger
            // that opens it.
            QTimer::singleShot(0, [format, secondLetter] {
                auto* dialog = qobject_cast<ui::ExportNamesDialog*>(QApplication::activeModalWidget());
                if (!dialog) return;
                dialog->findChild<QComboBox*>(QStringLiteral("nameListFormat"))->setCurrentIndex(format);
                // Sets the letter of the second bank; the first bank's own box is left as it is
                // and stays at A.
                dialog->findChild<QComboBox*>(QStringLiteral("nameListBank1"))->setCurrentIndex(secondLetter);
                dialog->accept();
            });
        };
        // Index 0 is A, which the first bank has already, so the export is refused.
        answerDialog(3, 0);
        first->findChild<QAction*>(QStringLiteral("bankExportNames"))->trigger();
        QCOMPARE(e.messages().size(), std::size_t{1});
        QCOMPARE(e.messages()[0].text, QStringLiteral("Two banks cannot take one letter: give each its own."));

        const auto names = e.folder.path() / "names.txt";
        e.answer({names});
        // Index 2 is C, clear of the first bank's A, so the export goes on to the file prompt
        // answered above.
        answerDialog(3, 2);
        first->findChild<QAction*>(QStringLiteral("bankExportNames"))->trigger();
        QCOMPARE(e.messages().back().text,
                 QStringLiteral("Everything OK!\nNames of 4 programs in 2 banks written successfully as text"));
        const testing::Bytes written = testing::readFile(names);
        // A blank line parts the banks; the emptied slot C-1 gets no line, and the slots after it
        // keep their numbers.
        QCOMPARE(QString::fromStdString(std::string(written.begin(), written.end())),
                 QStringLiteral("A-1 Program 1\nA-2 Program 2\n\nC-2 Program 2\nC-3 Program 3\n"));
    }

    // Variations of the selected program into the next empty slots, named
    // after it and made again by their seed, as one step that undo takes
    // back; too many for the empty slots open in a new bank editor; a blend
    // of two selected programs put in after them; the sounds starred in the
    // library without any file written.
    void makesVariationsAndBlendsAndUndoesThem() {
        Editing e;
        e.app.libraryFile = e.folder.path() / "library.sqlite3";
        const auto bank = e.folder.write("a.syx", testing::bankOfRecords(3, 0));
        const testing::Bytes before = testing::readFile(bank);
        ui::BankEditorWindow* editor = e.open(bank);
        model::BankDocument& document = editor->document();
        const model::Program source = *document.slot(1);
        const auto answerVariations = [](const char* amount, int count, const char* seed, const char* locks) {
            QTimer::singleShot(0, [=] {
                auto* dialog = qobject_cast<ui::VariationsDialog*>(QApplication::activeModalWidget());
                if (!dialog) return;
                dialog->findChild<QDoubleSpinBox*>(QStringLiteral("variationAmount"))->setValue(QString::fromLatin1(amount).toDouble());
                dialog->findChild<QSpinBox*>(QStringLiteral("variationCount"))->setValue(count);
                dialog->findChild<QLineEdit*>(QStringLiteral("variationSeed"))->setText(QString::fromLatin1(seed));
                dialog->findChild<QLineEdit*>(QStringLiteral("variationLocks"))->setText(QString::fromLatin1(locks));
                dialog->accept();
            });
        };
        editor->selectSlots({1});
        answerVariations("25", 3, "41", "VCF, LFO 1 rate");
        editor->findChild<QAction*>(QStringLiteral("bankVariations"))->trigger();
        QVERIFY(document.slot(0) && document.slot(2));
        model::ParameterLocks locks;
        QVERIFY(locks.lock("VCF"));
        QVERIFY(locks.lock("LFO 1 rate"));
        for (std::size_t k = 0; k < 3; ++k) {
            QVERIFY(document.slot(3 + k));
            const model::Program& made = *document.slot(3 + k);
            QCOMPARE(QString::fromStdString(made.name()).trimmed(),
                     QString::fromStdString(model::variationName(source.name(), k + 1)));
            QCOMPARE(model::soundBytesOf(made), model::soundBytesOf(model::mutated(source, {2500}, locks, 41 + k)));
            QCOMPARE(made.number(), std::optional<std::uint8_t>(static_cast<std::uint8_t>(3 + k)));
        }
        QCOMPARE(editor->selectedSlots(), (model::Selection{3, 4, 5}));
        QCOMPARE(editor->statusBar()->currentMessage(),
                 QStringLiteral("3 variations of \u201CProgram 2\u201D (seed 41), in slots 4 to 6."));
        QCOMPARE(document.history().undoText(), std::string("Add variations of 'Program 2'"));
        document.history().undo();
        QVERIFY(!document.slot(3));
        QVERIFY(document.history().isClean());

        // A lock that names nothing is said and makes nothing.
        editor->selectSlots({1});
        answerVariations("25", 2, "1", "Flanger");
        editor->findChild<QAction*>(QStringLiteral("bankVariations"))->trigger();
        QVERIFY(!document.slot(3));
        QCOMPARE(e.messages().size(), std::size_t{1});
        QVERIFY(e.messages().back().text.contains(QStringLiteral("Flanger")));

        // More than the empty slots after it: a new bank editor.
        const qsizetype editors = ui::BankEditorWindow::openEditors().size();
        editor->selectSlots({1});
        answerVariations("10", 126, "5", "");
        editor->findChild<QAction*>(QStringLiteral("bankVariations"))->trigger();
        QCOMPARE(ui::BankEditorWindow::openEditors().size(), editors + 1);
        QVERIFY(ui::BankEditorWindow::openEditors().back()->document().slot(125));
        QVERIFY(!document.slot(3));

        editor->selectSlots({0, 2});
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<ui::BlendDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            dialog->findChild<QSlider*>(QStringLiteral("blendSlider"))->setValue(250);
            dialog->accept();
        });
        editor->findChild<QAction*>(QStringLiteral("bankBlend"))->trigger();
        QVERIFY(document.slot(3));
        QCOMPARE(model::soundBytesOf(*document.slot(3)),
                 model::soundBytesOf(model::blended(*document.slot(0), *document.slot(2), {250, 1000}, {})));
        QCOMPARE(document.history().undoText(), std::string("Add blend of 'Program 1' and 'Program 3'"));

        editor->selectSlots({3});
        editor->findChild<QAction*>(QStringLiteral("bankStarInLibrary"))->trigger();
        QVERIFY(library::Library(e.app.libraryFile, library::Access::ReadOnly)
                    .marksOf(document.slot(3)->fingerprints().sound)
                    .favourite);
        QCOMPARE(testing::readFile(bank), before);
        e.seams.messages->unsavedAnswer = ui::MessageDisplay::Unsaved::Discard;
        for (ui::BankEditorWindow* open : ui::BankEditorWindow::openEditors()) open->close();
    }
};

QTEST_MAIN(BankEditorTest)
#include "bank_editor_test.moc"
