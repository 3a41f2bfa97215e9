// SPDX-License-Identifier: MIT
#include <QMenuBar>
#include <QTextEdit>

#include "support/modal.h"
#include "support/window_fixture.h"
#include "ui/about_window.h"
#include "ui/preferences_window.h"

using namespace orbelune;
using testing::Bytes;
using testing::WindowFixture;

namespace {

// Works the menu and the windows it opens, and follows a MIDI channel from the preferences into
// the bytes of a written program. Shell adds the repeated steps to the window fixture: open the
// preferences, choose a channel, close with the button, then run a program change and read back
// its device ID. The preferences window is found as a child of the main window once its menu item
// has run. The about window holds up its caller until it closes, so it is examined from a callback
// set up beforehand.
struct Shell : WindowFixture {
    QAction* item(const char* name) { return control<QAction>(name); }

    ui::PreferencesWindow* openPreferences() {
        item("InfosPreferences")->trigger();
        return window.findChild<ui::PreferencesWindow*>(QStringLiteral("preferencesWindow"));
    }

    void choose(ui::PreferencesWindow* preferences, const QString& channel) {
        preferences->findChild<QComboBox*>(QStringLiteral("gui_MIDIChannel"))->setCurrentText(channel);
    }

    void closeWithOk(ui::PreferencesWindow* preferences) {
        QTest::mouseClick(preferences->findChild<QPushButton*>(QStringLiteral("PushButton1")), Qt::LeftButton);
        // The closed window is destroyed by a deferred delete, which would otherwise wait for an
        // event loop that the test does not run. Without this line, the next search for a
        // preferences window could find the old one.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The device ID byte of a program changed on the Program Changer tab now.
    std::uint8_t deviceIdWritten() {
        const auto in = folder.write("in.syx", testing::programRecord(0, 0, 9));
        const auto out = folder.path() / "out.syx";
        // Both paths are queued before any click, in the order in which the buttons use them: the
        // file to load, then the destination.
        answer({in, out});
        click("gui_loadProg");
        click("gui_saveProg");
        auto* number = control<QLineEdit>("gui_saveNumber");
        // Sent as key presses rather than with setText, so that the field's own handling of typing
        // and Return takes part.
        QTest::keyClicks(number, "1");
        QTest::keyClick(number, Qt::Key_Return);
        click("gui_performProgChange");
        // at() throws if the file came out too short, rather than reading past its end. The byte
        // counts channels from zero, so channel 1 is written as 0 and channel 16 as 15.
        return testing::readFile(out).at(5);
    }
};

QStringList itemsOf(QComboBox* popup) {
    QStringList items;
    for (int i = 0; i < popup->count(); ++i) items << popup->itemText(i);
    return items;
}

}  // namespace

class MenuAndWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void theMenuOffersItsFiveItemsInOrder() {
        Shell s;
        QCOMPARE(s.control<QMenuBar>("MenuBar1"), s.window.menuBar());
        auto* menu = s.control<QMenu>("MenuFile");
        QCOMPARE(menu->title(), QStringLiteral("Infos"));
        QStringList names, captions;
        for (QAction* action : menu->actions()) {
            names << action->objectName();
            // A separator has no caption of its own, so a dash stands for it and its place in the
            // order is checked as well.
            captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
            QVERIFY(action->isEnabled() && action->isVisible());
        }
        QCOMPARE(names, QStringList({"InfosAbout", "InfosOpenmanual", "InfosPreferences", "UntitledSeparator",
                                     "FileQuit"}));
        QCOMPARE(captions, QStringList({"About...", "Open manual", QString::fromUtf8("Preferences\u2026"), "-",
                                        "Esci"}));
        QCOMPARE(s.item("InfosAbout")->shortcut(), QKeySequence(QStringLiteral("Ctrl+I")));
        // The menu bar must not take its height from the contents: the central widget keeps its
        // full size.
        QCOMPARE(s.window.centralWidget()->size(), QSize(752, 415));
    }

