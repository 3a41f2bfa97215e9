// SPDX-License-Identifier: MIT
#include "cli_runner.h"
#include "support/window_fixture.h"

using namespace orbelune;
using testing::Bytes;
using testing::ShownMessage;
using testing::WindowFixture;

namespace {

const ShownMessage kExtracted{"Success!", "Everything OK!\nProgram extracted succesfully.", 1};

struct ExtractorTab : WindowFixture {
    // The tests send real mouse events to the list, so its tab has to be current and the window
    // exposed before rows have usable rectangles.
    ExtractorTab() {
        window.show();
        control<ui::TabPanel>("TabPanel1")->setCurrentIndex(2);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    QListWidget* list() { return control<QListWidget>("gui_listProg"); }

    void load(const std::filesystem::path& bank) {
        answer({bank});
        click("gui_loadBankExt");
    }

    // As a user's double click arrives: a click, then the second press as a double click.
    void doubleClickAt(QPoint point) {
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, point);
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, point);
    }
    void doubleClickRow(int row) {
        // visualItemRect answers in viewport coordinates, so a row further down must be scrolled
        // into view first or its centre lies outside the area that takes the click.
        list()->scrollToItem(list()->item(row));
        doubleClickAt(list()->visualItemRect(list()->item(row)).center());
    }

    void chooseDestination(const testing::OptionalPath& destination) {
        answer({destination});
        click("gui_saveProgExt");
    }
};

// Copies the half-open range from..to. Nothing is checked here: the caller keeps from <= to <=
// size.
Bytes slice(const Bytes& bytes, std::size_t from, std::size_t to) {
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.begin() + static_cast<std::ptrdiff_t>(to));
}

}  // namespace

class ExtractorTest : public QObject {
    Q_OBJECT

private slots:
    void extractsTheRowDoubleClicked() {
        ExtractorTab t;
        const Bytes bank = testing::bankOfRecords(128, 3);
        const auto in = t.folder.write("bank.syx", bank);
        const auto out = t.folder.path() / "sixth.syx";

        t.load(in);
        QCOMPARE(t.text("gui_loadLabel2"), QStringLiteral("bank.syx"));
        QCOMPARE(t.list()->count(), 128);
        QCOMPARE(t.list()->item(5)->text(), QStringLiteral("Program 6       "));
        QVERIFY(t.list()->isEnabled());
        QVERIFY(!t.enabled("gui_saveProgExt"));
        // Offsets count bytes from the start of the bank: the last of 128 records begins at 127 *
        // 291 = 36957.
        QCOMPARE(t.app.offset_start[127], std::int64_t{36957});

        t.doubleClickRow(5);
        QVERIFY(t.enabled("gui_saveProgExt"));
        // Choosing a row locks the list, so the choice cannot change between here and the
        // extraction.
        QVERIFY(!t.list()->isEnabled());
        // The row counts from 0, so 5 is the sixth program, listed as "Program 6".
        QCOMPARE(t.app.rigaPatch, std::int64_t{5});

        t.chooseDestination(out);
        QCOMPARE(t.text("gui_saveLabel2"), QStringLiteral("sixth.syx"));
        QVERIFY(t.enabled("gui_performProgExtract"));
        t.app.rigaPatch = 0;  // as a click on the Bank Creator's list would leave it
        t.click("gui_performProgExtract");

        QVERIFY(t.showedOnly(kExtracted));
        // Row 5 covers bytes 5 * 291 = 1455 up to 6 * 291 = 1746. With rigaPatch set to 0 above,
        // this holds only if the extraction uses the row remembered from the double click.
        QCOMPARE(testing::readFile(out), slice(bank, 1455, 1746));
        QCOMPARE(testing::readFile(in), bank);
        QCOMPARE(t.list()->count(), 0);
        QVERIFY(!t.enabled("gui_performProgExtract"));

        const auto byCli = t.folder.path() / "cli.syx";
        // The command counts positions from 1, so --position 6 names the same program as row 5.
        QCOMPARE(testing::runCli({"extract", in.string(), "--position", "6", "-o", byCli.string()}).status, 0);
        QCOMPARE(testing::readFile(byCli), testing::readFile(out));
    }

