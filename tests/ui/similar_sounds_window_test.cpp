// SPDX-License-Identifier: MIT
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>
#include <QTableView>

#include "library/adding.h"
#include "support/library_search.h"
#include "support/window_fixture.h"
#include "ui/bank_editor_window.h"
#include "ui/library_window.h"
#include "ui/program_clipboard.h"
#include "ui/similar_sounds_window.h"

using namespace orbelune;
using testing::Bytes;
using testing::WindowFixture;

namespace {

// Pads: the category the list shows.
Bytes quietProgram(std::uint8_t number, std::string_view name,
                   std::initializer_list<std::pair<std::size_t, std::uint8_t>> settings = {}) {
    // With no settings given, two programs differ only in number and name, as Base and Base Copy
    // do.
    return testing::programOfSettings(number, name, settings, 2);
}

// Writes the sound files but leaves indexing to addToTheLibrary(), because one test needs the
// library to be absent. A test that expects results must call that before it starts a search. The
// helpers are static and take the window they work on, since the search can be opened over a
// library window or a bank editor.
struct SoundsLike : WindowFixture {
    SoundsLike() {
        // Only the path is set here; no index is made until addToTheLibrary() runs.
        app.libraryFile = folder.path() / "library.sqlite3";
        std::filesystem::create_directories(folder.path() / "sounds");
        // Darker and Synced each change one setting of Base, by different distances, which gives
        // the results a fixed order.
        bank = folder.write("sounds/bank.syx",
                            testing::joined({quietProgram(0, "Base"), quietProgram(1, "Darker", {{39, 51}}),
                                             quietProgram(2, "Synced", {{3, 1}})}));
        folder.write("sounds/copy.syx", quietProgram(7, "Base Copy"));
    }

    // The index lives only for this call, so it is closed before a window searches the same file.
    void addToTheLibrary() {
        library::Library index(app.libraryFile);
        (void)add(index, {folder.path() / "sounds"});
    }

    // The window the action opened over `over`, once its search is done.
    static ui::SimilarSoundsWindow* opened(QWidget* over) {
        ui::SimilarSoundsWindow* similar = nullptr;
        // The lambda takes the bare return that the macro makes on failure. A window that never
        // appears therefore comes back as null, and callers check for that.
        [&] { QTRY_VERIFY((similar = over->findChild<ui::SimilarSoundsWindow*>()) != nullptr); }();
        // The search may have ended already, and then no further signal would come to wait for.
        if (similar && similar->searching()) {
            QSignalSpy searched(similar, &ui::SimilarSoundsWindow::searched);
            [&] { QVERIFY(searched.wait(10000)); }();
        }
        return similar;
    }

    // Gives the displayed text of one column in row order, so a comparison checks the sorting as
    // well as the contents.
    static QStringList column(ui::SimilarSoundsWindow* similar, int which) {
        QStringList texts;
        for (int r = 0; r < similar->model()->rowCount(); ++r) {
            texts << similar->model()->index(r, which).data().toString().trimmed();
        }
        return texts;
    }

    // The bank file inside the indexed folder. Opening this same path in an editor is what lets a
    // slot be matched with the library's own entry for it.
    std::filesystem::path bank;
};

}  // namespace

