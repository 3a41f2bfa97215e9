// SPDX-License-Identifier: MIT
#include "support/window_fixture.h"

using namespace orbelune;
using testing::Bytes;

namespace {

using Fixture = testing::WindowFixture;

// Checks the main window through its real widgets, looked up by object name: the state it starts
// in, the reset, the clickable pictures, and how a file is taken in or refused. Tests act on a
// fixture's window and then read the widgets, the application's fields and the messages and
// addresses its seams recorded. The name tables here feed makeBusy, which has to run before a
// reset or a refused load, because a fresh window is already idle and would hide a reset that did
// nothing. The start-up layout is a data table, and each row gets a window of its own.
const char* const kAllButtons[] = {
    "gui_loadProg", "gui_saveProg", "gui_performProgChange", "gui_loadBanco", "gui_saveBanco",
    "gui_performBankChange", "gui_loadBankExt", "gui_saveProgExt", "gui_performProgExtract",
    "gui_loadBankSplit", "gui_setFolderSplit", "gui_performBankSplit", "gui_loadBankList", "gui_createCSV",
    "gui_createHTML", "gui_createXLS", "gui_saveCreatedBank", "gui_progUp", "gui_progAdd", "gui_progRemove",
    "gui_progDown", "gui_performBankCreation", "gui_resetButton"};
// Not the same set as the labels a reset clears: gui_progNumber is listed so that makeBusy fills
// it, but the reset test expects its text to survive.
const char* const kCaptionLabels[] = {"gui_loadLabel", "gui_saveLabel", "gui_loadedBank", "gui_loadedNumber",
                                      "gui_loadLabel1", "gui_saveLabel1", "gui_loadBank1", "gui_loadLabel2",
                                      "gui_saveLabel2", "gui_loadLabel3", "gui_saveLabel3", "gui_loadLabel4",
                                      "gui_saveLabel4", "gui_progNumber"};
const char* const kLists[] = {"gui_listProg", "gui_listProg1", "gui_listProg2", "gui_listProg3"};
const char* const kPopups[] = {"gui_saveBank", "gui_saveBank1", "gui_saveBank2"};

// Everything a user could have touched, so that a reset has something to undo.
void makeBusy(Fixture& f) {
    // This also enables the Load buttons, which a reset does not touch. The reset test therefore
    // disables two of them again after this call, to give them a state worth checking.
    for (const char* name : kAllButtons) f.control<QPushButton>(name)->setEnabled(true);
    for (const char* name : kCaptionLabels) f.control<QLabel>(name)->setText(QStringLiteral("busy"));
    for (const char* name : kLists) {
        f.control<QListWidget>(name)->setEnabled(true);
        // addItems appends, and the lists start empty, so each one holds exactly two rows here and
        // a count of 0 later proves a clearing.
        f.control<QListWidget>(name)->addItems({QStringLiteral("one"), QStringLiteral("two")});
    }
    for (const char* name : kPopups) {
        f.control<QComboBox>(name)->setEnabled(true);
        // Index 2 counts from zero, so of the letters A to H it selects "C". The reset test relies
        // on that letter when it checks that the popups keep their choice.
        f.control<QComboBox>(name)->setCurrentIndex(2);
    }
    f.control<QLineEdit>("gui_saveNumber")->setEnabled(true);
    f.control<QLineEdit>("gui_saveNumber")->setText(QStringLiteral("12"));
    // The reset has to empty this list. It is the one application field set here that the tests
    // expect to change.
    f.app.percorsiProg = {"a.syx", "b.syx", "c.syx"};
    // This field and the next three must come through a reset unchanged, so each gets a value that
    // differs from its initial one (none, none, 0 and an empty name).
    f.app.fileInLettura = "in.syx";
    f.app.bancoInScrittura = "out.syx";
    f.app.rigaPatch = 2;
    f.app.nomiPatch[0] = "kept";
    // Any tab but the first would do: a reset that jumped back to tab 0 would then be noticed.
    // Counted from zero, 3 is "Bank Splitter".
    f.control<ui::TabPanel>("TabPanel1")->setCurrentIndex(3);
}

}  // namespace

