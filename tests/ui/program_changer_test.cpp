// SPDX-License-Identifier: MIT
#include "cli_runner.h"
#include "support/window_fixture.h"
#include "tools/program_changer.h"

using namespace orbelune;
using testing::Bytes;
using testing::ShownMessage;
using testing::WindowFixture;

namespace {

// Drives the program tab of a whole main window through its controls and checks labels, enabled
// states, messages and the files written. The order is fixed: load a source, choose a destination,
// confirm a number with Return or Enter, then press go; each step enables the next. File dialogs
// take their replies from a queue, so a test queues answers before the click that asks. Every test
// builds its own ProgramTab, and with it an empty message list and scratch folder. Banks and
// programs count from 0 in records and from A and 1 on screen.
const ShownMessage kProgramChanged{"Success!", "Everything OK!\nProgram changed succesfully", 1};

struct ProgramTab : WindowFixture {
    // Loads the source and chooses the destination, as a user does.
    void loadAndChoose(const std::filesystem::path& source, const std::filesystem::path& destination) {
        // Both answers go in before the first click: the open dialog takes the first from the
        // front, the save dialog the second.
        answer({source, destination});
        click("gui_loadProg");
        click("gui_saveProg");
    }

    // Types a number and confirms it with the given key. Selecting the old text first makes the
    // new number replace it; otherwise 129 followed by 128 would read 129128.
    void typeNumber(const QString& number, Qt::Key confirm = Qt::Key_Return) {
        auto* field = control<QLineEdit>("gui_saveNumber");
        field->selectAll();
        QTest::keyClicks(field, number);
        QTest::keyClick(field, confirm);
    }

    // Sets the choice in code, not with mouse or keys, so it works even while the box is disabled;
    // anEditBufferIsStoredAtTheChosenSlot calls it before loading a file.
    void chooseBank(const char* letter) { control<QComboBox>("gui_saveBank")->setCurrentText(letter); }
};

}  // namespace

class ProgramChangerTest : public QObject {
    Q_OBJECT

private slots:
    void aLongFileNameIsShortenedInTheMiddleWithTheWholePathAsTooltip() {
        ProgramTab t;
        const std::string name = "DM12_-_Juno_106_Presets_With_A_Very_Long_Name_H.syx";
        const auto in = t.folder.write(name, testing::programRecord());
        t.answer({in});
        t.click("gui_loadProg");
        auto* label = t.control<QLabel>("gui_loadLabel");
        const QString shown = label->text();
        QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(shown));
        QVERIFY(shown.startsWith(QStringLiteral("DM12_")));
        QVERIFY(shown.endsWith(QStringLiteral("_H.syx")));
        QVERIFY(label->fontMetrics().horizontalAdvance(shown) <= label->contentsRect().width());
        QCOMPARE(label->toolTip(), QString::fromStdString(in.string()));