    void theQuitItemQuits() {
        Shell s;
        // Queued first and run once the event loop below has started; quitting before that would
        // have no loop to end.
        QTimer::singleShot(0, s.item("FileQuit"), &QAction::trigger);
        QCOMPARE(QApplication::exec(), 0);
    }

    void aFreshStartWritesChannelOne() {
        Shell s;
        QCOMPARE(s.app.CanaleMIDI, std::int8_t{1});
        auto* preferences = s.openPreferences();
        QVERIFY(preferences);
        QCOMPARE(preferences->findChild<QComboBox*>(QStringLiteral("gui_MIDIChannel"))->currentText(),
                 QStringLiteral("1"));
        s.closeWithOk(preferences);
        // The window was closed without touching the popup, so this shows that the preselected
        // channel 1 is what gets written.
        QCOMPARE(s.deviceIdWritten(), std::uint8_t{0});
    }

    void channelSixteenIsWrittenAndShownAgain() {
        Shell s;
        auto* preferences = s.openPreferences();
        QVERIFY(preferences->isModal());
        QCOMPARE(preferences->windowTitle(), QStringLiteral("Untitled"));
        QCOMPARE(preferences->size(), QSize(326, 127));
        s.choose(preferences, "16");
        QCOMPARE(s.app.CanaleMIDI, std::int8_t{16});  // at once, before "OK"
        s.closeWithOk(preferences);
        // The window must be gone, not just hidden, so that the one opened below is new and has to
        // take its channel from the application.
        QVERIFY(!s.window.findChild<ui::PreferencesWindow*>());
        QCOMPARE(s.deviceIdWritten(), std::uint8_t{15});

        auto* again = s.openPreferences();
        QCOMPARE(again->findChild<QComboBox*>(QStringLiteral("gui_MIDIChannel"))->currentText(), QStringLiteral("16"));
    }

    void thePopupAlwaysHoldsSixteenChannels() {
        Shell s;
        QStringList expected;
        for (int channel = 1; channel <= 16; ++channel) expected << QString::number(channel);
        // Opened three times because entries added on each opening would pile up: a second round
        // would show 32 rather than 16.
        for (int opening = 0; opening < 3; ++opening) {
            auto* preferences = s.openPreferences();
            QCOMPARE(itemsOf(preferences->findChild<QComboBox*>(QStringLiteral("gui_MIDIChannel"))), expected);
            s.closeWithOk(preferences);
        }
    }

    void enterPressesOk() {
        Shell s;
        s.window.show();
        auto* preferences = s.openPreferences();
        QVERIFY(QTest::qWaitForWindowExposed(preferences));
        s.choose(preferences, "10");
        // The key goes to the popup, not to the button, so the window itself has to pass it on to
        // "OK". Key_Enter is the one on the number pad; the main key is Key_Return.
        QTest::keyClick(preferences->findChild<QComboBox*>(QStringLiteral("gui_MIDIChannel")), Qt::Key_Enter);
        QVERIFY(!preferences->isVisible());
        QCOMPARE(s.app.CanaleMIDI, std::int8_t{10});
    }

    void ctrlIOpensTheAboutWindow() {
        Shell s;
        s.window.show();
        s.window.activateWindow();
        // A shortcut only fires in the active window, so the test waits for that before it sends
        // the key.
        QVERIFY(QTest::qWaitForWindowActive(&s.window));
        QString title, history, description;
        QSize size;
        // Starts as true, the wrong answer, so the test fails if the callback never runs.
        bool resizable = true;
        // Has to be set up before the key press, which does not return until the about window
        // closes. The callback copies out what it needs and then closes the window, since the
        // window cannot be examined afterwards.
        testing::whenModalIsUp<ui::AboutWindow>([&](ui::AboutWindow* about) {
            title = about->windowTitle();
            size = about->size();
            resizable = about->minimumSize() != about->maximumSize();
            history = about->findChild<QTextEdit*>(QStringLiteral("TextArea1"))->toPlainText();
            description = about->findChild<QLabel*>(QStringLiteral("StaticText1"))->text();
            about->close();
        });
        QTest::keyClick(&s.window, Qt::Key_I, Qt::ControlModifier);
        QCOMPARE(title, QStringLiteral("About Orbelune 1.7.6"));
        QCOMPARE(size, QSize(563, 646));
        QVERIFY(!resizable);
        QCOMPARE(history, ui::AboutWindow::changeHistory());
        QCOMPARE(description, ui::AboutWindow::description());
    }

