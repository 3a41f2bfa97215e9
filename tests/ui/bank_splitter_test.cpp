// SPDX-License-Identifier: MIT
#include <set>

#include "cli_runner.h"
#include "support/window_fixture.h"
#include "ui/path_text.h"

using namespace orbelune;
using testing::Bytes;
using testing::ShownMessage;
using testing::WindowFixture;

namespace {

// Messages are compared as a whole, spelling included, so this text has to change together with
// the window's own.
const ShownMessage kSplit{"Success!", "Everything OK!\nBank splitted succesfully", 1};

// Drives the tab by control name. Each step queues the prompt's answer first and clicks second,
// because the click itself asks for the path; the tests then read the outcome straight away,
// without waiting.
struct SplitterTab : WindowFixture {
    QListWidget* list() { return control<QListWidget>("gui_listProg1"); }

    void load(const std::filesystem::path& bank) {
        answer({bank});
        click("gui_loadBankSplit");
    }

    void chooseFolder(const testing::OptionalPath& folder) {
        // An empty optional stands for a chooser the user cancelled.
        answer({folder});
        click("gui_setFolderSplit");
    }
};

// Maps file name to content, so two folders compare equal only when names and bytes both match.
// The map also sorts the entries, since directory_iterator promises no order. It does not descend:
// a folder holding plain files is expected.
std::map<std::string, Bytes> filesIn(const std::filesystem::path& folder) {
    std::map<std::string, Bytes> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        files[entry.path().filename()] = testing::readFile(entry.path());
    }
    return files;
}

}  // namespace

class BankSplitterTest : public QObject {
    Q_OBJECT

private slots:
    void splitsABankIntoItsFolder() {
        SplitterTab t;
        testing::ScratchFolder out;
        Bytes bank = testing::bankOfRecords(10, 1);
        const Bytes pad = testing::programRecord(1, 0, 0, "Pad");
        // Overwrites the first record in place: the named record is as long as the one it
        // replaces, so the other nine keep their offsets.
        std::copy(pad.begin(), pad.end(), bank.begin());
        const auto in = t.folder.write("bank.syx", bank);
        // Slot 100 lies beyond the ten programs of this bank. It shows below that a load turns
        // spaces into underscores in the slots it did not fill as well.
        t.app.nomiPatch[100] = "stale name";

        t.load(in);
        QCOMPARE(t.text("gui_loadLabel3"), QStringLiteral("bank.syx"));
        QCOMPARE(t.list()->count(), 10);
        QCOMPARE(t.list()->item(0)->text(), QStringLiteral("Pad             "));
        // The list shows the name with its padding, while the stored name becomes part of a file
        // name: the 13 spaces after "Pad" turn into 13 underscores.
        QCOMPARE(t.app.nomiPatch[0], std::string("Pad_____________"));
        QCOMPARE(t.app.nomiPatch[100], std::string("stale_name"));
        // The buttons enforce the order: a load opens the folder choice, and a chosen folder opens
        // the split.
        QVERIFY(t.enabled("gui_setFolderSplit") && !t.enabled("gui_performBankSplit"));

        t.chooseFolder(out.path());
        QCOMPARE(t.text("gui_saveLabel3"), ui::fileNameOf(out.path()));
        QVERIFY(t.enabled("gui_performBankSplit"));
        QCOMPARE(t.seams.prompts->calls.back().kind, QStringLiteral("folder"));
        t.click("gui_performBankSplit");

        QVERIFY(t.showedOnly(kSplit));
        const auto written = filesIn(out.path());
        QCOMPARE(written.size(), std::size_t{10});
        QVERIFY(written.count("1_Pad_____________.syx"));
        // A file is named by the program's position counted from 1, an underscore and the stored
        // name. The first one holds bytes 0 to 290 of the bank, unchanged.
        QVERIFY(written.at("1_Pad_____________.syx") == Bytes(bank.begin(), bank.begin() + 291));
        // A finished split resets the tab, so another one has to begin with a load.
        QCOMPARE(t.list()->count(), 0);
        QVERIFY(!t.enabled("gui_setFolderSplit"));

        testing::ScratchFolder byCli;
        QCOMPARE(testing::runCli({"split", in.string(), "-d", byCli.path().string()}).status, 0);
        // The command line must produce the same names and the same bytes as the window.
        QVERIFY(filesIn(byCli.path()) == written);
        QVERIFY(testing::readFile(in) == bank);
    }