class SimilarSoundsWindowTest : public QObject {
    Q_OBJECT

private slots:
    void listsTheLibrarysNearestSoundsFromTheLibraryWindow() {
        SoundsLike s;
        s.addToTheLibrary();
        s.control<QAction>("LibraryOpen")->trigger();
        auto* library = s.window.findChild<ui::LibraryWindow*>(QStringLiteral("libraryWindow"));
        QVERIFY(library);
        // Three programs from the bank and one from the copy make four rows.
        QTRY_COMPARE_WITH_TIMEOUT(library->model()->rowCount(), 4, 10000);
        auto* table = library->findChild<QTableView*>(QStringLiteral("programTable"));
        int base = -1;
        for (int r = 0; r < library->model()->rowCount(); ++r) {
            // The whole trimmed name is compared, so "Base Copy" doesn't count as Base.
            if (library->model()->index(r, ui::LibraryWindow::NameColumn).data().toString().trimmed() == "Base") base = r;
        }
        QVERIFY(base >= 0);
        // The action works from the table's current row, so this has to come before the trigger.
        table->setCurrentIndex(library->model()->index(base, 0));
        library->findChild<QAction*>(QStringLiteral("librarySoundsLikeThis"))->trigger();

        ui::SimilarSoundsWindow* similar = SoundsLike::opened(library);
        QVERIFY(similar && similar->isVisible());
        QCOMPARE(similar->windowTitle(), QStringLiteral("Sounds like \u201CBase\u201D"));
        // Its copy at 0, then by distance; the program itself is left out.
        QCOMPARE(SoundsLike::column(similar, ui::NearSoundsModel::NameColumn),
                 QStringList({"Base Copy", "Darker", "Synced"}));
        // Unlike the rows of the near-duplicates window, these rise with distance from the chosen
        // program: 0.0000, 0.0019, 0.0095.
        QCOMPARE(SoundsLike::column(similar, ui::NearSoundsModel::DistanceColumn),
                 QStringList({"0.0000", "0.0019", "0.0095"}));
        QCOMPARE(SoundsLike::column(similar, ui::NearSoundsModel::CategoryColumn), QStringList({"Pad", "Pad", "Pad"}));

        // A row drags onto a bank editor as the program its file holds.
        std::unique_ptr<QMimeData> dragged(similar->model()->mimeData({similar->model()->index(1, 0)}));
        // mimeData() hands the object to its caller, hence the unique_ptr above.
        QVERIFY(dragged);
        // Row 1 is Darker in the order checked above, so exactly that one program must come out of
        // the dragged data.
        const std::optional<std::vector<model::Slot>> programs = ui::slotsOfMime(dragged.get());
        QVERIFY(programs && programs->size() == 1);
        QCOMPARE(QString::fromStdString(programs->front()->name()).trimmed(), QStringLiteral("Darker"));

        // Space without a synth chosen says what to do.
        similar->findChild<QAction*>(QStringLiteral("nearAudition"))->trigger();
        // The fixture keeps the synth settings in its own scratch folder and this test chooses no
        // synth, so the audition ends in this message.
        QCOMPARE(similar->findChild<QLabel*>(QStringLiteral("statusLabel"))->text(),
                 QStringLiteral("Choose the synth in the Synth window first."));
    }

    void leavesOutTheSlotItselfOnlyWhileTheBankIsAsItsFileHoldsIt() {
        SoundsLike s;
        s.addToTheLibrary();
        ui::BankEditorWindow* editor = s.window.openBankEditor(s.bank);
        QVERIFY(editor);
        // Slot 0 is Base. The bank is still as its file holds it, so the library's Base counts as
        // this very slot and is left out.
        editor->selectSlots({0});
        editor->findChild<QAction*>(QStringLiteral("bankSoundsLikeThis"))->trigger();
        ui::SimilarSoundsWindow* similar = SoundsLike::opened(editor);
        QVERIFY(similar);
        QCOMPARE(SoundsLike::column(similar, ui::NearSoundsModel::NameColumn),
                 QStringList({"Base Copy", "Darker", "Synced"}));
        similar->close();
        // opened() takes the first such window it finds under the editor, so the old one has to be
        // gone before the second search.
        QTRY_VERIFY(!editor->findChild<ui::SimilarSoundsWindow*>());

        // Changed since it was opened: the file's program is another one now.
        editor->selectSlots({2});
        // Deletes Synced in the editor only. The index still has it, so it stays in the results
        // below, and slot 0 itself is untouched.
        editor->findChild<QAction*>(QStringLiteral("bankDelete"))->trigger();
        editor->selectSlots({0});
        editor->findChild<QAction*>(QStringLiteral("bankSoundsLikeThis"))->trigger();
        similar = SoundsLike::opened(editor);
        QVERIFY(similar);
        // Base is now listed next to its copy: a change to another slot is enough for the bank to
        // no longer stand for its file.
        QCOMPARE(SoundsLike::column(similar, ui::NearSoundsModel::NameColumn),
                 QStringList({"Base", "Base Copy", "Darker", "Synced"}));
    }

