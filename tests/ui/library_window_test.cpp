// SPDX-License-Identifier: MIT
#include <QElapsedTimer>
#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QTabWidget>
#include <QScrollBar>
#include <QSplitter>
#include <QSignalSpy>
#include <QTimer>
#include <QTableView>
#include <cstdlib>

#include "library/sqlite.h"
#include "support/damaged_library.h"
#include "support/library_search.h"
#include "model/program.h"
#include "support/window_fixture.h"
#include "ui/bank_editor_window.h"
#include "ui/export_names_dialog.h"
#include "ui/library_window.h"

using namespace orbelune;
using testing::Bytes;
using testing::WindowFixture;

namespace {

// Builds one program record. The sound number decides which programs the library takes as the same
// sound, whatever their names: Glass Pad and Pad Again are both made with 1 and so are duplicates,
// while Brass Stab, made with 2, has no twin.
Bytes program(std::uint8_t sound, std::string_view name) {
    return testing::withSound(testing::programRecord(2, 9, 0, name), sound);
}

// The fixture the tests start from: a library file path, and a sounds folder with two files
// holding three programs. A test calls open(), then mostly addSounds(), and works on the window
// from there. The helpers that start a query or a scan wait for its end, so a test can compare
// rows straight after them.
struct Librarian : WindowFixture {
    Librarian() {
        // The library stands beside the sounds folder, not in it. Tests that open a
        // library::Library themselves use this same path, and so see the file the window works on.
        app.libraryFile = folder.path() / "library.sqlite3";
        // The scan has to go down into a subfolder to find the third program.
        std::filesystem::create_directories(folder.path() / "sounds" / "more");
        // Categories as the synth stores them: Pad (2) and Stab (6).
        folder.write("sounds/bank.syx", testing::joined({testing::withCategory(program(1, "Glass Pad"), 2),
                                                         testing::withCategory(program(2, "Brass Stab"), 6)}));
        // The same sound and category as Glass Pad under another name. The tests of duplicates,
        // shared marks and the "no parameter differs" comparison rest on this pair.
        folder.write("sounds/more/pad again.syx", testing::withCategory(program(1, "Pad Again"), 2));
    }

    // Opens the window through the main window's action, as a user would, and returns once its
    // first query has answered. On a new library that answer has no rows.
    ui::LibraryWindow* open() {
        control<QAction>("LibraryOpen")->trigger();
        auto* library = window.findChild<ui::LibraryWindow*>(QStringLiteral("libraryWindow"));
        shown(library);
        return library;
    }

    QTableView* table(ui::LibraryWindow* library) {
        return library->findChild<QTableView*>(QStringLiteral("programTable"));
    }

    // Waits until the newest query's rows, or its failure, are in.
    static void shown(ui::LibraryWindow* library) {
        // Both spies start empty, so only signals sent from here on count. Call this before the
        // event loop has had a chance to deliver the awaited rows, or the wait runs into its
        // timeout.
        QSignalSpy rows(library->model(), &ui::LibraryModel::rowsShown);
        QSignalSpy failed(library->model(), &ui::LibraryModel::failed);
        QTRY_VERIFY_WITH_TIMEOUT(!rows.isEmpty() || !failed.isEmpty(), 10000);
    }

    // Types into the search field and waits for what it finds.
    static void search(ui::LibraryWindow* library, const char* text) {
        // Made before the first key, so that no answer can be missed.
        QSignalSpy rows(library->model(), &ui::LibraryModel::rowsShown);
        // The keys are added to whatever the field already holds; nothing is cleared first.
        QTest::keyClicks(library->findChild<QLineEdit*>(QStringLiteral("searchField")), text);
        QTRY_VERIFY_WITH_TIMEOUT(!rows.isEmpty(), 10000);
        // Every key ran its own query: the last one's rows are the ones kept.
        QTRY_COMPARE_WITH_TIMEOUT(library->model()->query().text, std::string(
            library->findChild<QLineEdit*>(QStringLiteral("searchField"))->text().toStdString()), 10000);
        // The newest query being in place does not mean its rows have arrived. Only when nothing
        // is being read any more can the caller compare the table.
        QTRY_VERIFY_WITH_TIMEOUT(!library->model()->reading(), 10000);
    }

    // The table's column, top to bottom, as shown.
    QStringList column(ui::LibraryWindow* library, int which) {
        // Reads from the model, not from the painted view, so rows scrolled out of sight are
        // included. Names come padded with spaces to 16 characters, and tests must compare them
        // that way.
        QStringList texts;
        const ui::LibraryModel* model = library->model();
        for (int r = 0; r < model->rowCount(); ++r) texts << model->index(r, which).data().toString();
        return texts;
    }

    // Edits the name as the user does: the view hands it to the model.
    static void editName(ui::LibraryWindow* library, int row, const QString& name) {
        // The result of setData is dropped; tests judge a rename by the messages, the files and
        // the rows that follow.
        library->model()->setData(library->model()->index(row, ui::LibraryWindow::NameColumn), name, Qt::EditRole);
    }

