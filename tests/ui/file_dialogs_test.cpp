// SPDX-License-Identifier: MIT
// The real file dialogs behind the window's prompts, answered as a user would.
#include <QFileDialog>
#include <QLineEdit>
#include <QtTest>

#include "support/dumps.h"
#include "support/modal.h"
#include "ui/path_text.h"
#include "ui/qt_seams.h"

using namespace orbelune;

namespace {

// What a user does: types into the name field, then presses the dialog's button.
void typeAndAccept(QFileDialog* dialog, const QString& text) {
    // Qt gives this object name to the name field of its own widget dialog. A native platform
    // dialog has no such child, so the prompts must be showing Qt's dialog for this to find
    // anything.
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(field);
    field->setText(text);
    // QFileDialog declares accept() protected, while in QDialog it is public. The call through the
    // base is virtual and still runs QFileDialog's checks.
    static_cast<QDialog*>(dialog)->accept();
}

}  // namespace

class FileDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void theSuffixComesFromTheFilter() {
        QCOMPARE(ui::defaultSuffixOf(QStringLiteral("SysEx (*.syx)")), QStringLiteral("syx"));
        // With several patterns in a filter the first one gives the suffix.
        QCOMPARE(ui::defaultSuffixOf(QStringLiteral("Web page (*.html *.htm)")), QStringLiteral("html"));
        QCOMPARE(ui::defaultSuffixOf(QStringLiteral("Excel worksheet (*.xls)")), QStringLiteral("xls"));
        // A bare star names no suffix, so there is nothing to append.
        QVERIFY(ui::defaultSuffixOf(QStringLiteral("Anything (*)")).isEmpty());
    }

    // A typed "out" would otherwise be saved as "out", which the window's own
    // *.syx filter then hides.
    void aSavedNameTypedWithoutSuffixGetsTheFiltersOne_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::newRow("dump") << "SysEx (*.syx)" << "out" << "out.syx";
        QTest::newRow("csv") << "CSV file (*.csv)" << "names" << "names.csv";
        QTest::newRow("html") << "Web page (*.html *.htm)" << "names" << "names.html";
        QTest::newRow("xls") << "Excel worksheet (*.xls)" << "names" << "names.xls";
        // A suffix already typed must not be doubled into "out.syx.syx".
        QTest::newRow("suffix typed") << "SysEx (*.syx)" << "out.syx" << "out.syx";
    }

    void aSavedNameTypedWithoutSuffixGetsTheFiltersOne() {
        QFETCH(QString, filter);
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        testing::ScratchFolder folder;
        const QString where = ui::toText(folder.path());
        ui::DialogFilePrompts prompts;
        // The answer has to be arranged before saveFile is called, because that call does not
        // return until its modal dialog closes.
        testing::whenModalIsUp<QFileDialog>([&](QFileDialog* dialog) {
            // The scratch folder is new, so the name typed cannot exist yet and no question about
            // overwriting gets in the way.
            dialog->setDirectory(where);
            typeAndAccept(dialog, typed);
        });
        const ui::OptionalPath chosen = prompts.saveFile(QStringLiteral("Save"), filter, QString());
        QVERIFY(chosen);
        QCOMPARE(ui::toText(*chosen), where + QStringLiteral("/") + saved);
    }

    void eachDialogStartsInTheFolderLastUsed() {
        testing::ScratchFolder first;
        testing::ScratchFolder second;
        const auto program = first.write("p.syx", testing::programRecord());
        // One prompts object serves the three dialogs in turn, so the folder one of them ended in
        // can carry over to the next.
        ui::DialogFilePrompts prompts;
        const QString filter = QStringLiteral("SysEx (*.syx)");

        testing::whenModalIsUp<QFileDialog>([&](QFileDialog* dialog) {
            typeAndAccept(dialog, ui::toText(program));
        });
        QCOMPARE(prompts.openFile(QStringLiteral("Open"), filter), ui::OptionalPath(program));

        QString startedIn;
        testing::whenModalIsUp<QFileDialog>([&](QFileDialog* dialog) {
            // Read before setDirectory moves the dialog away, otherwise the check would see the
            // test's own folder.
            startedIn = dialog->directory().absolutePath();
            // The folder changes while the dialog is open. What counts for the next dialog is
            // where the file was finally saved, not where this one started.
            dialog->setDirectory(ui::toText(second.path()));
            typeAndAccept(dialog, QStringLiteral("bank"));
        });
        QCOMPARE(prompts.saveFile(QStringLiteral("Save"), filter, QString()), ui::OptionalPath(second.path() / "bank.syx"));
        QCOMPARE(startedIn, ui::toText(first.path()));

        testing::whenModalIsUp<QFileDialog>([&](QFileDialog* dialog) {
            startedIn = dialog->directory().absolutePath();
            dialog->reject();
        });
        // The folder chooser shares the memory of the two file dialogs: it starts in the second
        // folder, and cancelling it yields no path.
        QVERIFY(!prompts.chooseFolder(QStringLiteral("Folder")));
        QCOMPARE(startedIn, ui::toText(second.path()));
    }
};

QTEST_MAIN(FileDialogsTest)
#include "file_dialogs_test.moc"
