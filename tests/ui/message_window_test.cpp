// SPDX-License-Identifier: MIT
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTimer>
#include <QtTest>

#include "support/modal.h"
#include "ui/icons.h"
#include "ui/message_window.h"
#include "ui/qt_seams.h"

using namespace orbelune::ui;

namespace {

// Checks the message window alone and behind MessageWindowDisplay. Two tests set a message and
// read the child widgets by object name without showing the window. The other two make a call that
// blocks until the window closes, so they first hand whenMessageIsUp an action; its timer runs
// inside the nested event loop and plays the user. Results come back through captured locals,
// which outlive the action because the blocking call is still on the stack.
void whenMessageIsUp(std::function<void(MessageWindow*)> act) {
    orbelune::testing::whenModalIsUp<MessageWindow>(std::move(act));
}

// Compared as QImage because that has an equality operator on size and pixels and QPixmap has
// none; the label's picture is converted the same way.
QImage pictureOf(Icon which) { return messagePicture(which).toImage(); }

}  // namespace

class MessageWindowTest : public QObject {
    Q_OBJECT

private slots:
    void showsTitleTextAndFrameOfTheMessage() {
        MessageWindow window;
        window.setMessage(QStringLiteral("Success!"), QStringLiteral("Everything OK!\nProgram changed succesfully"), 1);
        QCOMPARE(window.objectName(), QStringLiteral("messageWindow"));
        QCOMPARE(window.size(), QSize(684, 174));
        // Equal smallest and largest sizes mean that the user cannot resize the window, so the
        // child rectangles checked below hold for good.
        QCOMPARE(window.minimumSize(), window.maximumSize());
        QVERIFY(window.windowTitle().isEmpty());
        QVERIFY(!(window.windowFlags() & Qt::WindowCloseButtonHint));

        auto* title = window.findChild<QLabel*>(QStringLiteral("Label1"));
        QCOMPARE(title->text(), QStringLiteral("Success!"));
        QVERIFY(title->font().bold());
        QCOMPARE(title->font().pixelSize(), 14);
        QCOMPARE(window.findChild<QPlainTextEdit*>(QStringLiteral("TextArea1"))->font().pixelSize(), 14);
        QCOMPARE(title->geometry(), QRect(128, 20, 536, 20));
        QCOMPARE(window.findChild<QFrame*>(QStringLiteral("Separator2"))->geometry(), QRect(128, 44, 544, 1));

        auto* text = window.findChild<QPlainTextEdit*>(QStringLiteral("TextArea1"));
        QVERIFY(text->isReadOnly());
        // The line feed in the message must become a block boundary: one "\n" gives two blocks.
        QCOMPARE(text->document()->blockCount(), 2);
        QCOMPARE(text->document()->findBlockByNumber(0).text(), QStringLiteral("Everything OK!"));
        QCOMPARE(text->document()->findBlockByNumber(1).text(), QStringLiteral("Program changed succesfully"));

        auto* ok = window.findChild<QPushButton*>(QStringLiteral("PushButton1"));
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        QVERIFY(ok->isDefault());
        QCOMPARE(ok->geometry(), QRect(592, 128, 80, 26));
    }

    // In the middle of the screen, or over the window that asked for it.
    void opensInTheMiddleOfTheScreenOrOverItsWindow() {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        MessageWindow centred;
        centred.show();
        QCOMPARE(centred.pos(), QPoint(screen.x() + (screen.width() - centred.width()) / 2,
                                       screen.y() + (screen.height() - centred.height()) / 2));

        QWidget other;
        other.setGeometry(screen.x() + 10, screen.y() + 20, 300, 200);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        MessageWindow over(&other);
        over.centreOver(&other);
        over.show();
        const QRect around = other.frameGeometry();
        QCOMPARE(over.pos(), QPoint(around.x() + (around.width() - over.width()) / 2,
                                    around.y() + (around.height() - over.height()) / 2));
    }

    void showsThePictureOfEachKind() {
        const struct {
            int kind;
            std::optional<Icon> picture;
            const char* name;
        } cases[] = {{1, Icon::Ok, "dialog-ok"},
                     {2, Icon::Warning, "dialog-warning"},
                     {3, Icon::Error, "dialog-error"},
                     {4, std::nullopt, ""}};
        for (const auto& c : cases) {
            MessageWindow window;
            window.setMessage(QStringLiteral("t"), QStringLiteral("x"), c.kind);
            auto* picture = window.findChild<QLabel*>(QStringLiteral("gui_msgPicture"));
            QCOMPARE(picture->geometry(), QRect(20, 39, 96, 96));
            // Only the longer side has to reach 96, so a picture that is not square passes too: 96
            // by 80 gives 96.
            if (c.picture) QCOMPARE(std::max(picture->pixmap().width(), picture->pixmap().height()), 96);
            QCOMPARE(picture->property("iconName").toString(), QString::fromLatin1(c.name));
            if (c.picture) {
                QCOMPARE(picture->pixmap().toImage(), pictureOf(*c.picture));
            } else {
                QVERIFY(picture->pixmap().isNull());
            }
        }
        // The loop takes its expected pictures from messagePicture as well, so it would pass if
        // every icon gave the same image; these checks rule that out for Error against the other
        // two.
        QVERIFY(pictureOf(Icon::Ok) != pictureOf(Icon::Error));
        QVERIFY(pictureOf(Icon::Warning) != pictureOf(Icon::Error));
    }

    void returnPressesOk() {
        MessageWindow window;
        window.setMessage(QStringLiteral("Error"), QStringLiteral("text"), 3);
        bool closedByReturn = false;
        whenMessageIsUp([&](MessageWindow* shown) {
            QTest::keyClick(shown, Qt::Key_Return);
            // Read here, because whenModalIsUp rejects a window still open after the action, and
            // exec() then returns with it hidden in either case.
            closedByReturn = !shown->isVisible();
        });
        QCOMPARE(window.exec(), int(QDialog::Accepted));
        QVERIFY(closedByReturn);
    }

    void theCallerGoesOnOnlyAfterOk() {
        MessageWindowDisplay display;
        QString titleShown;
        bool returned = false;
        whenMessageIsUp([&](MessageWindow* shown) {
            titleShown = shown->findChild<QLabel*>(QStringLiteral("Label1"))->text();
            QVERIFY(!returned);
            QTest::mouseClick(shown->findChild<QPushButton*>(QStringLiteral("PushButton1")), Qt::LeftButton);
        });
        display.showMessage(QStringLiteral("IO Error"), QStringLiteral("Cannot create temporary bank"),
                            orbelune::tools::MessageKind::Error);
        returned = true;
        QCOMPARE(titleShown, QStringLiteral("IO Error"));
        QVERIFY(!QApplication::activeModalWidget());
    }
};

QTEST_MAIN(MessageWindowTest)
#include "message_window_test.moc"
