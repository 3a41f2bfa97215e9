// SPDX-License-Identifier: MIT
// In a real X session: the message window has no title for the window
// manager either, as xprop reads it.
#include <QProcess>
#include <algorithm>
#include <QtTest>

#include "ui/message_window.h"

class MessageWindowTitleTest : public QObject {
    Q_OBJECT

private slots:
    void theWindowManagerSeesNoTitle() {
        orbelune::ui::MessageWindow window;
        window.setMessage(QStringLiteral("Error"), QStringLiteral("Something"), 3);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"),
                    {QStringLiteral("-id"), QString::number(window.winId()), QStringLiteral("_NET_WM_NAME"),
                     QStringLiteral("WM_NAME")});
        QVERIFY(xprop.waitForFinished(10000));
        const QString said = QString::fromUtf8(xprop.readAllStandardOutput());
        // Each name is there, and empty: nothing after its "=".
        for (const QString& name : {QStringLiteral("_NET_WM_NAME"), QStringLiteral("WM_NAME")}) {
            const QStringList lines = said.split(QLatin1Char('\n'));
            const auto line = std::find_if(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(name + "("); });
            QVERIFY2(line != lines.end(), qPrintable(said));
            const QString value = line->section(QLatin1Char('='), 1).trimmed();
            QVERIFY2(value.isEmpty() || value == QStringLiteral("\"\""), qPrintable(said));
        }
        QVERIFY(window.windowTitle().isEmpty());
    }
};

QTEST_MAIN(MessageWindowTitleTest)
#include "message_window_title_test.moc"
