// SPDX-License-Identifier: MIT
#include <QMimeData>

#include "cli_runner.h"
#include "support/window_fixture.h"
#include "tools/bank_creator.h"
#include "ui/path_text.h"

using namespace orbelune;
using testing::Bytes;
using testing::ShownMessage;
using testing::WindowFixture;

namespace {

// Drives the tab that assembles a bank from single program files, using real mouse and drag events
// as well as button clicks. Programs come in through the dialog or a drop, and the visible rows
// have to stay in step with the paths in app.percorsiProg, which Go turns into the bank. A clicked
// row is remembered in app.rigaPatch, and Remove, Up and Down work on that row. The tests follow
// the order a user would: collect, choose a destination, pick a bank letter, then Go. Refusals are
// checked both by their message and by what is left in the list and on disk.
const ShownMessage kTooMany{"Error", "Too many files in the destination bank!", 3};
const ShownMessage kBankAdded{"Error", "Sorry, you've added a bank and not a program", 3};
// Expected both when the chosen destination is added as a program and when Go finds that the
// destination is a collected file.
const ShownMessage kCollectedDestination{
    "Error", "You cannot overwrite a program of the bank.\nPlease, choose a different save file", 3};

// "p0.syx", "p1.syx", ...: QString builds it, as std::string's operator+
// draws a false -Wrestrict from GCC 12 at -O3.
std::string numberedName(int i) { return QStringLiteral("p%1.syx").arg(i).toStdString(); }

struct CreatorTab : WindowFixture {
    // The window has to be shown with this tab in front before a test starts, because clickRow and
    // drop take their positions from the laid-out list.
    CreatorTab() {
        window.show();
        control<ui::TabPanel>("TabPanel1")->setCurrentIndex(5);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    QListWidget* list() { return control<QListWidget>("gui_listProg3"); }

    // The name is also stored inside the record, so files made under different names differ in
    // content and a mix-up or an overwrite shows when bytes are compared.
    std::filesystem::path program(const std::string& name, std::uint8_t number = 0) {
        return folder.write(name, testing::programRecord(0, number, 0, name));
    }

    // Each call queues one answer for one dialog. An empty optional plays a cancelled dialog.
    void add(const testing::OptionalPath& file) {
        answer({file});
        click("gui_progAdd");
    }

    void addPrograms(int count) {
        for (int i = 0; i < count; ++i) add(program(numberedName(i)));
    }

    // Replays a drag from a file manager as three events: enter, move and drop. They go to the
    // viewport, because that is where a scrolling widget such as QListWidget receives them.
    // sendEvent returns only after the event is handled, so the mime data can live on the stack.
    void drop(const std::vector<std::filesystem::path>& items) {
        QMimeData data;
        QList<QUrl> urls;
        for (const auto& item : items) urls << QUrl::fromLocalFile(ui::toText(item));
        data.setUrls(urls);
        const QPoint at = list()->viewport()->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list()->viewport(), &enter);
        // A widget that refuses the enter event gets no drop from Qt either, so sending the rest
        // would test a case that cannot happen.
        if (!enter.isAccepted()) return;
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list()->viewport(), &move);
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list()->viewport(), &dropped);
    }

    // visualItemRect gives viewport coordinates, so the click has to go to the viewport as well,
    // and the row must be scrolled into view for the click to reach it.
    void clickRow(int row) {
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualItemRect(list()->item(row)).center());
    }

    // Together with collection() this lets a test compare what the user sees with what Go would
    // write. A move or removal applied to just one of the two makes them differ.
    QStringList rows() {
        QStringList texts;
        for (int i = 0; i < list()->count(); ++i) texts << list()->item(i)->text();
        return texts;
    }

    QStringList collection() {
        QStringList names;
        for (const auto& file : app.percorsiProg) names << ui::fileNameOf(file);
        return names;
    }
};

}  // namespace

class BankCreatorTest : public QObject {
    Q_OBJECT

private slots:
    void adds128ProgramsAndRefusesA129thKeepingThem() {
        CreatorTab t;
        t.addPrograms(128);
        QVERIFY(t.messages().empty());
        QCOMPARE(t.list()->count(), 128);
        QCOMPARE(t.app.percorsiProg.size(), std::size_t{128});
        QVERIFY(t.enabled("gui_saveCreatedBank") && t.enabled("gui_resetButton"));
        // The seam records each prompt, so the last entry is the dialog opened for the 128th
        // program.
        QCOMPARE(t.seams.prompts->calls.back().title, QStringLiteral("Select a SysEx file"));

        // 128 is the limit: the next file is refused, but what was collected stays and can still
        // be saved.
        t.add(t.program("extra.syx"));
        QVERIFY(t.showedOnly(kTooMany));
        QCOMPARE(t.list()->count(), 128);
        QCOMPARE(t.app.percorsiProg.size(), std::size_t{128});
        QVERIFY(t.enabled("gui_saveCreatedBank"));
    }

