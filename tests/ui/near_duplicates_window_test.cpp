// SPDX-License-Identifier: MIT
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include "library/adding.h"
#include "support/window_fixture.h"
#include "ui/library_window.h"
#include "ui/near_duplicates_window.h"

using namespace orbelune;
using testing::WindowFixture;

namespace {

// Opens the near-duplicates window from the library window's button, over an index of five
// programs whose distances are known. The fixture writes and indexes its files while it is
// constructed, so openLibrary() can wait for all five rows before a test goes on. The search ends
// through the event loop, so tests call looked() before they read the model with column(). One
// test narrows the result by distance, the other by the library window's search text and
// favourites filter.
struct NearDuplicates : WindowFixture {
    NearDuplicates() {
        // The base class has already built the main window here. The path has to be set before the
        // index below and before LibraryOpen is triggered.
        app.libraryFile = folder.path() / "library.sqlite3";
        // A subfolder of its own keeps the library file out of the folder that is added.
        std::filesystem::create_directories(folder.path() / "sounds");
        // Darker is 0.0019 from Base, Synced 0.0095, and 0.0114 from Darker.
        folder.write("sounds/bank.syx", testing::joined({testing::programOfSettings(0, "Base"),
                                                         testing::programOfSettings(1, "Darker", {{39, 51}}),
                                                         testing::programOfSettings(2, "Synced", {{3, 1}}),
                                                         testing::programOfSettings(3, "Far", {{3, 1}, {14, 2}, {18, 1}, {19, 1}})}));
        // Only the number and the name differ from Base, no setting, which is why this program is
        // expected at 0.0000.
        folder.write("sounds/copy.syx", testing::programOfSettings(7, "Base Copy"));
        // A local object, so this index is gone before the window under test opens the same file.
        library::Library index(app.libraryFile);
        (void)add(index, {folder.path() / "sounds"});
    }

    ui::LibraryWindow* openLibrary() {
        control<QAction>("LibraryOpen")->trigger();
        auto* library = window.findChild<ui::LibraryWindow*>(QStringLiteral("libraryWindow"));
        // QTRY macros leave the function with a bare return on failure, which a function returning
        // a pointer can't have; the lambda takes that return. Five rows are the bank's four
        // programs and the one copy.
        [&] { QTRY_COMPARE_WITH_TIMEOUT(library->model()->rowCount(), 5, 10000); }();
        return library;
    }

    // Waits for the window's look through the search to end.
    static void looked(ui::NearDuplicatesWindow* near) {
        // A search that has already ended would not signal again, and the wait below would time
        // out. No events run between this check and the spy, so the end can't fall between them.
        if (!near->searching()) return;
        QSignalSpy searched(near, &ui::NearDuplicatesWindow::searched);
        QVERIFY(searched.wait(10000));
    }

    // Reads the displayed text in row order, trimmed so that padding doesn't count in the
    // comparisons.
    static QStringList column(ui::NearDuplicatesWindow* near, int which) {
        QStringList texts;
        for (int r = 0; r < near->model()->rowCount(); ++r) {
            texts << near->model()->index(r, which).data().toString().trimmed();
        }
        return texts;
    }
};

}  // namespace