    void theListKeepsNoSelection() {
        SplitterTab t;
        t.window.show();
        // The list must be on the current tab of an exposed window, or its rows have no laid-out
        // place for the mouse to hit.
        t.control<ui::TabPanel>("TabPanel1")->setCurrentIndex(3);
        QVERIFY(QTest::qWaitForWindowExposed(&t.window));
        t.load(t.folder.write("bank.syx", testing::bankOfRecords(4)));
        QTest::mouseClick(t.list()->viewport(), Qt::LeftButton, {},
                          t.list()->visualItemRect(t.list()->item(2)).center());
        QVERIFY(t.list()->selectedItems().isEmpty());
        // Moving the current row from code normally selects it too, so this covers the way in that
        // needs no mouse.
        t.list()->setCurrentRow(1);
        QVERIFY(t.list()->selectedItems().isEmpty());
    }

    void aCancelledOpenDialogLeavesTheResetButtonEnabled() {
        SplitterTab t;
        t.answer({std::nullopt});
        t.click("gui_loadBankSplit");
        QVERIFY(t.showedOnly({"Operation aborted", "You haven't selected anything", 2}));
        QVERIFY(t.enabled("gui_resetButton"));
    }

    void aCancelledFolderChooserIsReportedAndKeepsTheEarlierFolder() {
        SplitterTab t;
        testing::ScratchFolder out;
        t.load(t.folder.write("bank.syx", testing::bankOfRecords(2)));
        t.chooseFolder(std::nullopt);
        QVERIFY(t.showedOnly({"Error", "You haven't chose a directory.", 2}));
        QVERIFY(t.enabled("gui_setFolderSplit") && !t.enabled("gui_performBankSplit"));

        t.messages().clear();
        t.chooseFolder(out.path());
        t.chooseFolder(std::nullopt);
        QCOMPARE(t.text("gui_saveLabel3"), ui::fileNameOf(out.path()));
        QVERIFY(t.enabled("gui_performBankSplit"));
        t.click("gui_performBankSplit");
        // The second cancel came before this, so the success message is looked for at the end and
        // not as the sole one.
        QCOMPARE(t.messages().back(), kSplit);
        QCOMPARE(filesIn(out.path()).size(), std::size_t{2});
    }

    void aFileThatExistsStopsTheSplitAfterTheFilesBefore() {
        SplitterTab t;
        testing::ScratchFolder out;
        // Takes the name that program 5 would get, with a single byte that no program file could
        // be confused with.
        out.write("5_Program_5_______.syx", Bytes{7});
        t.load(t.folder.write("bank.syx", testing::bankOfRecords(10)));
        t.chooseFolder(out.path());
        t.click("gui_performBankSplit");
        QVERIFY(t.showedOnly({"Error",
                              "Cannot write to destination folder.\nA file named \"5_Program_5_______.syx\" is "
                              "there already: the split stopped at program 5.",
                              3}));
        // Programs 1 to 4 were written before the stop and stay there; with the file that stood in
        // the way that makes five.
        QCOMPARE(filesIn(out.path()).size(), std::size_t{5});
        QVERIFY(testing::readFile(out.path() / "5_Program_5_______.syx") == Bytes{7});
        QVERIFY(!t.enabled("gui_setFolderSplit"));
    }
};

QTEST_MAIN(BankSplitterTest)
#include "bank_splitter_test.moc"