    void refusedAddsKeepTheCollection() {
        CreatorTab t;
        t.addPrograms(10);
        t.add(std::nullopt);
        // Two records are enough to be taken for a bank.
        t.add(t.folder.write("bank.syx", testing::bankOfRecords(2)));
        t.add(t.folder.write("padded.syx", testing::padded(testing::programRecord())));
        t.add(t.folder.write("text.syx", Bytes(50, 'a')));
        // The messages must come in the order of the four adds. The inner parentheses keep the
        // commas of the braced list from being read as separate macro arguments.
        QVERIFY(t.messages() ==
                (std::vector<ShownMessage>{{"Operation aborted", "You haven't selected anything.", 2},
                                           kBankAdded,
                                           {"Error",
                                            "The program you've added has more SysEx messages than expected.\n"
                                            "I suggest you to re-save it using the Program Changer tool.",
                                            2},
                                           {"Error", "Sorry, not a valid SysEx file", 3}}));
        QCOMPARE(t.app.percorsiProg.size(), std::size_t{10});
        QCOMPARE(t.list()->count(), 10);
        // 200 bytes are less than a full record of 291, yet such a file is accepted and becomes
        // row 11.
        t.add(t.folder.write("short.syx", testing::withHeader(200)));
        QCOMPARE(t.list()->count(), 11);
    }

    void aDropOfFiveOnto126AddsTwoAndStops() {
        CreatorTab t;
        t.addPrograms(126);
        // 126 + 2 reaches the limit of 128, so d3 triggers the message. It must appear once, not
        // once for each of d3, d4 and d5, which means the drop ends at the first refusal.
        t.drop({t.program("d1.syx"), t.program("d2.syx"), t.program("d3.syx"), t.program("d4.syx"),
                t.program("d5.syx")});
        QVERIFY(t.showedOnly(kTooMany));
        QCOMPARE(t.list()->count(), 128);
        QCOMPARE(t.collection().mid(126), QStringList({"d1.syx", "d2.syx"}));
    }

    void aDropStopsAtABankAndKeepsWhatCameBefore() {
        CreatorTab t;
        // Items are handled one by one: first.syx is already in when the bank is met, and
        // third.syx is never added although it is a valid program.
        t.drop({t.program("first.syx"), t.folder.write("bank.syx", testing::bankOfRecords(2)), t.program("third.syx")});
        QVERIFY(t.showedOnly(kBankAdded));
        QCOMPARE(t.collection(), QStringList({"first.syx"}));
        QVERIFY(t.enabled("gui_saveCreatedBank"));
    }

    void aFolderDroppedFirstIsRefusedAndResets() {
        CreatorTab t;
        t.addPrograms(3);
        const auto sub = t.folder.path() / "sub";
        std::filesystem::create_directory(sub);
        // With a folder as the first item, the three programs collected earlier are lost too, and
        // p.syx after it is not added.
        t.drop({sub, t.program("p.syx")});
        QVERIFY(t.showedOnly({"Error", "Sorry, you can't drop folders.", 3}));
        QCOMPARE(t.list()->count(), 0);
        QVERIFY(t.app.percorsiProg.empty());
    }

    void aDropTakesOnlySysExFiles() {
        CreatorTab t;
        // The content is a valid program, so the extension alone keeps this file out.
        const auto text = t.folder.write("notes.txt", testing::programRecord());
        t.drop({text});
        QCOMPARE(t.list()->count(), 0);
        // In a mixed drop the other file is skipped without a message, and the upper-case
        // extension counts as SysEx.
        t.drop({text, t.program("p.SYX")});
        QCOMPARE(t.collection(), QStringList({"p.SYX"}));
        QVERIFY(t.messages().empty());
    }