class NearDuplicatesWindowTest : public QObject {
    Q_OBJECT

private slots:
    void groupsTheSearchsNearDuplicatesWithinTheDistanceSet() {
        NearDuplicates n;
        ui::LibraryWindow* library = n.openLibrary();
        QTest::mouseClick(library->findChild<QPushButton*>(QStringLiteral("nearDuplicatesButton")), Qt::LeftButton);
        ui::NearDuplicatesWindow* near = nullptr;
        // The assignment sits inside the condition, so each poll looks again and near is set once
        // the check holds.
        QTRY_VERIFY((near = library->findChild<ui::NearDuplicatesWindow*>()) != nullptr);
        NearDuplicates::looked(near);
        QCOMPARE(near->windowTitle(), QStringLiteral("Near duplicates in the whole library"));
        // Within 0.02: Synced joins through Base; Far is three labelled values from Synced.
        QCOMPARE(NearDuplicates::column(near, ui::NearSoundsModel::NameColumn),
                 QStringList({"Base", "Darker", "Synced", "Base Copy"}));
        // Distances are from the group's first program, not from the neighbour that links a row:
        // Synced shows 0.0095 from Base, not 0.0114 from Darker. Base Copy at 0.0000 comes last,
        // so rows are not sorted by distance.
        QCOMPARE(NearDuplicates::column(near, ui::NearSoundsModel::DistanceColumn),
                 QStringList({"0.0000", "0.0019", "0.0095", "0.0000"}));
        QCOMPARE(NearDuplicates::column(near, ui::NearSoundsModel::GroupColumn), QStringList({"1", "1", "1", "1"}));

        // At 0.005 Darker (0.0019) stays and Synced (0.0095 from its nearest) drops out.
        // setValue() rounds to the box's decimals, so this step needs at least three of them.
        near->findChild<QDoubleSpinBox*>(QStringLiteral("nearWithin"))->setValue(0.005);
        QTest::mouseClick(near->findChild<QPushButton*>(QStringLiteral("findButton")), Qt::LeftButton);
        // Said at once; the look's end comes through the window's events.
        QCOMPARE(near->findChild<QLabel*>(QStringLiteral("statusLabel"))->text(),
                 QStringLiteral("Comparing every sound with every other\u2026"));
        NearDuplicates::looked(near);
        QCOMPARE(NearDuplicates::column(near, ui::NearSoundsModel::NameColumn),
                 QStringList({"Base", "Darker", "Base Copy"}));
        // The 5 counts the programs compared, not the three left in the group.
        QCOMPARE(near->findChild<QLabel*>(QStringLiteral("statusLabel"))->text(),
                 QStringLiteral("1 group of near duplicates among the 5 programs, each program's distance from its "
                                "group's first; Space plays one, a drag puts it in a bank editor."));
    }

    void looksOnlyAmongWhatTheLibraryWindowFinds() {
        NearDuplicates n;
        ui::LibraryWindow* library = n.openLibrary();
        QTest::keyClicks(library->findChild<QLineEdit*>(QStringLiteral("searchField")), "Base");
        // The list follows the typed text through events; two rows show that it has caught up
        // before the button is clicked.
        QTRY_COMPARE_WITH_TIMEOUT(library->model()->rowCount(), 2, 10000);
        QTest::mouseClick(library->findChild<QPushButton*>(QStringLiteral("nearDuplicatesButton")), Qt::LeftButton);
        ui::NearDuplicatesWindow* near = nullptr;
        QTRY_VERIFY((near = library->findChild<ui::NearDuplicatesWindow*>()) != nullptr);
        NearDuplicates::looked(near);
        QCOMPARE(near->windowTitle(), QStringLiteral("Near duplicates in \u201CBase\u201D"));
        // Darker is near enough to Base to join it, but its name doesn't match the search, so it
        // must not appear.
        QCOMPARE(NearDuplicates::column(near, ui::NearSoundsModel::NameColumn), QStringList({"Base", "Base Copy"}));
        near->close();
        // Waits until the closed window is really gone; otherwise the next findChild() could
        // return it instead of the new one.
        QTRY_VERIFY(!library->findChild<ui::NearDuplicatesWindow*>());

        // The title names every filter of the search.
        library->findChild<QCheckBox*>(QStringLiteral("favouritesOnly"))->setChecked(true);
        QTRY_VERIFY_WITH_TIMEOUT(!library->model()->reading(), 10000);
        QTest::mouseClick(library->findChild<QPushButton*>(QStringLiteral("nearDuplicatesButton")), Qt::LeftButton);
        QTRY_VERIFY((near = library->findChild<ui::NearDuplicatesWindow*>()) != nullptr);
        NearDuplicates::looked(near);
        QCOMPARE(near->windowTitle(), QStringLiteral("Near duplicates in \u201CBase\u201D, favourites"));
        // No program here was marked as a favourite, so the search finds nothing and the window
        // opens with an empty list.
        QCOMPARE(near->model()->rowCount(), 0);
    }
};

QTEST_MAIN(NearDuplicatesWindowTest)
#include "near_duplicates_window_test.moc"