    // Selects the rows as a click and a Ctrl+click do.
    void select(ui::LibraryWindow* library, std::initializer_list<int> rows) {
        // Replaces the earlier selection. Only the selection changes, not the current index, so
        // tests of actions that work on the current row call setCurrentIndex instead.
        QItemSelectionModel* selection = table(library)->selectionModel();
        selection->clearSelection();
        for (const int row : rows) {
            selection->select(library->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }

    // Gives the first row with exactly this name, padding included, or -1 when there is none. Row
    // numbers hold only until the next query, so look them up again after a change.
    int rowNamed(ui::LibraryWindow* library, const QString& name) {
        const QStringList names = column(library, ui::LibraryWindow::NameColumn);
        return static_cast<int>(names.indexOf(name));
    }

    // Adds the sounds folder through the button and its folder dialog.
    void addSounds(ui::LibraryWindow* library) {
        // The spy must exist before the click that starts the scan.
        QSignalSpy finished(library, &ui::LibraryWindow::scanFinished);
        // The answer is set before the click, because the folder dialog asks for it while the
        // click is being handled.
        answer({folder.path() / "sounds"});
        QTest::mouseClick(library->findChild<QPushButton*>(QStringLiteral("addFolderButton")), Qt::LeftButton);
        // The scan outlasts the click: it is still running when the click returns, and its end is
        // told by scanFinished.
        QVERIFY(library->scanning());
        QVERIFY(finished.wait(20000));
        QVERIFY(!library->scanning());
        // The end of the scan is not yet the new rows; the table reads them with a query of its
        // own, which is waited for here.
        shown(library);
    }
};

}  // namespace

// Drives the library window end to end: each test builds its own Librarian, acts through widgets,
// actions or the model, and then checks the table, the status label, the messages, or the files
// and the library on disk. Because queries answer through the event loop, a test either makes its
// spy before the action or retries the comparison until a timeout.
class LibraryWindowTest : public QObject {
    Q_OBJECT

private slots:
    // The check after an add finds what another program changed behind the
    // library's back, and the window says it with what to do.
    void saysADamagedLibraryAfterAnAdd() {
        Librarian l;
        auto* library = l.open();
        l.addSounds(library);
        auto* damage = library->findChild<QLabel*>(QStringLiteral("damageLabel"));
        // The first add ends with its check too, and that must leave the label hidden; otherwise
        // the later check of its visibility would prove nothing.
        QVERIFY(damage && !damage->isVisible());
        // The zeros have the same length as the sounds they replace, so only the content is wrong
        // and no size gives it away.
        testing::changeBehindItsBack(l.folder.path() / "library.sqlite3",
                                     "UPDATE packed_sounds SET sounds = zeroblob(length(sounds))");
        // Adding the same folder again indexes nothing, as the status below says with 2 unchanged,
        // but it still ends with the check.
        l.addSounds(library);
        QVERIFY(damage->isVisible());
        QVERIFY2(damage->text().startsWith("The library is damaged: the packed sounds of "), qPrintable(damage->text()));
        // Two findings come from the one change: the first is spelled out, the rest only counted
        // as "1 more".
        QVERIFY2(damage->text().contains(" are not its programs' sounds: a search for similar sounds measures the "
                                         "wrong ones, and 1 more. Quit Orbelune and run 'orbelune-cli library check "
                                         "--repair'"),
                 qPrintable(damage->text()));
        // The add itself went as it went.
        QCOMPARE(library->findChild<QLabel*>(QStringLiteral("statusLabel"))->text(),
                 QStringLiteral("0 files indexed (0 programs), 2 unchanged, 0 dropped, 0 refused"));
    }

    void addsAFolderAndSearchesIt() {
        Librarian l;
        auto* library = l.open();
        QVERIFY(library && library->isVisible());
        l.addSounds(library);
        // bank.syx gives two programs and the file in the subfolder one, hence 2 files and 3
        // programs.
        QCOMPARE(library->findChild<QLabel*>(QStringLiteral("statusLabel"))->text(),
                 QStringLiteral("2 files indexed (3 programs), 0 unchanged, 0 dropped, 0 refused"));
        QCOMPARE(library->model()->rowCount(), 3);
        // The count may come after the rows, so it is waited for rather than compared at once.
        QTRY_COMPARE(library->findChild<QLabel*>(QStringLiteral("countLabel"))->text(), QStringLiteral("3 programs"));

        // Upper case finds both names, and the word may stand first, as in Pad Again, or last, as
        // in Glass Pad.
        l.search(library, "PAD");
        QCOMPARE(l.column(library, ui::LibraryWindow::NameColumn),
                 QStringList({"Glass Pad       ", "Pad Again       "}));
        QCOMPARE(l.column(library, ui::LibraryWindow::BankColumn), QStringList({"C", "C"}));
        QCOMPARE(l.column(library, ui::LibraryWindow::PositionColumn), QStringList({"1", "1"}));
    }

    void filtersByCategory() {
        Librarian l;
        auto* library = l.open();
        l.addSounds(library);
        // This also fixes the unsorted order the other tests rely on: row 0 is Glass Pad, row 1
        // Brass Stab and row 2 Pad Again.
        QCOMPARE(l.column(library, ui::LibraryWindow::CategoryColumn), QStringList({"Pad", "Stab", "Pad"}));
        auto* filter = library->findChild<QComboBox*>(QStringLiteral("categoryFilter"));
        QCOMPARE(filter->count(), 18);
        // One spy serves all the filter changes: wait() returns on the next signal, however many
        // were recorded before.
        QSignalSpy rows(library->model(), &ui::LibraryModel::rowsShown);
        filter->setCurrentText(QStringLiteral("Stab"));
        QVERIFY(rows.wait(10000));
        QCOMPARE(l.column(library, ui::LibraryWindow::NameColumn), QStringList({"Brass Stab      "}));
        filter->setCurrentText(QStringLiteral("Bass"));
        // A query that finds nothing still sends rowsShown, so an empty table can be waited for
        // like any other.
        QVERIFY(rows.wait(10000));
        QCOMPARE(library->model()->rowCount(), 0);
        // With the search: both must hold.
        filter->setCurrentText(QStringLiteral("Pad"));
        QVERIFY(rows.wait(10000));
        l.search(library, "again");
        QCOMPARE(l.column(library, ui::LibraryWindow::NameColumn), QStringList({"Pad Again       "}));
    }

