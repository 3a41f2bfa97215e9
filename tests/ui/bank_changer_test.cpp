// SPDX-License-Identifier: MIT
#include "cli_runner.h"
#include "support/window_fixture.h"
#include "tools/bank_changer.h"

using namespace orbelune;
using testing::Bytes;
using testing::ShownMessage;
using testing::WindowFixture;

namespace {

// Drives the bank-changing tab through its named controls and checks what the user gets: labels,
// enabled buttons, messages and the written file. The controls open up in steps: loading a source
// enables the destination button, and choosing a destination enables the bank choice and Go. The
// answer for a dialog has to be queued before the click that opens it. Each test builds its own
// BankTab, so no loaded file or message carries over to the next.
const ShownMessage kBankChanged{"Success!", "Everything OK!\nBank changed succesfully", 1};

struct BankTab : WindowFixture {
    void loadAndChoose(const std::filesystem::path& source, const std::filesystem::path& destination) {
        // Both answers are queued at once and taken in order: the load dialog gets the source, the
        // save dialog the destination.
        answer({source, destination});
        click("gui_loadBanco");
        click("gui_saveBanco");
    }

    // On a combo box that is not editable, setCurrentText leaves the choice alone when no entry
    // has this text, so the letter has to match an entry.
    void chooseBank(const char* letter) { control<QComboBox>("gui_saveBank1")->setCurrentText(letter); }
};

}  // namespace

class BankChangerTest : public QObject {
    Q_OBJECT

private slots:
    void changesABankFromLoadToGo() {
        BankTab t;
        // Banks are counted from zero here and shown as letters, so 7 has to appear as H after
        // loading.
        const Bytes source = testing::bankOfRecords(128, 7);
        const auto in = t.folder.write("juno.syx", source);
        const auto out = t.folder.path() / "out.syx";

        t.answer({in});
        t.click("gui_loadBanco");
        QCOMPARE(t.text("gui_loadLabel1"), QStringLiteral("juno.syx"));
        QCOMPARE(t.text("gui_loadBank1"), QStringLiteral("H"));
        QVERIFY(t.enabled("gui_saveBanco") && t.enabled("gui_resetButton"));
        QVERIFY(!t.enabled("gui_saveBank1") && !t.enabled("gui_performBankChange"));

        t.answer({out});
        t.click("gui_saveBanco");
        QCOMPARE(t.text("gui_saveLabel1"), QStringLiteral("out.syx"));
        QVERIFY(t.enabled("gui_saveBank1") && t.enabled("gui_performBankChange"));

        t.chooseBank("C");
        t.click("gui_performBankChange");
        QVERIFY(t.showedOnly(kBankChanged));
        // The tool itself supplies the expected bytes: 2 is the C chosen above, and 1 is the MIDI
        // channel, which this test leaves at its starting value.
        QCOMPARE(testing::readFile(out), tools::changedBank(source, 2, 1));
        QCOMPARE(testing::readFile(in), source);
        // Success resets the tab, so another change needs a new load, but the chosen letter stays.
        QVERIFY(!t.enabled("gui_saveBanco") && t.text("gui_loadLabel1").isEmpty());
        QCOMPARE(t.control<QComboBox>("gui_saveBank1")->currentText(), QStringLiteral("C"));
    }

    void writesTheSameFileAsTheCommandLine() {
        BankTab t;
        const auto in = t.folder.write("in.syx", testing::padded(testing::bankOfRecords(128, 4)));
        const auto byTab = t.folder.path() / "tab.syx";
        const auto byCli = t.folder.path() / "cli.syx";
        // The tab takes the channel from the app state, so it has to equal the --channel value
        // given below for the two outputs to be comparable.
        t.app.CanaleMIDI = 12;
        t.loadAndChoose(in, byTab);
        t.chooseBank("A");
        t.click("gui_performBankChange");
        QCOMPARE(testing::runCli({"bank", in.string(), "-o", byCli.string(), "--bank", "A", "--channel", "12"}).status,
                 0);
        QCOMPARE(testing::readFile(byTab), testing::readFile(byCli));
        // 128 records of 291 bytes make 37248, so the padding of the source must not reach the
        // output.
        QCOMPARE(testing::readFile(byTab).size(), std::size_t{37248});
    }

    void aPaddedBankIsRepairedAndTheLabelKeepsThePickedName() {
        BankTab t;
        t.answer({t.folder.write("padded.syx", testing::padded(testing::bankOfRecords(128, 5)))});
        t.click("gui_loadBanco");
        QCOMPARE(t.text("gui_loadLabel1"), QStringLiteral("padded.syx"));
        QCOMPARE(t.text("gui_loadBank1"), QStringLiteral("F"));
        // The label names the picked file, while reading goes on from the repaired copy.
        QCOMPARE(t.app.bancoInLettura->filename(), std::filesystem::path("temp.syx"));
    }