        t.click("gui_resetButton");
        QVERIFY(label->text().isEmpty() && label->toolTip().isEmpty());
    }

    void changesAProgramFromLoadToGo() {
        ProgramTab t;
        // Bank 2 and program 24, counted from 0, must show as C and 25.
        const Bytes source = testing::programRecord(2, 24, 0, "Strings");
        const auto in = t.folder.write("in.syx", source);
        const auto out = t.folder.path() / "out.syx";
        t.app.CanaleMIDI = 16;

        t.answer({in});
        t.click("gui_loadProg");
        QCOMPARE(t.text("gui_loadLabel"), QStringLiteral("in.syx"));
        QCOMPARE(t.text("gui_loadedBank"), QStringLiteral("C"));
        QCOMPARE(t.text("gui_loadedNumber"), QStringLiteral("25"));
        QVERIFY(t.enabled("gui_saveProg") && t.enabled("gui_resetButton"));
        QVERIFY(!t.enabled("gui_saveNumber") && !t.enabled("gui_performProgChange"));

        t.answer({out});
        t.click("gui_saveProg");
        QCOMPARE(t.text("gui_saveLabel"), QStringLiteral("out.syx"));
        QVERIFY(t.enabled("gui_saveBank") && t.enabled("gui_saveNumber"));
        QVERIFY(!t.enabled("gui_performProgChange"));

        t.chooseBank("H");
        t.typeNumber("128");
        QVERIFY(t.enabled("gui_performProgChange"));
        QVERIFY(t.messages().empty());
        t.click("gui_performProgChange");

        QVERIFY(t.showedOnly(kProgramChanged));
        // changedProgram takes the bank from 0 but the number and channel from 1: H is 7, while
        // 128 and 16 pass as they stand.
        QCOMPARE(testing::readFile(out), tools::changedProgram(source, 7, 128, 16));
        QCOMPARE(testing::readFile(in), source);
        QVERIFY(!t.enabled("gui_saveProg") && t.text("gui_loadLabel").isEmpty());
        QVERIFY(!t.enabled("gui_resetButton"));

        // The window owns the prompts by now, but the pointer kept in seams still reaches them
        // while the window lives. Calls are stored in the order made, open before save.
        const auto& calls = t.seams.prompts->calls;
        QCOMPARE(calls.at(0).kind, QStringLiteral("open"));
        QCOMPARE(calls.at(0).title, QStringLiteral("Select a SysEx file"));
        QCOMPARE(calls.at(0).filter, QStringLiteral("SysEx (*.syx)"));
        QCOMPARE(calls.at(1).kind, QStringLiteral("save"));
        QCOMPARE(calls.at(1).title, QStringLiteral("Write to SysEx file"));
        QCOMPARE(calls.at(1).filter, QStringLiteral("SysEx (*.syx)"));
    }

    void writesTheSameFileAsTheCommandLine() {
        ProgramTab t;
        // A padded source makes both routes repair the file as well as renumber it, so the
        // comparison covers the repair too.
        const auto in = t.folder.write("in.syx", testing::padded(testing::programRecord(3, 3, 3)));
        const auto byTab = t.folder.path() / "tab.syx";
        const auto byCli = t.folder.path() / "cli.syx";
        t.app.CanaleMIDI = 5;
        t.loadAndChoose(in, byTab);
        t.chooseBank("E");
        t.typeNumber("77");
        t.click("gui_performProgChange");
        QCOMPARE(testing::runCli({"program", in.string(), "-o", byCli.string(), "--bank", "E", "--number", "77",
                                  "--channel", "5"})
                     .status,
                 0);
        QCOMPARE(testing::readFile(byTab), testing::readFile(byCli));
    }

    void enterConfirmsTheNumberAsReturnDoes() {
        ProgramTab t;
        t.loadAndChoose(t.folder.write("in.syx", testing::programRecord()), t.folder.path() / "out.syx");
        // Key_Enter is the key on the number pad, a different code from Key_Return, so a field
        // that looks only for one would miss the other.
        t.typeNumber("1", Qt::Key_Enter);
        QVERIFY(t.enabled("gui_performProgChange"));
    }

    void aNumberAbove128IsRefusedOnConfirmation() {
        ProgramTab t;
        t.loadAndChoose(t.folder.write("in.syx", testing::programRecord()), t.folder.path() / "out.syx");
        // 129 is the first number past the limit. The refusal comes on confirmation and keeps both
        // files, so a corrected number is enough to go on.
        t.typeNumber("129");
        QVERIFY(t.showedOnly({"Error", "The number of the patch is too high!\nThe maximum allowed is 128", 3}));
        QVERIFY(!t.enabled("gui_performProgChange"));
        QVERIFY(t.enabled("gui_saveNumber"));
        QCOMPARE(t.text("gui_loadLabel"), QStringLiteral("in.syx"));

        t.typeNumber("128");
        QVERIFY(t.enabled("gui_performProgChange"));
    }

    void editingAConfirmedNumberAsksForConfirmationAgain() {
        ProgramTab t;
        t.loadAndChoose(t.folder.write("in.syx", testing::programRecord()), t.folder.path() / "out.syx");
        t.typeNumber("12");
        QVERIFY(t.enabled("gui_performProgChange"));
        QTest::keyClicks(t.control<QLineEdit>("gui_saveNumber"), "9");
        QVERIFY(!t.enabled("gui_performProgChange"));
    }

    void aFractionalNumberWritesItsIntegerPart() {
        ProgramTab t;
        const auto out = t.folder.path() / "out.syx";
        t.loadAndChoose(t.folder.write("in.syx", testing::programRecord()), out);
        t.typeNumber("12.7");
        t.click("gui_performProgChange");
        // Byte 9 holds the program number counted from 0: 12.7 is cut to 12 and stored as 11.
        QCOMPARE(testing::readFile(out).at(9), std::uint8_t{11});
    }

    // QtTest finds this by the _data suffix and runs the test of the same name once for each row.
    // The last row shows that 0.9 is cut to 0 and not rounded up to 1.
    void goRefusesANumberBelowOneAndWritesNothing_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("zero") << "0";
        QTest::newRow("no number") << "abc";
        QTest::newRow("negative") << "-5";
        QTest::newRow("fraction below one") << "0.9";
    }

    void goRefusesANumberBelowOneAndWritesNothing() {
        QFETCH(QString, typed);
        ProgramTab t;
        const auto out = t.folder.path() / "out.syx";
        t.loadAndChoose(t.folder.write("in.syx", testing::programRecord()), out);
        t.typeNumber(typed);
        t.click("gui_performProgChange");
        QVERIFY(t.showedOnly({"Error", "The number of the patch is too low!\nThe minimum allowed is 1", 3}));
        QVERIFY(!std::filesystem::exists(out));
        QVERIFY(!t.enabled("gui_performProgChange"));
        QVERIFY(t.enabled("gui_saveNumber"));
    }

    void aPaddedProgramIsRepairedOnLoading() {
        ProgramTab t;
        const Bytes record = testing::programRecord(6, 99, 0);
        const auto in = t.folder.write("padded.syx", testing::padded(record));
        const auto out = t.folder.path() / "out.syx";
        t.loadAndChoose(in, out);
        QCOMPARE(t.text("gui_loadLabel"), QStringLiteral("padded.syx"));
        QCOMPARE(t.text("gui_loadedBank"), QStringLiteral("G"));
        QCOMPARE(t.text("gui_loadedNumber"), QStringLiteral("100"));
        t.typeNumber("3");
        t.click("gui_performProgChange");
        // Expected from the record without padding, so none may reach the output, while the source
        // on disk keeps its own. Nobody chose a bank or channel here, hence the starting values A,
        // as 0, and 1.
        QCOMPARE(testing::readFile(out), tools::changedProgram(record, 0, 3, 1));
        QCOMPARE(testing::readFile(in), testing::padded(record));
    }

    void anEditBufferIsStoredAtTheChosenSlot() {
        ProgramTab t;
        // Chosen before loading, so that finding A below proves that the box was reset and did not
        // merely start there.
        t.chooseBank("H");
        const Bytes editBuffer = testing::editBuffer("Live Sound");
        const auto in = t.folder.write("edit.syx", editBuffer);
        const auto out = t.folder.path() / "out.syx";
        t.loadAndChoose(in, out);
        QCOMPARE(t.text("gui_loadLabel"), QStringLiteral("edit.syx"));
        QVERIFY(t.text("gui_loadedBank").isEmpty() && t.text("gui_loadedNumber").isEmpty());
        QCOMPARE(t.control<QComboBox>("gui_saveBank")->currentText(), QStringLiteral("A"));
        QVERIFY(t.control<QLineEdit>("gui_saveNumber")->text().isEmpty());

        t.chooseBank("D");
        t.typeNumber("7");
        t.click("gui_performProgChange");
        QVERIFY(t.showedOnly(kProgramChanged));
        // D and 7 are stored as 3 and 6; the 0 is channel 1, also counted from 0.
        QCOMPARE(testing::readFile(out), testing::programRecord(3, 6, 0, "Live Sound"));
        QCOMPARE(testing::readFile(in), editBuffer);
    }

    void damagedOrOtherDumpsAreRefusedAndReset_data() {
        QTest::addColumn<Bytes>("bytes");
        QTest::addColumn<QString>("title");
        Bytes strayAfter = testing::programRecord(7, 5);
        strayAfter.push_back('\n');
        Bytes strayBefore = testing::programRecord(7, 5);
        strayBefore.insert(strayBefore.begin(), 11, '\n');
        Bytes globals = testing::programRecord();
        // Only the type byte changes and the length stays that of a program, so the refusal has to
        // come from the type, which gets its own title.
        globals[model::kMessageTypeOffset] = 0x06;
        Bytes brokenEditBuffer = testing::editBuffer();
        brokenEditBuffer.push_back(0xF7);
        QTest::newRow("a stray byte after") << strayAfter << "Error";
        QTest::newRow("stray bytes before") << strayBefore << "Error";
        QTest::newRow("another message type") << globals << "Unhandled format";
        QTest::newRow("an edit buffer a byte too long") << brokenEditBuffer << "Error";
    }

    void damagedOrOtherDumpsAreRefusedAndReset() {
        QFETCH(Bytes, bytes);
        QFETCH(QString, title);
        ProgramTab t;
        const auto in = t.folder.write("in.syx", bytes);
        t.answer({in});
        t.click("gui_loadProg");
        // Checked first, because front() on an empty list is undefined and a failed QCOMPARE
        // leaves the test here.
        QCOMPARE(t.messages().size(), std::size_t{1});
        QCOMPARE(t.messages().front().title, title);
        QVERIFY(!t.enabled("gui_saveProg") && !t.enabled("gui_resetButton"));
        QVERIFY(t.text("gui_loadLabel").isEmpty());
        QCOMPARE(testing::readFile(in), bytes);
    }

    void aBankByteAboveSevenLeavesTheBankLabelEmpty() {
        ProgramTab t;
        // The letters cover banks 0 to 7, A to H, so 8 has none; the file still loads and program
        // 0 shows as 1.
        t.answer({t.folder.write("in.syx", testing::programRecord(8, 0, 0))});
        t.click("gui_loadProg");
        QVERIFY(t.text("gui_loadedBank").isEmpty());
        QCOMPARE(t.text("gui_loadedNumber"), QStringLiteral("1"));
    }

    void aCancelledOpenDialogIsReportedAndResets() {
        ProgramTab t;
        // An empty optional is a cancelled dialog. Cancelling the source is reported, unlike
        // cancelling a destination in aCancelledSaveDialogKeepsTheEarlierDestination.
        t.answer({std::nullopt});
        t.click("gui_loadProg");
        QVERIFY(t.showedOnly(testing::kCancelledWithFullStop));
        QVERIFY(!t.enabled("gui_resetButton"));
        QVERIFY(!t.enabled("gui_saveProg"));
    }

    void aBankIsRefusedOnTheProgramTab() {
        ProgramTab t;
        t.answer({t.folder.write("bank.syx", testing::bankOfRecords(2))});
        t.click("gui_loadProg");
        QVERIFY(t.showedOnly({"Error",
                              "Sorry, you are trying to load a bank instead of a program.\nTry selecting another file.",
                              3}));
        QVERIFY(!t.enabled("gui_saveProg"));
        QVERIFY(t.text("gui_loadLabel").isEmpty());
    }

    void aDestinationNamedLikeTheSourceIsRefusedInAnyFolder() {
        ProgramTab t;
        // A second folder lets the two paths differ while the file names match, which alone must
        // cause the refusal.
        testing::ScratchFolder elsewhere;
        const auto in = t.folder.write("mine.syx", testing::programRecord());
        t.loadAndChoose(in, elsewhere.path() / "mine.syx");
        QVERIFY(t.showedOnly(testing::kSameFile));
        QVERIFY(!t.enabled("gui_saveProg") && !t.enabled("gui_saveNumber"));
        QVERIFY(t.text("gui_loadLabel").isEmpty());
    }

    void theSourceUnderAnotherNameIsRefused() {
        ProgramTab t;
        const auto in = t.folder.write("mine.syx", testing::programRecord());
        const auto alias = t.folder.path() / "alias.syx";
        // A hard link gives the same file a second, unrelated name, so neither names nor resolved
        // paths reveal it; the file's identity has to be compared.
        std::filesystem::create_hard_link(in, alias);
        t.loadAndChoose(in, alias);
        QVERIFY(t.showedOnly(testing::kSameFile));
        QCOMPARE(testing::readFile(in), testing::programRecord());
    }

    void aDestinationThatCannotBeWrittenIsReportedAndResets() {
        ProgramTab t;
        // A plain file stands where a folder should be, so opening anything beneath it fails for
        // each user, even one whom permission bits do not stop.
        const auto notAFolder = t.folder.write("plain-file", Bytes{1});
        t.loadAndChoose(t.folder.write("in.syx", testing::programRecord()), notAFolder / "out.syx");
        t.typeNumber("5");
        t.click("gui_performProgChange");
        QVERIFY(t.showedOnly(testing::kCannotWrite));
        QVERIFY(!t.enabled("gui_saveProg"));
    }

    void aCancelledSaveDialogKeepsTheEarlierDestination() {
        ProgramTab t;
        const auto out = t.folder.path() / "out.syx";
        t.loadAndChoose(t.folder.write("in.syx", testing::programRecord()), out);
        t.typeNumber("9");
        // loadAndChoose has used up its two answers, so this one goes to the second save dialog.
        // The cancel must leave both the destination and the confirmed number in place, and the
        // final byte shows it: 9 is stored as 8.
        t.answer({std::nullopt});
        t.click("gui_saveProg");
        QVERIFY(t.messages().empty());
        QCOMPARE(t.text("gui_saveLabel"), QStringLiteral("out.syx"));
        QVERIFY(t.enabled("gui_performProgChange"));
        t.click("gui_performProgChange");
        QCOMPARE(testing::readFile(out).at(9), std::uint8_t{8});
    }
};

QTEST_MAIN(ProgramChangerTest)
#include "program_changer_test.moc"
