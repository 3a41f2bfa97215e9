// SPDX-License-Identifier: MIT
#include <QSignalSpy>
#include <QTableWidget>

#include "support/window_fixture.h"
#include "sysex/sound_data.h"
#include "ui/library_window.h"

using namespace orbelune;
using testing::Bytes;
using testing::WindowFixture;

namespace {

Bytes program(std::uint8_t sound, std::string_view name) {
    return testing::withSound(testing::programRecord(2, 9, 0, name), sound);
}

struct Librarian : WindowFixture {
    Librarian() {
        app.libraryFile = folder.path() / "library.sqlite3";
        std::filesystem::create_directories(folder.path() / "sounds" / "more");
        folder.write("sounds/bank.syx", testing::joined({program(1, "Glass Pad"), program(2, "Brass Stab")}));
        folder.write("sounds/more/pad again.syx", program(1, "Pad Again"));
    }

    ui::LibraryWindow* open() {
        control<QAction>("LibraryOpen")->trigger();
        return window.findChild<ui::LibraryWindow*>(QStringLiteral("libraryWindow"));
    }

    QTableWidget* table(ui::LibraryWindow* library) {
        return library->findChild<QTableWidget*>(QStringLiteral("programTable"));
    }

    // The table's column, top to bottom, as shown.
    QStringList column(ui::LibraryWindow* library, int which) {
        QStringList texts;
        for (int r = 0; r < table(library)->rowCount(); ++r) texts << table(library)->item(r, which)->text();
        return texts;
    }

    int rowNamed(ui::LibraryWindow* library, const QString& name) {
        const QStringList names = column(library, ui::LibraryWindow::NameColumn);
        return static_cast<int>(names.indexOf(name));
    }

    // Adds the sounds folder through the button and its folder dialog.
    void addSounds(ui::LibraryWindow* library) {
        QSignalSpy finished(library, &ui::LibraryWindow::scanFinished);
        answer({folder.path() / "sounds"});
        QTest::mouseClick(library->findChild<QPushButton*>(QStringLiteral("addFolderButton")), Qt::LeftButton);
        QVERIFY(library->scanning());
        QVERIFY(finished.wait(20000));
        QVERIFY(!library->scanning());
    }
};

}  // namespace

class LibraryWindowTest : public QObject {
    Q_OBJECT

private slots:
    void addsAFolderAndSearchesIt() {
        Librarian l;
        auto* library = l.open();
        QVERIFY(library && library->isVisible());
        l.addSounds(library);
        QCOMPARE(library->findChild<QLabel*>(QStringLiteral("statusLabel"))->text(),
                 QStringLiteral("2 files indexed (3 programs), 0 unchanged, 0 dropped, 0 refused"));
        QCOMPARE(l.table(library)->rowCount(), 3);

        QTest::keyClicks(library->findChild<QLineEdit*>(QStringLiteral("searchField")), "PAD");
        QCOMPARE(l.column(library, ui::LibraryWindow::NameColumn),
                 QStringList({"Glass Pad       ", "Pad Again       "}));
        QCOMPARE(l.column(library, ui::LibraryWindow::BankColumn), QStringList({"C", "C"}));
        QCOMPARE(l.column(library, ui::LibraryWindow::PositionColumn), QStringList({"1", "1"}));
    }

    void showsTheDuplicateGroups() {
        Librarian l;
        auto* library = l.open();
        l.addSounds(library);
        library->findChild<QPushButton*>(QStringLiteral("duplicatesButton"))->click();
        QVERIFY(!l.table(library)->isColumnHidden(ui::LibraryWindow::GroupColumn));
        QCOMPARE(l.column(library, ui::LibraryWindow::GroupColumn), QStringList({"1", "1"}));
        QCOMPARE(l.column(library, ui::LibraryWindow::NameColumn),
                 QStringList({"Glass Pad       ", "Pad Again       "}));
    }

    void renamesIntoACopyAndIndexesIt() {
        Librarian l;
        auto* library = l.open();
        l.addSounds(library);
        const Bytes original = testing::readFile(l.folder.path() / "sounds" / "bank.syx");
        const auto copy = l.folder.path() / "renamed.syx";
        l.answer({copy});
        const int row = l.rowNamed(library, "Brass Stab      ");
        l.table(library)->item(row, ui::LibraryWindow::NameColumn)->setText("Big Brass");

        QCOMPARE(l.seams.prompts->calls.back().proposedName, QStringLiteral("bank-renamed.syx"));
        QVERIFY(l.showedOnly({"Success!", "Everything OK!\nProgram renamed succesfully", 1}));
        QCOMPARE(testing::readFile(l.folder.path() / "sounds" / "bank.syx"), original);
        const Bytes written = testing::readFile(copy);
        QCOMPARE(sysex::programName({std::span(written).subspan(291), false}), std::string("Big Brass       "));
        QVERIFY(l.rowNamed(library, "Big Brass       ") >= 0);
        QVERIFY(l.rowNamed(library, "Brass Stab      ") >= 0);
    }

    void aDoubleClickOpensTheFileInItsTab() {
        Librarian l;
        auto* library = l.open();
        l.addSounds(library);
        const int row = l.rowNamed(library, "Pad Again       ");
        emit l.table(library)->cellDoubleClicked(row, ui::LibraryWindow::FileColumn);
        QCOMPARE(l.text("gui_loadLabel"), QStringLiteral("pad again.syx"));
    }
};

QTEST_MAIN(LibraryWindowTest)
#include "library_window_test.moc"