    void showsTheSelectedProgramsParameters() {
        Librarian l;
        auto* library = l.open();
        l.addSounds(library);
        ui::ParameterPanel* panel = library->parameters();
        QVERIFY(panel->visibleParameters().isEmpty());
        l.select(library, {l.rowNamed(library, QStringLiteral("Glass Pad       "))});
        QCOMPARE(panel->title(), QStringLiteral("\u201CGlass Pad\u201D"));
        // The same bytes that were written to bank.syx, parsed here, so the expected values follow
        // the test record instead of being repeated as numbers.
        const model::Program glass =
            model::Program::fromMessage(testing::withCategory(program(1, "Glass Pad"), 2));
        const QStringList shown = panel->visibleParameters();
        QCOMPARE(shown.size(), 245);
        // Each line reads section, parameter, data byte offset and value. For the category the
        // value is followed by its name, as in "240/2 (Pad)".
        QCOMPARE(shown.front(), QStringLiteral("LFO 1/LFO 1 rate/0/%1").arg(*glass.dataByte(0)));
        QVERIFY(shown.contains(QStringLiteral("VCF/VCF cutoff/39/%1").arg(*glass.dataByte(39))));
        QVERIFY(shown.contains(QStringLiteral("Category/Category/240/2 (Pad)")));

        auto* filter = panel->findChild<QLineEdit*>(QStringLiteral("parameterFilter"));
        QTest::keyClicks(filter, "CUTOFF");
        // The filter ignores case and finds the word anywhere in a parameter's name. The order is
        // the panel's own and not that of the offsets: 44 stands before 40, since the VCF section
        // comes before the HPF one.
        QCOMPARE(panel->visibleParameters(),
                 QStringList({QStringLiteral("VCF/VCF cutoff/39/%1").arg(*glass.dataByte(39)),
                              QStringLiteral("VCF/VCF pitch bend to cutoff/44/%1").arg(*glass.dataByte(44)),
                              QStringLiteral("HPF/HPF cutoff/40/%1").arg(*glass.dataByte(40))}));
        // A section's name shows all of it.
        filter->setText(QStringLiteral("mod matrix 8"));
        QCOMPARE(panel->visibleParameters().size(), 3);
    }

    void comparesTwoSelectedPrograms() {
        Librarian l;
        auto* library = l.open();
        l.addSounds(library);
        ui::ParameterPanel* panel = library->parameters();
        // Brass Stab is selected first on purpose: the title and the values must follow the order
        // of the table's rows, where Glass Pad stands above it, and not the order of the clicks.
        l.select(library, {l.rowNamed(library, QStringLiteral("Brass Stab      ")),
                           l.rowNamed(library, QStringLiteral("Glass Pad       "))});
        QVERIFY2(panel->title().startsWith(QStringLiteral("\u201CGlass Pad\u201D and \u201CBrass Stab\u201D: ")),
                 qPrintable(panel->title()));
        const QStringList shown = panel->visibleParameters();
        // In a comparison the last two fields are the two values in the title's order, here Pad
        // for Glass Pad and Stab for Brass Stab.
        QVERIFY2(shown.contains(QStringLiteral("Category/Category/240/Pad/Stab")), qPrintable(shown.join("\n")));
        // The number in the title has to agree with the lines listed, so it is taken from the list
        // and not written out.
        QVERIFY(panel->title().endsWith(QStringLiteral(": %1 parameters differ.").arg(shown.size())));
        // The same sound under two names: nothing differs.
        l.select(library, {l.rowNamed(library, QStringLiteral("Glass Pad       ")),
                           l.rowNamed(library, QStringLiteral("Pad Again       "))});
        QVERIFY(panel->title().endsWith(QStringLiteral(": no parameter differs.")));
        QVERIFY(panel->visibleParameters().isEmpty());
        // With three rows there is no pair to compare, and the panel lists nothing.
        l.select(library, {0, 1, 2});
        QVERIFY(panel->visibleParameters().isEmpty());
    }

    void showsTheDuplicateGroups() {
        Librarian l;
        auto* library = l.open();
        l.addSounds(library);
        QSignalSpy rows(library->model(), &ui::LibraryModel::rowsShown);
        library->findChild<QPushButton*>(QStringLiteral("duplicatesButton"))->click();
        QVERIFY(rows.wait(10000));
        // The group column is what tells the sets of equal sounds apart, so it must be visible in
        // this view.
        QVERIFY(!l.table(library)->isColumnHidden(ui::LibraryWindow::GroupColumn));
        // Both rows carry group 1 because their sound is the same. Brass Stab has no equal and
        // drops out of the table.
        QCOMPARE(l.column(library, ui::LibraryWindow::GroupColumn), QStringList({"1", "1"}));
        QCOMPARE(l.column(library, ui::LibraryWindow::NameColumn),
                 QStringList({"Glass Pad       ", "Pad Again       "}));
        // The search narrows the duplicates too.
        l.search(library, "again");
        QCOMPARE(l.column(library, ui::LibraryWindow::NameColumn), QStringList({"Pad Again       "}));
    }