    void clickAndMoveUp() {
        CreatorTab t;
        for (const char* name : {"a.syx", "b.syx", "c.syx"}) t.add(t.program(name));
        // Rows count from zero and the label from one, so row 2 reads "Nr. 3". It is the last row,
        // hence no Down.
        t.clickRow(2);
        QCOMPARE(t.text("gui_progNumber"), QStringLiteral("Nr. 3"));
        QVERIFY(t.enabled("gui_progUp") && !t.enabled("gui_progDown"));
        t.click("gui_progUp");
        QCOMPARE(t.rows(), QStringList({"a.syx", "c.syx", "b.syx"}));
        QCOMPARE(t.collection(), t.rows());
        // The selection and the remembered row must move along with the entry. Otherwise the
        // second Up would move b.syx instead of c.syx.
        QCOMPARE(t.list()->currentRow(), 1);
        QCOMPARE(t.app.rigaPatch, std::int64_t{1});
        t.click("gui_progUp");
        QCOMPARE(t.rows(), QStringList({"c.syx", "a.syx", "b.syx"}));
        QCOMPARE(t.list()->currentRow(), 0);
        QCOMPARE(t.app.rigaPatch, std::int64_t{0});
        QVERIFY(!t.enabled("gui_progUp"));
        QCOMPARE(t.text("gui_progNumber"), QStringLiteral("Nr. 3"));  // only a click sets it
    }

    void clickAndMoveDown() {
        CreatorTab t;
        for (const char* name : {"a.syx", "b.syx", "c.syx"}) t.add(t.program(name));
        t.clickRow(0);
        QVERIFY(!t.enabled("gui_progUp") && t.enabled("gui_progDown"));
        t.click("gui_progDown");
        QCOMPARE(t.rows(), QStringList({"b.syx", "a.syx", "c.syx"}));
        t.click("gui_progDown");
        QCOMPARE(t.rows(), QStringList({"b.syx", "c.syx", "a.syx"}));
        QCOMPARE(t.collection(), t.rows());
        // Two moves take a.syx from row 0 to row 2, the last one, where Down has to switch itself
        // off.
        QCOMPARE(t.app.rigaPatch, std::int64_t{2});
        QVERIFY(!t.enabled("gui_progDown"));
    }

    void downKeepsTheMovedEntryInView() {
        CreatorTab t;
        t.addPrograms(40);
        t.clickRow(0);
        for (int i = 0; i < 20; ++i) t.click("gui_progDown");
        // Twenty moves take the entry from row 0 to row 20. The point is just inside the top left
        // corner, so it finds the first visible row, which has to be 14: the list scrolls to keep
        // six rows above the moved entry.
        QCOMPARE(t.list()->indexAt(QPoint(5, 2)).row(), 20 - 6);
    }

    void removeTakesTheRememberedEntryAndThenTheOneAfterIt() {
        CreatorTab t;
        for (const char* name : {"a.syx", "b.syx", "c.syx"}) t.add(t.program(name));
        // Row 1 stays remembered after a removal. The first Remove takes b.syx, c.syx slides up
        // into row 1, and the second Remove takes it without a new click.
        t.clickRow(1);
        t.click("gui_progRemove");
        QCOMPARE(t.rows(), QStringList({"a.syx", "c.syx"}));
        t.click("gui_progRemove");
        QCOMPARE(t.rows(), QStringList({"a.syx"}));
        QCOMPARE(t.collection(), t.rows());
        QVERIFY(!t.enabled("gui_progRemove"));  // nothing left at the remembered row
    }

    void removingTheOnlyEntryClearsTheDestinationSide() {
        CreatorTab t;
        t.add(t.program("only.syx"));
        t.answer({t.folder.path() / "bank.syx"});
        t.click("gui_saveCreatedBank");
        QCOMPARE(t.text("gui_saveLabel4"), QStringLiteral("bank.syx"));
        t.clickRow(0);
        t.click("gui_progRemove");
        QCOMPARE(t.list()->count(), 0);
        // With no programs left there is nothing to save, so choosing a destination is blocked
        // until a program is added.
        QVERIFY(!t.enabled("gui_progRemove") && !t.enabled("gui_saveCreatedBank"));
        QVERIFY(t.text("gui_saveLabel4").isEmpty());
    }