    void aCancelledOpenDialogIsReportedAndResetsTwice() {
        BankTab t;
        // std::nullopt stands for a dialog closed without a choice.
        t.answer({std::nullopt});
        t.click("gui_loadBanco");
        QVERIFY(t.showedOnly(testing::kCancelledWithFullStop));
        QVERIFY(!t.enabled("gui_resetButton"));
    }

    // Qt runs the test function of the same name once for each row here. The values of a row have
    // to follow the order and types of the columns, and QFETCH finds them by column name.
    void refusedFilesAreReportedAndReset_data() {
        QTest::addColumn<Bytes>("bytes");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::newRow("a program") << testing::programRecord() << "Error"
                                   << "Sorry, you are trying to load a program instead of a bank" << 3;
        // 37271 bytes are 23 more than the 37248 of a full bank.
        QTest::newRow("too long") << testing::withHeader(37271) << "Unhandled format"
                                  << "Sorry, the bank you're trying to load has far more SysEx messages than expected."
                                  << 2;
        QTest::newRow("not SysEx") << Bytes(1000, 'a') << "Error" << "Sorry, not a valid SysEx file" << 3;
        // One byte on top of a full bank gives 37249, which must be refused without a repair.
        Bytes strayByte = testing::bankOfRecords(128);
        strayByte.push_back('\n');
        QTest::newRow("a stray byte") << strayByte << "Error"
                                      << "Sorry, the file has 1 byte more than a full bank, and it is not the two "
                                         "messages an editor adds.\nIt cannot be repaired safely: nothing was "
                                         "changed."
                                      << 3;
        QTest::newRow("an edit buffer") << testing::editBuffer() << "Error"
                                        << "Sorry, you are trying to load an edit buffer instead of a bank.\n"
                                           "Load it in the Program Changer, or add it to the Bank Creator."
                                        << 3;
    }

    void refusedFilesAreReportedAndReset() {
        QFETCH(Bytes, bytes);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(int, kind);
        BankTab t;
        t.answer({t.folder.write("file.syx", bytes)});
        t.click("gui_loadBanco");
        QVERIFY(t.showedOnly({title, text, kind}));
        QVERIFY(!t.enabled("gui_saveBanco") && !t.enabled("gui_resetButton"));
        QVERIFY(t.text("gui_loadLabel1").isEmpty());
    }

    void aDestinationNamedLikeTheSourceIsRefusedInAnyFolder() {
        BankTab t;
        testing::ScratchFolder elsewhere;
        // The two paths differ in their folder, so the equal file name alone has to cause the
        // refusal.
        t.loadAndChoose(t.folder.write("bank.syx", testing::bankOfRecords(3)), elsewhere.path() / "bank.syx");
        QVERIFY(t.showedOnly(testing::kSameFile));
        QVERIFY(!t.enabled("gui_saveBanco") && !t.enabled("gui_performBankChange"));
    }

    void theRepairedCopyBeingReadIsRefusedAsADestination() {
        BankTab t;
        t.answer({t.folder.write("padded.syx", testing::padded(testing::bankOfRecords(128)))});
        t.click("gui_loadBanco");
        // The path of the copy is known only after the load click, so the two answers cannot be
        // queued together as loadAndChoose does.
        t.answer({*t.app.bancoInLettura});
        t.click("gui_saveBanco");
        QVERIFY(t.showedOnly(testing::kSameFile));
    }

    void aDestinationThatCannotBeWrittenIsReportedAndResets() {
        BankTab t;
        // The folder "missing" is never created, so no file can be opened for writing there.
        t.loadAndChoose(t.folder.write("bank.syx", testing::bankOfRecords(3)),
                        t.folder.path() / "missing" / "out.syx");
        t.click("gui_performBankChange");
        QVERIFY(t.showedOnly(testing::kCannotWrite));
        QVERIFY(!t.enabled("gui_saveBanco"));
    }

    void aCancelledSaveDialogKeepsTheEarlierDestination() {
        BankTab t;
        const auto out = t.folder.path() / "out.syx";
        t.loadAndChoose(t.folder.write("bank.syx", testing::bankOfRecords(3)), out);
        // Unlike a cancelled load, a cancelled save shows no message and resets nothing, so Go
        // still writes to the first choice.
        t.answer({std::nullopt});
        t.click("gui_saveBanco");
        QVERIFY(t.messages().empty());
        QCOMPARE(t.text("gui_saveLabel1"), QStringLiteral("out.syx"));
        QVERIFY(t.enabled("gui_performBankChange"));
        t.click("gui_performBankChange");
        QVERIFY(t.showedOnly({"Success!", "Everything OK!\nBank changed succesfully", 1}));
        QVERIFY(std::filesystem::exists(out));
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(BankChangerTest)
#include "bank_changer_test.moc"