    void renamesIntoACopyAndIndexesIt() {
        Librarian l;
        auto* library = l.open();
        l.addSounds(library);
        // Kept to show at the end that the rename left the source file as it was, byte for byte.
        const Bytes original = testing::readFile(l.folder.path() / "sounds" / "bank.syx");
        const auto copy = l.folder.path() / "renamed.syx";
        // Set before the edit, since handing the name to the model asks at once where the copy
        // goes.
        l.answer({copy});
        const int row = l.rowNamed(library, "Brass Stab      ");
        QSignalSpy rows(library->model(), &ui::LibraryModel::rowsShown);
        l.editName(library, row, "Big Brass");
        // The new rows come from the copy being indexed; without this wait the row lookups below
        // would see the old table.
        QVERIFY(rows.wait(10000));

        // The proposal is built from the source file's name, bank.syx giving bank-renamed.syx. The
        // answer given above is another name, and the copy goes there.
        QCOMPARE(l.seams.prompts->calls.back().proposedName, QStringLiteral("bank-renamed.syx"));
        QVERIFY(l.showedOnly({"Success!", "Everything OK!\nProgram renamed successfully", 1}));
        QCOMPARE(testing::readFile(l.folder.path() / "sounds" / "bank.syx"), original);
        const Bytes written = testing::readFile(copy);
        // Skips the first program of the bank: Brass Stab was the second, so the new name must
        // stand in the record that begins at byte 291, padded to 16 characters.
        QCOMPARE(model::Program::fromMessage(std::span(written).subspan(291)).name(), std::string("Big Brass       "));
        // The old row stays beside the new one, because the source file is still in the library
        // and still holds the old name.
        QVERIFY(l.rowNamed(library, "Big Brass       ") >= 0);
        QVERIFY(l.rowNamed(library, "Brass Stab      ") >= 0);
    }

    // At first a name shows on one line; the size, the columns and the panes
    // the user left are the window's the next time.
    void opensAtASizeThatShowsNamesAndRemembersItsLayout() {
        Librarian l;
        auto* library = l.open();
        QTableView* table = l.table(library);
        QVERIFY(!table->wordWrap());
        // The sample text has 16 characters, the full length of a name, so a column wider than it
        // shows such a name without cutting it.
        QVERIFY(table->columnWidth(ui::LibraryWindow::NameColumn) >
                table->fontMetrics().horizontalAdvance(QStringLiteral("Brass Strings 12")));
        // The window may refuse to become as narrow as asked, so the size it really took is read
        // back and compared later; the height is expected to be exact.
        library->resize(640, 420);
        // As narrow as its tool row lets it be.
        const QSize left = library->size();
        QCOMPARE(left.height(), 420);
        table->setColumnWidth(ui::LibraryWindow::CategoryColumn, 173);
        auto* panes = library->findChild<QSplitter*>(QStringLiteral("librarySplitter"));
        panes->setSizes({400, 200});
        // Read back as well, because a splitter fits the sizes it is given to the room it has.
        const QList<int> sizes = panes->sizes();
        // The window is closed before the next one is built, so the layout must have been stored
        // by then.
        library->close();

        // A second window on the same services and library file. It knows nothing of the first
        // one, so a matching size, column or pane can only come from what was remembered.
        ui::LibraryWindow again(l.window.services(), l.app.libraryFile);
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        QCOMPARE(again.size(), left);
        auto* table2 = again.findChild<QTableView*>(QStringLiteral("programTable"));
        QCOMPARE(table2->columnWidth(ui::LibraryWindow::CategoryColumn), 173);
        QCOMPARE(again.findChild<QSplitter*>(QStringLiteral("librarySplitter"))->sizes(), sizes);
        // Nothing remembered: the first size.
        l.app.windowSettingsFile.clear();
        // Not shown: the size it has right after construction is the one compared.
        ui::LibraryWindow first(l.window.services(), l.app.libraryFile);
        QVERIFY(first.size() != left);
    }

    void starsASoundAndTakesItBack() {
        Librarian l;
        auto* library = l.open();
        l.addSounds(library);
        const int glass = l.rowNamed(library, "Glass Pad       ");
        QVERIFY(glass >= 0);
        // The favourite action works on the current row, so the row is made current and not merely
        // selected.
        l.table(library)->setCurrentIndex(library->model()->index(glass, 0));
        QSignalSpy shown(library->model(), &ui::LibraryModel::rowsShown);
        library->findChild<QAction*>(QStringLiteral("libraryToggleFavourite"))->trigger();
        // Giving a star makes the table read again; the stars are compared only once that reading
        // is over.
        QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty() && !library->model()->reading(), 10000);
        // The star is the sound's: its copy in another file has it too.
        const auto starOf = [&](const char* name) {
            // Looks the row up by name at each call, as a new reading may have moved it.
            return library->model()->index(l.rowNamed(library, name), ui::LibraryWindow::StarColumn).data().toString();
        };
        QTRY_COMPARE(starOf("Glass Pad       "), QStringLiteral("\u2605"));
        QCOMPARE(starOf("Pad Again       "), QStringLiteral("\u2605"));
        QCOMPARE(starOf("Brass Stab      "), QString());

        library->findChild<QCheckBox*>(QStringLiteral("favouritesOnly"))->setChecked(true);
        // One star was given, but the filter keeps two rows: Glass Pad and Pad Again share the
        // sound that carries it.
        QTRY_COMPARE_WITH_TIMEOUT(library->model()->rowCount(), 2, 10000);
        library->findChild<QCheckBox*>(QStringLiteral("favouritesOnly"))->setChecked(false);
        QTRY_COMPARE_WITH_TIMEOUT(library->model()->rowCount(), 3, 10000);

        // Ctrl+Z in the Library window takes the star back.
        library->findChild<QAction*>(QStringLiteral("libraryUndoMarks"))->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(starOf("Glass Pad       "), QString(), 10000);
        QCOMPARE(library->findChild<QLabel*>(QStringLiteral("statusLabel"))->text(),
                 QStringLiteral("The marks of \u201CGlass Pad\u201D are as they were."));
        // Only one change was made, so a second undo finds nothing and says so instead of failing
        // silently.
        library->findChild<QAction*>(QStringLiteral("libraryUndoMarks"))->trigger();
        QCOMPARE(library->findChild<QLabel*>(QStringLiteral("statusLabel"))->text(),
                 QStringLiteral("No marks changed here to undo."));
    }