    // A record cut short would be extracted into a program file that is no
    // program: the bank is refused at its load, and nothing is listed.
    void aBankWithAShortLastRecordIsRefused() {
        ExtractorTab t;
        Bytes bank = testing::bankOfRecords(11);
        // Eleven records make 3201 bytes; cutting to 3195 leaves ten whole ones (2910 bytes) and a
        // tail of 285, the figure the message quotes.
        bank.resize(3195);
        t.load(t.folder.write("bank.syx", bank));
        QCOMPARE(t.list()->count(), 0);
        QVERIFY(t.showedOnly({"Error",
                              "Sorry, the file ends with 285 bytes that are not a whole program dump (F0 to F7, 291 "
                              "bytes, no status byte between).\nA bank holds whole program dumps only: nothing was "
                              "changed.",
                              3}));
    }

    void aDoubleClickOverNoRowChoosesNothing() {
        ExtractorTab t;
        t.load(t.folder.write("bank.syx", testing::bankOfRecords(2)));
        // Two rows fill only the top of the list, so a point 5 pixels above the bottom edge falls
        // on empty space.
        t.doubleClickAt(QPoint(10, t.list()->viewport()->height() - 5));
        QVERIFY(!t.enabled("gui_saveProgExt"));
        QVERIFY(t.list()->isEnabled());
        QVERIFY(t.messages().empty());
    }

    void aCancelledOpenDialogIsReportedAndResetsTwice() {
        ExtractorTab t;
        t.answer({std::nullopt});
        t.click("gui_loadBankExt");
        QVERIFY(t.showedOnly(testing::kCancelledWithFullStop));
        // The reset button ends up disabled here, whereas the same cancel on the splitter tab is
        // expected to leave it enabled.
        QVERIFY(!t.enabled("gui_resetButton"));
    }

    void aCancelledSaveDialogKeepsTheEarlierDestination() {
        ExtractorTab t;
        const auto out = t.folder.path() / "out.syx";
        t.load(t.folder.write("bank.syx", testing::bankOfRecords(3)));
        t.doubleClickRow(1);
        t.chooseDestination(out);
        t.chooseDestination(std::nullopt);
        // A cancelled save dialog is silent, unlike a cancelled open dialog, and it leaves the
        // path chosen before in force: the extraction below runs without another choice.
        QVERIFY(t.messages().empty());
        QCOMPARE(t.text("gui_saveLabel2"), QStringLiteral("out.syx"));
        t.click("gui_performProgExtract");
        QVERIFY(t.showedOnly(kExtracted));
        QVERIFY(std::filesystem::exists(out));
    }

    void aDestinationNamedLikeTheBankIsRefusedInAnyFolder() {
        ExtractorTab t;
        testing::ScratchFolder elsewhere;
        t.load(t.folder.write("bank.syx", testing::bankOfRecords(3)));
        t.doubleClickRow(0);
        // This path would overwrite nothing, as it lies in another folder. The file name alone
        // decides, and the refusal comes at the choice, before the extract button is pressed.
        t.chooseDestination(elsewhere.path() / "bank.syx");
        QVERIFY(t.showedOnly(testing::kSameFile));
        // The refusal also resets the tab, so the bank has to be loaded again before another try.
        QCOMPARE(t.list()->count(), 0);
        QVERIFY(!t.enabled("gui_performProgExtract"));
    }

    void aDestinationThatCannotBeWrittenIsReportedAndResets() {
        ExtractorTab t;
        t.load(t.folder.write("bank.syx", testing::bankOfRecords(3)));
        t.doubleClickRow(0);
        // The folder "missing" is not created anywhere, so the output file cannot be opened.
        t.chooseDestination(t.folder.path() / "missing" / "out.syx");
        t.click("gui_performProgExtract");
        QVERIFY(t.showedOnly(testing::kCannotWrite));
        // A failed write clears the list just as a successful extraction does.
        QCOMPARE(t.list()->count(), 0);
    }
};

QTEST_MAIN(ExtractorTest)
#include "extractor_test.moc"