    void theChangeHistoryIsTheOneOfThisRelease() {
        const QStringList lines = ui::AboutWindow::changeHistory().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 49);
        for (const int empty : {2, 4, 6, 9, 13, 19, 20, 24, 25, 31, 35, 36, 41, 42, 46, 47}) {
            QVERIFY2(lines[empty - 1].isEmpty(), qPrintable(QString::number(empty)));
        }
        QCOMPARE(lines[0], QStringLiteral("- v.1.7.6"));
        QCOMPARE(lines[2], QStringLiteral("* Thanks to a user's bug report, I've managed to solve a bug which made "
                                          "impossible to use partial banks within Orbelune but only full ones."));
        QCOMPARE(lines[6], QStringLiteral("* Finally handled the \"130 messages\" SysEx problem that appears when "
                                          "running a SysEx receiver tool together with the DeepMind Editor from "
                                          "Behringer: this last one sets the device in a way that EVERY SINGLE "
                                          "keypress sends a SysEx, thus having banks and programs \"fatter\" than "
                                          "needed."));
        QCOMPARE(lines[17], QStringLiteral("* Adeed a menu item which shows the manual."));
        QCOMPARE(lines[48], QStringLiteral("* First release, it changes only programs destinations."));
        const QStringList description = ui::AboutWindow::description().split(QLatin1Char('\n'));
        QCOMPARE(description.size(), 5);
        QVERIFY(description[3].startsWith(QStringLiteral("Made by the Orbelune developers, mainly for their very own use:")));
    }

    void theAboutWindowsLinksOpenTheirAddresses() {
        Shell s;
        // Built directly, without the menu, and given the fixture's desktop so that the clicks are
        // recorded there.
        ui::AboutWindow about(*s.seams.desktop);
        for (const char* link : {"Canvas1", "Canvas2", "Label3", "Canvas3", "StaticText1"}) {
            QTest::mouseClick(about.findChild<QWidget*>(QString::fromLatin1(link)), Qt::LeftButton);
        }
        QCOMPARE(s.seams.desktop->openedUrls,
                 QStringList({ORBELUNE_HOME_URL, ORBELUNE_DONATE_URL, ORBELUNE_HOME_URL}));
    }

    void openManualOpensTheManualWhenItIsThere() {
        Shell s;
        testing::ScratchFolder empty;
        // The first folder stays empty throughout, so finding the manual in the second one later
        // proves that the search goes on past a folder without it.
        s.window.setManualFolders({empty.path(), s.folder.path()});
        s.item("InfosOpenmanual")->trigger();
        QVERIFY(s.seams.desktop->openedFiles.empty());
        QVERIFY(s.messages().empty());

        // Written after the folders were set, so the manual has to be looked for at each click and
        // not once in advance.
        s.folder.write("Manual.pdf", Bytes{'%', 'P', 'D', 'F'});
        s.item("InfosOpenmanual")->trigger();
        QCOMPARE(s.seams.desktop->openedFiles, std::vector<std::filesystem::path>{s.folder.path() / "Manual.pdf"});
        QVERIFY(s.messages().empty());
    }
};

QTEST_MAIN(MenuAndWindowsTest)
#include "menu_and_windows_test.moc"