    void editsTheTagsAndNoteOfTheSelectedSound() {
        Librarian l;
        auto* library = l.open();
        l.addSounds(library);
        auto* tags = library->findChild<QLineEdit*>(QStringLiteral("tagsField"));
        auto* note = library->findChild<QLineEdit*>(QStringLiteral("noteField"));
        // Without a selection there is no sound to mark, and the field cannot be typed in.
        QVERIFY(!tags->isEnabled());
        l.select(library, {l.rowNamed(library, "Glass Pad       ")});
        QVERIFY(tags->isEnabled());
        // The input has an empty entry and uneven spaces. What is kept, as checked below, is
        // trimmed, without the empty entry and sorted regardless of case: "gig, Warm, Ölig".
        tags->setText(QStringLiteral("Warm, \u00D6lig,  , gig"));
        // setText does not send editingFinished, so the test sends it, standing in for Return or
        // for leaving the field.
        emit tags->editingFinished();
        note->setText(QStringLiteral("for the encore"));
        emit note->editingFinished();

        // Its copy in another file shows the same marks.
        l.select(library, {l.rowNamed(library, "Pad Again       ")});
        QCOMPARE(tags->text(), QStringLiteral("gig, Warm, \u00D6lig"));
        QCOMPARE(note->text(), QStringLiteral("for the encore"));
        l.select(library, {l.rowNamed(library, "Brass Stab      ")});
        QCOMPARE(tags->text(), QString());

        // The tag filter, in any case.
        QTest::keyClicks(library->findChild<QLineEdit*>(QStringLiteral("tagFilter")), "WARM");
        // Both programs with the marked sound remain, though the tags were typed for only one of
        // them.
        QTRY_COMPARE_WITH_TIMEOUT(library->model()->rowCount(), 2, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!library->model()->reading(), 10000);

        // A tag that cannot be one is said, and nothing changes.
        l.select(library, {0});
        // One tag with a tab in it turns down the whole line, the three good tags included, and
        // the field goes back to what is stored.
        tags->setText(QStringLiteral("gig, Warm, \u00D6lig, a\tb"));
        emit tags->editingFinished();
        QVERIFY(library->findChild<QLabel*>(QStringLiteral("statusLabel"))->text().contains("is no tag"));
        QCOMPARE(tags->text(), QStringLiteral("gig, Warm, \u00D6lig"));
        // So is a note that holds a control character, shown without it.
        note->setText(QStringLiteral("for the\u0085encore\x1B[2J"));
        emit note->editingFinished();
        QCOMPARE(library->findChild<QLabel*>(QStringLiteral("statusLabel"))->text(),
                 QStringLiteral("\u201Cfor the?encore?[2J\u201D is no note: a note holds no control character."));
        QCOMPARE(note->text(), QStringLiteral("for the encore"));

        // Ctrl+Z takes back the note, then the tags.
        library->findChild<QAction*>(QStringLiteral("libraryUndoMarks"))->trigger();
        // The refused tags and the refused note left no step to undo, so the first undo meets the
        // note, the last change that was accepted.
        QCOMPARE(note->text(), QString());
        library->findChild<QAction*>(QStringLiteral("libraryUndoMarks"))->trigger();
        QCOMPARE(tags->text(), QString());
    }

    void leavesHiddenSoundsOutUnlessShown() {
        Librarian l;
        auto* library = l.open();
        l.addSounds(library);
        {
            // A library of its own on the same file, within a block so that it is closed before
            // the window reads again.
            library::Library index(l.app.libraryFile);
            library::MarksChange hide;
            hide.hidden = true;
            (void)index.changeMarks(testing::programsNamed(index, "Brass").at(0).sound, hide);
        }
        // The mark was changed past the window, so the window has to be told to read again.
        library->refresh();
        // Of the three programs only Brass Stab has the hidden sound, which leaves two.
        QTRY_COMPARE_WITH_TIMEOUT(library->model()->rowCount(), 2, 10000);
        library->findChild<QCheckBox*>(QStringLiteral("showHidden"))->setChecked(true);
        QTRY_COMPARE_WITH_TIMEOUT(library->model()->rowCount(), 3, 10000);
    }

    void aDoubleClickOpensTheFileInItsTab() {
        Librarian l;
        auto* library = l.open();
        l.addSounds(library);
        const int row = l.rowNamed(library, "Pad Again       ");
        // The signal is sent directly, with the index a double click on the file cell would carry.
        emit l.table(library)->doubleClicked(library->model()->index(row, ui::LibraryWindow::FileColumn));
        // The main window names the file without its folders, which shows that it was loaded
        // there.
        QCOMPARE(l.text("gui_loadLabel"), QStringLiteral("pad again.syx"));
    }

    // The file changed after it was added: the row no longer names what
    // stands at its position, and nothing is written.
    // The selected rows' names, in the order shown, as one bank for a DAW.
    void exportsTheSelectedNamesForADaw() {
        Librarian l;
        auto* library = l.open();
        l.addSounds(library);
        QCOMPARE(library->model()->rowCount(), 3);
        // Selected from the bottom up, while the export must list them from the top down: row 0,
        // then row 2.
        l.select(library, {2, 0});
        const auto names = l.folder.path() / "selection.txt";
        l.answer({names});
        // The dialog is modal and holds up the click below until it closes. The timer is therefore
        // set first; it fires in the dialog's own event loop, makes the choices and accepts.
        // Started after the click, it would never get its turn.
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<ui::ExportNamesDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            dialog->findChild<QComboBox*>(QStringLiteral("nameListFormat"))->setCurrentIndex(3);
            // Entry 4, counted from A as 0, is bank E, which is why the lines begin with E-1 and
            // E-2.
            dialog->findChild<QComboBox*>(QStringLiteral("nameListBank0"))->setCurrentIndex(4);
            dialog->accept();
        });
        QTest::mouseClick(library->findChild<QPushButton*>(QStringLiteral("exportNamesButton")), Qt::LeftButton);
        const QStringList shown = l.column(library, ui::LibraryWindow::NameColumn);
        const testing::Bytes written = testing::readFile(names);
        // The numbers count through the exported bank and are not the programs' own positions: Pad
        // Again stands first in its file but is written as E-2, being the second name selected.
        QCOMPARE(QString::fromStdString(std::string(written.begin(), written.end())),
                 QStringLiteral("E-1 %1\nE-2 %2\n").arg(shown[0].trimmed(), shown[2].trimmed()));