    void pressesOutsideTheLimitsChangeNothing() {
        CreatorTab t;
        for (const char* name : {"a.syx", "b.syx"}) t.add(t.program(name));
        // No row clicked yet: nothing is remembered, whatever rigaPatch holds.
        t.app.rigaPatch = 1;
        QVERIFY(!t.enabled("gui_progRemove") && !t.enabled("gui_progUp") && !t.enabled("gui_progDown"));
        // A click on a disabled button does nothing. Enabling the buttons by force makes the
        // clicks reach the handlers, which have to check the limits themselves.
        for (const char* button : {"gui_progRemove", "gui_progUp", "gui_progDown"}) {
            t.control(button)->setEnabled(true);
            t.click(button);
        }
        QCOMPARE(t.rows(), QStringList({"a.syx", "b.syx"}));

        // Now a row is remembered, but Up at row 0 and Down at the last row would leave the list,
        // so both must do nothing.
        t.clickRow(0);
        t.control("gui_progUp")->setEnabled(true);
        t.click("gui_progUp");
        t.clickRow(1);
        t.control("gui_progDown")->setEnabled(true);
        t.click("gui_progDown");
        QCOMPARE(t.rows(), QStringList({"a.syx", "b.syx"}));
        QVERIFY(t.messages().empty());

        t.window.GUI_reset();
        QVERIFY(!t.enabled("gui_progRemove") && !t.enabled("gui_progUp") && !t.enabled("gui_progDown"));
    }

    void createsTheBankAndResets() {
        CreatorTab t;
        // Two programs share the number 3 and each comes from a different bank, so the result must
        // not depend on the positions stored in the files being distinct.
        const std::vector<Bytes> programs{testing::programRecord(1, 3, 0, "a"), testing::programRecord(2, 3, 0, "b"),
                                          testing::programRecord(3, 9, 0, "c")};
        std::vector<std::string> files;
        for (std::size_t i = 0; i < programs.size(); ++i) {
            files.push_back(t.folder.write(numberedName(static_cast<int>(i)), programs[i]).string());
            t.add(files.back());
        }
        const auto destination = t.folder.path() / "bank.syx";
        // The channel is set before Go and must match the 16 given to assembledBank and to the
        // command line.
        t.app.CanaleMIDI = 16;
        t.answer({destination});
        t.click("gui_saveCreatedBank");
        QVERIFY(t.enabled("gui_saveBank2") && t.enabled("gui_performBankCreation"));
        t.control<QComboBox>("gui_saveBank2")->setCurrentText("C");
        t.click("gui_performBankCreation");

        QVERIFY(t.showedOnly({"Success!", "Everything OK!\nBank created succesfully", 1}));
        // The 2 stands for C, counted from zero, and the programs are passed in the order in which
        // they were added.
        QVERIFY(testing::readFile(destination) == tools::assembledBank(programs, 2, 16));
        QCOMPARE(t.list()->count(), 0);
        QVERIFY(t.app.percorsiProg.empty());
        QVERIFY(t.text("gui_saveLabel4").isEmpty());
        QVERIFY(!t.enabled("gui_saveCreatedBank") && !t.enabled("gui_saveBank2") &&
                !t.enabled("gui_performBankCreation"));

        // The command line gets the same files in the same order, so both ways must give identical
        // bytes.
        const auto byCli = t.folder.path() / "cli.syx";
        std::vector<std::string> args{"create"};
        args.insert(args.end(), files.begin(), files.end());
        args.insert(args.end(), {"-o", byCli.string(), "--bank", "C", "--channel", "16"});
        QCOMPARE(testing::runCli(args).status, 0);
        QVERIFY(testing::readFile(byCli) == testing::readFile(destination));
        // Bank and channel are changed in the output alone, so the source files keep their bytes.
        for (std::size_t i = 0; i < programs.size(); ++i) QVERIFY(testing::readFile(files[i]) == programs[i]);
    }

    void goWithAnEmptyCollectionIsRefusedAndWritesNothing() {
        CreatorTab t;
        t.add(t.program("only.syx"));
        const auto destination = t.folder.path() / "bank.syx";
        t.answer({destination});
        t.click("gui_saveCreatedBank");
        t.clickRow(0);
        t.click("gui_progRemove");
        // Emptying the list by Remove leaves Go enabled, because the destination is still chosen.
        // The check for an empty collection therefore has to be made when Go is pressed, before a
        // file is created.
        QVERIFY(t.enabled("gui_performBankCreation"));
        t.click("gui_performBankCreation");
        QVERIFY(t.showedOnly(
            {"Error", "There are no programs in the bank.\nAdd at least one program file first.", 3}));
        QVERIFY(!std::filesystem::exists(destination));
        QVERIFY(!t.enabled("gui_performBankCreation"));
    }

    void aCollectedFileIsRefusedAsTheDestination() {
        CreatorTab t;
        const auto a = t.program("a.syx");
        t.add(a);
        t.answer({a});
        // This refusal comes as soon as the destination is chosen and costs nothing else: the
        // program stays in the list.
        t.click("gui_saveCreatedBank");
        QVERIFY(t.showedOnly({"Error",
                              "You cannot overwrite a program of the bank.\nPlease, choose a different save file", 3}));
        QVERIFY(t.text("gui_saveLabel4").isEmpty());
        QVERIFY(!t.enabled("gui_performBankCreation"));
        QCOMPARE(t.list()->count(), 1);
        QVERIFY(testing::readFile(a) == testing::programRecord(0, 0, 0, "a.syx"));
    }

