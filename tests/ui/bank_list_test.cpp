// SPDX-License-Identifier: MIT
#include "cli_runner.h"
#include "export/text_listing.h"
#include "export/xls_listing.h"
#include "support/window_fixture.h"

using namespace orbelune;
using testing::Bytes;
using testing::ShownMessage;
using testing::WindowFixture;

namespace {

// Checks the tab that lists the names in a bank and exports them as CSV, HTML or XLS. The fixture
// loads a bank by queuing a path for the open prompt and clicking the load button; exports go
// through a queued save path in the same way. The tests then look at the written bytes, the list
// and button states, the messages shown and the files handed to the desktop to open. A successful
// export empties the list, while a cancelled or failed one leaves it loaded.
struct ListTab : WindowFixture {
    QListWidget* list() { return control<QListWidget>("gui_listProg2"); }

    void load(const std::filesystem::path& bank) {
        answer({bank});
        click("gui_loadBankList");
    }

    bool loaded() {
        // True only if the list has entries and all three export buttons are on, so tests can use
        // it to see that nothing was reset.
        return list()->count() > 0 && enabled("gui_createCSV") && enabled("gui_createHTML") &&
               enabled("gui_createXLS");
    }
};


Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

}  // namespace

class BankListTest : public QObject {
    Q_OBJECT

private slots:
    void listsTheNamesOfTheBank() {
        ListTab t;
        t.load(t.folder.write("bank.syx", testing::padded(testing::bankOfRecords(128))));
        QCOMPARE(t.text("gui_loadLabel4"), QStringLiteral("bank.syx"));
        QCOMPARE(t.list()->count(), 128);
        QCOMPARE(t.list()->item(127)->text(), QStringLiteral("Program 128     "));
        QVERIFY(t.loaded());
        QVERIFY(t.messages().empty());
        // Making a row current selects nothing: the names are there to be read, not picked.
        t.list()->setCurrentRow(3);
        QVERIFY(t.list()->selectedItems().isEmpty());
    }

    // Qt Test runs this before the test of the same name without _data and repeats that test for
    // each row. Column names must match the names fetched there.
    void eachExportWritesItsFileResetsAndOpensWhatItShould_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("proposedName");
        QTest::addColumn<QString>("format");
        QTest::addColumn<Bytes>("expected");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QString>("cliOption");
        // The expected listings come from the names of the same three-record bank that the test
        // loads.
        const auto names = testing::namesOfBankOfRecords(3);
        QTest::newRow("CSV") << "gui_createCSV" << "Bank_Content.csv" << "CSV"
                             << bytesOf(exporting::csvListing(names)) << false << "--csv";
        QTest::newRow("HTML") << "gui_createHTML" << "Bank_Content.html" << "HTML"
                              << bytesOf(exporting::htmlListing(names)) << true << "--html";
        QTest::newRow("XLS") << "gui_createXLS" << "Bank_Content.xls" << "Excel format"
                             << bytesOf(exporting::xlsListing(names)) << true << "--xls";
    }

    void eachExportWritesItsFileResetsAndOpensWhatItShould() {
        QFETCH(QString, button);
        QFETCH(QString, proposedName);
        QFETCH(QString, format);
        QFETCH(Bytes, expected);
        QFETCH(bool, opened);
        QFETCH(QString, cliOption);
        ListTab t;
        const auto bank = t.folder.write("bank.syx", testing::bankOfRecords(3));
        const auto destination = t.folder.path() / proposedName.toStdString();
        t.load(bank);
        bool openedBeforeTheMessageWasClosed = false;
        bool resetBeforeOpening = false;
        // Runs while the success message is up. Nothing may have been opened by then.
        t.seams.messages->whileShown = [&](const auto&) {
            openedBeforeTheMessageWasClosed = !t.seams.desktop->openedFiles.empty();
        };
        // Runs when a file is opened and notes whether the list was already empty. For CSV nothing
        // is opened, so the flag stays false, which is why it is later compared with opened.
        t.seams.desktop->whenOpened = [&](const auto&) { resetBeforeOpening = t.list()->count() == 0; };

        t.answer({destination});
        t.click(button.toLatin1().constData());

        QCOMPARE(t.seams.prompts->calls.back().proposedName, proposedName);
        QVERIFY(t.showedOnly({"Success!", "Everything OK!\nList exported succesfully in " + format + ".", 1}));
        QVERIFY(testing::readFile(destination) == expected);
        QCOMPARE(t.list()->count(), 0);
        QVERIFY(!t.enabled("gui_createCSV"));
        QVERIFY(!openedBeforeTheMessageWasClosed);
        QCOMPARE(t.seams.desktop->openedFiles,
                 opened ? std::vector<std::filesystem::path>{destination} : std::vector<std::filesystem::path>{});
        QCOMPARE(resetBeforeOpening, opened);

        // A name of its own, so the command line does not overwrite the file the window wrote.
        const auto byCli = t.folder.path() / ("cli-" + proposedName.toStdString());
        QCOMPARE(testing::runCli({"list", bank.string(), cliOption.toStdString(), byCli.string()}).status, 0);
        QVERIFY(testing::readFile(byCli) == expected);
    }

    void aCancelledDialogLeavesTheListingLoaded() {
        ListTab t;
        t.load(t.folder.write("bank.syx", testing::bankOfRecords(3)));
        for (const char* button : {"gui_createCSV", "gui_createHTML", "gui_createXLS"}) {
            // An empty optional stands for a cancelled prompt.
            t.answer({std::nullopt});
            t.click(button);
        }
        QVERIFY(t.messages().empty());
        QVERIFY(t.loaded());
    }

    void anUnwritableDestinationIsReportedAndLeavesTheListingLoaded() {
        ListTab t;
        t.load(t.folder.write("bank.syx", testing::bankOfRecords(3)));
        // A folder that is not there, so creating a file in it fails.
        const auto missing = t.folder.path() / "missing";
        t.answer({missing / "a.csv"});
        t.click("gui_createCSV");
        t.answer({missing / "a.html"});
        t.click("gui_createHTML");
        t.answer({missing / "a.xls"});
        t.click("gui_createXLS");
        QVERIFY(t.messages() == (std::vector<ShownMessage>{{"Error", "The file could not be created!", 3},
                                                           {"Error", "The file could not be created!", 3},
                                                           {"Error", "Cannot create binary output for XLS file", 3}}));
        QVERIFY(t.loaded());
        QVERIFY(t.seams.desktop->openedFiles.empty());
    }

    void aCancelledOpenDialogLeavesTheResetButtonEnabled() {
        ListTab t;
        t.answer({std::nullopt});
        t.click("gui_loadBankList");
        QVERIFY(t.showedOnly({"Operation aborted", "You haven't selected anything", 2}));
        // Unlike a cancelled export, a cancelled load shows a message; the reset button is on
        // although nothing was loaded.
        QVERIFY(t.enabled("gui_resetButton"));
        QVERIFY(!t.enabled("gui_createCSV"));
    }
};

QTEST_MAIN(BankListTest)
#include "bank_list_test.moc"