        // A text list named as a REAPER bank is asked about; No writes nothing.
        const auto misnamed = l.folder.path() / "selection.reabank";
        // The format chosen below is the text list again, so the ending .reabank does not fit it
        // and the question comes up.
        l.answer({misnamed});
        l.seams.messages->answersYes = false;
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<ui::ExportNamesDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            dialog->findChild<QComboBox*>(QStringLiteral("nameListFormat"))->setCurrentIndex(3);
            dialog->accept();
        });
        QTest::mouseClick(library->findChild<QPushButton*>(QStringLiteral("exportNamesButton")), Qt::LeftButton);
        QVERIFY(!l.seams.messages->asked.empty());
        QCOMPARE(l.seams.messages->asked.back().title, QStringLiteral("Another format's name"));
        QVERIFY(!std::filesystem::exists(misnamed));
    }

    void renamesOnlyTheProgramTheUserSaw() {
        Librarian l;
        auto* library = l.open();
        l.addSounds(library);
        const auto bank = l.folder.path() / "sounds" / "bank.syx";
        // The row is looked up before the file is rewritten, as by a user who still sees the old
        // table.
        const int row = l.rowNamed(library, "Brass Stab      ");
        // The second position now holds High Strings, while the library still lists Brass Stab
        // there. The rename must notice this and not rename the stranger.
        testing::writeFile(bank, testing::joined({program(1, "Glass Pad"), program(3, "High Strings")}));
        const auto copy = l.folder.path() / "renamed.syx";
        l.answer({copy});
        QSignalSpy rows(library->model(), &ui::LibraryModel::rowsShown);
        l.editName(library, row, "Moving Strings");
        // A refused rename still brings new rows, because the changed file is read into the
        // library again.
        QVERIFY(rows.wait(10000));
        QCOMPARE(l.messages().size(), std::size_t{1});
        QCOMPARE(l.messages()[0].title, QStringLiteral("Error"));
        QVERIFY(l.messages()[0].text.contains(QStringLiteral("bank.syx changed since it was added")));
        QVERIFY(!std::filesystem::exists(copy));
        // The table has caught up with the file: the new name is listed and the old one is gone.
        QVERIFY(l.rowNamed(library, "High Strings    ") >= 0);
        QCOMPARE(l.rowNamed(library, "Brass Stab      "), -1);
    }

    // A page at a time: a hundred thousand programs open with one page read;
    // once counted the table has every row, Ctrl+End shows the last ones and
    // the scroll bar tells where the view is, the pages around it read.
    void aLargeLibraryIsReadAPageAtATime() {
        Librarian l;
        {
            // Opening a library makes the file with its tables, and the end of the block closes it
            // again; the statements below need those tables to exist.
            library::Library made(l.app.libraryFile);
        }
        {
            // Writes the rows directly, with no sound files behind them.
            library::Connection db(l.app.libraryFile);
            // The recursion counts from 0 to 99999 inside one transaction. The program number runs
            // from 1 to 128 and starts over: i = 127 gives 128, i = 128 gives 1. Each program gets
            // a sound of its own. The row id of a name carries the file in its upper bits and the
            // position in the lower 32, so position 5 of file 1 becomes 4294967296 + 5 =
            // 4294967301.
            db.execute("BEGIN; INSERT INTO files(id, path, size, mtime, kind) VALUES(1, '/big.syx', 1, 1, 'bank');"
                       "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 99999) "
                       "INSERT INTO programs(file_id, position, bank, number, name, sound, full) "
                       "SELECT 1, i, 0, i % 128 + 1, printf('Sound %06d      ', i), i, i FROM n;"
                       "INSERT INTO program_names(rowid, name) SELECT 1 << 32 | position, name FROM programs; COMMIT;");
        }
        auto* library = l.open();
        auto* model = library->model();
        QTRY_COMPARE_WITH_TIMEOUT(library->findChild<QLabel*>(QStringLiteral("countLabel"))->text(),
                                  QStringLiteral("100000 programs"), 10000);
        // The model reports every row once the count is known, read or not. Row 50000 therefore
        // exists but has no content yet, and nothing is left for the view to fetch in order to
        // learn of more rows.
        QCOMPARE(model->rowCount(), 100000);
        QVERIFY(model->isRead(0));
        QVERIFY(!model->isRead(50000));
        QVERIFY(!model->canFetchMore({}));

        QTableView* table = l.table(library);
        // A table takes its first row as current only on gaining the focus,
        // which a window not yet active gives it later; a key before that
        // moves to the first row, wherever it points.
        library->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(library));
        table->setFocus();
        QTRY_VERIFY(table->currentIndex().isValid());
        QTest::keyClick(table, Qt::Key_End, Qt::ControlModifier);
        // The jump does not wait for the data: row 99999 is current at once, and its name follows
        // when its page has been read.
        QCOMPARE(table->currentIndex().row(), 99999);
        const QModelIndex last = model->index(99999, ui::LibraryWindow::NameColumn);
        QTRY_COMPARE_WITH_TIMEOUT(last.data().toString(), QStringLiteral("Sound 099999      "), 10000);
        // The page before it is read next, before the view scrolls up to it.
        QTRY_VERIFY_WITH_TIMEOUT(model->isRead(99999 - static_cast<int>(ui::LibraryModel::kPageSize)), 10000);
        QScrollBar* bar = table->verticalScrollBar();
        QCOMPARE(bar->value(), bar->maximum());
        // The bar's range is close to the number of rows, so it covers the whole library and not
        // just the pages read so far.
        QVERIFY2(bar->maximum() > 99000, qPrintable(QString::number(bar->maximum())));
        // The middle, by the scroll bar: its rows are read as they show.
        bar->setValue(bar->maximum() / 2);
        // The cell in the top left corner of the view, which gives the first row now visible.
        const QModelIndex middle = table->indexAt(QPoint(1, 1));
        // Half of the scroll range is not exactly half of the rows, because the range leaves out
        // those that fill the last screen; hence the margin.
        QVERIFY(std::abs(middle.row() - 50000) < 1000);
        QTRY_VERIFY_WITH_TIMEOUT(model->isRead(middle.row()), 10000);
        // Position and row are the same number in this library, so the expected name can be built
        // from the row, filled up with zeros to six digits.
        QCOMPARE(middle.siblingAtColumn(ui::LibraryWindow::NameColumn).data().toString(),
                 QStringLiteral("Sound %1      ").arg(middle.row(), 6, 10, QLatin1Char('0')));
        // A row selected, then let go of as the view went elsewhere, is read
        // again when asked for.
        for (int row = 0; row < 100000; row += 10 * static_cast<int>(ui::LibraryModel::kPageSize)) {
            table->scrollTo(model->index(row, ui::LibraryWindow::NameColumn));
            QTRY_VERIFY2_WITH_TIMEOUT(model->isRead(row), qPrintable(QString::number(row)), 10000);
        }
        QVERIFY(!model->isRead(middle.row()));
        // No wait here: program() has to return the right row by itself although its page was
        // dropped.
        QCOMPARE(model->program(middle.row())->position, static_cast<std::size_t>(middle.row()));

        l.search(library, "sound 09999");
        // Six digits beginning with 09999 leave only the last one free: 099990 to 099999, ten
        // names.
        QCOMPARE(l.column(library, ui::LibraryWindow::NameColumn).size(), 10);
        QTRY_COMPARE_WITH_TIMEOUT(library->findChild<QLabel*>(QStringLiteral("countLabel"))->text(),
                                  QStringLiteral("10 programs"), 10000);
        // Sorted by name, descending: a query of its own, the last first.
        QSignalSpy sorted(model, &ui::LibraryModel::rowsShown);
        l.table(library)->sortByColumn(ui::LibraryWindow::NameColumn, Qt::DescendingOrder);
        QVERIFY(sorted.wait(10000));
        // The search still holds, and 099999 is the highest of its ten names.
        QCOMPARE(model->index(0, ui::LibraryWindow::NameColumn).data().toString(), QStringLiteral("Sound 099999      "));
    }

    // A set made in the Sets pane, filled from the table's selection and by
    // a drop of programs, reordered, opened as a bank in set order (a sound
    // no file holds any more left empty and named), sent as the bank asked
    // for after the question that names what it replaces, and deleted.
    void keepsASetAndOpensAndSendsItAsABank() {
        Librarian l;
        auto* library = l.open();
        l.addSounds(library);
        auto* side = library->findChild<QTabWidget*>(QStringLiteral("sidePane"));
        // The pane is brought to the front first, as the fields and buttons used below are on it.
        side->setCurrentWidget(library->findChild<QWidget*>(QStringLiteral("setsPane")));
        auto* chooser = library->findChild<QComboBox*>(QStringLiteral("setChooser"));
        auto* sounds = library->findChild<QListWidget*>(QStringLiteral("setSounds"));
        QCOMPARE(chooser->count(), 0);
        // With no set chosen there is nothing a sound could be added to, so the list takes no
        // input.
        QVERIFY(!sounds->isEnabled());

        auto* newSet = library->findChild<QLineEdit*>(QStringLiteral("newSetField"));
        // A name with a control character makes no set, and is said.
        newSet->setText(QStringLiteral("Gig\t2027"));
        QTest::keyClick(newSet, Qt::Key_Return);
        QCOMPARE(chooser->count(), 0);
        QCOMPARE(library->findChild<QLabel*>(QStringLiteral("statusLabel"))->text(),
                 QStringLiteral("\u201CGig?2027\u201D cannot name a set: a set's name holds no control character."));
        // Looks into the file itself: an empty chooser alone would not show that nothing was
        // stored.
        QVERIFY(library::Library(l.app.libraryFile, library::Access::ReadOnly).sets().empty());
        newSet->clear();
        QTest::keyClicks(newSet, "Gig 2027");
        QTest::keyClick(newSet, Qt::Key_Return);
        QCOMPARE(chooser->currentText(), QStringLiteral("Gig 2027"));
        QVERIFY(sounds->isEnabled());

        l.select(library, {l.rowNamed(library, QStringLiteral("Brass Stab      "))});
        QTest::mouseClick(library->findChild<QPushButton*>(QStringLiteral("addToSetButton")), Qt::LeftButton);
        // Dropped from anywhere that drags programs: here, the table's own drag.
        l.select(library, {l.rowNamed(library, QStringLiteral("Glass Pad       "))});
        // The caller owns what mimeData returns, and the drag events only point to it, so it must
        // live until both have been handled.
        const std::unique_ptr<QMimeData> dragged(library->model()->mimeData(
            {library->model()->index(l.rowNamed(library, QStringLiteral("Glass Pad       ")), 0)}));
        QVERIFY(dragged);
        // A drop is preceded by a drag entering, and both go to the viewport, the widget that
        // receives a view's drag events. The list has to accept the first as well as the second.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(sounds->viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(sounds->viewport(), &drop);
        QVERIFY(drop.isAccepted());
        // An entry's text is its place in the set, two spaces and the name without padding, so a
        // comparison checks order and numbering together.
        const auto listed = [sounds] {
            QStringList texts;
            for (int k = 0; k < sounds->count(); ++k) texts << sounds->item(k)->text();
            return texts;
        };
        // The dropped sound is listed second although it was let go near the top of the list.
        QCOMPARE(listed(), (QStringList{QStringLiteral("1  Brass Stab"), QStringLiteral("2  Glass Pad")}));

        // The action moves the current entry, so the second one is made current before it is
        // called.
        sounds->setCurrentRow(1);
        library->findChild<QAction*>(QStringLiteral("setMoveUp"))->trigger();
        QCOMPARE(listed(), (QStringList{QStringLiteral("1  Glass Pad"), QStringLiteral("2  Brass Stab")}));
        {
            // Opened read-only beside the window, to see that the new order is already stored and
            // not just displayed.
            library::Library kept(l.app.libraryFile, library::Access::ReadOnly);
            const auto inSet = kept.setSounds("Gig 2027");
            QVERIFY(inSet && inSet->size() == 2);
            QCOMPARE(QString::fromStdString(inSet->at(0).name).trimmed(), QStringLiteral("Glass Pad"));
        }

        QTest::mouseClick(library->findChild<QPushButton*>(QStringLiteral("openSetButton")), Qt::LeftButton);
        QCOMPARE(ui::BankEditorWindow::openEditors().size(), qsizetype{1});
        ui::BankEditorWindow* opened = ui::BankEditorWindow::openEditors().back();
        // Slots are counted from 0, entries in the list from 1: slot 0 holds entry 1. Glass Pad
        // comes first because of the move, although it was added last.
        QCOMPARE(QString::fromStdString(opened->document().slot(0)->name()).trimmed(), QStringLiteral("Glass Pad"));
        QCOMPARE(QString::fromStdString(opened->document().slot(1)->name()).trimmed(), QStringLiteral("Brass Stab"));
        // Set before close(), which may ask about a bank that was never saved.
        l.seams.messages->unsavedAnswer = ui::MessageDisplay::Unsaved::Discard;
        QVERIFY(opened->close());

        // Brass Stab's only file now holds another sound: its slot is empty.
        l.folder.write("sounds/bank.syx", testing::joined({program(1, "Glass Pad"), program(7, "Other")}));
        // Entry 1 is bank B: the editor then has bank byte 1, and the question speaks of B-1.
        library->findChild<QComboBox*>(QStringLiteral("sendSetBankLetter"))->setCurrentIndex(1);
        // Emptied so that the count below covers only the question asked by sending.
        l.seams.messages->asked.clear();
        QTest::mouseClick(library->findChild<QPushButton*>(QStringLiteral("sendSetButton")), Qt::LeftButton);
        // The 2 is the sound's place in the set. Its slot stays empty, and nothing moves up to
        // fill it.
        QCOMPARE(library->findChild<QLabel*>(QStringLiteral("statusLabel"))->text(),
                 QStringLiteral("No file holds these sounds any more; their slots are empty: 2 \u201CBrass Stab\u201D"));
        ui::BankEditorWindow* sending = ui::BankEditorWindow::openEditors().back();
        QVERIFY(sending != opened);
        QVERIFY(!sending->document().slot(1));
        QCOMPARE(sending->document().bankByte(), std::uint8_t{1});
        QCOMPARE(l.seams.messages->asked.size(), std::size_t{1});
        QVERIFY2(l.seams.messages->asked[0].text.contains(QStringLiteral("at B-1, replacing what is there")),
                 qPrintable(l.seams.messages->asked[0].text));
        QVERIFY(sending->close());

        l.seams.messages->asked.clear();
        QTest::mouseClick(library->findChild<QPushButton*>(QStringLiteral("deleteSetButton")), Qt::LeftButton);
        QCOMPARE(l.seams.messages->asked.size(), std::size_t{1});
        QCOMPARE(chooser->count(), 0);
        // No value at all for the name means that the set is gone, which is different from a set
        // that is still there without sounds.
        QVERIFY(!library::Library(l.app.libraryFile, library::Access::ReadOnly).setSounds("Gig 2027"));
    }

    // The star is given all the same, and the status says the copy is missing.
    void saysWhenTheCopyOfTheMarksIsNotWritten() {
        Librarian l;
        auto* library = l.open();
        l.addSounds(library);
        // A file where the folder of copies would be stops even root.
        l.folder.write("library.sqlite3.marks", {});
        l.table(library)->setCurrentIndex(library->model()->index(l.rowNamed(library, "Glass Pad       "), 0));
        library->findChild<QAction*>(QStringLiteral("libraryToggleFavourite"))->trigger();
        // Read without waiting: the star and the attempt to write the copy are both done when the
        // action returns.
        const QString status = library->findChild<QLabel*>(QStringLiteral("statusLabel"))->text();
        QVERIFY2(status.startsWith(QStringLiteral("\u201CGlass Pad\u201D is a favourite, and every copy of its sound. "
                                                  "Warning: ")),
                 qPrintable(status));
        // The reason given in the middle is the system's own text for a path that runs through a
        // file instead of a folder.
        QVERIFY2(status.endsWith(QStringLiteral("library.sqlite3.marks: Not a directory: no copy of the marks and sets "
                                                "was written beside the library; the change is in the library all the "
                                                "same.")),
                 qPrintable(status));
        // Reads the star from the library file, so the assurance in the warning is checked against
        // what was really stored.
        library::Library index(l.app.libraryFile, library::Access::ReadOnly);
        QVERIFY(index.marksOf(testing::programsNamed(index, "Glass Pad").at(0).sound).favourite);
    }
};

// Supplies main() with a QApplication, which the widgets need, and runs the private slots one
// after another. The moc file is included below because the Q_OBJECT class is declared in a source
// file and not in a header.
QTEST_MAIN(LibraryWindowTest)
#include "library_window_test.moc"