// Qt Test runs each private slot as a test of its own, and a slot whose name ends in _data
// supplies the rows for the slot without that ending. A failed QCOMPARE or QVERIFY returns from
// the slot at once, so later lines may rely on earlier checks having held.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void startsTitledSizedAndFixed() {
        Fixture f;
        QCOMPARE(f.window.windowTitle(), QStringLiteral("Orbelune 1.7.6"));
        QCOMPARE(f.window.centralWidget()->size(), QSize(752, 415));
        // Equal minimum and maximum sizes are what make the window fixed: they leave the user no
        // other size to drag it to.
        QCOMPARE(f.window.minimumSize(), f.window.maximumSize());
        QVERIFY(!(f.window.windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(f.window.windowFlags() & Qt::WindowMaximizeButtonHint));
    }

    void startsWithTheSixTabsInOrderAndTheFirstShown() {
        Fixture f;
        auto* panel = f.control<ui::TabPanel>("TabPanel1");
        const QStringList expected = {"Program Changer", "Bank Changer", "SysEx-tractor",
                                      "Bank Splitter", "Bank List", "Bank Creator"};
        // The count is checked before the loop, so an extra seventh tab fails here; the loop alone
        // would look at the first six and miss it.
        QCOMPARE(panel->count(), 6);
        for (int i = 0; i < 6; ++i) QCOMPARE(panel->tabText(i), expected[i]);
        QCOMPARE(panel->currentIndex(), 0);
        // The position is translated into the central widget's coordinates, the same ones the
        // table of controls uses. The panel thus covers y 87 up to 345, and the reset button at y
        // 357 lies below it.
        QCOMPARE(panel->mapTo(f.window.centralWidget(), QPoint(0, 0)), QPoint(20, 87));
        QCOMPARE(panel->size(), QSize(712, 258));
    }

    // The columns must be declared in the order in which the row helper streams its values, and
    // the test fetches them by these names and types. A place is given in central widget
    // coordinates, and a text size of 0 means that the size is not checked.
    void everyControlStartsInItsIdleState_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<int>("textSize");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("icon");
        // The control's object name doubles as the row's tag, which is how the test finds the
        // widget, so a misspelt name here looks for a control that does not exist. Leaving out the
        // icon is a claim too: the button must then have none.
        auto row = [](const char* name, const char* kind, const char* caption, QRect place, int textSize,
                      bool bold, bool enabled, const char* icon = "") {
            QTest::newRow(name) << QString::fromLatin1(kind) << QString::fromLatin1(caption) << place << textSize
                                << bold << enabled << QString::fromLatin1(icon);
        };
        // Program Changer
        row("gui_loadProg", "button", "Load PROG", {40, 151, 163, 38}, 14, false, true, "document-open");
        row("gui_loadLabel", "label", "", {215, 160, 227, 20}, 12, true, true);
        row("gui_saveProg", "button", "Set destination", {40, 202, 163, 38}, 14, false, false, "document-save");
        row("gui_saveLabel", "label", "", {215, 211, 227, 20}, 12, true, true);
        row("StaticText1", "label", "Bank", {476, 125, 35, 20}, 10, false, true);
        row("StaticText3", "label", "Number", {583, 125, 52, 20}, 10, false, true);
        // A line shows no text, so its size is given as 0 and skipped. The bold column is still
        // compared, and has to be false.
        row("Separator3", "line", "", {474, 143, 160, 1}, 0, false, true);
        row("gui_loadedBank", "label", "", {476, 157, 32, 32}, 16, false, true);
        row("gui_loadedNumber", "label", "", {583, 157, 52, 32}, 16, false, true);
        // For a popup the caption column holds the selected entry rather than a fixed text, so "A"
        // states that the first letter is preselected.
        row("gui_saveBank", "popup", "A", {476, 201, 80, 39}, 16, false, false);
        row("gui_saveNumber", "field", "", {583, 201, 52, 39}, 16, false, false);
        row("gui_performProgChange", "button", "Go!", {647, 201, 64, 39}, 14, false, false, "edit-find-replace");
        // Bank Changer
        row("gui_loadBanco", "button", "Load BANK", {40, 151, 163, 38}, 14, false, true, "document-open");
        row("gui_loadLabel1", "label", "", {215, 160, 227, 20}, 12, true, true);
        row("gui_saveBanco", "button", "Set destination", {40, 202, 163, 38}, 14, false, false, "document-save");
        row("gui_saveLabel1", "label", "", {215, 211, 227, 20}, 12, true, true);
        row("Label1", "label", "Bank", {476, 125, 35, 20}, 10, false, true);
        row("Separator2", "line", "", {474, 143, 82, 2}, 0, false, true);
        row("gui_loadBank1", "label", "", {476, 157, 32, 32}, 16, false, true);
        row("gui_saveBank1", "popup", "A", {476, 201, 80, 39}, 16, false, false);
        row("gui_performBankChange", "button", "Go!", {647, 201, 64, 39}, 14, false, false, "edit-find-replace");
        // SysEx-tractor
        row("gui_loadBankExt", "button", "Load BANK", {40, 151, 163, 38}, 14, false, true, "document-open");
        row("gui_loadLabel2", "label", "", {215, 160, 227, 20}, 12, true, true);
        row("gui_saveProgExt", "button", "Set destination", {40, 202, 163, 38}, 14, false, false, "document-save");
        row("gui_saveLabel2", "label", "", {215, 211, 227, 20}, 12, true, true);
        // One pixel smaller than the others, so that its ")" shows: the place holds, not the size.
        row("Label2", "label", "Bank content (double click to select)", {454, 125, 181, 23}, 9, false, true);
        row("Separator4", "line", "", {454, 148, 181, 1}, 0, false, true);
        row("gui_listProg", "list", "", {454, 160, 181, 165}, 11, false, false);
        row("gui_performProgExtract", "button", "Go!", {647, 201, 64, 39}, 14, false, false, "edit-find-replace");
        // Bank Splitter
        row("gui_loadBankSplit", "button", "Load BANK", {40, 151, 163, 38}, 14, false, true, "document-open");
        row("gui_loadLabel3", "label", "", {215, 160, 227, 20}, 12, true, true);
        row("gui_setFolderSplit", "button", "Set dest. folder", {40, 202, 163, 38}, 14, false, false,
            "document-save");
        row("gui_saveLabel3", "label", "", {215, 211, 227, 20}, 12, true, true);
        row("Label3", "label", "Bank content", {454, 125, 142, 23}, 10, false, true);
        row("Separator5", "line", "", {454, 148, 181, 1}, 0, false, true);
        row("gui_listProg1", "list", "", {454, 160, 181, 165}, 11, false, false);
        row("gui_performBankSplit", "button", "Go!", {647, 201, 64, 39}, 14, false, false, "edit-find-replace");
        // Bank List
        row("gui_loadBankList", "button", "Load BANK", {40, 151, 163, 38}, 14, false, true);
        row("gui_loadLabel4", "label", "", {215, 160, 227, 20}, 12, true, true);
        row("Label4", "label", "Bank content", {454, 125, 142, 23}, 10, false, true);
        row("Separator6", "line", "", {454, 148, 181, 1}, 0, false, true);
        row("gui_listProg2", "list", "", {454, 160, 181, 165}, 11, false, false);
        row("gui_createCSV", "button", "Create CSV", {40, 235, 163, 39}, 14, false, false);
        row("gui_createHTML", "button", "Create HTML", {40, 286, 163, 39}, 14, false, false);
        row("gui_createXLS", "button", "Create XLS", {215, 286, 163, 39}, 14, false, false);
        // Bank Creator
        row("gui_saveCreatedBank", "button", "Set destination", {40, 202, 163, 38}, 14, false, false,
            "document-save");
        // Narrower than the 227 pixels of the other file labels, because a column of buttons
        // stands to its right: 215 + 186 ends at 401, short of the buttons at 410, while 227 would
        // reach 442 and run under them.
        row("gui_saveLabel4", "label", "", {215, 211, 186, 20}, 12, true, true);
        row("Label5", "label", "Bank", {40, 252, 35, 20}, 10, false, true);
        row("Separator7", "line", "", {40, 270, 82, 2}, 0, false, true);
        row("gui_saveBank2", "popup", "A", {40, 270, 80, 39}, 16, false, false);
        row("gui_progUp", "button", "", {410, 160, 32, 32}, 14, false, false, "go-up");
        // The only one of the four list buttons that is enabled at the start; the list is still
        // empty, so there is no entry yet to move or remove.
        row("gui_progAdd", "button", "", {410, 201, 32, 32}, 14, false, true, "list-add");
        row("gui_progRemove", "button", "", {410, 252, 32, 32}, 14, false, false, "list-remove");
        row("gui_progDown", "button", "", {410, 296, 32, 32}, 14, false, false, "go-down");
        row("Label6", "label", "Bank content (drag'n'drop)", {454, 125, 181, 23}, 10, false, true);
        row("Separator8", "line", "", {454, 148, 181, 1}, 0, false, true);
        // One pixel lower than the lists on the other tabs (161, not 160), and the only list that
        // starts enabled.
        row("gui_listProg3", "list", "", {454, 161, 181, 165}, 11, false, true);
        row("gui_performBankCreation", "button", "Go!", {647, 201, 64, 39}, 14, false, false, "edit-find-replace");
        row("gui_progNumber", "label", "", {647, 305, 64, 20}, 11, false, true);
        // Frame
        row("gui_immagineTitolo", "picture", "", {178, 20, 394, 55}, 0, false, true);
        row("gui_resetButton", "button", "Reset interface", {20, 357, 163, 38}, 14, false, false, "edit-undo");
        row("gui_PayPalMainWindow", "picture", "", {640, 369, 92, 26}, 0, false, true);
    }

    // Runs once for each row above, with a new window each time, so no row can be affected by what
    // another one did.
    void everyControlStartsInItsIdleState() {
        QFETCH(QString, kind);
        QFETCH(QString, caption);
        QFETCH(QRect, place);
        QFETCH(int, textSize);
        QFETCH(bool, bold);
        QFETCH(bool, enabled);
        QFETCH(QString, icon);
        Fixture f;
        // The tag of the current row is the object name passed to the row helper.
        QWidget* control = f.control(QTest::currentDataTag());

        // A control's own geometry is relative to its parent, which need not be the central
        // widget. Mapping its origin first makes controls on a tab page and controls on the frame
        // comparable in one table.
        QCOMPARE(QRect(control->mapTo(f.window.centralWidget(), QPoint(0, 0)), control->size()), place);
        // Qt reports a widget as disabled when any of its parents is, so a row marked enabled also
        // shows that nothing around the control is switched off.
        QCOMPARE(control->isEnabled(), enabled);
        // pixelSize() returns -1 for a font that was set in points, so this check also requires
        // the size to be set in pixels.
        if (textSize != 0) QCOMPARE(control->font().pixelSize(), textSize);
        QCOMPARE(control->font().bold(), bold);
        if (kind == "button") {
            auto* button = qobject_cast<QPushButton*>(control);
            // Guards the lines below, which use the pointer: a control of another class gives null
            // here and ends the test as a failure.
            QVERIFY(button);
            QCOMPARE(button->text(), caption);
            QCOMPARE(button->property("iconName").toString(), icon);
            // Works in both directions: a button with an icon name must have really loaded an
            // icon, and one without a name must show none.
            QCOMPARE(button->icon().isNull(), icon.isEmpty());
        } else if (kind == "label") {
            QVERIFY(qobject_cast<QLabel*>(control));
            QCOMPARE(qobject_cast<QLabel*>(control)->text(), caption);
        } else if (kind == "line") {
            QCOMPARE(qobject_cast<QFrame*>(control)->frameShape(), QFrame::HLine);
        } else if (kind == "popup") {
            QCOMPARE(qobject_cast<QComboBox*>(control)->currentText(), caption);
        } else if (kind == "field") {
            QCOMPARE(qobject_cast<QLineEdit*>(control)->text(), caption);
        } else if (kind == "list") {
            QCOMPARE(qobject_cast<QListWidget*>(control)->count(), 0);
        } else if (kind == "picture") {
            // A picture is a label that carries a pixmap. Only its presence is checked, so the
            // caption in those rows plays no part.
            QVERIFY(!qobject_cast<QLabel*>(control)->pixmap().isNull());
        }
    }

    void everyBankPopupOffersTheEightLettersWithASelected() {
        Fixture f;
        for (const char* name : kPopups) {
            auto* popup = f.control<QComboBox>(name);
            QStringList letters;
            // The whole list is gathered before comparing, so a missing, extra or misplaced letter
            // fails in a single check.
            for (int i = 0; i < popup->count(); ++i) letters << popup->itemText(i);
            QCOMPARE(letters, QStringList({"A", "B", "C", "D", "E", "F", "G", "H"}));
            QCOMPARE(popup->currentIndex(), 0);
        }
    }

    void theApplicationStartsWithItsInitialValues() {
        // Needs no window: a bare App must already hold these values by itself.
        App app;
        QCOMPARE(app.nomiPatch.size(), std::size_t{128});
        QCOMPARE(app.offset_start.size(), std::size_t{128});
        QCOMPARE(app.offset_end.size(), std::size_t{128});
        QVERIFY(std::all_of(app.nomiPatch.begin(), app.nomiPatch.end(), [](const auto& n) { return n.empty(); }));
        // Samples the last of the 128 entries, the index furthest from the start of the table.
        QCOMPARE(app.offset_end[127], std::int64_t{0});
        QCOMPARE(app.CanaleMIDI, std::int8_t{1});
        QCOMPARE(app.rigaPatch, std::int64_t{0});
        QVERIFY(app.percorsiProg.empty());
        // Each of these may be unset, and being unset is the starting state. That differs from
        // holding an empty path, which would count as set and fail here.
        QVERIFY(!app.fileInLettura && !app.fileInScrittura && !app.bancoInLettura && !app.bancoInScrittura);
        QVERIFY(!app.directoryInScrittura && !app.progSorgente && !app.progDestinazione && !app.progTemporaneo);
        QCOMPARE(app.myTypes.size(), std::size_t{1});
        QCOMPARE(app.myTypes[0].name, QStringLiteral("SysEx"));
        QCOMPARE(app.myTypes[0].extension, QStringLiteral("syx"));
    }

    void resetReturnsEveryTabToIdleAndTouchesNothingElse() {
        Fixture f;
        makeBusy(f);
        // Left alone by the reset, so set to states that the idle window never has.
        f.control<QPushButton>("gui_loadProg")->setEnabled(false);
        f.control<QPushButton>("gui_loadBankList")->setEnabled(false);
        f.control<QLabel>("gui_progNumber")->setText(QStringLiteral("Nr. 3"));

        f.window.GUI_reset();

        for (const char* name : {"gui_loadLabel", "gui_saveLabel", "gui_loadedBank", "gui_loadedNumber",
                                 "gui_loadLabel1", "gui_saveLabel1", "gui_loadBank1", "gui_loadLabel2",
                                 "gui_saveLabel2", "gui_loadLabel3", "gui_saveLabel3", "gui_loadLabel4",
                                 "gui_saveLabel4"}) {
            QVERIFY2(f.control<QLabel>(name)->text().isEmpty(), name);
        }
        QVERIFY(f.control<QLineEdit>("gui_saveNumber")->text().isEmpty());
        QVERIFY(!f.control("gui_saveNumber")->isEnabled());
        // Buttons, popups and lists are mixed here, so they are looked up as plain widgets.
        // Passing the name to QVERIFY2 tells which one failed.
        for (const char* name : {"gui_saveProg", "gui_saveBank", "gui_performProgChange", "gui_resetButton",
                                 "gui_saveBanco", "gui_saveBank1", "gui_performBankChange", "gui_saveProgExt",
                                 "gui_performProgExtract", "gui_setFolderSplit", "gui_performBankSplit",
                                 "gui_createCSV", "gui_createHTML", "gui_createXLS", "gui_saveCreatedBank",
                                 "gui_saveBank2", "gui_performBankCreation", "gui_listProg", "gui_listProg1",
                                 "gui_listProg2", "gui_progUp", "gui_progDown", "gui_progRemove"}) {
            QVERIFY2(!f.control(name)->isEnabled(), name);
        }
        // All four lists are emptied, although only three of them end up disabled: gui_listProg3
        // stays enabled, as it does in a fresh window.
        for (const char* name : kLists) QCOMPARE(f.control<QListWidget>(name)->count(), 0);
        QVERIFY(f.control("gui_listProg3")->isEnabled());
        QVERIFY(f.app.percorsiProg.empty());

        // What the reset leaves as it was.
        QVERIFY(!f.control("gui_loadProg")->isEnabled());
        QVERIFY(!f.control("gui_loadBankList")->isEnabled());
        // makeBusy enabled these, and they are enabled in an idle window as well, so this catches
        // a reset that disables too much.
        for (const char* name : {"gui_loadBanco", "gui_loadBankExt", "gui_loadBankSplit", "gui_progAdd"}) {
            QVERIFY2(f.control(name)->isEnabled(), name);
        }
        QCOMPARE(f.control<QLabel>("gui_progNumber")->text(), QStringLiteral("Nr. 3"));
        // The popups are cleared of nothing but their enabled state: the "C" that makeBusy chose
        // is still selected, not the "A" of a fresh window.
        for (const char* name : kPopups) QCOMPARE(f.control<QComboBox>(name)->currentText(), QStringLiteral("C"));
        QCOMPARE(f.control<ui::TabPanel>("TabPanel1")->currentIndex(), 3);
        // QCOMPARE wants both sides to have the same type, so the expected path is wrapped in an
        // optional.
        QCOMPARE(f.app.fileInLettura, std::optional<std::filesystem::path>("in.syx"));
        QCOMPARE(f.app.bancoInScrittura, std::optional<std::filesystem::path>("out.syx"));
        QCOMPARE(f.app.rigaPatch, std::int64_t{2});
        QCOMPARE(f.app.nomiPatch[0], std::string("kept"));
    }

    void theResetButtonResetsAndDisablesItself() {
        Fixture f;
        makeBusy(f);
        // The button starts disabled, and a disabled button ignores clicks, so makeBusy has to
        // come first for this click to have any effect.
        QTest::mouseClick(f.control<QPushButton>("gui_resetButton"), Qt::LeftButton);
        QVERIFY(!f.control("gui_resetButton")->isEnabled());
        // One button and one field stand for the full reset here; they show that the click did
        // more than disable the button itself.
        QVERIFY(!f.control("gui_saveProg")->isEnabled());
        QVERIFY(f.app.percorsiProg.empty());
    }

    void thePicturesOpenTheirAddresses() {
        Fixture f;
        QTest::mouseClick(f.control("gui_immagineTitolo"), Qt::LeftButton);
        QTest::mouseClick(f.control("gui_PayPalMainWindow"), Qt::LeftButton);
        // The recorded addresses are compared in order, so the title picture has to be clicked
        // before the other one, as above.
        QCOMPARE(f.seams.desktop->openedUrls,
                 QStringList({QStringLiteral(ORBELUNE_HOME_URL), QStringLiteral(ORBELUNE_DONATE_URL)}));
        QVERIFY(f.seams.messages->shown.empty());
    }

    // Each row gives the bytes of a file and the one message expected for it. The kind is the
    // third value of the recorded message: 3 in the rows titled "Error", 2 in the two that
    // describe a file of another sort.
    void theLoadReportsARefusedFileThenResets_data() {
        QTest::addColumn<Bytes>("bytes");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::newRow("too short") << testing::withHeader(11) << "Error"
                                   << "Sorry, the file is too short and it's not a valid SysEx file" << 3;
        // A SysEx message begins with the byte F0, and 'x' is 78. At 300 bytes the file is long
        // enough not to be refused for its length instead.
        QTest::newRow("not SysEx") << Bytes(300, 'x') << "Error" << "Sorry, not a valid SysEx file" << 3;
        Bytes otherModel = testing::withHeader(291);
        // Only the model byte changes. The maker's bytes before it stay as they were, which is why
        // the expected text still names Behringer.
        otherModel[4] = 0x21;
        QTest::newRow("other model") << otherModel << "Unregular behaviour"
                                     << "The device is from Behringer but it's not a DeepMind 6/12/12D!\n"
                                        "I'm sorry but I'm not able to load this kind of file"
                                     << 2;
        Bytes strayByte = testing::programRecord();
        // One byte past a complete program, which the message reports as "1 byte more".
        strayByte.push_back('\n');
        QTest::newRow("stray byte") << strayByte << "Error"
                                    << "Sorry, the file has 1 byte more than a program, and it is not the two "
                                       "messages an editor adds.\nIt cannot be repaired safely: nothing was changed."
                                    << 3;
        Bytes globals = testing::programRecord();
        // The rest of the record stays a proper program, so the type alone causes the refusal. The
        // message prints it as two digits, "06".
        globals[model::kMessageTypeOffset] = 0x06;
        QTest::newRow("other message") << globals << "Unhandled format"
                                       << "Sorry, this DeepMind file holds a message of type 06, not a program or "
                                          "a bank.\nOnly program dumps (type 02) and edit-buffer dumps (type 04) "
                                          "can be loaded."
                                       << 2;
    }

    void theLoadReportsARefusedFileThenResets() {
        QFETCH(Bytes, bytes);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(int, kind);
        Fixture f;
        makeBusy(f);
        bool busyWhileShown = false;
        // Runs while the message is up and notes whether a button that makeBusy enabled is still
        // enabled. If it is, the reset has not happened yet, which proves the order: message
        // first, then reset.
        f.seams.messages->whileShown = [&](const auto&) {
            busyWhileShown = f.control("gui_saveProg")->isEnabled();
        };

        // A refused file yields an empty result, which the negation tests.
        QVERIFY(!f.window.takeIn(f.folder.write("f.syx", bytes), sysex::DumpUse::ProgramChange));

        // Comparing the whole list also proves that exactly one message was shown.
        QCOMPARE(f.seams.messages->shown, (std::vector<testing::ShownMessage>{{title, text, kind}}));
        QVERIFY2(busyWhileShown, "the window is reset only after the message");
        QVERIFY(!f.control("gui_saveProg")->isEnabled());
        QVERIFY(f.app.percorsiProg.empty());
    }

    void theLoadPassesAnAcceptedFileSilently() {
        Fixture f;
        makeBusy(f);
        QVERIFY(f.window.takeIn(f.folder.write("p.syx", testing::programRecord()), sysex::DumpUse::ProgramChange));
        // Three records are enough: a bank need not hold all 128 programs to be accepted.
        QVERIFY(f.window.takeIn(f.folder.write("b.syx", testing::bankOfRecords(3)), sysex::DumpUse::Bank));
        QVERIFY(f.seams.messages->shown.empty());
        // Still enabled from makeBusy, so an accepted file leaves the window as it was; filling in
        // the tab is not part of takeIn.
        QVERIFY(f.control("gui_saveProg")->isEnabled());
    }

    void aPaddedDumpIsReadThroughItsRepairedCopy() {
        Fixture f;
        const Bytes program = testing::programRecord(1, 2, 3);
        const Bytes bank = testing::bankOfRecords(128);
        const auto paddedProgram = f.folder.write("padded-program.syx", testing::padded(program));
        const auto paddedBank = f.folder.write("padded-bank.syx", testing::padded(bank));

        // Both files are loaded before either result is read. The repaired copies have different
        // names, one for a program and one for a bank, so the second load does not overwrite the
        // first copy.
        const auto programLoad = f.window.takeIn(paddedProgram, sysex::DumpUse::ProgramChange);
        const auto bankLoad = f.window.takeIn(paddedBank, sysex::DumpUse::Bank);

        QVERIFY(programLoad && bankLoad);
        QCOMPARE(programLoad->readable->filename(), std::filesystem::path("tempProg.syx"));
        QCOMPARE(bankLoad->readable->filename(), std::filesystem::path("temp.syx"));
        QVERIFY(testing::readFile(*programLoad->readable) == program);
        QVERIFY(testing::readFile(*bankLoad->readable) == bank);
        // The repair works on a copy: the user's own file must keep its padding byte for byte.
        QVERIFY(testing::readFile(paddedProgram) == testing::padded(program));
        QVERIFY(f.seams.messages->shown.empty());
    }

    // What "orbelune FILE" and the desktop's "Open with" do.
    void aFileFromOutsideOpensWhereItsKindBelongs() {
        Fixture f;
        auto* tabs = f.control<ui::TabPanel>("TabPanel1");
        const Bytes program = testing::programRecord(2, 24);
        // The same window takes all the files in turn, so each step also shows that what the
        // previous file left behind is gone.
        f.window.openFile(f.folder.write("program.syx", program));
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(f.control<QLabel>("gui_loadLabel")->text(), QStringLiteral("program.syx"));
        // Banks count from zero in the record and appear as letters: 0 is A, 1 is B, so the 2
        // above becomes "C".
        QCOMPARE(f.control<QLabel>("gui_loadedBank")->text(), QStringLiteral("C"));
        QVERIFY(f.control("gui_saveProg")->isEnabled());

        f.window.openFile(f.folder.write("edit.syx", testing::editBuffer()));
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(f.control<QLabel>("gui_loadLabel")->text(), QStringLiteral("edit.syx"));
        // An edit buffer names no bank, so the label must be empty and the "C" of the previous
        // file must not linger.
        QVERIFY(f.control<QLabel>("gui_loadedBank")->text().isEmpty());

        f.window.openFile(f.folder.write("bank.syx", testing::bankOfRecords(3)));
        // Counted from zero, 4 is "Bank List". Opening the bank also clears the program's name
        // from the first tab, as checked below.
        QCOMPARE(tabs->currentIndex(), 4);
        QCOMPARE(f.control<QLabel>("gui_loadLabel4")->text(), QStringLiteral("bank.syx"));
        QCOMPARE(f.control<QListWidget>("gui_listProg2")->count(), 3);
        QVERIFY(f.control("gui_createCSV")->isEnabled());
        QVERIFY(f.control<QLabel>("gui_loadLabel")->text().isEmpty());
        QVERIFY(f.seams.messages->shown.empty());

        f.window.openFile(f.folder.write("text.syx", Bytes(300, 'x')));
        QCOMPARE(f.seams.messages->shown,
                 (std::vector<testing::ShownMessage>{{"Error", "Sorry, not a valid SysEx file", 3}}));
        // The bank opened before had enabled the CSV button, so finding it disabled shows that the
        // refused file reset the window.
        QVERIFY(!f.control("gui_createCSV")->isEnabled() && !f.control("gui_resetButton")->isEnabled());
    }

    void aFailedRepairReportsAndResets() {
        Fixture f;
        // Written while TMPDIR still has its usual value; only the load below has to meet the
        // unusable one.
        const auto padded = f.folder.write("padded.syx", testing::padded(testing::bankOfRecords(128)));
        makeBusy(f);
        // The run's repair folder is made on first use, in the temporary
        // folder: a regular file there cannot hold it.
        const bool hadTmpdir = qEnvironmentVariableIsSet("TMPDIR");
        const QByteArray tmpdir = qgetenv("TMPDIR");
        qputenv("TMPDIR", QByteArray::fromStdString(f.folder.write("not-a-folder", {}).string()));
        const auto loaded = f.window.takeIn(padded, sysex::DumpUse::Bank);
        // Restored before the first check, because a failing check returns at once and would leave
        // the later tests with an unusable temporary folder.
        if (hadTmpdir) qputenv("TMPDIR", tmpdir); else qunsetenv("TMPDIR");

        QVERIFY(!loaded);
        QCOMPARE(f.seams.messages->shown,
                 (std::vector<testing::ShownMessage>{{"IO Error", "Cannot create temporary bank", 3}}));
        QVERIFY(!f.control("gui_resetButton")->isEnabled());
    }
};

// Supplies main(), which creates the QApplication the widgets need. The .moc file is included
// after it because the Q_OBJECT class is defined in this source file rather than in a header.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