    // The scene of a lost program: Remove empties the list and the label
    // while the destination is still chosen, and that file is added again.
    void addingTheChosenDestinationIsRefused() {
        CreatorTab t;
        t.add(t.program("a.syx"));
        const auto destination = t.program("d.syx");
        t.answer({destination});
        t.click("gui_saveCreatedBank");
        t.clickRow(0);
        t.click("gui_progRemove");
        QVERIFY(t.text("gui_saveLabel4").isEmpty());

        // The cleared label does not mean that the destination is forgotten. Both ways of adding,
        // dialog and drop, have to compare against it, so two equal messages are expected.
        t.add(destination);
        t.drop({destination});
        QCOMPARE(t.messages(), (std::vector<ShownMessage>(2, kCollectedDestination)));
        QCOMPARE(t.list()->count(), 0);
        QVERIFY(testing::readFile(destination) == testing::programRecord(0, 0, 0, "d.syx"));
    }

    void aDestinationThatBecameACollectedFileIsRefusedAtGo() {
        CreatorTab t;
        const auto a = t.program("a.syx");
        t.add(a);
        const auto destination = t.folder.path() / "bank.syx";
        t.answer({destination});
        t.click("gui_saveCreatedBank");
        // The destination now names the collected file under another name.
        std::filesystem::create_hard_link(a, destination);
        t.click("gui_performBankCreation");
        QVERIFY(t.showedOnly(kCollectedDestination));
        QVERIFY(testing::readFile(a) == testing::programRecord(0, 0, 0, "a.syx"));
    }

    void anEditBufferTakesItsPositionAsItsNumber() {
        CreatorTab t;
        t.add(t.program("a.syx", 50));
        t.add(t.folder.write("edit.syx", testing::editBuffer("Edited")));
        const auto destination = t.folder.path() / "bank.syx";
        t.answer({destination});
        t.click("gui_saveCreatedBank");
        t.control<QComboBox>("gui_saveBank2")->setCurrentText("E");
        t.click("gui_performBankCreation");
        // A stored program keeps its own number, 50, although it sits at position 0. The edit
        // buffer takes its position instead, counted from zero, so as the second entry it becomes
        // number 1. Both go to bank 4, the chosen E.
        Bytes expected = testing::programRecord(4, 50, 0, "a.syx");
        const Bytes second = testing::programRecord(4, 1, 0, "Edited");
        expected.insert(expected.end(), second.begin(), second.end());
        QVERIFY(testing::readFile(destination) == expected);
    }

    void aCancelledDestinationDialogKeepsTheEarlierOne() {
        CreatorTab t;
        t.add(t.program("a.syx"));
        const auto destination = t.folder.path() / "bank.syx";
        // One answer for each of the two clicks below: the first chooses the file, the second
        // cancels.
        t.answer({destination, std::nullopt});
        t.click("gui_saveCreatedBank");
        t.click("gui_saveCreatedBank");
        QCOMPARE(t.text("gui_saveLabel4"), QStringLiteral("bank.syx"));
        QVERIFY(t.enabled("gui_performBankCreation"));
        t.click("gui_performBankCreation");
        QVERIFY(std::filesystem::exists(destination));
    }

    void aCollectedFileGoneBeforeGoIsReportedAndTheDestinationSurvives() {
        CreatorTab t;
        const auto a = t.program("a.syx");
        t.add(a);
        t.add(t.program("b.syx"));
        // The destination starts with known bytes, so a Go that emptied or rewrote it before
        // finding a.syx gone would be caught.
        const auto destination = t.folder.write("bank.syx", Bytes{1, 2, 3});
        t.answer({destination});
        t.click("gui_saveCreatedBank");
        std::filesystem::remove(a);
        t.click("gui_performBankCreation");
        QVERIFY(t.showedOnly({"Error", "Sorry, a program of the bank cannot be read any more:\na.syx", 3}));
        QVERIFY(testing::readFile(destination) == (Bytes{1, 2, 3}));
        // The failure also resets the tab, so b.syx has to be added again although it could still
        // be read.
        QCOMPARE(t.list()->count(), 0);
    }
};

QTEST_MAIN(BankCreatorTest)
#include "bank_creator_test.moc"