    // A hidden sound is left out of the sounds like one, unless the Library
    // window the search comes from shows hidden sounds.
    void leavesHiddenSoundsOutUnlessTheLibraryWindowShowsThem() {
        SoundsLike s;
        s.addToTheLibrary();
        {
            // The block ends this index's life before the editor's search reads the file.
            library::Library index(s.app.libraryFile);
            library::MarksChange hide;
            // Only this field of the change is set; the mark goes to the sound of the one program
            // named Darker.
            hide.hidden = true;
            (void)index.changeMarks(testing::programsNamed(index, "Darker").at(0).sound, hide);
        }
        ui::BankEditorWindow* editor = s.window.openBankEditor(s.bank);
        QVERIFY(editor);
        editor->selectSlots({0});
        editor->findChild<QAction*>(QStringLiteral("bankSoundsLikeThis"))->trigger();
        ui::SimilarSoundsWindow* similar = SoundsLike::opened(editor);
        QVERIFY(similar);
        // A search from a bank editor has no setting for hidden sounds, so Darker is missing
        // between the two others.
        QCOMPARE(SoundsLike::column(similar, ui::NearSoundsModel::NameColumn), QStringList({"Base Copy", "Synced"}));

        s.control<QAction>("LibraryOpen")->trigger();
        auto* library = s.window.findChild<ui::LibraryWindow*>(QStringLiteral("libraryWindow"));
        QVERIFY(library);
        library->findChild<QCheckBox*>(QStringLiteral("showHidden"))->setChecked(true);
        // Four rows can only be reached with the hidden Darker among them, so this wait shows that
        // the checkbox has taken effect.
        QTRY_COMPARE_WITH_TIMEOUT(library->model()->rowCount(), 4, 10000);
        auto* table = library->findChild<QTableView*>(QStringLiteral("programTable"));
        table->setCurrentIndex(library->model()->index(0, 0));
        // Confirms that row 0 is Base before the action runs, as the expected list below holds
        // only for a search from Base.
        QCOMPARE(library->model()->index(0, ui::LibraryWindow::NameColumn).data().toString().trimmed(), "Base");
        library->findChild<QAction*>(QStringLiteral("librarySoundsLikeThis"))->trigger();
        // Looks under the library window, so the editor's result window, still open, can't be
        // taken for the new one.
        similar = SoundsLike::opened(library);
        QVERIFY(similar);
        QCOMPARE(SoundsLike::column(similar, ui::NearSoundsModel::NameColumn),
                 QStringList({"Base Copy", "Darker", "Synced"}));
    }

    // addToTheLibrary() is left out on purpose: the window must still open, with no rows and a
    // status text that gives the reason.
    void saysWhenThereIsNoLibraryToSearch() {
        SoundsLike s;
        ui::BankEditorWindow* editor = s.window.openBankEditor(s.bank);
        editor->selectSlots({1});
        editor->findChild<QAction*>(QStringLiteral("bankSoundsLikeThis"))->trigger();
        ui::SimilarSoundsWindow* similar = SoundsLike::opened(editor);
        QVERIFY(similar);
        QCOMPARE(similar->model()->rowCount(), 0);
        QVERIFY(similar->findChild<QLabel*>(QStringLiteral("statusLabel"))->text().contains("no library here yet"));
    }
};

QTEST_MAIN(SimilarSoundsWindowTest)
#include "similar_sounds_window_test.moc"
